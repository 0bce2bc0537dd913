#pragma once
#include <optional>

#include "base/color.h"
#include "toolkit/element.h"
#include "toolkit/region.h"

namespace trombix {

// A coloured area that holds other elements. It may take a shape (a set of pixels in its own
// coordinates) outside of which it neither paints nor takes the pointer. A disabled panel,
// with everything on it, lets presses through to what lies below.
class Panel : public Element {
 public:
  explicit Panel(Element& parent) : Element(parent) {}

  Color color() const { return color_; }
  void set_color(Color color);
  const std::optional<Region>& shape() const { return shape_; }
  // The panel takes over the shape; the empty optional makes it rectangular again.
  void set_shape(std::optional<Region> shape);

  bool hit_test(Point local) const override;
  bool opaque() const override { return !shape_; }
  void paint(Canvas& canvas) override;
  void paint_tree(Canvas& canvas, const Rect& area) override;

 private:
  Color color_ = rgb(240, 240, 240);
  std::optional<Region> shape_;
};

}  // namespace trombix

#pragma once
#include <vector>

#include "base/geometry.h"

namespace trombix {

// A set of pixels kept as rectangles, the visible and clickable shape of a panel. The
// rectangles are kept as added (a picture's shape is one rectangle per run per row); a
// pixel belongs to the region when any of them holds it.
class Region {
 public:
  Region() = default;

  // Adds the pixels of r; an empty rectangle adds nothing.
  void add(Rect r);
  void clear();

  bool empty() const { return rects_.empty(); }
  bool contains(int x, int y) const;
  bool contains(Point p) const { return contains(p.x, p.y); }
  const std::vector<Rect>& rects() const { return rects_; }
  // The smallest rectangle holding every pixel; empty for an empty region.
  Rect bounds() const { return bounds_; }

  bool operator==(const Region&) const = default;

 private:
  std::vector<Rect> rects_;
  Rect bounds_;
};

}  // namespace trombix

#pragma once
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

namespace trombix {

// The machine's felt: a tile repeated from the window's top-left corner (where the felt lies,
// so the tile is laid as on the whole picture), with what is drawn on it (the frame along its edges, the
// palette's frame, the version text). Not kept as a picture of the window's size: only the pieces where it is
// not the bare tile are kept, and each paint lays the tile and then those pieces, which gives the pixels of
// the whole picture.
class Felt : public Image {
 public:
  explicit Felt(Element& parent) : Image(parent) {}

  // Becomes the felt drawn whole: its size, the tile it is laid from (as the whole was), and
  // the pieces of it to keep: the bands of edge pixels along each side, and one piece inside
  // them holding every pixel that is not the tile's and each of the areas keep, which are
  // drawn on later through canvas_over().
  void cut(const Bitmap& whole, const Bitmap& tile, int edge, std::span<const Rect> keep);
  // A canvas on the piece holding area wholly, in the felt's coordinates, clipped to the
  // piece: std::out_of_range when none holds it. Invalidate what is drawn.
  Canvas canvas_over(const Rect& area);
  // The bytes the pieces take.
  std::size_t kept_bytes() const;

  void paint(Canvas& canvas) override;
  bool opaque() const override { return opaque_; }

 private:
  struct Piece {
    Rect at;
    Bitmap pixels;
  };
  Brush tile_ = Brush::clear();
  bool opaque_ = false;
  std::vector<Piece> pieces_;
};

}  // namespace trombix

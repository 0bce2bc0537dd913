#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

namespace trombix {

// The machine's felt: a tile repeated from the window's top-left corner (where the felt lies),
// with a frame along its edges and a few things drawn on it (the palette's frame, the version
// text). Not kept as a picture of the window's size: only the pieces where it is not the bare
// tile are kept, and each paint lays the tile and then those pieces over it.
class Felt : public Image {
 public:
  explicit Felt(Element& parent) : Image(parent) {}

  // Becomes a felt of this size laid from tile, with what frame draws on a canvas of the
  // felt's size kept in the bands of edge pixels along each side, and the areas keep (within
  // the bands) kept as bare tile, to be drawn on through canvas_over(). The frame is drawn on two strips, the
  // felt's width and height long and twice edge across, so it must be one whose rings run
  // along the edges and cover the bands (as a raised or sunken frame does): it then draws the
  // same in the bands as on the whole.
  void lay(Size size, const Bitmap& tile, int edge, const std::function<void(Canvas&)>& frame,
           std::span<const Rect> keep);
  // A canvas on the piece holding area wholly, in the felt's coordinates, clipped to the
  // piece: std::out_of_range when none holds it. Invalidate what is drawn.
  Canvas canvas_over(const Rect& area);
  // The bytes the felt keeps: its pieces and the tile laid across its width.
  std::size_t kept_bytes() const;

  void paint(Canvas& canvas) override;
  bool opaque() const override { return opaque_; }

 private:
  struct Piece {
    Rect at;
    Bitmap pixels;
  };
  // The tile laid across the felt's whole width: a paint copies its rows, a run of whole
  // rows at a time, instead of one tile's width at a time.
  Bitmap band_;
  bool opaque_ = false;
  std::vector<Piece> pieces_;
};

}  // namespace trombix

#pragma once
#include <array>
#include <cstddef>
#include <span>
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

// The changed areas of a window, as a short list of rectangles: areas far apart stay apart,
// so a repaint or a present touches only what changed. Overlapping areas are joined, and
// when the list is full the new area joins the one whose union grows least. No rectangle
// holds another; it never allocates.
class AreaList {
 public:
  static constexpr std::size_t kCapacity = 8;

  void add(const Rect& r);
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::span<const Rect> rects() const { return {areas_.data(), count_}; }
  // The smallest rectangle holding every area; empty for an empty list.
  Rect bounds() const;

 private:
  void remove(std::size_t i) { areas_[i] = areas_[--count_]; }

  std::array<Rect, kCapacity> areas_{};
  std::size_t count_ = 0;
};

}  // namespace trombix

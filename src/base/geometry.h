/*
 * Plain integer points, sizes and rectangles for layout and clipping. Because right and bottom are
 * exclusive, widths are simple differences and rectangles that share an edge do not overlap.
 */
#pragma once
#include <algorithm>

namespace trombix {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// Half-open rectangle: right and bottom are one past the last column and row.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect from_size(int left, int top, int width, int height) {
    return Rect{left, top, left + width, top + height};
  }
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  // Reversed edges count as empty too, which intersect relies on to detect operands that do not
  // meet.
  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool contains(Point p) const { return contains(p.x, p.y); }
  constexpr Rect offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr Rect intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    // Columns 0 to 10 and 10 to 20 meet as left 10, right 10: empty, so the result becomes all
    // zeros and compares equal to a default Rect.
    if (r.empty()) return Rect{};
    return r;
  }
  // The smallest rectangle holding both; an empty operand is ignored.
  constexpr Rect unite(const Rect& o) const {
    // Without these checks a default Rect would pull the result out to the origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace trombix

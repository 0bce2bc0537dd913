/*
 * Keeps pixels as rectangles: Region appends them and tests points, its bounds being a quick first
 * check, while AreaList joins overlapping ones within a fixed capacity.
 */
#include "toolkit/region.h"

#include <algorithm>

namespace trombix {

void Region::add(Rect r) {
  if (r.empty()) return;
  rects_.push_back(r);
  bounds_ = bounds_.unite(r);
}

void Region::clear() {
  rects_.clear();
  bounds_ = Rect{};
}

bool Region::contains(int x, int y) const {
  if (!bounds_.contains(x, y)) return false;
  return std::any_of(rects_.begin(), rects_.end(), [x, y](const Rect& r) { return r.contains(x, y); });
}

namespace {
// Widened before multiplying: 50000 by 50000 would overflow a 32-bit int.
long long area_of(const Rect& r) { return static_cast<long long>(r.width()) * r.height(); }
}  // namespace

void AreaList::add(const Rect& added) {
  if (added.empty()) return;
  Rect r = added;
  // Whatever the new area overlaps joins it, until it overlaps none.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < count_; ++i) {
      const Rect& a = areas_[i];
      if (a.intersect(r) == r) return;  // held already
      if (!a.intersect(r).empty()) {
        // United before remove(), which puts the last area into the slot a refers to; the scan
        // then starts over, as the larger r may reach areas already passed.
        r = r.unite(a);
        remove(i);
        joined = true;
        break;
      }
    }
  }
  if (count_ < kCapacity) {
    areas_[count_++] = r;
    return;
  }
  std::size_t best = 0;
  long long growth = -1;
  for (std::size_t i = 0; i < count_; ++i) {
    const long long g = area_of(areas_[i].unite(r)) - area_of(areas_[i]);
    if (growth < 0 || g < growth) {
      growth = g;
      best = i;
    }
  }
  r = r.unite(areas_[best]);
  remove(best);
  // The slot just freed leaves room, and the grown rectangle may overlap others, so it goes
  // through the joining again.
  add(r);
}

Rect AreaList::bounds() const {
  Rect b;
  for (const Rect& r : rects()) b = b.unite(r);
  return b;
}

}  // namespace trombix

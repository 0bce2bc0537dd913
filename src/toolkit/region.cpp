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

}  // namespace trombix

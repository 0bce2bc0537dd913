/*
 * Works out a run of label colours and, separately, parses and ranks list times. rankentry reads
 * the new time and the rows through entrytime and makes room for the new one, which the caller
 * fills in.
 */
#include "highscore/ranking.h"

#include <cmath>

namespace trombix {

std::vector<Color> labelgradient(int n, Color start, Color end) {
  const int s[3] = {red_of(start), green_of(start), blue_of(start)};
  const int e[3] = {red_of(end), green_of(end), blue_of(end)};
  float step[3];
  for (int c = 0; c < 3; ++c) step[c] = static_cast<float>(e[c] - s[c]) / static_cast<float>(n);
  std::vector<Color> out;
  for (int i = 0; i <= n; ++i) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
      const float value = static_cast<float>(s[c]) + static_cast<float>(i) * step[c];
      // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
      v[c] = static_cast<int>(std::nearbyint(value)) & 0xFF;
    }
    out.push_back(rgb(v[0], v[1], v[2]));
  }
  return out;
}

std::optional<int> entrytime(const std::string& entry) {
  // Only the first eight characters count, so a name may follow: 00:12:34 gives 12 * 60 + 34 =
  // 754.
  if (entry.size() < 8 || entry[2] != ':' || entry[5] != ':') return std::nullopt;
  int parts[3];
  for (int k = 0; k < 3; ++k) {
    const char a = entry[3 * k], b = entry[3 * k + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    parts[k] = (a - '0') * 10 + (b - '0');
  }
  if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

int rankentry(std::array<std::string, kListRows>& rows, const std::string& time) {
  const std::optional<int> t = entrytime(time);
  if (!t) return -1;
  for (int i = 0; i < kListRows; ++i) {
    const std::optional<int> e = entrytime(rows[i]);
    // A row that is not a time (a hand-edited file) is beaten by every time, like an empty one.
    if (!e || *t < *e || *e == 0) {
      // Runs from the bottom up so that a row is copied before it is overwritten; row i keeps its
      // old text until the caller replaces it.
      for (int j = kListRows - 1; j > i; --j) rows[j] = rows[j - 1];
      return i;
    }
  }
  return -1;
}

}  // namespace trombix

#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/color.h"

namespace trombix {

inline constexpr int kListRows = 10;

// Colours for labels 0..n running from start to end, each channel stepped in single
// precision and rounded to the nearest integer, halves to even.
std::vector<Color> labelgradient(int n, Color start, Color end);

// Seconds of a "hh:mm:ss" time, or nothing when the text does not start with one.
std::optional<int> entrytime(const std::string& entry);

// Where a winning time goes: the first row whose time is slower, empty (00:00:00) or not a
// time at all; the rows below move down one and the last falls off. -1 when ten faster or
// equal times fill the list (nothing moves then).
int rankentry(std::array<std::string, kListRows>& rows, const std::string& time);

}  // namespace trombix

/*
 * Converts between UTF-8 bytes and code points, and compares ASCII text without regard to case.
 * The readers walk a string through utf8_next and step on by the length it returns; that is at
 * least 1 even for a malformed piece, so their loops end on any input. They differ in what they do
 * with such a piece: decoding skips it, the two checks stop at it.
 */
#include "base/text.h"

#include <algorithm>

namespace trombix {

// The caller keeps i below s.size(); only the bytes after the lead are checked against the end.
Utf8Char utf8_next(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return {lead, 1, true};
  // The lead byte fixes the length and the range the second byte must lie in; that range is
  // what refuses overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0xFFFD, 1, false};
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. For E2 82 AC,
  // cp goes 0x2, 0x82, 0x20AC.
  char32_t cp = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return {0xFFFD, k, false};
    const auto c = static_cast<unsigned char>(s[i + k]);
    // The length k leaves out the offending byte, so it is read afresh as a possible lead: E2 41
    // gives one bad piece, then 'A'.
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return {0xFFFD, k, false};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, n, true};
}

std::size_t utf8_length_at(std::string_view s, std::size_t i) { return utf8_next(s, i).length; }

char32_t utf8_at(std::string_view s, std::size_t i) { return utf8_next(s, i).cp; }

std::u32string utf8_decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char ch = utf8_next(s, i);
    if (ch.valid) out += ch.cp;
    i += ch.length;
  }
  return out;
}

// U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29. Surrogates and values past U+10FFFF are not
// checked for here.
void utf8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8_encode(char32_t cp) {
  std::string out;
  utf8_append(out, cp);
  return out;
}

bool utf8_valid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char ch = utf8_next(s, i);
    if (!ch.valid) return false;
    i += ch.length;
  }
  return true;
}

bool printable_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char ch = utf8_next(s, i);
    if (!ch.valid || control_code(ch.cp)) return false;
    i += ch.length;
  }
  return true;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  // Texts of different length are unequal.
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace trombix

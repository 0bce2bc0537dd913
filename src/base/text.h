#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace trombix {

// UTF-8, read leniently: a byte that starts no character (a stray continuation byte, a
// malformed lead) or starts one cut off by the end of the text stands for itself, as the code
// point of its value. The continuation bytes of a character are not checked.

// Whether the byte continues a character rather than starting one.
constexpr bool utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Bytes of the character that starts at byte i of s (1 for a byte that stands for itself).
std::size_t utf8_length_at(std::string_view s, std::size_t i);
// The code point of the character that starts at byte i of s.
char32_t utf8_at(std::string_view s, std::size_t i);
// The characters of s, one code point each.
std::u32string utf8_decode(std::string_view s);
// Appends the code point as one to four bytes.
void utf8_append(std::string& out, char32_t cp);
std::string utf8_encode(char32_t cp);
// Whether s is well-formed UTF-8, strictly: no overlong form, no surrogate, nothing beyond
// U+10FFFF, no character cut off.
bool utf8_valid(std::string_view s);

// ASCII case: only A to Z and a to z change, whatever the locale; every other byte or code
// point stays as it is.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }
constexpr char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }
std::string ascii_lower(std::string_view s);
// Whether a and b are the same text but for ASCII case.
bool ascii_iequal(std::string_view a, std::string_view b);

}  // namespace trombix

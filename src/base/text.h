#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace trombix {

// UTF-8, read strictly, by one decoder for every text that comes from outside (typed, pasted,
// read from the list file, given to the list helper): a character is only what the standard
// allows, so no overlong form, no surrogate, nothing beyond U+10FFFF, nothing cut off. What is
// no character (a stray byte, a malformed or cut-off sequence) is one ill-formed piece: the
// longest start of a sequence that could still have become a character, or else one byte.

// Whether the byte continues a character rather than starting one.
constexpr bool utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character that starts at byte i of s, and its length in bytes; for an ill-formed piece its
// length, with valid false and cp U+FFFD.
struct Utf8Char {
  char32_t cp = 0;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Char utf8_next(std::string_view s, std::size_t i);

// Bytes of the character (or the ill-formed piece) that starts at byte i of s.
std::size_t utf8_length_at(std::string_view s, std::size_t i);
// The code point of the character that starts at byte i of s; U+FFFD for an ill-formed piece.
char32_t utf8_at(std::string_view s, std::size_t i);
// The characters of s, one code point each; ill-formed pieces are left out.
std::u32string utf8_decode(std::string_view s);
// Appends the code point as one to four bytes.
void utf8_append(std::string& out, char32_t cp);
std::string utf8_encode(char32_t cp);
// Whether s is well-formed UTF-8 through and through.
bool utf8_valid(std::string_view s);

// A control code: C0 (U+0000 to U+001F), DEL (U+007F) or C1 (U+0080 to U+009F). A terminal acts
// on them instead of showing them, and a font has no picture for them.
constexpr bool control_code(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Whether s is well-formed UTF-8 with no control code in it.
bool printable_utf8(std::string_view s);

// ASCII case: only A to Z and a to z change, whatever the locale; every other byte or code
// point stays as it is.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }
constexpr char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }
std::string ascii_lower(std::string_view s);
// Whether a and b are the same text but for ASCII case.
bool ascii_iequal(std::string_view a, std::string_view b);

}  // namespace trombix

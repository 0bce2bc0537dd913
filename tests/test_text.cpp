// The shared text helpers (the strict UTF-8 decoder, encoding, control codes, ASCII case) and
// the write-all loop over write(2).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "platform/services/posix_io.h"

namespace trombix {
namespace {

TEST(Utf8, DecodingLeavesOutEveryPieceThatIsNoCharacter) {
  // Each ill-formed piece is the longest start of a sequence that could still have become a
  // character, or one byte: the pieces of the standard's own example of "maximal subparts".
  struct Case {
    std::string bytes;
    std::u32string chars;
    std::size_t pieces;  // characters and ill-formed pieces, as utf8_length_at steps over them
  };
  const Case cases[] = {
      {"a\xc3\xb6z", U"a\u00f6z", 3},
      {"\xe2\x82\xac\xf0\x9f\x8d\x92", U"\u20ac\U0001f352", 2},
      {"\xff"
       "b",
       U"b", 2},  // no lead at all
      {"\xa4"
       "b",
       U"b", 2},               // a stray continuation byte
      {"b\xe2\x82", U"b", 2},  // a character cut off by the end
      {"\xe2\x82"
       "a",
       U"a", 2},  // a continuation byte missing
      {"\xc0\xaf"
       "x",
       U"x", 3},                               // an overlong slash: C0 leads nothing
      {"\xe0\x9f\xbf", U"", 3},                // overlong: 9F is no second byte after E0
      {"\xe0\xa0\x80", U"\u0800", 1},          // the least three-byte character
      {"\xed\xa0\x80", U"", 3},                // a surrogate
      {"\xed\x9f\xbf", U"\ud7ff", 1},          // just below the surrogates
      {"\xf4\x90\x80\x80", U"", 4},            // beyond U+10FFFF
      {"\xf4\x8f\xbf\xbf", U"\U0010ffff", 1},  // the last code point
      {"\xf0\x8f\xbf\xbf", U"", 4},            // an overlong four-byte form
      {"\xf8\x88\x80\x80\x80", U"", 5},        // five bytes
      {"\x61\xf1\x80\x80\xe1\x80\xc2\x62", U"ab", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_decode(c.bytes), c.chars) << c.bytes;
    EXPECT_EQ(utf8_valid(c.bytes), utf8_decode(c.bytes).size() == c.pieces) << c.bytes;
    std::size_t steps = 0;
    for (std::size_t i = 0; i < c.bytes.size(); i += utf8_length_at(c.bytes, i)) ++steps;
    EXPECT_EQ(steps, c.pieces) << c.bytes;
  }
  EXPECT_EQ(utf8_at("x\xc3\xb6", 1), U'\u00f6');
  EXPECT_EQ(utf8_length_at("x\xc3\xb6", 1), 2u);
  EXPECT_EQ(utf8_at("\xed\xa0\x80", 0), U'\ufffd');
}

TEST(Utf8, PrintableTextHoldsNoControlCode) {
  struct Case {
    std::string text;
    bool printable;
  };
  const Case cases[] = {
      {"Anna M\xc3\xbcller", true},
      {"", true},
      {" ~", true},          // U+0020 and U+007E, the ends of printable ASCII
      {"\x1f", false},       // the last C0 code
      {"a\x1b[2Jb", false},  // ESC
      {"\x07", false},       // BEL
      {"\x7f", false},       // DEL
      {"\xc2\x80", false},   // U+0080, the first C1 code
      {"\xc2\x9b"
       "31m",
       false},                     // CSI
      {"\xc2\x9f", false},         // U+009F, the last
      {"\xc2\xa0\xc2\xa1", true},  // U+00A0 and on: printable again
      {"\xed\xa0\x80", false},     // no UTF-8
      {"caf\xe9", false},          // Windows-1252, no UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(printable_utf8(c.text), c.printable) << c.text;
}

TEST(Utf8, EncodingTakesTheShortestFormAndReadsBack) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  const Case cases[] = {
      {U'\x7f', "\x7f"},
      {U'\u0080', "\xc2\x80"},
      {U'\u07ff', "\xdf\xbf"},
      {U'\u0800', "\xe0\xa0\x80"},
      {U'\uffff', "\xef\xbf\xbf"},
      {U'\U00010000', "\xf0\x90\x80\x80"},
      {U'\U0010ffff', "\xf4\x8f\xbf\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_encode(c.cp), c.bytes) << static_cast<unsigned>(c.cp);
    EXPECT_EQ(utf8_decode(c.bytes), std::u32string(1, c.cp)) << static_cast<unsigned>(c.cp);
    EXPECT_TRUE(utf8_valid(c.bytes)) << static_cast<unsigned>(c.cp);
  }
  std::string out = "a";
  utf8_append(out, U'\u00e4');
  EXPECT_EQ(out, "a\xc3\xa4");
}

TEST(Utf8, TheCheckRefusesEveryIllFormedText) {
  const char* const refused[] = {
      "\x80",   // a continuation byte first
      "a\xc3",  // cut off
      ("\xe2\x82"
       "a"),                   // a continuation byte missing
      "\xc0\xaf",              // an overlong slash
      "\xe0\x9f\xbf",          // overlong
      "\xed\xa0\x80",          // a surrogate
      "\xf4\x90\x80\x80",      // beyond U+10FFFF
      "\xf8\x88\x80\x80\x80",  // five bytes
      "\xff",
  };
  for (const char* s : refused) EXPECT_FALSE(utf8_valid(s)) << s;
  EXPECT_TRUE(utf8_valid(""));
  EXPECT_TRUE(
      utf8_valid("Stra\xc3\x9f"
                 "e \xed\x9f\xbf"));  // U+D7FF, just below the surrogates
}

TEST(AsciiCase, OnlyTheLettersAToZChange) {
  EXPECT_EQ(ascii_lower("AZaz@[`{09 \xc3\x84\xc4"), "azaz@[`{09 \xc3\x84\xc4");
  EXPECT_EQ(ascii_upper(U'a'), U'A');
  EXPECT_EQ(ascii_upper(U'z'), U'Z');
  EXPECT_EQ(ascii_upper(U'`'), U'`');
  EXPECT_EQ(ascii_upper(U'{'), U'{');
  EXPECT_EQ(ascii_upper(U'\u00e4'), U'\u00e4');
  EXPECT_EQ(ascii_lower(U'Q'), U'q');
  EXPECT_EQ(ascii_lower(U'\u00c4'), U'\u00c4');
  EXPECT_TRUE(ascii_iequal("Liste", "lISTE"));
  EXPECT_FALSE(ascii_iequal("Liste", "List"));
  EXPECT_FALSE(ascii_iequal("\xc3\x84", "\xc3\xa4"));  // Ä and ä are not folded
  EXPECT_FALSE(ascii_iequal("@", "`"));
}

TEST(WriteAll, WritesEverythingOrTellsWhyNot) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("trombix-write-all-" + std::to_string(getpid()));
  const std::string bytes(300000, 'x');
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write_all(fd, bytes));
  close(fd);
  EXPECT_EQ(std::filesystem::file_size(path), bytes.size());

  fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  errno = 0;
  EXPECT_FALSE(write_all(fd, std::string_view("a")));
  EXPECT_EQ(errno, EBADF);
  close(fd);
  std::filesystem::remove(path);

  if (const int full = open("/dev/full", O_WRONLY); full >= 0) {
    EXPECT_FALSE(write_all(full, bytes));
    EXPECT_EQ(errno, ENOSPC);
    close(full);
  }
}

}  // namespace
}  // namespace trombix

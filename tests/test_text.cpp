// The shared text helpers (lenient UTF-8 decoding, encoding, the strict check, ASCII case) and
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

TEST(Utf8, DecodingTakesEveryByteThatStartsNoCharacterAsItself) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"a\xc3\xb6z", U"a\u00f6z"},
      {"\xe2\x82\xac\xf0\x9f\x8d\x92", U"\u20ac\U0001f352"},
      {"\xff"
       "b",
       U"\u00ffb"},  // no lead at all
      {"\xa4"
       "b",
       U"\u00a4b"},                     // a stray continuation byte
      {"b\xe2\x82", U"b\u00e2\u0082"},  // a character cut off by the end
      {"\xf8\x80", U"\u00f8\u0080"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_decode(c.bytes), c.chars) << c.bytes;
    std::size_t steps = 0;
    for (std::size_t i = 0; i < c.bytes.size(); i += utf8_length_at(c.bytes, i)) ++steps;
    EXPECT_EQ(steps, c.chars.size()) << c.bytes;
  }
  EXPECT_EQ(utf8_at("x\xc3\xb6", 1), U'\u00f6');
  EXPECT_EQ(utf8_length_at("x\xc3\xb6", 1), 2u);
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

TEST(Utf8, TheStrictCheckRefusesWhatTheLenientReadingPassesOver) {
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

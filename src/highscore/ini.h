#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trombix {

// The text of an INI file as its lines, read leniently and changed in place, so that the
// lines a player added by hand (comments, other keys, other sections) survive a write.
//
// A header line names a section in square brackets; a key line is "key=value". Section and
// key names match without regard to case; the first section of a name and the first key of a
// name in it count. Lines that are neither, and lines of broken headers, are kept as they are
// and otherwise ignored. "\n" ends a line; white space (blank, tab, "\r", form feed, vertical
// tab) around names, values and header brackets does not count, so "\r\n" and "\n\r" endings
// read as well. text() ends every line with "\n".
class IniText {
 public:
  explicit IniText(std::string_view text = {});

  // The value of key in section, unquoted (see ini_unquote); empty when either is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Replaces the key's line in place, or adds the key at the end of its section, or the
  // section at the end of the text. The value is quoted when it needs to be.
  void set(std::string_view section, std::string_view key, std::string_view value);

  std::string text() const;

 private:
  // The index of the first header of section, or lines_.size().
  std::size_t find_section(std::string_view section) const;
  // The index of the line after the section's last one.
  std::size_t section_end(std::size_t header) const;

  std::vector<std::string> lines_;
};

// A value that would not read back as written (blanks at either end, a double quote, a line
// break or another control code) is written in double quotes, with \" \\ \n \r \t as escapes
// inside and every other control code (C1 ones too) as \x and two hex digits, so that the file
// never holds one raw; any other value is written as it is.
std::string ini_quote(std::string_view value);
// The text after "=": blanks at either end are dropped; a value enclosed in double quotes is
// unquoted and its escapes undone; anything else (a hand-made value with a stray quote or
// backslash) is taken as it stands.
std::string ini_unquote(std::string_view raw);

}  // namespace trombix

#include "highscore/ini.h"

#include <algorithm>

#include "base/text.h"

namespace trombix {

namespace {

// Every ASCII white space, so that lines of editors that end them with "\n\r" (the "\r" then
// starts the next line) or that put a page break before a section still read.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The section a header line names; empty for any other line.
std::optional<std::string_view> header_name(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view raw_value;
};

std::optional<KeyLine> key_line(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = trim(t.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, t.substr(eq + 1)};
}

// Whether the value holds a control code (C1 ones too, as UTF-8).
bool has_control(std::string_view value) {
  for (std::size_t i = 0; i < value.size();) {
    const Utf8Char ch = utf8_next(value, i);
    if (ch.valid && control_code(ch.cp)) return true;
    i += ch.length;
  }
  return false;
}

constexpr char kHex[] = "0123456789abcdef";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

IniText::IniText(std::string_view text) {
  // Byte order marks, as some editors put at the start of a UTF-8 file (one more each time such
  // a file is saved again by some of them). A write leaves them out.
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::size_t IniText::find_section(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = header_name(lines_[i]);
    if (name && ascii_iequal(*name, section)) return i;
  }
  return lines_.size();
}

std::size_t IniText::section_end(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !header_name(lines_[i])) ++i;
  return i;
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
  const std::size_t header = find_section(section);
  if (header == lines_.size()) return std::nullopt;
  const std::size_t end = section_end(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto line = key_line(lines_[i]);
    if (line && ascii_iequal(line->key, key)) return ini_unquote(line->raw_value);
  }
  return std::nullopt;
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + ini_quote(value);
  const std::size_t header = find_section(section);
  if (header == lines_.size()) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  const std::size_t end = section_end(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto old = key_line(lines_[i]);
    if (old && ascii_iequal(old->key, key)) {
      lines_[i] = std::move(line);
      return;
    }
  }
  // After the section's last line that is not blank, so the blank lines that set it apart from
  // the next section stay where they are.
  std::size_t at = end;
  while (at > header + 1 && trim(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniText::text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    out += '\n';
  }
  return out;
}

std::string ini_quote(std::string_view value) {
  const bool needed = !value.empty() && (blank(value.front()) || blank(value.back()) ||
                                         value.find('"') != std::string_view::npos || has_control(value));
  if (!needed) return std::string(value);
  std::string out = "\"";
  for (std::size_t i = 0; i < value.size();) {
    const Utf8Char ch = utf8_next(value, i);
    const std::string_view bytes = value.substr(i, ch.length);
    i += ch.length;
    switch (ch.valid ? ch.cp : 0xFFFD) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      default:
        if (ch.valid && control_code(ch.cp)) {
          // Never the raw code: whoever shows the file on a terminal would have it act there.
          out += "\\x";
          out += kHex[ch.cp >> 4];
          out += kHex[ch.cp & 0xF];
        } else {
          out += bytes;
        }
    }
  }
  out += '"';
  return out;
}

std::string ini_unquote(std::string_view raw) {
  const std::string_view t = trim(raw);
  if (t.size() < 2 || t.front() != '"') return std::string(t);
  std::string out;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"') {
      // Enclosed only when this quote is the last character.
      if (i + 1 == t.size()) return out;
      break;
    }
    if (c == '\\' && i + 1 < t.size()) {
      const char next = t[++i];
      switch (next) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          // A control code as written above; anything else after "\x" is taken as it stands.
          const int h1 = i + 2 < t.size() ? hex_value(t[i + 1]) : -1;
          const int h2 = h1 >= 0 ? hex_value(t[i + 2]) : -1;
          if (h2 >= 0 && control_code(static_cast<char32_t>(h1 * 16 + h2))) {
            utf8_append(out, static_cast<char32_t>(h1 * 16 + h2));
            i += 2;
          } else {
            out += "\\x";
          }
          break;
        }
        default: out += '\\'; out += next;
      }
      continue;
    }
    out += c;
  }
  return std::string(t);
}

}  // namespace trombix

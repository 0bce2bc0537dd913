/*
 * Wraps lines of text to the memo's width and paints them from the top down. The wrapped form is a
 * cache: a resize and the setters that affect it empty it, and the next reader fills it through
 * wrapped(). Its entries match the lines index by index.
 */
#include "toolkit/memo.h"

namespace trombix {

void Memo::set_lines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  // Needed even when the number of lines stays the same, since wrapped() compares only the counts.
  wrapped_.clear();
  invalidate();
}

void Memo::set_font(const Font& font) {
  font_ = font;
  wrapped_.clear();
  invalidate();
}

void Memo::set_color(Color color) {
  color_ = color;
  invalidate();
}

void Memo::set_word_wrap(bool wrap) {
  wrap_ = wrap;
  wrapped_.clear();
  invalidate();
}

const std::vector<std::vector<std::string>>& Memo::wrapped() const {
  if (wrapped_.size() != lines_.size()) {
    wrapped_.clear();
    for (const std::string& line : lines_) wrapped_.push_back(wrap(line));
  }
  return wrapped_;
}

std::vector<std::string> Memo::shown_lines() const {
  std::vector<std::string> out;
  for (const std::vector<std::string>& parts : wrapped()) out.insert(out.end(), parts.begin(), parts.end());
  return out;
}

int Memo::line_height() const { return measure_text(font_.face(), " ").height; }

int Memo::line_top(std::size_t line) const {
  std::size_t shown = 0;
  const std::vector<std::vector<std::string>>& parts = wrapped();
  for (std::size_t i = 0; i < line && i < parts.size(); ++i) shown += parts[i].size();
  return static_cast<int>(shown) * line_height();
}

std::vector<std::string> Memo::wrap(const std::string& line) const {
  std::vector<std::string> out;
  if (!wrap_) {
    out.push_back(line);
    return out;
  }
  // Words with the blanks that follow them.
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    while (j < line.size() && line[j] == ' ') ++j;
    pieces.push_back(line.substr(i, j - i));
    i = j;
  }
  std::string current;
  for (const std::string& piece : pieces) {
    std::string word = piece;
    while (!word.empty() && word.back() == ' ') word.pop_back();
    const std::string candidate = current + word;
    // The blanks after the word are not measured, so they never force a break; a word too wide on
    // its own stays whole.
    if (!current.empty() && measure_text(font_.face(), candidate).width > width()) {
      out.push_back(current);
      current.clear();
    }
    current += piece;
  }
  // An empty line has no pieces, yet gives one empty part here and so keeps its row.
  out.push_back(current);
  return out;
}

void Memo::paint(Canvas& canvas) {
  canvas.brush = Brush::solid(color_);
  canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
  canvas.font = font_;
  canvas.set_text_background(std::nullopt);
  const int step = line_height();
  int y = 0;
  for (const std::vector<std::string>& parts : wrapped()) {
    for (const std::string& line : parts) {
      if (y >= height()) return;
      if (!line.empty()) canvas.text_out(0, y, line);
      y += step;
    }
  }
}

}  // namespace trombix

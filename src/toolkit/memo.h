#pragma once
#include <string>
#include <vector>

#include "toolkit/canvas.h"
#include "toolkit/element.h"

namespace trombix {

// Several lines of text on a coloured ground. With word wrap a line longer than the memo is
// broken before the word that does not fit; the blanks after a word stay with it, so runs of
// blanks inside a line keep their width.
class Memo : public Element {
 public:
  explicit Memo(Element& parent) : Element(parent) {}

  void set_lines(std::vector<std::string> lines);
  const std::vector<std::string>& lines() const { return lines_; }
  void set_font(const Font& font);
  const Font& font() const { return font_; }
  void set_color(Color color);
  void set_word_wrap(bool wrap);

  // The lines as they are shown, after word wrap.
  std::vector<std::string> shown_lines() const;
  // The height of one shown line, and where line `line` (of lines(), 0-based) starts.
  int line_height() const;
  int line_top(std::size_t line) const;

  void paint(Canvas& canvas) override;
  bool opaque() const override { return true; }

 protected:
  void resized() override {
    wrapped_.clear();
    invalidate();
  }

 private:
  std::vector<std::string> wrap(const std::string& line) const;
  // Every line's shown lines, wrapped anew only after a change of the lines, the font, the
  // wrapping or the size: measuring the words is the slow part of a memo.
  const std::vector<std::vector<std::string>>& wrapped() const;

  mutable std::vector<std::vector<std::string>> wrapped_;  // empty: to be wrapped

  std::vector<std::string> lines_;
  Font font_;
  Color color_ = rgb(255, 255, 255);
  bool wrap_ = false;
};

}  // namespace trombix

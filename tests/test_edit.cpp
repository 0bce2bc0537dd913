// The single-line edit box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_platform.h"
#include "platform/services/font.h"
#include "toolkit/edit.h"
#include "toolkit/event_loop.h"
#include "toolkit/window.h"

namespace trombix {
namespace {

class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    edit.set_bounds(Rect{0, 0, 200, 20});
    edit.set_max_length(5);
    edit.set_focus();
  }
  void text(const std::string& s) {
    platform.type_text(window.id(), s);
    loop.pump();
  }
  void key(Key k) {
    platform.press_key(window.id(), k);
    loop.pump();
  }
  void shift(Key k) {
    platform.press_key(window.id(), k, KeyModifiers{.shift = true});
    loop.pump();
  }
  void ctrl(char32_t letter) {
    platform.press_shortcut(window.id(), letter, KeyModifiers{.ctrl = true});
    loop.pump();
  }
  // The box's x of the character boundary after the first n bytes of its text.
  int x_at(std::size_t n) { return text_size(edit.font().face(), edit.text().substr(0, n)).width; }
  void click(int x, MouseButton button = MouseButton::Left, KeyModifiers mods = {}) {
    platform.press(window.id(), Point{x, 10}, button, mods);
    platform.release(window.id(), Point{x, 10}, button);
    loop.pump();
  }
  void drag(int from, int to) {
    platform.press(window.id(), Point{from, 10});
    platform.move(window.id(), Point{(from + to) / 2, 10});
    platform.move(window.id(), Point{to, 10});
    platform.release(window.id(), Point{to, 10});
    loop.pump();
  }
  // Starts over with text in the box, the caret at its end.
  void fresh(const std::string& s, int max_length = 22) {
    edit.set_max_length(max_length);
    edit.set_text("");
    text(s);
  }

  test::HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"e", Size{200, 40}, false, std::nullopt, std::nullopt}};
  Edit edit{window.client()};
};

TEST_F(EditTest, TypesAtTheCaretAndEditsWithTheKeys) {
  int changes = 0;
  edit.on_change = [&] { ++changes; };
  text("aöc");
  EXPECT_EQ(edit.text(), "aöc");
  key(Key::Left);
  key(Key::Backspace);  // takes the whole two-byte letter
  EXPECT_EQ(edit.text(), "ac");
  key(Key::Home);
  text("x");
  key(Key::End);
  text("yz");
  EXPECT_EQ(edit.text(), "xacyz");
  text("!");  // five characters at most
  EXPECT_EQ(edit.text(), "xacyz");
  key(Key::Home);
  key(Key::Delete);
  EXPECT_EQ(edit.text(), "acyz");
  EXPECT_EQ(changes, 8);  // three letters, a deletion, three letters, a deletion
}

TEST_F(EditTest, KeyPressMayChangeOrSwallowACharacterAndSeesEnter) {
  std::vector<char32_t> pressed;
  edit.on_key_press = [&](char32_t& ch) {
    pressed.push_back(ch);
    if (ch == U'q') ch = 0;
    if (ch == U'a') ch = U'A';
  };
  text("aq");
  key(Key::Return);
  EXPECT_EQ(edit.text(), "A");
  EXPECT_EQ(pressed, (std::vector<char32_t>{U'a', U'q', U'\r'}));
}

TEST_F(EditTest, WithoutTheFocusKeysDoNotReachIt) {
  window.set_focus(nullptr);
  text("abc");
  EXPECT_EQ(edit.text(), "");
}

TEST_F(EditTest, ShiftWithTheMovingKeysSelectsAndCtrlCCopiesTheSelection) {
  constexpr Key L = Key::Left, R = Key::Right, H = Key::Home, E = Key::End;
  struct Step {
    Key key;
    bool shift;
  };
  const struct {
    std::vector<Step> steps;
    const char* copied;  // "old": nothing was selected, the clipboard keeps what it had
    const char* typed;   // the text after typing X over the selection
  } cases[] = {
      {{{L, true}, {L, true}}, "de", "abcX"},
      {{{H, false}, {R, true}}, "a", "Xbcde"},
      {{{H, false}, {R, false}, {E, true}}, "bcde", "aX"},
      {{{H, true}}, "abcde", "X"},
      {{{H, true}, {R, true}}, "bcde", "aX"},
      {{{E, false}, {L, false}, {H, true}}, "abcd", "Xe"},
      // Without Shift a move drops the selection at the side it points to.
      {{{L, true}, {L, true}, {L, false}}, "old", "abcXde"},
      {{{H, false}, {R, true}, {R, true}, {R, false}}, "old", "abXcde"},
      {{{H, true}, {E, false}}, "old", "abcdeX"},
  };
  for (const auto& c : cases) {
    fresh("abcde");
    platform.clipboard = "old";
    platform.primary = "old";
    for (const Step& s : c.steps) s.shift ? shift(s.key) : key(s.key);
    ctrl(U'c');
    EXPECT_EQ(platform.clipboard, c.copied) << c.typed;
    // Every selection is offered as the primary selection as it is made.
    if (std::string(c.copied) != "old") {
      EXPECT_EQ(platform.primary, c.copied) << c.typed;
    }
    EXPECT_EQ(edit.text(), "abcde") << "copying changes nothing";
    text("X");
    EXPECT_EQ(edit.text(), c.typed);
  }
}

TEST_F(EditTest, CtrlXCutsAndCtrlVPastesAtTheCaret) {
  fresh("Anna Berg");
  int changes = 0;
  edit.on_change = [&] { ++changes; };
  for (int i = 0; i < 4; ++i) shift(Key::Left);
  ctrl(U'x');
  EXPECT_EQ(platform.clipboard, "Berg");
  EXPECT_EQ(edit.text(), "Anna ");
  key(Key::Home);
  ctrl(U'v');
  EXPECT_EQ(edit.text(), "BergAnna ");
  ctrl(U'v');
  EXPECT_EQ(edit.text(), "BergBergAnna ");
  ctrl(U'x');  // nothing selected: nothing cut
  EXPECT_EQ(platform.clipboard, "Berg");
  EXPECT_EQ(changes, 3);
  // Backspace and Delete take a selection out as a whole.
  shift(Key::Left);
  shift(Key::Left);
  key(Key::Backspace);
  EXPECT_EQ(edit.text(), "BergBeAnna ");
  shift(Key::Right);
  shift(Key::Right);
  key(Key::Delete);
  EXPECT_EQ(edit.text(), "BergBena ");
}

// Ctrl+A takes the whole name, multibyte letters and all, whatever the caret's place: typing
// then replaces it, and the primary selection offers it.
TEST_F(EditTest, CtrlASelectsTheWholeText) {
  fresh("Jürg Öß", 22);
  key(Key::Home);
  key(Key::Right);
  ctrl(U'a');
  EXPECT_EQ(edit.selection_start(), 0u);
  EXPECT_EQ(edit.selection_end(), std::string("Jürg Öß").size());
  EXPECT_EQ(platform.primary, "Jürg Öß");
  ctrl(U'c');
  EXPECT_EQ(platform.clipboard, "Jürg Öß");
  text("Zoë");
  EXPECT_EQ(edit.text(), "Zoë");
  fresh("", 22);
  ctrl(U'a');  // nothing to select in an empty box
  EXPECT_EQ(edit.selection_start(), edit.selection_end());
}

TEST_F(EditTest, PasteIsCutAtTheFirstLineBreakAndToTheRoomLeft) {
  const struct {
    const char* start;
    int select_left;  // characters selected with Shift+Left before pasting
    const char* clipboard;
    const char* result;
  } cases[] = {
      {"ab", 0, "cd\nef", "abcd"},
      {"ab", 0, "c\r\nd", "abc"},
      {"ab", 0, "cdefgh", "abcde"},
      {"ab", 0,
       "\tc\x01"
       "d\x7f",
       "abcd"},
      {"ab", 0, "", "ab"},
      {"ab", 0, "\nxyz", "ab"},
      {"ab", 2, "xyz", "xyz"},
      {"abcde", 0, "x", "abcde"},
      {"abcde", 1, "XYZ", "abcdX"},
      {"ab", 0, "öüäß\nx", "aböüä"},
      // What is no UTF-8 stays out: a stray byte, a surrogate, an overlong slash, a value past
      // U+10FFFF; and so do the C1 control codes (here CSI).
      {"a", 0,
       "b\xff"
       "c",
       "abc"},
      {"a", 0,
       "b\xed\xa0\x80"
       "c\xc0\xaf"
       "d\xf4\x90\x80\x80"
       "e",
       "abcde"},
      {"a", 0,
       "b\xc2\x9b"
       "c\xc2\xa0",
       "abc\u00a0"},
  };
  for (const auto& c : cases) {
    fresh(c.start, 5);
    for (int i = 0; i < c.select_left; ++i) shift(Key::Left);
    int changes = 0;
    edit.on_change = [&] { ++changes; };
    platform.clipboard = c.clipboard;
    ctrl(U'v');
    EXPECT_EQ(edit.text(), c.result) << c.start << " + " << c.clipboard;
    EXPECT_EQ(changes, edit.text() == c.start ? 0 : 1) << c.start << " + " << c.clipboard;
    edit.on_change = nullptr;
  }
}

TEST_F(EditTest, TypingOverASelectionInAFullBoxReplacesIt) {
  fresh("abcde", 5);
  shift(Key::Left);
  text("XY");  // the X takes the e's place; then the box is full
  EXPECT_EQ(edit.text(), "abcdX");
}

TEST_F(EditTest, AClickPlacesTheCaretAndADragSelects) {
  fresh("abcdef");
  click(x_at(3) - 1);
  text("X");
  EXPECT_EQ(edit.text(), "abcXdef");

  fresh("abcdef");
  platform.primary.clear();
  drag(x_at(1) + 1, x_at(4) - 1);
  EXPECT_EQ(platform.primary, "bcd") << "a dragged selection is offered at once";
  ctrl(U'c');
  EXPECT_EQ(platform.clipboard, "bcd");

  drag(x_at(5), x_at(2));  // backwards
  ctrl(U'c');
  EXPECT_EQ(platform.clipboard, "cde");

  drag(x_at(2), 195);  // past the end of the text
  ctrl(U'c');
  EXPECT_EQ(platform.clipboard, "cdef");

  click(x_at(1));
  click(x_at(5), MouseButton::Left, KeyModifiers{.shift = true});
  ctrl(U'c');
  EXPECT_EQ(platform.clipboard, "bcde");
  text("-");
  EXPECT_EQ(edit.text(), "a-f");
}

TEST_F(EditTest, AMiddleClickPastesThePrimarySelectionAtThePointer) {
  fresh("abcd");
  window.set_focus(nullptr);
  platform.primary = "XY\nZ";
  platform.clipboard = "clip";
  click(x_at(2), MouseButton::Middle);
  EXPECT_EQ(edit.text(), "abXYcd");
  EXPECT_TRUE(edit.focused());
  EXPECT_EQ(platform.primary, "XY\nZ");
  EXPECT_EQ(platform.clipboard, "clip");
}

TEST_F(EditTest, TheSelectionIsDrawnInverted) {
  Font font;
  font.family = "Courier New";
  font.pixel_size = 16;
  font.bold = true;
  font.color = rgb(128, 255, 255);
  edit.set_font(font);
  edit.set_color(rgb(0, 0, 0));
  window.show();
  fresh("MMMMMM");
  key(Key::Home);
  key(Key::Right);
  key(Key::Right);
  shift(Key::Right);
  shift(Key::Right);
  const Bitmap& screen = platform.window(window.id())->screen();
  // Pixels of the text colour and of the box's colour over a column range.
  auto count = [&](int x0, int x1, Color c) {
    int n = 0;
    for (int y = 0; y < edit.height(); ++y) {
      for (int x = x0; x < x1; ++x) n += screen.pixel(x, y) == c;
    }
    return n;
  };
  const int area = (x_at(4) - x_at(2)) * edit.height();
  const int lit = count(x_at(2), x_at(4), font.color);
  const int dark = count(x_at(2), x_at(4), rgb(0, 0, 0));
  EXPECT_GT(lit, area / 2) << "the selection has the text colour behind it";
  EXPECT_GT(dark, area / 20) << "and its letters in the box's colour";
  EXPECT_GT(count(x_at(4), x_at(6), rgb(0, 0, 0)), area / 2) << "the rest is not highlighted";
  EXPECT_GT(count(x_at(0), x_at(2), rgb(0, 0, 0)), area / 2);

  key(Key::End);  // the selection goes, and its highlight with it
  EXPECT_GT(count(x_at(2), x_at(4), rgb(0, 0, 0)), area / 2);
}

}  // namespace
}  // namespace trombix

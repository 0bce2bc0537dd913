// The single-line edit box.
#include <gtest/gtest.h>

#include "headless_platform.h"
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

  testing::HeadlessPlatform platform;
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

}  // namespace
}  // namespace trombix

// Text that is too long or cannot be drawn never ends the game: a high-score file with entries
// of a million characters shows names of at most 22 characters inside the list's black box,
// and what the fonts cannot render draws nothing and is told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "highscore/list.h"
#include "machine_driver.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"

namespace trombix {
namespace {

using test::HeadlessPlatform;
using test::MachineDriver;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Listens to the reports of text that could not be shown while it lives.
class TextReports {
 public:
  TextReports() {
    set_text_failure_report([this](const std::string& m) { told.push_back(m); });
  }
  ~TextReports() { set_text_failure_report(nullptr); }
  std::vector<std::string> told;
};

constexpr Color kGround = rgb(1, 2, 3);

TEST(TextFailure, WhatCannotBeRenderedDrawsNothingAndIsToldOnce) {
  const struct {
    const char* what;
    std::string family;
    std::string text;
  } cases[] = {
      {"a font that is not there", "Trombix Missing Face", "Hallo"},
      {"a line of a million characters", "Arial", repeat("W", 1'000'000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextReports reports;
    Bitmap b(80, 30, kGround);
    Canvas cnv(b);
    cnv.font.family = c.family;
    cnv.font.color = rgb(255, 255, 0);
    cnv.set_text_background(rgb(9, 9, 9));
    for (int i = 0; i < 2; ++i) {
      cnv.text_out(2, 2, c.text);
      EXPECT_EQ(cnv.text_extent(c.text).width, 0);
    }
    EXPECT_EQ(b, Bitmap(80, 30, kGround));
    ASSERT_EQ(reports.told.size(), 1u);
    EXPECT_NE(reports.told[0].find(c.family), std::string::npos) << reports.told[0];
    // Text that can be drawn still is.
    cnv.font.family = "Arial";
    cnv.text_out(2, 2, "Hallo");
    EXPECT_NE(b, Bitmap(80, 30, kGround));
  }
}

// A label, a memo and an edit box holding such a line each show their ground and nothing else.
TEST(TextFailure, ElementsWithALineTooLongToRenderShowOnlyTheirGround) {
  TextReports reports;
  HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{300, 100}, false, std::nullopt, Point{0, 0}}};
  window.set_color(kGround);
  const std::string line = repeat("W", 1'000'000);
  Label label(window.client());
  label.set_color(rgb(40, 0, 0));
  label.set_text(line);
  label.set_position(0, 0);
  Memo memo(window.client());
  memo.set_color(rgb(0, 40, 0));
  memo.set_bounds(Rect::from_size(0, 30, 300, 30));
  memo.set_word_wrap(true);
  memo.set_lines({line, "kurz " + line});
  Edit edit(window.client());
  edit.set_color(rgb(0, 0, 40));
  edit.set_bounds(Rect::from_size(0, 70, 300, 20));
  edit.set_text(line);
  window.show();
  edit.set_focus();
  loop.pump();
  EXPECT_EQ(label.width(), 0);
  const Bitmap& shown = platform.window(window.id())->screen();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      const Color c = shown.pixel(x, y);
      const bool ground = c == kGround || c == rgb(40, 0, 0) || c == rgb(0, 40, 0) || c == rgb(0, 0, 40);
      // The edit box's caret stands at its left edge.
      if (!ground && !(x == 0 && y >= 71 && y < 89)) ADD_FAILURE() << "ink at " << x << ", " << y;
    }
  }
  // Painted again and again, told once.
  label.invalidate();
  memo.invalidate();
  loop.pump();
  EXPECT_EQ(reports.told.size(), 1u);
}

std::size_t characters(const std::string& s) { return utf8_decode(s).size(); }

// Writes the settings file by hand, as someone might who edits it.
void plant(TForm2& list, const std::vector<std::string>& rows) {
  const std::string path = list.settings().inipath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << "[liste]\n";
  for (std::size_t i = 0; i < rows.size(); ++i) out << "P" << i << "=" << rows[i] << "\n";
  out << "[setup]\nton=1\n";
}

// The list button opens the list; its close button reads the file again.
void reread(MachineDriver& d) {
  for (TPictBtn* b : {&d.f().liste, &d.form2->aus}) {
    d.press(*b, Point{20, 20});
    d.release(*b, Point{20, 20});
    d.settle();
  }
}

void open_list(MachineDriver& d) {
  d.press(d.f().liste, Point{20, 20});
  d.release(d.f().liste, Point{20, 20});
  d.run(500);
}

TEST(LongEntries, AnEntryOfMillionsOfCharactersShowsTheTimeAndAtMost22OfThem) {
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"three million letters", repeat("x", 3'000'000)},
      {"a million letters", repeat("x", 1'000'000)},
      {"four hundred thousand umlauts", repeat("\xC3\xA4", 400'000)},
      {"a name of exactly 22", "Anneliese Mustermann-S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextReports reports;
    MachineDriver d;
    TForm2& list = *d.form2;
    plant(list, {"00:10:00 " + c.name, repeat("kein Eintrag ", 2'000)});
    const bool readable = std::filesystem::file_size(list.settings().inipath()) <= kIniLimit;
    reread(d);
    open_list(d);
    ASSERT_TRUE(list.visible());
    const std::string shown = list.entrylabels[0].text();
    // A file beyond what the game reads is taken as none at all.
    if (readable) {
      EXPECT_NE(shown, std::string(kEmptyEntry));
    }
    if (shown != std::string(kEmptyEntry)) {
      EXPECT_EQ(shown.substr(0, 9), "00:10:00 ");
      EXPECT_EQ(characters(shown), 9 + std::min<std::size_t>(22, characters(c.name)));
      EXPECT_EQ(c.name.rfind(shown.substr(9), 0), 0u);
      EXPECT_TRUE(utf8_valid(shown));
      EXPECT_EQ(characters(list.entrylabels[1].text()), 31u);
    }
    for (const Label& l : list.entrylabels) EXPECT_LE(characters(l.text()), 31u);
    EXPECT_EQ(reports.told, std::vector<std::string>{});
  }
}

// The bounding box of the black list area of the window's background.
Rect black_box(const Bitmap& page) {
  Rect box{page.width(), page.height(), 0, 0};
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixel(x, y) != rgb(0, 0, 0)) continue;
      box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

TEST(LongEntries, TenEntriesOf100kCharactersStayInsideTheListsBlackBox) {
  // The same full list with short names, for what the window shows around the box.
  auto rows = [](std::size_t letters) {
    std::vector<std::string> out;
    for (int i = 0; i < kListRows; ++i)
      out.push_back("00:1" + std::to_string(i) + ":00 " + repeat("W", letters));
    return out;
  };
  MachineDriver plain;
  plant(*plain.form2, rows(3));
  reread(plain);
  open_list(plain);
  const Bitmap expected = plain.platform.window(plain.form2->id())->screen();

  MachineDriver d;
  TForm2& list = *d.form2;
  plant(list, rows(100'000));
  reread(d);
  open_list(d);
  const Bitmap& shown = d.platform.window(list.id())->screen();
  const Rect box = black_box(list.hig.picture());
  ASSERT_GT(box.width(), 300);
  for (const Label& l : list.entrylabels) {
    EXPECT_EQ(characters(l.text()), 31u);
    EXPECT_LE(l.window_bounds().right, box.right);
  }
  ASSERT_EQ(shown.width(), expected.width());
  int outside = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (!box.contains(x, y) && shown.pixel(x, y) != expected.pixel(x, y)) ++outside;
    }
  }
  EXPECT_EQ(outside, 0) << "pixels changed outside the black box";
}

// What is shown is what is ranked: a won time moves the cut rows down, and a name signed under
// it is cut the same way.
TEST(LongEntries, TheListRanksTheCutRows) {
  Settings read;
  read.liste[0] = "00:10:00 " + repeat("\xC3\xA4", 50);
  read.liste[1] = "00:20:00 " + repeat("x", 100);
  HighScoreList liste;
  liste.read(read);
  EXPECT_EQ(liste.enter("00:05:00"), 0);
  liste.sign(repeat("y", 30));
  EXPECT_EQ(liste.row(0), "00:05:00 " + repeat("y", 22));
  EXPECT_EQ(liste.row(1), "00:10:00 " + repeat("\xC3\xA4", 22));
  EXPECT_EQ(liste.row(2), "00:20:00 " + repeat("x", 22));
}

}  // namespace
}  // namespace trombix

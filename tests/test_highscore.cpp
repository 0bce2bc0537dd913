// The high-score window: ranking a won game's time, the name entry, viewing and clearing the
// list, and the settings file behind it, played through real input on the virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "controls/errorbox.h"
#include "core/clock.h"
#include "machine_driver.h"
#include "platform/services/resources.h"
#include "toolkit/timer.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

class HighScoreTest : public ::testing::Test {
 protected:
  // Stores the list (missing rows empty) and lets the window read it, as its close button does.
  void stored(std::vector<std::string> rows) {
    Settings s;
    for (std::size_t i = 0; i < rows.size(); ++i) s.liste[i] = rows[i];
    ASSERT_TRUE(list.settings().schreiben(s));
    list.lesen();
  }
  // Wins the game; the list stored is made from the final time once the goal is reached (the
  // clock has stopped then), before the win sequence opens the window and ranks the time.
  void win(std::function<std::vector<std::string>(const std::string& time)> rows = nullptr) {
    seeded = false;
    d.every_ms([this, rows] {
      if (seeded || !f.gewonnen.visible()) return;
      seeded = true;
      if (rows) stored(rows(f.Label2.text()));
    });
    d.arrange([&](Machine& s) { s.balance = 852500; });
    d.rig(10, 10, 10);
    d.spin_and_stop();
    d.finish_spin();
    d.run(3000);  // the win sequence opens the list
    ASSERT_TRUE(seeded);
  }
  // A time n seconds from t, as the list writes it.
  static std::string plus(const std::string& t, int n) {
    return formatelapsed(static_cast<std::uint64_t>(*entrytime(t) + n) * 1000);
  }
  void type(const std::string& text) {
    d.platform.type_text(list.id(), text);
    d.settle();
  }
  void key(Key k) {
    d.platform.press_key(list.id(), k);
    d.settle();
  }
  void click(TPictBtn& b) {
    d.press(b, Point{20, 20});
    d.release(b, Point{20, 20});
    d.settle();
  }
  std::string row(int i) { return list.entrylabels[i].text(); }

  bool seeded = false;

  MachineDriver d;
  MachineProbe& f = d.f();
  TForm2& list = *d.form2;
};

TEST_F(HighScoreTest, StartUpReadsTheListAndPlaysTheStartSound) {
  EXPECT_EQ(d.startup_sounds, (std::vector<std::string>{"start"}));
  for (int i = 0; i < kListRows; ++i) EXPECT_EQ(row(i), "00:00:00 ZEM-Software");
  EXPECT_TRUE(d.m().soundon);
  EXPECT_TRUE(f.lsp.Down());
  EXPECT_EQ(list.client_size().width, 536);
}

TEST_F(HighScoreTest, TheFirstWinOfAnEmptyListTakesRankOneUnderTheTypedName) {
  win();
  ASSERT_TRUE(list.visible());
  EXPECT_FALSE(list.viewmode);
  EXPECT_EQ(list.liste().entryrow(), 0);
  const std::string time = f.Label2.text();
  EXPECT_EQ(row(0), time);
  EXPECT_TRUE(list.Edit1.visible());
  EXPECT_TRUE(list.Edit1.focused());
  EXPECT_EQ(d.platform.focused_window(), list.id());  // the keyboard goes to the list window
  EXPECT_EQ(list.Edit1.top(), list.entrylabels[0].top());
  EXPECT_FALSE(list.ok.enabled());
  EXPECT_FALSE(f.aus.enabled());  // the machine cannot be closed meanwhile
  // Blanks alone are no name: Enter only clicks.
  type("  ");
  EXPECT_FALSE(list.ok.enabled());
  key(Key::Return);
  EXPECT_TRUE(list.visible());
  EXPECT_EQ(d.effects().back(), "klk wait");
  list.Edit1.set_text("");
  d.sounds().clear();
  type("bert b.");  // the first letter in an empty box becomes a capital
  EXPECT_EQ(list.Edit1.text(), "Bert b.");
  EXPECT_TRUE(list.ok.enabled());
  EXPECT_EQ(d.effects(), std::vector<std::string>(7, "klk"));  // a click for every key
  EXPECT_TRUE(d.shows(list.Image1, load_picture("form2/Image1"), true));
  key(Key::Return);
  EXPECT_FALSE(list.visible());
  // Enter's click plays to its end before the entry is confirmed, as by a click on ok.
  std::vector<std::string> heard(7, "klk");
  heard.push_back("klk wait");
  heard.push_back("butt");
  EXPECT_EQ(d.effects(), heard);
  EXPECT_EQ(row(0), time + " Bert b.");
  EXPECT_EQ(list.settings().lesen().liste[0], time + " Bert b.");
  // The machine: the restart is offered and the new entry's badge blinks.
  EXPECT_TRUE(f.nochmal.visible());
  EXPECT_TRUE(f.aus.enabled());
  d.run(222 * 10);
  EXPECT_TRUE(f.hlp.visible());
  EXPECT_EQ(d.m().blinkcount, 0);
  // In the window: the badge at the restart button.
  EXPECT_TRUE(d.shows(f.regi, load_picture("form1/regi"), true));
}

TEST_F(HighScoreTest, TheNameBoxCopiesAndPastesThroughTheClipboardAndThePrimarySelection) {
  win();
  ASSERT_TRUE(list.Edit1.visible());
  auto with = [&](Key k, KeyModifiers mods) {
    d.platform.press_key(list.id(), k, mods);
    d.settle();
  };
  auto ctrl = [&](char32_t letter) {
    d.platform.press_shortcut(list.id(), letter, KeyModifiers{.ctrl = true});
    d.settle();
  };
  type("bert");
  with(Key::Home, KeyModifiers{.shift = true});
  ctrl(U'c');
  EXPECT_EQ(d.platform.clipboard, "Bert");
  EXPECT_EQ(d.platform.primary, "Bert");

  key(Key::End);
  d.platform.primary = " & Ernie";
  const Point box_end{list.Edit1.width() - 2, 9};
  d.press(list.Edit1, box_end, MouseButton::Middle);
  d.release(list.Edit1, box_end, MouseButton::Middle);
  d.settle();
  EXPECT_EQ(list.Edit1.text(), "Bert & Ernie");

  // A pasted name longer than the box is cut to its 22 characters, and at a line break.
  with(Key::Home, KeyModifiers{.shift = true});
  d.platform.clipboard = "Anneliese Mustermann-Schulze\nzweite Zeile";
  ctrl(U'v');
  EXPECT_EQ(list.Edit1.text(), "Anneliese Mustermann-S");
  with(Key::Home, KeyModifiers{.shift = true});
  ctrl(U'x');
  EXPECT_FALSE(list.ok.enabled()) << "the box is empty after the cut";
  ctrl(U'v');
  EXPECT_EQ(list.Edit1.text(), "Anneliese Mustermann-S");
  EXPECT_TRUE(list.ok.enabled());
  key(Key::Return);
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(list.settings().lesen().liste[0], f.Label2.text() + " Anneliese Mustermann-S");
}

TEST_F(HighScoreTest, ATimeEqualToAnotherGoesBelowItAndTheLastRowFallsOff) {
  d.pull();
  d.finish_spin();
  d.arrange([&](Machine& s) { s.starttime -= 7 * 60 * 1000; });  // about seven minutes played
  std::string t;
  win([&](const std::string& time) {
    t = time;
    std::vector<std::string> rows;
    for (int i : {-120, -60, 0, 60, 120, 180, 240, 300, 360, 420}) rows.push_back(plus(time, i) + " R");
    return rows;
  });
  EXPECT_EQ(list.liste().entryrow(), 3);
  EXPECT_EQ(row(2), t + " R");
  EXPECT_EQ(row(3), t);
  EXPECT_EQ(row(4), plus(t, 60) + " R");
  EXPECT_EQ(row(9), plus(t, 360) + " R");
  // Leaving with the close button stores nothing and takes the inserted row out again.
  type("Zed");
  click(list.aus);
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(row(3), plus(t, 60) + " R");
  EXPECT_EQ(row(9), plus(t, 420) + " R");
  EXPECT_EQ(d.effects().back(), "butt wait");
}

TEST_F(HighScoreTest, ATimeThatMissesTheListIsShownAndOkClosesWithoutWriting) {
  d.pull();
  d.finish_spin();
  d.arrange([&](Machine& s) { s.starttime -= 30 * 60 * 1000; });  // half an hour played
  win([](const std::string& time) {
    // Ten times faster than or as fast as the winner's.
    std::vector<std::string> rows;
    for (int i = 0; i < kListRows; ++i) rows.push_back(plus(time, -i) + " Fast");
    return rows;
  });
  EXPECT_EQ(list.liste().entryrow(), -1);
  EXPECT_FALSE(list.Edit1.visible());
  EXPECT_FALSE(list.Image1.visible());
  ASSERT_TRUE(list.Label1.visible());
  EXPECT_EQ(list.Label1.text(), f.Label2.text());
  EXPECT_EQ(list.Label1.left(), (list.client_size().width - list.Label1.width()) / 2);
  EXPECT_TRUE(list.ok.enabled());
  const int writes = d.files.writes();
  click(list.ok);
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(d.files.writes(), writes);  // nothing was written, not even the same list
  EXPECT_EQ(list.settings().lesen().liste[9], plus(f.Label2.text(), -9) + " Fast");
}

TEST_F(HighScoreTest, ViewModeOffersTheClearButtonOnlyForAFullList) {
  const int h = list.client_size().height;
  struct Case {
    int filled;
    bool clear;
    int ok_top;
  };
  const Case cases[] = {{9, false, h - 41 - 34}, {10, true, h - 60}};
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (int i = 0; i < c.filled; ++i) rows.push_back("00:1" + std::to_string(i) + ":00 P");
    stored(rows);
    click(f.liste);
    ASSERT_TRUE(list.visible());
    EXPECT_TRUE(list.viewmode);
    EXPECT_EQ(list.loesch.visible(), c.clear);
    EXPECT_EQ(list.ok.top(), c.ok_top);
    if (c.clear) {
      EXPECT_EQ(list.loesch.top(), h - 106);
      click(list.loesch);  // clears and stores at once; the window stays
      EXPECT_TRUE(list.visible());
      EXPECT_FALSE(list.loesch.visible());
      EXPECT_EQ(list.ok.top(), h - 41 - 34);
      EXPECT_EQ(list.settings().lesen().liste[9], "00:00:00 ZEM-Software");
    }
    click(list.ok);
    EXPECT_FALSE(list.visible());
  }
}

TEST_F(HighScoreTest, ARefusedWriteKeepsTheWindowOpenWithTheUnsavedRow) {
  win();
  type("Ann");
  d.files.refuse_writes(true);
  // The error box stands over the list window until Enter closes it.
  std::vector<std::string> shown;
  Timer probe(d.loop, 50);
  probe.on_tick = [&] {
    auto* box = dynamic_cast<ErrorBox*>(d.loop.modal());
    if (!box) return;
    shown.push_back(box->message());
    EXPECT_EQ(box->position().x + box->client_size().width / 2,
              list.position().x + list.client_size().width / 2);
    d.platform.press_key(box->id(), Key::Return);
  };
  click(list.ok);
  EXPECT_EQ(shown,
            std::vector<std::string>{"In " + list.settings().inipath() + " kann nicht geschrieben werden"});
  EXPECT_EQ(d.loop.modal(), nullptr);
  EXPECT_TRUE(list.visible());
  EXPECT_EQ(row(0), f.Label2.text() + " Ann");
  EXPECT_EQ(list.settings().lesen().liste[0], "00:00:00 ZEM-Software");
}

TEST_F(HighScoreTest, AnEntryAnotherPlayerStoredMeanwhileSurvivesTheOk) {
  d.pull();
  d.finish_spin();
  d.arrange([&](Machine& s) { s.starttime -= 7 * 60 * 1000; });  // about seven minutes played
  std::string t;
  win([&](const std::string& time) {
    t = time;
    return std::vector<std::string>{plus(time, 60) + " Slow"};
  });
  ASSERT_EQ(list.liste().entryrow(), 0);
  type("Zed");
  // Another player's program on the same folder stores a faster time while the name is typed.
  SettingsFile other(d.files, d.files.shared_folder());
  ASSERT_EQ(other.inipath(), list.settings().inipath());
  ASSERT_TRUE(other.add_entry(plus(t, -60) + " Other", false));
  key(Key::Return);
  EXPECT_FALSE(list.visible());
  const std::vector<std::string> expected = {plus(t, -60) + " Other", t + " Zed", plus(t, 60) + " Slow",
                                             "00:00:00 ZEM-Software"};
  const Settings s = list.settings().lesen();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(s.liste[i], expected[i]) << i;
    EXPECT_EQ(row(static_cast<int>(i)), expected[i]) << "the window shows the list as stored: " << i;
  }
  EXPECT_TRUE(s.soundon) << "this player's sound setting";
  // The new entry stays highlighted on the row it took in the stored list.
  const Color edit = rgb(128, 255, 255);
  EXPECT_EQ(list.entrylabels[1].font().color, edit);
  EXPECT_NE(list.entrylabels[0].font().color, edit);
  click(f.liste);
  EXPECT_EQ(row(1), t + " Zed");
  EXPECT_EQ(list.entrylabels[1].font().color, edit);
}

// Another player stores a faster time while the name is typed, and this entry, the list's last
// row, falls out as it is stored: there is no new row for the badge to point at, so it does
// not blink.
TEST_F(HighScoreTest, AnEntryPushedOutByAnotherPlayersWriteStartsNoBlink) {
  d.pull();
  d.finish_spin();
  d.arrange([&](Machine& s) { s.starttime -= 30 * 60 * 1000; });  // half an hour played
  std::string t;
  win([&](const std::string& time) {
    t = time;
    std::vector<std::string> rows;
    for (int i = 9; i >= 1; --i) rows.push_back(plus(time, -60 * i) + " Fast");
    return rows;
  });
  ASSERT_EQ(list.liste().entryrow(), 9);
  type("Zed");
  SettingsFile other(d.files, d.files.shared_folder());
  ASSERT_TRUE(other.add_entry(plus(t, -1) + " Other", false));
  key(Key::Return);
  EXPECT_FALSE(list.visible());
  const Settings stored_now = list.settings().lesen();
  for (const std::string& r : stored_now.liste) EXPECT_EQ(r.find("Zed"), std::string::npos) << r;
  std::vector<bool> badge;
  d.every_ms([&] {
    if (badge.empty() || badge.back() != f.hlp.visible()) badge.push_back(f.hlp.visible());
  });
  d.run(3000);
  EXPECT_LE(badge.size(), 1u) << "the badge changed " << badge.size() - 1 << " times";
  EXPECT_TRUE(f.Timer7.standing());
  EXPECT_TRUE(f.nochmal.visible());
}

TEST_F(HighScoreTest, ALockAnotherPlayerHoldsRefusesTheWriteWithTheErrorBox) {
  win();
  type("Ann");
  std::error_code error;
  ASSERT_FALSE(d.files.make_folders(std::filesystem::path(list.settings().lockpath()).parent_path()));
  auto lock = PosixFileSystem().try_lock(list.settings().lockpath(), Links::follow, error);
  ASSERT_TRUE(lock) << error.message();
  std::vector<std::string> shown;
  Timer probe(d.loop, 50);
  probe.on_tick = [&] {
    auto* box = dynamic_cast<ErrorBox*>(d.loop.modal());
    if (!box) return;
    shown.push_back(box->message());
    d.platform.press_key(box->id(), Key::Return);
  };
  click(list.ok);
  EXPECT_EQ(shown,
            std::vector<std::string>{"In " + list.settings().inipath() + " kann nicht geschrieben werden"});
  EXPECT_LE(d.files.paused_ms(), 1250) << "waited about a second at most";
  EXPECT_TRUE(list.visible());
  EXPECT_EQ(row(0), f.Label2.text() + " Ann");
  EXPECT_EQ(list.settings().lesen().liste[0], "00:00:00 ZEM-Software");
  // Once the other player's write is done, OK stores the entry.
  lock.reset();
  click(list.ok);
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(list.settings().lesen().liste[0], f.Label2.text() + " Ann");
}

TEST_F(HighScoreTest, ThePageMovesTheMachineButTheBlackListDoesNot) {
  click(f.liste);
  // A press and a pointer move of 12, 7: the window manager moves the list window, the
  // machine follows, and the list keeps its place beside the palette.
  auto drag = [&](Point at) {
    d.press(list, at);
    d.move(list, Point{at.x + 12, at.y + 7});
    d.release(list, Point{at.x + 12, at.y + 7});
    d.settle();
    d.settle();
  };
  const Point start = f.position();
  drag(Point{20, 300});
  EXPECT_EQ(f.position(), (Point{start.x + 12, start.y + 7}));
  EXPECT_EQ(list.position().x + list.client_size().width, f.position().x + f.pb1.left() - 4);
  EXPECT_EQ(list.position().y + list.client_size().height, f.position().y + f.client_size().height - 8);
  drag(Point{300, 200});  // on the black list area (a label's gap)
  drag(Point{95, 200});
  EXPECT_EQ(f.position(), (Point{start.x + 12, start.y + 7}));
}

TEST_F(HighScoreTest, TheHourRunningOutWhileTheListIsViewedLeavesTheGameEnded) {
  d.pull();
  d.finish_spin();
  click(f.liste);
  d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000; });
  d.run(1500);
  ASSERT_TRUE(d.m().gameover);
  // The list still lies over the machine: the loss offers no restart under it, so the lever
  // cannot come back while the list is open.
  ASSERT_TRUE(list.visible());
  EXPECT_FALSE(f.nochmal.visible());
  click(f.nochmal);
  EXPECT_TRUE(d.m().gameover) << "a restart under the open list";
  EXPECT_FALSE(f.hebel.visible());
  click(list.ok);
  EXPECT_FALSE(f.hebel.visible());
  EXPECT_TRUE(f.pb2.visible());
  EXPECT_FALSE(f.noben.enabled());
  EXPECT_TRUE(f.nochmal.visible());
}

TEST_F(HighScoreTest, TheSoundSwitchStoresOnlyTheSoundSetting) {
  stored({"00:01:00 Kept"});
  click(f.lsp);
  EXPECT_FALSE(d.m().soundon);
  const Settings s = list.settings().lesen();
  EXPECT_FALSE(s.soundon);
  EXPECT_EQ(s.liste[0], "00:01:00 Kept");
  // Reading it again (as the next start does) keeps sound off with the speaker up.
  list.lesen();
  EXPECT_FALSE(d.m().soundon);
  EXPECT_FALSE(f.lsp.Down());
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

TEST(HighScoreWindow, ListButtonTakesTheMachineOverAndClosingGivesItBack) {
  test::MachineDriver d;
  MachineProbe& f = d.f();
  TForm2& list = *d.form2;
  d.pull();
  d.finish_spin();
  d.sounds().clear();
  d.press(f.liste, Point{20, 20});
  d.release(f.liste, Point{20, 20});
  d.settle();
  ASSERT_TRUE(list.visible());
  EXPECT_TRUE(list.viewmode);
  EXPECT_EQ(d.effects(), std::vector<std::string>{"butt"});  // at the press
  // The player sees the list's window with its title, and the machine without its lever.
  EXPECT_TRUE(d.platform.window(list.id())->visible());
  EXPECT_TRUE(d.shows(list.bl, load_picture("form2/bl")));
  EXPECT_FALSE(d.shows(f.hebel, load_picture("form1/hebel"), true));
  EXPECT_FALSE(f.aus.enabled());
  EXPECT_FALSE(f.liste.enabled());
  EXPECT_FALSE(f.hebel.visible());
  EXPECT_TRUE(f.pb2.visible());
  // Its place: 4 px left of the palette, its bottom 8 px above the machine's.
  EXPECT_EQ(list.position().x + list.client_size().width, f.position().x + f.pb1.left() - 4);
  EXPECT_EQ(list.position().y + list.client_size().height, f.position().y + f.client_size().height - 8);
  EXPECT_FALSE(f.close_allowed());  // the machine cannot be closed meanwhile
  d.press(list.ok, Point{30, 20});
  d.release(list.ok, Point{30, 20});
  d.settle();
  EXPECT_FALSE(list.visible());
  EXPECT_FALSE(d.platform.window(list.id())->visible());
  EXPECT_EQ(d.effects(), (std::vector<std::string>{"butt", "butt"}));  // and the click of ok
  EXPECT_TRUE(d.shows(f.hebel, load_picture("form1/hebel"), true));
  EXPECT_TRUE(f.aus.enabled());
  EXPECT_TRUE(f.liste.enabled());
  EXPECT_TRUE(f.hebel.visible());
  EXPECT_FALSE(f.pb2.visible());
  EXPECT_TRUE(f.noben.enabled());
  EXPECT_TRUE(f.Timer5.interval() == 1000);  // the clock ran on while the list was shown
}

// The page's background is as big as the window; it is painted as the window shows and given
// back as it hides. However the list was closed, it shows again as it showed the first time.
TEST(HighScoreWindow, ThePageShowsTheSameEachTimeAndHoldsNoBackgroundWhileHidden) {
  auto click = [](test::MachineDriver& d, const Element& e) {
    d.press(e, Point{20, 20});
    d.release(e, Point{20, 20});
    d.settle();
  };
  struct Case {
    const char* how;
    std::function<void(test::MachineDriver&, TForm2&)> close;
  };
  const Case cases[] = {
      {"ok", [&](test::MachineDriver& d, TForm2& list) { click(d, list.ok); }},
      {"its close button", [&](test::MachineDriver& d, TForm2& list) { click(d, list.aus); }},
      {"the window manager's close",
       [](test::MachineDriver& d, TForm2& list) {
         Event close;
         close.type = EventType::CloseRequest;
         close.window = list.id();
         d.platform.queue(close, 1);
         d.run(50);
       }},
      {"ok after the hour ran out while it showed",
       [&](test::MachineDriver& d, TForm2& list) {
         const Bitmap before = d.platform.window(list.id())->screen();
         d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000; });
         d.run(1500);
         ASSERT_TRUE(d.m().gameover);
         EXPECT_TRUE(d.platform.window(list.id())->screen() == before)
             << "the page changed as the hour ran out";
         click(d, list.ok);
       }},
  };
  const Bitmap tile = load_picture("hig3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    test::MachineDriver d;
    MachineProbe& f = d.f();
    TForm2& list = *d.form2;
    EXPECT_TRUE(list.hig.picture().empty()) << "a background before the first showing";
    d.pull();  // the clock runs
    d.finish_spin();
    click(d, f.liste);
    ASSERT_TRUE(list.visible());
    const Bitmap first = d.platform.window(list.id())->screen();
    // The tile inside the frame, the black list, the light outline around it.
    EXPECT_EQ(first.pixel(40, 200), tile.pixel(40 % tile.width(), 200 % tile.height()));
    EXPECT_EQ(first.pixel(60, 300), tile.pixel(60 % tile.width(), 300 % tile.height()));
    EXPECT_EQ(first.pixel(95, 80), rgb(0, 0, 0));
    EXPECT_EQ(first.pixel(89, 80), rgb(153, 153, 255));
    c.close(d, list);
    ASSERT_FALSE(list.visible());
    EXPECT_TRUE(list.hig.picture().empty()) << "the background kept while hidden";
    click(d, f.liste);
    ASSERT_TRUE(list.visible());
    test::HeadlessWindow& shown = *d.platform.window(list.id());
    ASSERT_FALSE(shown.presented().empty());
    EXPECT_EQ(shown.presented().front(),
              Rect::from_size(0, 0, list.client_size().width, list.client_size().height))
        << "the second showing is presented whole";
    EXPECT_TRUE(shown.screen() == first) << "the second showing differs from the first";
  }
}

TEST(HighScoreWindow, AfterAWinClosingOffersTheRestart) {
  test::MachineDriver d;
  MachineProbe& f = d.f();
  TForm2& list = *d.form2;
  d.arrange([&](Machine& s) { s.balance = 852500; });
  d.rig(10, 10, 10);
  d.spin_and_stop();
  d.finish_spin();
  d.run(3000);
  ASSERT_TRUE(list.visible());
  EXPECT_FALSE(f.nochmal.visible());
  d.press(list.aus, Point{20, 20});
  d.release(list.aus, Point{20, 20});
  d.settle();
  EXPECT_FALSE(list.visible());
  EXPECT_TRUE(f.nochmal.visible());
  EXPECT_TRUE(f.hlp.visible());
  EXPECT_FALSE(f.hebel.visible());  // the goal banner is gone: no lever until the restart
  d.press(f.nochmal, Point{60, 20});
  d.release(f.nochmal, Point{60, 20});
  d.settle();
  EXPECT_EQ(d.m().balance, 500000);
  EXPECT_TRUE(f.hebel.visible());
  EXPECT_FALSE(f.hlp.visible());
  EXPECT_TRUE(f.mille.visible());
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

TEST(Ranking, TheEntryColoursRunFromYellowToRed) {
  const std::vector<Color> expected = {
      rgb(255, 255, 0),  rgb(255, 236, 9),  rgb(255, 216, 18), rgb(255, 197, 27), rgb(255, 177, 36),
      rgb(255, 158, 44), rgb(255, 138, 53), rgb(255, 119, 62), rgb(255, 99, 71),  rgb(255, 80, 80)};
  EXPECT_EQ(labelgradient(9, rgb(255, 255, 0), rgb(255, 80, 80)), expected);
}

TEST(Ranking, HandEditedRowsThatAreNoTimeAreBeatenByEveryTime) {
  std::array<std::string, kListRows> rows;
  rows.fill("00:00:00 ZEM-Software");
  rows[0] = "00:02:00 A";
  rows[1] = "garbage";
  rows[2] = "00:01:00 B";
  EXPECT_EQ(rankentry(rows, "00:03:00"), 1);
  EXPECT_EQ(rows[2], "garbage");
  EXPECT_EQ(rows[3], "00:01:00 B");
  EXPECT_FALSE(entrytime("1:02:03 x").has_value());
  EXPECT_FALSE(entrytime("00:61:00 x").has_value());
  EXPECT_EQ(entrytime("01:02:03 x"), 3723);
}

}  // namespace
}  // namespace trombix

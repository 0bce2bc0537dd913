// The high-score list as data: ranking a won game's time, the entry row and the name signed
// under it, clearing, and the rows' way to and from the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highscore/list.h"

namespace trombix {
namespace {

// Settings whose list starts with these rows, the others empty.
Settings with_rows(const std::vector<std::string>& rows) {
  Settings s;
  for (std::size_t i = 0; i < rows.size(); ++i) s.liste[i] = rows[i];
  return s;
}

HighScoreList list_of(const std::vector<std::string>& rows) {
  HighScoreList list;
  list.read(with_rows(rows));
  return list;
}

TEST(HighScoreList, AWonTimeTakesItsRankAloneAndTheRowsBelowMoveDown) {
  const std::vector<std::string> nine = {"00:01:00 A", "00:02:00 B", "00:03:00 C", "00:04:00 D", "00:05:00 E",
                                         "00:06:00 F", "00:07:00 G", "00:08:00 H", "00:09:00 I"};
  std::vector<std::string> ten = nine;
  ten.push_back("00:10:00 J");
  struct Case {
    std::vector<std::string> before;
    std::string time;
    int row;
    std::vector<std::string> after;  // the first rows afterwards
  };
  const Case cases[] = {
      {{}, "00:42:00", 0, {"00:42:00", "00:00:00 ZEM-Software"}},
      {{"00:10:00 A", "00:20:00 B"},
       "00:15:00",
       1,
       {"00:10:00 A", "00:15:00", "00:20:00 B", "00:00:00 ZEM-Software"}},
      // An equal time goes below the one already there.
      {{"00:10:00 A", "00:20:00 B"}, "00:10:00", 1, {"00:10:00 A", "00:10:00", "00:20:00 B"}},
      // A full list: the last row falls off.
      {ten, "00:00:30", 0, {"00:00:30", "00:01:00 A", "00:02:00 B"}},
      {ten, "00:09:30", 9, nine},
      // Ten faster or equal times, or a text that is no time: nothing moves.
      {ten, "00:10:00", -1, ten},
      {{"00:10:00 A"}, "later", -1, {"00:10:00 A", "00:00:00 ZEM-Software"}},
  };
  for (const Case& c : cases) {
    HighScoreList list = list_of(c.before);
    EXPECT_EQ(list.enter(c.time), c.row) << c.time;
    EXPECT_EQ(list.entryrow(), c.row) << c.time;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(list.row(static_cast<int>(i)), c.after[i]) << c.time << " row " << i;
    }
  }
  HighScoreList list = list_of(ten);
  list.enter("00:09:30");
  EXPECT_EQ(list.row(9), "00:09:30");  // the old last row "00:10:00 J" is gone
}

TEST(HighScoreList, TheNameIsSignedUnderTheTimeAndSigningAgainReplacesIt) {
  HighScoreList list = list_of({"00:10:00 A"});
  ASSERT_EQ(list.enter("00:05:00"), 0);
  list.sign("Ann");
  EXPECT_EQ(list.row(0), "00:05:00 Ann");
  list.sign("Bob");  // after a refused write the name is signed once more
  EXPECT_EQ(list.row(0), "00:05:00 Bob");
  EXPECT_EQ(list.row(1), "00:10:00 A");
  list.end_entry();
  EXPECT_EQ(list.entryrow(), -1);
  list.sign("Eve");  // no entry: nothing changes
  EXPECT_EQ(list.row(0), "00:05:00 Bob");
}

TEST(HighScoreList, ReadingTheSettingsTakesBackAnEntryAndWritingKeepsTheSoundSetting) {
  HighScoreList list = list_of({"00:10:00 A"});
  list.enter("00:05:00");
  list.sign("Ann");
  list.read(with_rows({"00:10:00 A"}));
  EXPECT_EQ(list.entryrow(), -1);
  EXPECT_EQ(list.row(0), "00:10:00 A");
  EXPECT_EQ(list.row(1), "00:00:00 ZEM-Software");

  list.enter("00:05:00");
  list.sign("Ann");
  Settings s;
  s.soundon = false;
  list.write(s);
  EXPECT_FALSE(s.soundon);
  EXPECT_EQ(s.liste, list.rows());
  EXPECT_EQ(s.liste[0], "00:05:00 Ann");
  EXPECT_EQ(s.liste[1], "00:10:00 A");
}

TEST(HighScoreList, OnlyATakenLastRowMakesTheListFullAndClearingEmptiesEveryRow) {
  std::vector<std::string> rows(kListRows, "00:30:00 X");
  EXPECT_TRUE(list_of(rows).full());
  rows[kListRows - 1] = "00:00:00 ZEM-Software";
  EXPECT_FALSE(list_of(rows).full());
  EXPECT_FALSE(HighScoreList().full());

  HighScoreList list = list_of(std::vector<std::string>(kListRows, "00:30:00 X"));
  list.enter("00:20:00");
  list.clear();
  EXPECT_EQ(list.entryrow(), -1);
  EXPECT_FALSE(list.full());
  for (const std::string& row : list.rows()) EXPECT_EQ(row, "00:00:00 ZEM-Software");
}

}  // namespace
}  // namespace trombix

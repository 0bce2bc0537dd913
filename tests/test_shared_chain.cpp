// The shared list's chain of generations, as the list helper keeps it: a writer stopped (or
// ended) between any two of its steps on the file system holds up no other writer, and one that
// resumes never undoes what others stored meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "faulty_files.h"
#include "highscore/list.h"
#include "highscore/settings.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

using test::FaultyFiles;

// The whole of another player's write, by a program of his own: it must be done at once,
// whatever the stopped one holds.
bool other_player_adds(const std::string& folder, const std::string& entry) {
  const test::RealTimeBound bound("another player's write beside a stopped one",
                                  std::chrono::milliseconds(3000));
  PosixFileSystem posix;
  SettingsFile other = SettingsFile::in_folder(posix, folder);
  return other.add_entry(entry, true).has_value();
}

Settings stored(const std::string& folder) {
  PosixFileSystem posix;
  return SettingsFile::in_folder(posix, folder).lesen();
}

bool holds(const Settings& settings, const std::string& entry) {
  return std::ranges::find(settings.liste, entry) != settings.liste.end();
}

// What the folder holds but for the copy and the newest generation.
std::set<std::string> leftovers(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name == "trombix.ini" || name.starts_with(".trombix.ini.list-") ||
        name.starts_with(".trombix.ini.old-0-")) {
      continue;
    }
    names.insert(name);
  }
  return names;
}

struct Ended : std::runtime_error {
  Ended() : std::runtime_error("ended at this step") {}
};

class SharedChainTest : public ::testing::Test {
 protected:
  // A fresh folder with one entry stored already, and a writer whose every step on the file
  // system can be stopped or ended.
  void fresh() {
    files = std::make_unique<FaultyFiles>();
    files->set_shared(FaultyFiles::Shared::present);
    folder = files->shared_folder();
    ASSERT_TRUE(other_player_adds(folder, "00:30:00 Seed"));
  }

  std::unique_ptr<FaultyFiles> files;
  std::string folder;
};

TEST_F(SharedChainTest, AWriterStoppedAtAnyStepHoldsUpNoOneAndUndoesNothing) {
  for (int stop_at = 0;; ++stop_at) {
    SCOPED_TRACE("stopped before step " + std::to_string(stop_at));
    fresh();
    int step = 0;
    std::string where;
    bool others_stored = true;
    files->before_step = [&](std::string_view call, const std::string&) {
      if (step++ != stop_at) return;
      where = call;
      // Stopped here: two others write meanwhile, so that a name it saw is gone and used anew.
      others_stored =
          other_player_adds(folder, "00:20:00 Bert") && other_player_adds(folder, "00:25:00 Carla");
    };
    SettingsFile anna = SettingsFile::in_folder(*files, folder);
    const auto mine = anna.add_entry("00:10:00 Anna", false);
    files->before_step = nullptr;
    if (step <= stop_at) break;  // it was done before that step: every step had its turn
    SCOPED_TRACE("before " + where);
    EXPECT_TRUE(others_stored);
    ASSERT_TRUE(mine) << "resumed, it stores its entry on what is newest";
    const Settings now = stored(folder);
    for (const char* entry : {"00:10:00 Anna", "00:20:00 Bert", "00:25:00 Carla", "00:30:00 Seed"}) {
      EXPECT_TRUE(holds(now, entry)) << entry;
    }
    // It answers the generation it made: stopped after that, the others came on top of it.
    for (const auto& entry : mine->settings.liste) EXPECT_TRUE(holds(now, entry)) << entry;
    EXPECT_TRUE(holds(mine->settings, "00:10:00 Anna"));
    // One more write tidies what any of them left behind.
    ASSERT_TRUE(other_player_adds(folder, "00:40:00 Dora"));
    EXPECT_EQ(leftovers(folder), std::set<std::string>{});
  }
}

TEST_F(SharedChainTest, AWriterEndedAtAnyStepHoldsUpNoOneAndLeavesNoList) {
  for (int end_at = 0;; ++end_at) {
    SCOPED_TRACE("ended before step " + std::to_string(end_at));
    fresh();
    int step = 0;
    files->before_step = [&](std::string_view, const std::string&) {
      if (step++ == end_at) throw Ended();
    };
    SettingsFile anna = SettingsFile::in_folder(*files, folder);
    bool ended = false;
    try {
      (void)anna.add_entry("00:10:00 Anna", false);
    } catch (const Ended&) {
      ended = true;
    }
    files->before_step = nullptr;
    if (!ended) break;
    EXPECT_TRUE(other_player_adds(folder, "00:20:00 Bert"));
    EXPECT_TRUE(other_player_adds(folder, "00:25:00 Carla"));
    const Settings now = stored(folder);
    for (const char* entry : {"00:20:00 Bert", "00:25:00 Carla", "00:30:00 Seed"}) {
      EXPECT_TRUE(holds(now, entry)) << entry;
    }
    // Ended after it took the newest generation, its entry is in: another finished its step.
    EXPECT_EQ(leftovers(folder), std::set<std::string>{});
  }
}

TEST_F(SharedChainTest, TheFirstWriteStartsTheChainFromAnOlderInstallationsFile) {
  files = std::make_unique<FaultyFiles>();
  files->set_shared(FaultyFiles::Shared::present);
  folder = files->shared_folder();
  { std::ofstream(folder + "trombix.ini") << "; ours\n[liste]\nP0=00:05:00 Old\n[setup]\nton=0\n"; }
  EXPECT_EQ(stored(folder).liste[0], "00:05:00 Old");
  EXPECT_FALSE(stored(folder).soundon);
  // Two start it, one of them stopped right after it read the old file.
  int step = 0;
  files->before_step = [&](std::string_view call, const std::string&) {
    if (call == "create_unique" && step++ == 0) {
      EXPECT_TRUE(other_player_adds(folder, "00:20:00 Bert"));
    }
  };
  SettingsFile anna = SettingsFile::in_folder(*files, folder);
  ASSERT_TRUE(anna.add_entry("00:10:00 Anna", true));
  const Settings now = stored(folder);
  EXPECT_EQ(now.liste[0], "00:05:00 Old");
  EXPECT_EQ(now.liste[1], "00:10:00 Anna");
  EXPECT_EQ(now.liste[2], "00:20:00 Bert");
  std::ifstream copy(folder + "trombix.ini");
  const std::string text((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("; ours\n"), std::string::npos) << "the lines of the old file stay";
  EXPECT_NE(text.find("P1=00:10:00 Anna\n"), std::string::npos) << text;
}

// The first generation taken marks for good that the chain started: every later write tidies
// what lies behind the newest generation but that mark, and leaves nothing else behind.
TEST_F(SharedChainTest, TheChainsStartStaysMarkedThroughEveryLaterWrite) {
  fresh();
  auto marks = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      n += entry.path().filename().string().starts_with(".trombix.ini.old-0-");
    }
    return n;
  };
  EXPECT_EQ(marks(), 1);
  for (const char* entry : {"00:31:00 B", "00:32:00 C", "00:33:00 D"}) {
    ASSERT_TRUE(other_player_adds(folder, entry));
    EXPECT_EQ(marks(), 1) << entry;
    EXPECT_EQ(leftovers(folder), std::set<std::string>{}) << entry;
  }
  EXPECT_TRUE(holds(stored(folder), "00:33:00 D"));
  EXPECT_TRUE(holds(stored(folder), "00:30:00 Seed"));
}

TEST_F(SharedChainTest, ANewestGenerationThatCannotBeReadRefusesTheWriteAndChangesNothing) {
  fresh();
  files->refuse_reads(true);
  SettingsFile anna = SettingsFile::in_folder(*files, folder);
  EXPECT_FALSE(anna.add_entry("00:10:00 Anna", true));
  files->refuse_reads(false);
  EXPECT_EQ(stored(folder).liste[0], "00:30:00 Seed");
  EXPECT_FALSE(holds(stored(folder), "00:10:00 Anna"));
  // A disk that is full: the same.
  files->refuse_writes(true);
  EXPECT_FALSE(anna.add_entry("00:10:00 Anna", true));
  files->refuse_writes(false);
  EXPECT_FALSE(holds(stored(folder), "00:10:00 Anna"));
  EXPECT_EQ(leftovers(folder), std::set<std::string>{});
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

TEST(SharedChainBound, AWriteNeverLeavesMoreThanAReadTakes) {
  struct Case {
    const char* what;
    std::string file;
    std::string row0;  // as read after the write
  };
  const std::string comments = [] {
    std::string text = "[liste]\nP0=00:05:00 Gerd\n";
    while (text.size() + 101 <= kIniLimit - 40) text += "; " + std::string(98, 'c') + "\n";
    return text;
  }();
  // Bytes 0x80 are no UTF-8: read as Windows-1252 each grows to the three bytes of the euro sign.
  const std::string euros = "[liste]\nP0=00:05:00 " + std::string(kIniLimit / 2, '\x80') + "\n";
  std::string cut = "00:05:00 ";
  for (std::size_t i = 0; i < kLongestName; ++i) cut += "\xe2\x82\xac";
  const Case cases[] = {
      {"a hand-edited file just below the bound", comments, "00:05:00 Gerd"},
      {"a row that grows when read", euros, cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyFiles files;
    files.set_shared(FaultyFiles::Shared::present);
    const std::string folder = files.shared_folder();
    ASSERT_LE(c.file.size(), kIniLimit);
    { std::ofstream(folder + "trombix.ini", std::ios::binary) << c.file; }
    SettingsFile file = SettingsFile::in_folder(files, folder);
    ASSERT_TRUE(file.add_entry("00:04:00 Anna", true));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_LE(entry.file_size(), kIniLimit) << entry.path();
    }
    // And the next read takes it, as does the next write.
    const Settings now = file.lesen();
    EXPECT_EQ(now.liste[0], "00:04:00 Anna");
    EXPECT_EQ(now.liste[1], c.row0);
    ASSERT_TRUE(file.tonsp(false));
    EXPECT_EQ(file.lesen().liste[1], c.row0);
  }
}

}  // namespace
}  // namespace trombix

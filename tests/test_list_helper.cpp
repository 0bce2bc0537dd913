// The game's list through the list helper, the helper built for the tests with its folder
// inside the build tree (the shared folder of a real installation is never touched). The
// helper runs as the same user here; tests/list_helper/as_other_user.sh runs it set-id.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "faulty_files.h"
#include "highscore/settings.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

const std::string kHelper = TROMBIX_TEST_HELPER;
const std::string kFolder = TROMBIX_TEST_HELPER_FOLDER;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ListHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The helper's folder is one for every test of it, whichever program runs them: they take
    // turns, waiting on a lock beside it.
    const std::string parent = std::filesystem::path(kFolder).parent_path();
    std::filesystem::create_directories(parent);
    turn_ = open((parent + "/.turn").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(turn_, 0);
    {
      // Each test holds it for a second or so; the test runner lets them take turns too.
      const test::RealTimeBound bound("the turn at the helper's folder", std::chrono::milliseconds(10000));
      ASSERT_EQ(flock(turn_, LOCK_EX), 0);
    }
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
  }
  void TearDown() override {
    std::filesystem::remove_all(kFolder);
    if (turn_ >= 0) close(turn_);
  }

  std::string ini() const { return kFolder + "/trombix.ini"; }
  SettingsFile through_helper() { return SettingsFile(files, kFolder, kHelper); }

  test::FaultyFiles files;
  int turn_ = -1;
};

TEST_F(ListHelperTest, WithHelperAndFolderTheListGoesThroughTheHelper) {
  SettingsFile file = through_helper();
  ASSERT_TRUE(file.through_helper());
  EXPECT_EQ(file.inipath(), kFolder + "/trombix.ini");
  EXPECT_EQ(file.lesen().liste, Settings::empty_list());

  const auto stored = file.add_entry("00:20:00 Anna", false);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->row, 0);
  EXPECT_EQ(stored->settings.liste[0], "00:20:00 Anna");
  EXPECT_FALSE(stored->settings.soundon);
  // The file is the helper's, in the shared folder, and read-only as every write leaves it.
  struct stat st {};
  ASSERT_EQ(stat(ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_NE(slurp(ini()).find("P0=00:20:00 Anna"), std::string::npos);
  // Nothing went to the player's own folder.
  EXPECT_FALSE(std::filesystem::exists(files.home() + "/.local/share/trombix/trombix.ini"));

  const Settings read = file.lesen();
  EXPECT_EQ(read.liste[0], "00:20:00 Anna");
  EXPECT_FALSE(read.soundon);
}

TEST_F(ListHelperTest, TwoPlayersEachKeepTheOthersEntry) {
  SettingsFile first = through_helper();
  SettingsFile second = through_helper();
  ASSERT_TRUE(first.add_entry("00:30:00 Berta", true));
  const auto stored = second.add_entry("00:10:00 Carl", true);
  ASSERT_TRUE(stored);
  // The faster time takes rank 1 and pushes the other down, as stored now.
  EXPECT_EQ(stored->row, 0);
  EXPECT_EQ(stored->settings.liste[0], "00:10:00 Carl");
  EXPECT_EQ(stored->settings.liste[1], "00:30:00 Berta");
  EXPECT_EQ(first.lesen().liste, stored->settings.liste);
  // A slower time than all ten rows' takes no row.
  ASSERT_TRUE(first.schreiben(
      Settings{.liste = {"00:01:00 a", "00:01:00 b", "00:01:00 c", "00:01:00 d", "00:01:00 e", "00:01:00 f",
                         "00:01:00 g", "00:01:00 h", "00:01:00 i", "00:01:00 j"},
               .soundon = true}));
  const auto late = second.add_entry("00:50:00 Dora", true);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->row, -1);
  EXPECT_EQ(late->settings.liste[9], "00:01:00 j");
}

TEST_F(ListHelperTest, SoundClearAndWholeListWrites) {
  SettingsFile file = through_helper();
  ASSERT_TRUE(file.add_entry("00:20:00 Emil", true));
  ASSERT_TRUE(file.tonsp(false));
  EXPECT_EQ(file.lesen().liste[0], "00:20:00 Emil");
  EXPECT_FALSE(file.lesen().soundon);

  const auto cleared = file.clear_list(true);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->row, -1);
  EXPECT_EQ(cleared->settings.liste, Settings::empty_list());
  EXPECT_TRUE(file.lesen().soundon);

  // An entry with what a line or a quote would break is stored and read back as it is.
  Settings odd;
  odd.liste[3] = "00:40:00 \"Fritz\" = [x]\\";
  odd.soundon = false;
  ASSERT_TRUE(file.schreiben(odd));
  EXPECT_EQ(file.lesen().liste, odd.liste);
  EXPECT_FALSE(file.lesen().soundon);
}

TEST_F(ListHelperTest, AHandEditedFileKeepsItsOtherLines) {
  std::ofstream(ini()) << "; mine\n[liste]\nP0=00:05:00 Gerd\n[andere]\nx=1\n";
  SettingsFile file = through_helper();
  EXPECT_EQ(file.lesen().liste[0], "00:05:00 Gerd");
  ASSERT_TRUE(file.add_entry("00:06:00 Hanna", true));
  const std::string text = slurp(ini());
  EXPECT_NE(text.find("; mine"), std::string::npos);
  EXPECT_NE(text.find("[andere]\nx=1"), std::string::npos);
  EXPECT_NE(text.find("P1=00:06:00 Hanna"), std::string::npos);
}

TEST_F(ListHelperTest, WithoutHelperOrFolderThePlayersOwnFileIsUsed) {
  struct Case {
    const char* what;
    std::string helper;
    bool folder;
  };
  const Case cases[] = {
      {"no helper installed", kFolder + "/../no-such-helper", true},
      {"no shared folder", kHelper, false},
      {"no helper asked for", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folder) {
      std::filesystem::create_directories(kFolder);
    } else {
      std::filesystem::remove_all(kFolder);
    }
    SettingsFile file(files, kFolder, c.helper);
    EXPECT_FALSE(file.through_helper());
    if (c.folder) {
      // A folder this process may write is still the shared one, as without any helper.
      EXPECT_EQ(file.inipath(), kFolder + "/trombix.ini");
    } else {
      EXPECT_EQ(file.inipath(), files.home() + "/.local/share/trombix/trombix.ini");
      ASSERT_TRUE(file.add_entry("00:20:00 Ida", true));
      EXPECT_TRUE(std::filesystem::exists(file.inipath()));
    }
  }
}

TEST_F(ListHelperTest, AHelperThatRefusesIsAWriteErrorAndAnEmptyRead) {
  // The folder is no longer the helper's to use (others may write it): it refuses everything.
  ASSERT_TRUE(through_helper().add_entry("00:20:00 Jan", true));
  ASSERT_EQ(chmod(kFolder.c_str(), 0777), 0);
  SettingsFile file = through_helper();
  ASSERT_TRUE(file.through_helper());
  EXPECT_FALSE(file.add_entry("00:10:00 Karl", true));
  EXPECT_FALSE(file.clear_list(true));
  EXPECT_FALSE(file.tonsp(false));
  EXPECT_FALSE(file.schreiben(Settings{}));
  EXPECT_EQ(file.lesen().liste, Settings::empty_list());
  EXPECT_NE(slurp(ini()).find("P0=00:20:00 Jan"), std::string::npos);
}

TEST_F(ListHelperTest, TheHelperRefusesWhatIsNoRequestOfTheGames) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {{}, ""},
      {{"erase"}, ""},
      {{"read", "extra"}, ""},
      {{"read"}, "input"},
      {{"add"}, "00:20:00 Lena"},
      {{"add", "2"}, "00:20:00 Lena"},
      {{"sound", "yes"}, ""},
      {{"clear", "1"}, "anything"},
      {{"write"}, std::string(kIniLimit + 1, 'x')},
  };
  test::FaultyFiles plain;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_FALSE(plain.run(kHelper, c.args, c.input, kIniLimit + 32));
  }
  EXPECT_FALSE(std::filesystem::exists(ini()));
  // And a good one is answered.
  EXPECT_TRUE(plain.run(kHelper, {"sound", "0"}, "", kIniLimit + 32));
  EXPECT_TRUE(std::filesystem::exists(ini()));
}

TEST_F(ListHelperTest, TheLockHeldElsewhereRefusesTheWriteWithinAboutASecond) {
  SettingsFile holder = SettingsFile::in_folder(files, kFolder);
  std::error_code error;
  const auto held = files.try_lock(holder.lockpath(), Links::refuse, error);
  ASSERT_TRUE(held);
  EXPECT_FALSE(through_helper().add_entry("00:20:00 Max", true));
  EXPECT_FALSE(std::filesystem::exists(ini()));
}

}  // namespace
}  // namespace trombix

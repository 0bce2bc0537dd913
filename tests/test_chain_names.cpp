// Which names in the shared folder the list's reader takes for the writers' own: a taken
// generation and its waiting successor are found by their number and their six letters or
// digits, each character class to its ends, and a name just outside them is nobody's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "faulty_files.h"
#include "highscore/settings.h"

namespace trombix {
namespace {

std::string list_with(const std::string& entry) { return "[liste]\nP0=" + entry + "\n[setup]\nton=1\n"; }

class ChainNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.set_shared(test::FaultyFiles::Shared::present);
    folder = files.shared_folder();
  }
  void plant(const std::string& name, const std::string& text) {
    std::ofstream(folder + ".trombix.ini." + name) << text;
  }
  // The first row of the list as a player reads it now.
  std::string first_row() {
    PosixFileSystem posix;
    return SettingsFile::in_folder(posix, folder).lesen().liste[0];
  }

  test::FaultyFiles files;
  std::string folder;
};

// A writer stopped between its two renames: generation n taken as "old-n-X", its successor
// still "new-n-X". The reader reads the successor.
TEST_F(ChainNamesTest, AWaitingSuccessorIsFoundByAnyOfTheWritersLetters) {
  const char* letters[] = {"09azAZ", "000000", "999999", "aaaaaa", "zzzzzz", "AAAAAA", "ZZZZZZ"};
  for (const std::string x : letters) {
    SCOPED_TRACE(x);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    plant("list-3", list_with("00:03:00 Three"));
    plant("old-4-" + x, list_with("00:04:00 Four"));
    plant("new-4-" + x, list_with("00:05:00 Five"));
    EXPECT_EQ(first_row(), "00:05:00 Five");
  }
}

TEST_F(ChainNamesTest, NamesJustOutsideTheWritersAreNobodys) {
  // One character past each end of the classes, five or seven letters, and numbers that are
  // written otherwise than a writer writes them or that the next generation's could not follow.
  const std::string pairs[][2] = {
      {"old-4-0aaaa:", "new-4-0aaaa:"},
      {"old-4-0aaaa@", "new-4-0aaaa@"},
      {"old-4-0aaaa[", "new-4-0aaaa["},
      {"old-4-0aaaa`", "new-4-0aaaa`"},
      {"old-4-0aaaa{", "new-4-0aaaa{"},
      {"old-4-abcde", "new-4-abcde"},
      {"old-4-abcdefg", "new-4-abcdefg"},
      {"old-04-abcdef", "new-04-abcdef"},
      {"old-18446744073709551615-abcdef", "new-18446744073709551615-abcdef"},
      {"old-10000000000000000000-abcdef", "new-10000000000000000000-abcdef"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    plant("list-3", list_with("00:03:00 Three"));
    plant(pair[0], list_with("00:04:00 Four"));
    plant(pair[1], list_with("00:05:00 Five"));
    EXPECT_EQ(first_row(), "00:03:00 Three");
  }
}

TEST_F(ChainNamesTest, TheLongestNumberAWriterCanWriteIsAGeneration) {
  // Nineteen digits: the next generation's number still fits.
  plant("list-3", list_with("00:03:00 Three"));
  plant("list-9999999999999999999", list_with("00:09:00 Nines"));
  EXPECT_EQ(first_row(), "00:09:00 Nines");
  std::filesystem::remove(folder + ".trombix.ini.list-9999999999999999999");
  plant("list-10000000000000000000", list_with("00:10:00 Twenty"));
  EXPECT_EQ(first_row(), "00:03:00 Three");
}

// Once the first generation was taken the chain has begun, and a look that finds no
// generation has only missed one being renamed: the reader looks again rather than take the
// copy for people to read, which may be older. Before, the copy is all there is.
TEST_F(ChainNamesTest, ALookThatMissesTheNewestOfAStartedChainLooksAgain) {
  std::ofstream(folder + "trombix.ini") << list_with("00:01:00 Copy");
  plant("old-0-abcdef", list_with("00:00:30 Taken"));
  int looks = 0;
  files.before_step = [&](std::string_view call, const std::string&) {
    if (call == "list_folder" && ++looks == 2) plant("list-1", list_with("00:02:00 One"));
  };
  EXPECT_EQ(SettingsFile::in_folder(files, folder).lesen().liste[0], "00:02:00 One");
  EXPECT_GE(looks, 2);
  // A taken generation of a later number alone is no start of the chain.
  std::filesystem::remove(folder + ".trombix.ini.old-0-abcdef");
  std::filesystem::remove(folder + ".trombix.ini.list-1");
  plant("old-5-abcdef", list_with("00:05:00 Five"));
  files.before_step = nullptr;
  EXPECT_EQ(first_row(), "00:01:00 Copy");
}

}  // namespace
}  // namespace trombix

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "faulty_files.h"
#include "highscore/ini.h"
#include "highscore/settings.h"
#include "on_disk.h"

namespace trombix {
namespace {

using test::FaultyFiles;
namespace fs = std::filesystem;

void put(const std::string& path, std::string_view text) {
  fs::create_directories(fs::path(path).parent_path());
  fs::remove(path);  // the program leaves it read-only
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.flush()) << path;
}

using test::folder_listing;
using test::mode_of;
using test::on_disk;

// ---- the real file system, in a temporary folder ----

class PosixFilesTest : public ::testing::Test {
 protected:
  PosixFileSystem posix;
  FaultyFiles scratch;  // only for its temporary folder
  std::string dir = scratch.root();
};

TEST_F(PosixFilesTest, ReplaceWritesTheWholeFileAndLeavesNothingElse) {
  const std::string path = dir + "/trombix.ini";
  std::error_code error;
  EXPECT_FALSE(posix.read_file(path, error, kIniLimit, Links::follow));
  EXPECT_FALSE(error) << "a missing file is no error";

  EXPECT_FALSE(posix.replace_file(path, "first version, rather long\n", Marks::none));
  EXPECT_FALSE(posix.replace_file(path, std::string("second\0", 7), Marks::none));
  EXPECT_EQ(posix.read_file(path, error, kIniLimit, Links::follow), std::string("second\0", 7));
  EXPECT_FALSE(error);
  EXPECT_EQ(folder_listing(dir), (std::vector<std::string>{"home", "trombix.ini"}));
  EXPECT_EQ(mode_of(path), 0644u);
}

// A session started without HOME, or with a relative one, keeps the player's list in the
// home of the account, as the password database has it, not in the folder it was started in.
TEST_F(PosixFilesTest, WithoutAnAbsoluteHomeTheListGoesToTheAccountsHome) {
  passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string from_account = account->pw_dir;
  const char* saved = std::getenv("HOME");
  const std::string kept = saved ? saved : "";
  const struct {
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {dir + "/player", dir + "/player"},
      {std::nullopt, from_account},
      {"", from_account},
      {"relative/home", from_account},
  };
  unsetenv("XDG_DATA_HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home.value_or("(unset)"));
    if (c.home) {
      setenv("HOME", c.home->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(posix.env("HOME"), c.expected);
    const SettingsFile file(posix, dir + "/no-shared-folder", "");
    EXPECT_EQ(file.inipath(), c.expected + "/.local/share/trombix/trombix.ini");
  }
  if (saved) {
    setenv("HOME", kept.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST_F(PosixFilesTest, FailedReplaceReportsAndLeavesNoStrayFile) {
  fs::create_directories(dir + "/taken/inside");
  EXPECT_TRUE(posix.replace_file(dir + "/taken", "x", Marks::none))
      << "a folder of that name cannot be replaced";
  EXPECT_TRUE(posix.replace_file(dir + "/missing/trombix.ini", "x", Marks::none));
  EXPECT_EQ(folder_listing(dir), (std::vector<std::string>{"home", "taken"}));
}

TEST_F(PosixFilesTest, MarksTakeTheWriteBitsAndReplacingStillWorks) {
  const std::string path = dir + "/trombix.ini";
  ASSERT_FALSE(posix.replace_file(path, "old", Marks::none));
  posix.set_marks(path);
  EXPECT_EQ(mode_of(path), 0444u);
  posix.clear_marks(path);
  EXPECT_EQ(mode_of(path), 0644u);

  posix.set_marks(path);
  EXPECT_FALSE(posix.replace_file(path, "new", Marks::none));
  std::error_code error;
  EXPECT_EQ(posix.read_file(path, error, kIniLimit, Links::follow), "new");
  EXPECT_EQ(mode_of(path), 0644u);

  // A program started with its standard input closed opens the file as descriptor 0.
  const int input = dup(0);
  ASSERT_GE(input, 0);
  close(0);
  posix.set_marks(path);
  const mode_t marked = mode_of(path);
  posix.clear_marks(path);
  const mode_t cleared = mode_of(path);
  ASSERT_EQ(dup2(input, 0), 0);
  close(input);
  EXPECT_EQ(marked, 0444u);
  EXPECT_EQ(cleared, 0644u);
}

TEST_F(PosixFilesTest, AReadOnlyReplaceHasItsMarkAsItTakesTheName) {
  const std::string path = dir + "/trombix.ini";
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    const mode_t before = umask(mask);
    const std::error_code error = posix.replace_file(path, "text " + std::to_string(mask), Marks::read_only);
    umask(before);
    ASSERT_FALSE(error) << mask << ": " << error.message();
    EXPECT_EQ(mode_of(path), 0444u) << mask;
    EXPECT_EQ(on_disk(path), "text " + std::to_string(mask));
  }
  EXPECT_EQ(folder_listing(dir), (std::vector<std::string>{"home", "trombix.ini"}));
}

TEST_F(PosixFilesTest, OnlyStaleSiblingsOfTheWritesOwnNamingAreRemoved) {
  const std::string folder = dir + "/shared/";
  const struct {
    const char* name;
    bool removed;
  } files[] = {
      {".trombix.ini.Ab3xYz", true},  {".trombix.ini.000000", true},   {".trombix.ini.zzzzzz", true},
      {".trombix.ini.lock", false},   {".trombix.ini.Ab3xY", false},   {".trombix.ini.Ab3xYz7", false},
      {".trombix.ini.Ab-xYz", false}, {".trombix.ini.Ab xYz", false},  {"trombix.ini.Ab3xYz", false},
      {".other.ini.Ab3xYz", false},   {"..trombix.ini.Ab3xYz", false}, {"trombix.ini", false},
  };
  for (const auto& f : files) put(folder + f.name, "x");
  // Of the right name but not a file the write could have left: a folder and a link.
  fs::create_directory(folder + ".trombix.ini.Folder");
  fs::create_symlink(folder + "trombix.ini", folder + ".trombix.ini.Linked");

  posix.remove_stale_siblings(folder + "trombix.ini");
  for (const auto& f : files) EXPECT_EQ(fs::exists(folder + f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(folder + ".trombix.ini.Folder"));
  EXPECT_TRUE(fs::is_symlink(folder + ".trombix.ini.Linked"));
  EXPECT_EQ(on_disk(folder + "trombix.ini"), "x");
}

TEST_F(PosixFilesTest, MarksNeverFollowALink) {
  const std::string target = dir + "/someone-elses";
  put(target, "x");
  fs::permissions(target, fs::perms(0644));
  fs::create_symlink(target, dir + "/trombix.ini");
  posix.set_marks(dir + "/trombix.ini");
  EXPECT_EQ(mode_of(target), 0644u);
}

TEST_F(PosixFilesTest, ReadRefusesWhatIsNoFile) {
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  for (const std::string& path : {dir + "/home", dir + "/pipe"}) {
    std::error_code error;
    EXPECT_FALSE(posix.read_file(path, error, kIniLimit, Links::follow)) << path;
    EXPECT_TRUE(error) << path;
  }
}

TEST_F(PosixFilesTest, WithoutLinksOnlyAFileOfOneNameIsRead) {
  const std::string secret = dir + "/home/secret";
  put(secret, "key");
  const std::string path = dir + "/trombix.ini";
  enum class Reads { content, nothing, error };
  const struct {
    const char* what;
    std::function<void()> make;
    Reads follow, refuse;
  } cases[] = {
      {"a file", [&] { put(path, "key"); }, Reads::content, Reads::content},
      {"a link", [&] { fs::create_symlink(secret, path); }, Reads::content, Reads::nothing},
      {"a link to a link",
       [&] {
         fs::create_symlink(secret, dir + "/home/hop");
         fs::create_symlink(dir + "/home/hop", path);
       },
       Reads::content, Reads::nothing},
      {"a hard link", [&] { fs::create_hard_link(secret, path); }, Reads::content, Reads::nothing},
      {"a dangling link", [&] { fs::create_symlink(dir + "/none", path); }, Reads::nothing, Reads::nothing},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, Reads::error, Reads::nothing},
      {"a folder", [&] { fs::create_directory(path); }, Reads::error, Reads::nothing},
      {"nothing", [] {}, Reads::nothing, Reads::nothing},
  };
  for (const auto& c : cases) {
    for (const Links links : {Links::follow, Links::refuse}) {
      fs::remove_all(path);
      fs::remove_all(dir + "/home/hop");
      c.make();
      std::error_code error;
      const auto bytes = posix.read_file(path, error, kIniLimit, links);
      const Reads expected = links == Links::follow ? c.follow : c.refuse;
      const std::string label = std::string(c.what) + (links == Links::follow ? ", following" : ", refusing");
      EXPECT_EQ(bytes.has_value(), expected == Reads::content) << label;
      EXPECT_EQ(bytes.value_or("(none)"), expected == Reads::content ? "key" : "(none)") << label;
      EXPECT_EQ(static_cast<bool>(error), expected == Reads::error) << label << ": " << error.message();
    }
  }
  // The marks leave a file of two names alone as well.
  fs::remove_all(path);
  fs::permissions(secret, fs::perms(0640));
  fs::create_hard_link(secret, path);
  posix.set_marks(path);
  EXPECT_EQ(mode_of(secret), 0640u);
}

TEST_F(PosixFilesTest, ReadTakesNoMoreThanTheLimit) {
  const std::string path = dir + "/trombix.ini";
  const struct {
    off_t size;
    bool read;
  } cases[] = {{0, true}, {1000, true}, {1001, false}, {off_t{1} << 30, false}};
  for (const auto& c : cases) {
    put(path, "[setup]\nton=0\n");
    // Sparse: the gigabyte costs no disk and no time to make.
    ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    std::error_code error;
    const auto bytes = posix.read_file(path, error, 1000, Links::follow);
    if (c.read) {
      ASSERT_TRUE(bytes) << c.size;
      EXPECT_EQ(bytes->size(), static_cast<std::size_t>(c.size));
      EXPECT_FALSE(error);
    } else {
      EXPECT_FALSE(bytes) << c.size;
      EXPECT_EQ(error, std::errc::file_too_large) << c.size;
    }
  }
}

TEST_F(PosixFilesTest, MakeFoldersMakesParentsPrivately) {
  const std::string deep = dir + "/a/b/c/";
  EXPECT_FALSE(posix.make_folders(deep));
  EXPECT_FALSE(posix.make_folders(deep)) << "nothing to do the second time";
  EXPECT_TRUE(posix.writable_folder(deep));
  EXPECT_EQ(mode_of(dir + "/a"), 0700u);
  EXPECT_EQ(mode_of(dir + "/a/b/c"), 0700u);

  put(dir + "/file", "x");
  EXPECT_TRUE(posix.make_folders(dir + "/file/sub"));
  EXPECT_FALSE(posix.writable_folder(dir + "/file"));
  EXPECT_FALSE(posix.writable_folder(dir + "/nowhere"));
}

// ---- the settings file ----

class SettingsTest : public ::testing::Test {
 protected:
  FaultyFiles files;
  std::string path = files.home() + "/.local/share/trombix/trombix.ini";

  Settings reread() { return SettingsFile(files, files.shared_folder()).lesen(); }
};

TEST_F(SettingsTest, NoFileGivesTenEmptyRowsAndSoundOn) {
  const Settings settings = reread();
  for (const auto& row : settings.liste) EXPECT_EQ(row, "00:00:00 ZEM-Software");
  EXPECT_TRUE(settings.soundon);
  EXPECT_FALSE(fs::exists(path)) << "reading makes no file";
}

TEST_F(SettingsTest, SoundValue) {
  const struct {
    const char* file;
    bool soundon;
  } cases[] = {
      {"[setup]\nton=0\n", false},
      {"[setup]\nton=2\n", true},
      {"[setup]\nton=x\n", true},
      {"[setup]\n", true},
      {"[setup]\nton=-1\n", true},
      {"[setup]\nton =  0 \n", false},
      {"[setup]\nton=00\n", false},
      {"[setup]\nton=0x1\n", true},
      {"[setup]\nton=\n", true},
      {"[setup]\nton=\"0\"\n", false},
      {"[liste]\nton=0\n", true},
      {"[setup]\nton=0abc\n", true},
      {"[setup]\nton=-0\n", false},
      {"[setup]\nton=+0\n", false},
      {"[setup]\nton=0x0\n", false},
      {"[setup]\nton=0X00\n", false},
      {"[setup]\nton=0x\n", true},
      {"[setup]\nton=0 0\n", true},
      {"[setup]\nton=\t0\t\n", false},
      {"[setup]\nton=\" 0 \"\n", false},
      {"[setup]\nton=-\n", true},
      {"[setup]\nton=0.0\n", true},
      {"[setup]\nton=00000000000000000000000\n", false},
  };
  for (const auto& c : cases) {
    put(path, c.file);
    EXPECT_EQ(reread().soundon, c.soundon) << c.file;
  }
}

// A value is unquoted only when a quote opens it and another, not the same one, closes it: at
// every length from the bare quote on, in multibyte text too.
TEST(IniValue, OnlyAValueEnclosedInQuotesIsUnquoted) {
  struct Case {
    const char* raw;
    const char* value;
  };
  const Case cases[] = {
      {"", ""},
      {"\"", "\""},
      {"\"\"", ""},
      {"\"a", "\"a"},
      {"a\"", "a\""},
      {"\"a\"", "a"},
      {"\"\xc3\xa4\"", "\xc3\xa4"},
      {"\"\xc3\xa4", "\"\xc3\xa4"},
      {"  \"\"  ", ""},
      {"\"a\"b", "\"a\"b"},
      {"\"\\\"\"", "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(ini_unquote(c.raw), c.value);
  }
}

TEST_F(SettingsTest, SoundToggleWithoutFileWritesOnlySetupAndAListWriteAddsListe) {
  SettingsFile file(files, files.shared_folder());
  ASSERT_TRUE(file.tonsp(false));
  EXPECT_EQ(on_disk(path), "[setup]\nton=0\n");

  Settings settings;
  settings.liste[0] = "00:41:07 Anna";
  settings.soundon = false;
  ASSERT_TRUE(file.schreiben(settings));
  const std::string text = on_disk(path);
  EXPECT_LT(text.find("[setup]"), text.find("[liste]"));
  EXPECT_NE(text.find("\nP0=00:41:07 Anna\n"), std::string::npos) << "plain names stay unquoted";
  const Settings back = reread();
  EXPECT_EQ(back.liste, settings.liste);
  EXPECT_FALSE(back.soundon);
}

TEST_F(SettingsTest, SoundToggleLeavesAHandEditedFileAsItWas) {
  const std::string before =
      "; our office league\n"
      "[liste]\n"
      "P0=00:12:00   Spaced by hand   \n"
      "p1=00:13:00 lower-case key\n"
      "Extra=kept\n"
      "\n"
      "[setup]\n"
      "ton=1\n"
      "volume=11\n"
      "[other]\n"
      "x=y\n";
  put(path, before);
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(false));
  std::string after = before;
  after.replace(after.find("ton=1"), 5, "ton=0");
  EXPECT_EQ(on_disk(path), after);
}

TEST_F(SettingsTest, WriteMarksTheFileAndAFurtherWriteStillSucceeds) {
  SettingsFile file(files, files.shared_folder());
  Settings settings;
  settings.liste[0] = "00:30:00 First";
  ASSERT_TRUE(file.schreiben(settings));
  EXPECT_EQ(mode_of(path) & 0222, 0u);

  settings.liste[0] = "00:20:00 Second";
  ASSERT_TRUE(file.schreiben(settings));
  EXPECT_EQ(reread().liste[0], "00:20:00 Second");
  EXPECT_EQ(mode_of(path) & 0222, 0u);
}

TEST_F(SettingsTest, TheFileIsMarkedEvenWhenTheProgramEndsRightAfterTheWrite) {
  files.end_before_marks(true);
  SettingsFile file(files, files.shared_folder());
  const std::function<bool()> writes[] = {
      [&] { return file.tonsp(false); },
      [&] { return file.schreiben(Settings{}); },
      [&] { return file.add_entry("00:01:00 Ann", true).has_value(); },
      [&] { return file.clear_list(true).has_value(); },
  };
  for (std::size_t w = 0; w < std::size(writes); ++w) {
    ASSERT_TRUE(writes[w]()) << w;
    EXPECT_EQ(mode_of(path) & 0222, 0u) << w;
  }
}

TEST_F(SettingsTest, NamesSurviveAWriteAndARead) {
  Settings settings;
  settings.liste = {
      "00:01:00  Leading blank",
      "00:02:00 Trailing blank ",
      "00:03:00    ",
      "00:04:00 \"Quoted\"",
      "00:05:00 Say \"hi\" now",
      "00:06:00 Back\\slash\\",
      "00:07:00 Jürgen Ærø Ωμέγα",
      "00:08:00 ' single '",
      "00:09:00 =;#[x]\nP1=pasted",
      "00:10:00 \\\" ",
  };
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(settings));
  EXPECT_EQ(reread().liste, settings.liste);
}

TEST_F(SettingsTest, TwentyTwoCharacterNameMakesAThirtyOneCharacterValue) {
  Settings settings;
  settings.liste[0] = "00:10:00 Abcdefghijklmnopqrstuv";
  settings.liste[1] = "00:10:00  bcdefghijklmnopqrstu ";
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(settings));
  const Settings back = reread();
  EXPECT_EQ(back.liste[0].size(), 31u);
  EXPECT_EQ(back.liste[1], settings.liste[1]);
  EXPECT_NE(on_disk(path).find("\nP0=00:10:00 Abcdefghijklmnopqrstuv\n"), std::string::npos);
}

TEST_F(SettingsTest, SectionsInEitherOrderAndAnyCase) {
  for (const char* text : {"[SETUP]\nTON=0\n[Liste]\np3=00:05:00 Dora\n",
                           "  [ liste ]  \r\nP3 = 00:05:00 Dora\r\n[Setup]\r\nton=0\r\n"}) {
    put(path, text);
    Settings settings = reread();
    EXPECT_EQ(settings.liste[3], "00:05:00 Dora") << text;
    EXPECT_FALSE(settings.soundon) << text;

    settings.liste[3] = "00:04:00 Emil";
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(settings));
    const std::string written = on_disk(path);
    EXPECT_EQ(std::ranges::count(written, '['), 2) << "no section added twice: " << written;
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_EQ(reread().liste, settings.liste);
  }
}

TEST_F(SettingsTest, AnyAsciiWhiteSpaceAroundLinesIsIgnored) {
  const char* const cases[] = {
      "[liste]\n\rP2=00:02:00 Dora\n\r[setup]\n\rton=0\n\r",  // "\n\r" line ends
      "[liste]\r\nP2=00:02:00 Dora\r\n[setup]\r\nton=0\r\n",
      "\f[liste]\nP2=00:02:00 Dora\n\f[setup]\nton=0\n",  // a page break before a section
      "[liste]\n\vP2=00:02:00 Dora\n[setup]\n\v\fton=0\n",
      "\t[ liste\v]\f\nP2\v=\f00:02:00 Dora\v\n[setup]\nton\f=\v0\r\r\n",
      // Byte order marks as editors put them at the start, once or (saved twice) more.
      "\xEF\xBB\xBF[liste]\nP2=00:02:00 Dora\n[setup]\nton=0\n",
      "\xEF\xBB\xBF\xEF\xBB\xBF[liste]\nP2=00:02:00 Dora\n[setup]\nton=0\n",
  };
  for (const char* file : cases) {
    put(path, file);
    const Settings settings = reread();
    EXPECT_EQ(settings.liste[2], "00:02:00 Dora") << testing::PrintToString(file);
    EXPECT_FALSE(settings.soundon) << testing::PrintToString(file);
    // A write finds the sections and keys that are there instead of adding them again.
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(true));
    const std::string written = on_disk(path);
    EXPECT_EQ(std::ranges::count(written, '['), 2) << testing::PrintToString(written);
    EXPECT_EQ(reread().liste[2], "00:02:00 Dora") << testing::PrintToString(written);
    EXPECT_TRUE(reread().soundon) << testing::PrintToString(written);
  }
}

TEST_F(SettingsTest, RefusedWriteKeepsTheOldFileAndReportsThePath) {
  const std::string before = "[liste]\nP0=00:09:00 Old\n[setup]\nton=1\n";
  put(path, before);
  SettingsFile file(files, files.shared_folder());
  files.refuse_writes(true);
  Settings settings;
  settings.liste[0] = "00:08:00 New";
  EXPECT_FALSE(file.schreiben(settings));
  EXPECT_FALSE(file.tonsp(false));
  EXPECT_EQ(on_disk(path), before);
  EXPECT_EQ(file.writeerror(), "In " + path + " kann nicht geschrieben werden");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
  const std::string before = "[liste]\nP0=00:09:00 Old\n";
  put(path, before);
  files.refuse_reads(true);
  SettingsFile file(files, files.shared_folder());
  EXPECT_EQ(file.lesen().liste[0], "00:00:00 ZEM-Software");
  EXPECT_FALSE(file.tonsp(false));
  EXPECT_EQ(on_disk(path), before);
}

TEST_F(SettingsTest, FolderThatCannotBeMadeFailsTheWrite) {
  files.refuse_folders(true);
  SettingsFile file(files, files.shared_folder());
  EXPECT_FALSE(file.tonsp(true));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsTest, FolderChoice) {
  using Shared = FaultyFiles::Shared;
  const std::string data = files.root() + "/data";
  const std::string own = files.home() + "/.local/share/trombix/trombix.ini";
  const struct {
    Shared shared;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {Shared::present, data, files.home(), files.shared_folder() + "trombix.ini"},
      {Shared::absent, data, files.home(), data + "/trombix/trombix.ini"},
      {Shared::unwritable, data + "/", files.home(), data + "/trombix/trombix.ini"},
      {Shared::absent, std::nullopt, files.home(), own},
      {Shared::absent, "relative/data", files.home(), own},
      {Shared::absent, std::nullopt, std::nullopt, "trombix.ini"},
  };
  for (const auto& c : cases) {
    files.set_shared(c.shared);
    files.set_env("XDG_DATA_HOME", c.xdg);
    files.set_env("HOME", c.home);
    EXPECT_EQ(SettingsFile(files, files.shared_folder()).inipath(), c.expected)
        << static_cast<int>(c.shared) << " " << c.xdg.value_or("(unset)");
  }
}

TEST_F(SettingsTest, FirstWriteMakesTheFolderAndTheSharedFolderIsUsedAsItIs) {
  const std::string data = files.root() + "/data";
  files.set_env("XDG_DATA_HOME", data);
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(false));
  EXPECT_EQ(on_disk(data + "/trombix/trombix.ini"), "[setup]\nton=0\n");

  files.set_shared(FaultyFiles::Shared::present);
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(true));
  EXPECT_EQ(on_disk(files.shared_folder() + "trombix.ini"), "[setup]\nton=1\n");
}

// Another user's file that a member of the games group links into the shared folder.
constexpr std::string_view kSecret =
    "[liste]\nP0=00:00:01 -----BEGIN OPENSSH PRIVATE KEY-----\n[setup]\nton=0\nb3BlbnNzaC1rZXktdjEAAAAA\n";

TEST_F(SettingsTest, InTheSharedFolderAPlantedLinkIsNotReadAndNothingOfItIsWritten) {
  files.set_shared(FaultyFiles::Shared::present);
  const std::string shared = files.shared_folder() + "trombix.ini";
  const std::string secret = files.root() + "/victim/.ssh/id_ed25519";
  put(secret, kSecret);
  fs::permissions(secret, fs::perms(0600));
  const std::function<bool(SettingsFile&)> writes[] = {
      [](SettingsFile& f) { return f.tonsp(true); },
      [](SettingsFile& f) { return f.schreiben(Settings{}); },
      [](SettingsFile& f) { return f.add_entry("00:01:00 Me", true).has_value(); },
      [](SettingsFile& f) { return f.clear_list(true).has_value(); },
  };
  for (const bool hard : {false, true}) {
    for (std::size_t w = 0; w < std::size(writes); ++w) {
      fs::remove(shared);
      if (hard) {
        fs::create_hard_link(secret, shared);
      } else {
        fs::create_symlink(secret, shared);
      }
      const std::string label = std::string(hard ? "hard link" : "link") + ", write " + std::to_string(w);
      SettingsFile file(files, files.shared_folder());
      ASSERT_EQ(file.inipath(), shared);
      const Settings read = file.lesen();
      EXPECT_EQ(read.liste[0], "00:00:00 ZEM-Software") << label;
      EXPECT_TRUE(read.soundon) << label;

      ASSERT_TRUE(writes[w](file)) << label;
      const std::string written = on_disk(shared);
      EXPECT_EQ(written.find("KEY"), std::string::npos) << label << ": " << written;
      EXPECT_EQ(written.find("b3Bl"), std::string::npos) << label << ": " << written;
      EXPECT_EQ(on_disk(secret), kSecret) << label;
      EXPECT_EQ(mode_of(secret), 0600u) << label;
      struct stat st {};
      ASSERT_EQ(lstat(shared.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << label << ": the file is the folder's own now";
    }
  }
}

TEST_F(SettingsTest, InThePlayersOwnFolderLinksAreFollowed) {
  const std::string mine = files.home() + "/Dokumente/bestenliste.ini";
  put(mine, "[liste]\nP0=00:03:00 Mine\n; my own notes\n[setup]\nton=0\n");
  for (const bool hard : {false, true}) {
    fs::remove(path);
    fs::create_directories(fs::path(path).parent_path());
    if (hard) {
      fs::create_hard_link(mine, path);
    } else {
      fs::create_symlink(mine, path);
    }
    const Settings read = reread();
    EXPECT_EQ(read.liste[0], "00:03:00 Mine") << hard;
    EXPECT_FALSE(read.soundon) << hard;
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(true));
    EXPECT_NE(on_disk(path).find("; my own notes\n"), std::string::npos) << hard;
    EXPECT_EQ(reread().liste[0], "00:03:00 Mine") << hard;
  }
}

// ---- several players on one file ----

class SharedListTest : public SettingsTest {
 protected:
  // Made before the players' programs look for it.
  bool made = (files.set_shared(FaultyFiles::Shared::present), true);
  std::string shared = files.shared_folder() + "trombix.ini";
  // Two players' programs, each having read the list at its start.
  SettingsFile anna{files, files.shared_folder()};
  SettingsFile bert{files, files.shared_folder()};

  Settings stored() { return anna.lesen(); }
  // The lock as another player's program takes it: a lock of its own on the same file.
  std::unique_ptr<FileLock> held_elsewhere() {
    std::error_code error;
    auto lock = PosixFileSystem().try_lock(anna.lockpath(), Links::refuse, error);
    EXPECT_TRUE(lock) << error.message();
    return lock;
  }
};

TEST_F(SharedListTest, TwoPlayersEachAddAnEntryAndBothSurvive) {
  ASSERT_EQ(anna.inipath(), shared);
  ASSERT_TRUE(anna.schreiben(Settings{}));
  const Settings start_anna = anna.lesen();
  const Settings start_bert = bert.lesen();
  ASSERT_EQ(start_anna.liste, start_bert.liste);

  const auto a = anna.add_entry("00:20:00 Anna", true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->row, 0);
  const auto b = bert.add_entry("00:10:00 Bert", false);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->row, 0) << "ranked into the list as it is now";
  const auto c = anna.add_entry("00:30:00 Anna again", true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->row, 2);

  const Settings now = stored();
  EXPECT_EQ(now.liste[0], "00:10:00 Bert");
  EXPECT_EQ(now.liste[1], "00:20:00 Anna");
  EXPECT_EQ(now.liste[2], "00:30:00 Anna again");
  EXPECT_EQ(now.liste[3], "00:00:00 ZEM-Software");
  EXPECT_TRUE(now.soundon) << "the last writer's sound setting";
  EXPECT_EQ(c->settings.liste, now.liste) << "what a write returns is what it stored";
  EXPECT_FALSE(fs::exists(files.home() + "/.local/share/trombix/trombix.ini"));
}

TEST_F(SharedListTest, AnEntryBeatenMeanwhileByTenFasterTimesIsNotStored) {
  Settings fast;
  for (std::size_t i = 0; i < fast.liste.size(); ++i) fast.liste[i] = "00:1" + std::to_string(i) + ":00 Fast";
  ASSERT_TRUE(bert.schreiben(fast));
  const auto a = anna.add_entry("00:42:00 Anna", false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->row, -1);
  EXPECT_EQ(stored().liste, fast.liste);
  EXPECT_FALSE(stored().soundon);
}

TEST_F(SharedListTest, TheClearingAndTheSoundSettingApplyToTheListAsItIsNow) {
  put(shared, "; league of the third floor\n[liste]\nP0=00:05:00 Old\n[setup]\nton=1\nvolume=11\n");
  const Settings read = anna.lesen();
  ASSERT_EQ(read.liste[0], "00:05:00 Old");
  // Bert stores an entry after Anna read the list; her sound toggle keeps it.
  ASSERT_TRUE(bert.add_entry("00:04:00 Bert", true));
  ASSERT_TRUE(anna.tonsp(false));
  EXPECT_EQ(stored().liste[0], "00:04:00 Bert");
  EXPECT_EQ(stored().liste[1], "00:05:00 Old");
  EXPECT_FALSE(stored().soundon);
  // Bert adds another and sets sound on; Anna's clearing empties what is there now and stores
  // her sound setting, and the lines the program does not own stay.
  ASSERT_TRUE(bert.add_entry("00:03:00 Bert", true));
  EXPECT_TRUE(stored().soundon);
  const auto cleared = anna.clear_list(false);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->settings.liste, Settings::empty_list());
  EXPECT_EQ(stored().liste, Settings::empty_list());
  EXPECT_FALSE(stored().soundon);
  const std::string text = on_disk(shared);
  EXPECT_NE(text.find("; league of the third floor\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nvolume=11\n"), std::string::npos) << text;
  // A new entry carries this player's sound setting.
  ASSERT_TRUE(bert.add_entry("00:09:00 Bert", true));
  EXPECT_TRUE(stored().soundon);
}

TEST_F(SharedListTest, ALockHeldElsewhereRefusesTheWriteAfterAboutASecond) {
  ASSERT_TRUE(anna.add_entry("00:20:00 Anna", true));
  const std::string before = on_disk(shared);
  const auto lock = held_elsewhere();
  const std::function<bool()> writes[] = {
      [&] { return bert.add_entry("00:10:00 Bert", true).has_value(); },
      [&] { return bert.clear_list(true).has_value(); },
      [&] { return bert.tonsp(false); },
      [&] { return bert.schreiben(Settings{}); },
  };
  for (std::size_t w = 0; w < std::size(writes); ++w) {
    const int paused = files.paused_ms();
    const int tries = files.lock_tries();
    EXPECT_FALSE(writes[w]()) << w;
    EXPECT_EQ(on_disk(shared), before) << w;
    EXPECT_GE(files.lock_tries() - tries, 3) << w << ": tried a few times";
    EXPECT_GE(files.paused_ms() - paused, 750) << w;
    EXPECT_LE(files.paused_ms() - paused, 1250) << w << ": waited about a second, no longer";
  }
  EXPECT_EQ(files.writes(), 1) << "no write was even begun";
}

TEST_F(SharedListTest, APlantedLockFileIsNeitherFollowedNorWaitedFor) {
  const std::string secret = files.root() + "/victim/.ssh/id_ed25519";
  const std::string nowhere = files.root() + "/victim/.bashrc";
  put(secret, kSecret);
  fs::permissions(secret, fs::perms(0600));
  const std::function<void()> plants[] = {
      [&] { fs::create_symlink(secret, anna.lockpath()); },
      [&] { fs::create_symlink(nowhere, anna.lockpath()); },
      [&] { fs::create_hard_link(secret, anna.lockpath()); },
      [&] { ASSERT_EQ(mkfifo(anna.lockpath().c_str(), 0644), 0); },
  };
  for (std::size_t p = 0; p < std::size(plants); ++p) {
    fs::remove(anna.lockpath());
    plants[p]();
    EXPECT_FALSE(anna.tonsp(false)) << p;
    EXPECT_FALSE(fs::exists(shared)) << p;
    EXPECT_EQ(files.paused_ms(), 0) << p << ": nothing to wait for";
    EXPECT_EQ(on_disk(secret), kSecret) << p;
    EXPECT_EQ(mode_of(secret), 0600u) << p;
    EXPECT_FALSE(fs::exists(nowhere)) << p;
  }
  // The program's own lock file is readable by every player, whatever the umask.
  fs::remove(anna.lockpath());
  const mode_t umask_before = umask(077);
  const bool written = anna.tonsp(false);
  umask(umask_before);
  ASSERT_TRUE(written);
  EXPECT_EQ(mode_of(anna.lockpath()), 0644u);
}

TEST_F(SharedListTest, WhatAnEndedWriteLeftIsRemovedByTheNextWriteButOnlyUnderTheLock) {
  ASSERT_TRUE(anna.tonsp(true));
  // A program ended in the middle of its write, and another player's write is under way.
  const std::string left = files.shared_folder() + ".trombix.ini.K1ll3d";
  put(left, "[setup]\nton=");
  {
    const auto lock = held_elsewhere();
    EXPECT_FALSE(bert.tonsp(false));
    EXPECT_TRUE(fs::exists(left)) << "it may be the other player's write";
  }
  ASSERT_TRUE(bert.tonsp(false));
  EXPECT_EQ(folder_listing(files.shared_folder()),
            (std::vector<std::string>{".trombix.ini.lock", "trombix.ini"}));
  EXPECT_FALSE(stored().soundon);
}

TEST_F(SharedListTest, ALockGivenUpWhileWaitingLetsTheWriteThrough) {
  auto lock = held_elsewhere();
  int pauses = 0;
  files.on_pause = [&] {
    // Meanwhile the other player's write ends with an entry of its own.
    if (++pauses == 2) {
      ASSERT_FALSE(PosixFileSystem().replace_file(shared, "[liste]\nP0=00:15:00 Carla\n", Marks::read_only));
      lock.reset();
    }
  };
  const auto b = bert.add_entry("00:10:00 Bert", true);
  ASSERT_TRUE(b);
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(stored().liste[0], "00:10:00 Bert");
  EXPECT_EQ(stored().liste[1], "00:15:00 Carla") << "read again once the lock was had";
}

TEST_F(SettingsTest, AnOversizedFileReadsAsNoFileAndTheNextWriteReplacesIt) {
  const std::string start = "[setup]\nton=0\n[liste]\nP0=00:01:00 Big\n";
  for (const off_t size : {off_t(kIniLimit) + 1, off_t{1} << 30}) {
    put(path, start);
    ASSERT_EQ(truncate(path.c_str(), size), 0);  // sparse
    const Settings settings = reread();
    EXPECT_TRUE(settings.soundon) << size;
    EXPECT_EQ(settings.liste[0], "00:00:00 ZEM-Software") << size;
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).tonsp(false)) << size;
    const std::string written = on_disk(path);
    EXPECT_TRUE(written == "[setup]\nton=0\n") << size << ": " << written.size() << " bytes written";
  }
  // Just at the limit the file is still read.
  std::string full = start;
  full.resize(kIniLimit, '\n');
  put(path, full);
  EXPECT_EQ(reread().liste[0], "00:01:00 Big");
  EXPECT_FALSE(reread().soundon);
}

TEST_F(SettingsTest, AnEntryThatIsNoUtf8IsReadAsWindows1252AndKept) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"00:01:00 J\xfcrgen", "00:01:00 Jürgen"},
      {"00:02:00 \x80 \x8a\x9f \xa0\xc4\xff", "00:02:00 € ŠŸ \u00a0Äÿ"},
      {"00:03:00 \x81\x8d\x8f\x90\x9d", "00:03:00 \u0081\u008d\u008f\u0090\u009d"},
      {"00:04:00 Jürgen", "00:04:00 Jürgen"},                           // UTF-8 already
      {"00:05:00 M\xfcller J\xc3\xbcrgen", "00:05:00 Müller JÃ¼rgen"},  // one byte spoils the whole
      {"00:06:00 \x7e\x7f\x80\xe9", "00:06:00 ~\x7f€é"},                // the last byte below the extras
  };
  std::string text = "[liste]\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += "P" + std::to_string(i) + "=" + cases[i].stored + "\n";
  }
  put(path, text);
  const Settings settings = reread();
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(settings.liste[i], cases[i].shown) << i;

  // The next write keeps the names, now as UTF-8.
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(settings));
  EXPECT_NE(on_disk(path).find("\nP0=00:01:00 Jürgen\n"), std::string::npos);
  EXPECT_EQ(reread().liste, settings.liste);
}

TEST_F(SettingsTest, GarbageReadsWithDefaults) {
  std::string garbage = "\x01\x02\xff\xfe binary\n";
  garbage += "[liste\nP0=00:00:05 Under a broken header\n";
  garbage += "[liste]\nP1\nP1=\xff\xfe\n";
  garbage += std::string("P2=00:00:07 a\0b\n", 16);
  garbage += "P3=\"unterminated\n";
  garbage += "P4=" + std::string(1 << 19, 'x') + "\n";
  garbage += "=no key\n[]\n[setup\nton=0\n[setup]\nton=garbage";
  put(path, garbage);
  Settings settings = reread();
  EXPECT_EQ(settings.liste[0], "00:00:00 ZEM-Software");
  EXPECT_EQ(settings.liste[1], "ÿþ");
  EXPECT_EQ(settings.liste[2], "00:00:00 ZEM-Software");
  EXPECT_EQ(settings.liste[3], "\"unterminated");
  EXPECT_EQ(settings.liste[4].size(), std::size_t{1} << 19);
  EXPECT_TRUE(settings.soundon);

  settings.liste[2] = "00:00:03 Fixed";
  settings.soundon = false;
  ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(settings));
  const Settings back = reread();
  EXPECT_EQ(back.liste, settings.liste);
  EXPECT_FALSE(back.soundon);
}

}  // namespace
}  // namespace trombix

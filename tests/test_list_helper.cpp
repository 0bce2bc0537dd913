// The game's list through the list helper, the helper built for the tests with its folder
// inside the build tree (the shared folder of a real installation is never touched). The
// helper runs as the same user here; tests/list_helper/as_other_user.sh runs it set-id.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "faulty_files.h"
#include "highscore/settings.h"
#include "on_disk.h"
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

// What the helper did when called by hand: its exit status (-1 when it did not exit), the
// signal that ended it (0 for none), its standard output and error.
struct Called {
  int status = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

// argv0: the name it is started under, which a caller chooses as freely as the arguments;
// in_child changes the helper's descriptors just before it starts.
Called call_helper(const std::vector<std::string>& args, const std::string& argv0 = kHelper,
                   void (*in_child)() = nullptr) {
  const std::string base =
      std::filesystem::temp_directory_path() / ("trombix-call-" + std::to_string(getpid()));
  const std::string out = base + ".out", err = base + ".err";
  std::vector<char*> argv{const_cast<char*>(argv0.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Called called;
  const test::RealTimeBound bound("the helper called by hand", std::chrono::milliseconds(5000));
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    if (in_child) in_child();
    execv(kHelper.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) called.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) called.signal = WTERMSIG(status);
  }
  called.out = slurp(out);
  called.err = slurp(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return called;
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
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(first.add_entry("00:01:0" + std::to_string(i) + " Fast", true));
  const auto late = second.add_entry("00:50:00 Dora", true);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->row, -1);
  EXPECT_EQ(late->settings.liste[9], "00:30:00 Berta");
}

TEST_F(ListHelperTest, SoundAndClearingAsTheGameOffersIt) {
  SettingsFile file = through_helper();
  ASSERT_TRUE(file.add_entry("00:20:00 Emil", true));
  ASSERT_TRUE(file.tonsp(false));
  EXPECT_EQ(file.lesen().liste[0], "00:20:00 Emil");
  EXPECT_FALSE(file.lesen().soundon);

  // Nine rows: the game offers no clearing, and the helper does none.
  for (int i = 1; i < 9; ++i) ASSERT_TRUE(file.add_entry("00:2" + std::to_string(i) + ":00 Row", false));
  EXPECT_FALSE(file.clear_list(true));
  EXPECT_EQ(file.lesen().liste[8], "00:28:00 Row");
  EXPECT_FALSE(file.lesen().soundon) << "a refused clearing stores no sound setting either";
  // Ten: it does.
  ASSERT_TRUE(file.add_entry("00:29:00 Tenth", false));
  const auto cleared = file.clear_list(true);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->row, -1);
  EXPECT_EQ(cleared->settings.liste, Settings::empty_list());
  EXPECT_TRUE(file.lesen().soundon);
  // An empty list stays empty: a second player's clearing of the same full list is no error.
  EXPECT_TRUE(file.clear_list(false));
  EXPECT_FALSE(file.lesen().soundon);

  // No whole list is taken from anyone.
  Settings forged;
  forged.liste[0] = "00:00:01 Forger";
  EXPECT_FALSE(file.schreiben(forged));
  EXPECT_EQ(file.lesen().liste, Settings::empty_list());

  // A name with what a line or a quote would break is stored and read back as it is.
  const std::string odd = "00:40:00 \"Fritz\" = [x]\\";
  ASSERT_TRUE(file.add_entry(odd, false));
  EXPECT_EQ(file.lesen().liste[0], odd);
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
  EXPECT_EQ(file.lesen().liste, Settings::empty_list());
  EXPECT_NE(slurp(ini()).find("P0=00:20:00 Jan"), std::string::npos);
  const Called called = call_helper({"read"});
  EXPECT_NE(called.status, 0);
  EXPECT_NE(called.err.find("is not the shared list's folder"), std::string::npos) << called.err;
}

TEST_F(ListHelperTest, TheHelperRefusesWhatIsNoRequestOfTheGamesAndSaysWhy) {
  // A list of nine rows, so that a clearing is no request of the game's either.
  SettingsFile file = through_helper();
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(file.add_entry("00:1" + std::to_string(i) + ":00 Player", true));
  const Settings before = file.lesen();
  const std::string ini_before = slurp(ini());
  const std::string kö = "\xc3\xb6";  // two bytes, one character
  std::string name22, name23;
  for (int i = 0; i < 22; ++i) name22 += kö;
  name23 = name22 + kö;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* why;  // a part of what it says on standard error
  };
  const Case cases[] = {
      {"nothing", {}, "no request"},
      {"unknown", {"erase"}, "no such request"},
      {"a whole list", {"write"}, "no such request"},
      {"read with more", {"read", "extra"}, "read takes 0"},
      {"add without entry", {"add", "1"}, "add takes 2"},
      {"add with more", {"add", "1", "00:20:00 Lena", "x"}, "add takes 2"},
      {"sound 2", {"add", "2", "00:20:00 Lena"}, "0 or 1"},
      {"sound yes", {"sound", "yes"}, "0 or 1"},
      {"the empty row's time", {"add", "1", "00:00:00 Lena"}, "an entry is"},
      {"an hour", {"add", "1", "01:00:00 Lena"}, "an entry is"},
      {"sixty minutes", {"add", "1", "00:60:00 Lena"}, "an entry is"},
      {"sixty seconds", {"add", "1", "00:00:60 Lena"}, "an entry is"},
      {"no blank", {"add", "1", "00:20:00Lena"}, "an entry is"},
      {"no name", {"add", "1", "00:20:00 "}, "an entry is"},
      {"23 characters", {"add", "1", "00:20:00 " + name23}, "an entry is"},
      {"ESC", {"add", "1", "00:20:00 \x1b[2J"}, "an entry is"},
      {"BEL", {"add", "1", "00:20:00 a\x07"}, "an entry is"},
      {"DEL", {"add", "1", "00:20:00 a\x7f"}, "an entry is"},
      {"tab", {"add", "1", "00:20:00 a\tb"}, "an entry is"},
      {"CSI",
       {"add", "1",
        "00:20:00 a\xc2\x9b"
        "31m"},
       "an entry is"},
      {"a surrogate", {"add", "1", "00:20:00 a\xed\xa0\x80"}, "an entry is"},
      {"overlong", {"add", "1", "00:20:00 a\xc0\xaf"}, "an entry is"},
      {"past U+10FFFF", {"add", "1", "00:20:00 a\xf4\x90\x80\x80"}, "an entry is"},
      {"bytes 0x80", {"add", "1", "00:20:00 " + std::string(20, '\x80')}, "an entry is"},
      // (A mebibyte is more than one argument can be: the system refuses to start it so.)
      {"100 kB", {"add", "1", "00:20:00 " + std::string(100000, 'x')}, "an entry is"},
      {"clear of nine rows", {"clear", "1"}, "only when all ten rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Called called = call_helper(c.args);
    EXPECT_NE(called.status, 0);
    EXPECT_TRUE(called.out.empty()) << called.out;
    EXPECT_NE(called.err.find(c.why), std::string::npos) << called.err;
  }
  EXPECT_EQ(file.lesen().liste, before.liste) << "the list is untouched";
  EXPECT_EQ(slurp(ini()), ini_before);
  // And the edges just inside are answered: 22 characters of two bytes, the last second.
  const Called longest = call_helper({"add", "1", "00:59:59 " + name22});
  EXPECT_EQ(longest.status, 0) << longest.err;
  EXPECT_EQ(file.lesen().liste[9], "00:59:59 " + name22);
  const Called first = call_helper({"add", "1", "00:00:01 A"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(file.lesen().liste[0], "00:00:01 A");
}

TEST_F(ListHelperTest, TheNameItIsStartedUnderIsNoPartOfTheRequest) {
  ASSERT_EQ(call_helper({"add", "1", "00:20:00 Lena"}).status, 0);
  // Started as "read", "clear" or "add" with nothing after, it has no request at all.
  for (const std::string name : {"read", "clear", "add"}) {
    SCOPED_TRACE(name);
    const Called called = call_helper({}, name);
    EXPECT_NE(called.status, 0);
    EXPECT_TRUE(called.out.empty()) << called.out;
    EXPECT_NE(called.err.find("no request"), std::string::npos) << called.err;
  }
  // And under any name, its arguments alone are the request.
  const Called read = call_helper({"read"}, "add");
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("00:20:00 Lena"), std::string::npos) << read.out;
}

// A caller may start it with a standard descriptor closed, or leave before reading the reply:
// the request is done all the same, and the helper ends by itself with its status.
TEST_F(ListHelperTest, ClosedOrDeafStandardDescriptorsNeitherStopTheRequestNorEndTheHelper) {
  struct Case {
    const char* what;
    void (*in_child)();
    const char* entry;
    bool replied;  // whether the reply could be written
  };
  const Case cases[] = {
      {"standard input closed", [] { close(0); }, "00:21:00 Mia", true},
      {"standard output closed", [] { close(1); }, "00:22:00 Ole", true},
      {"the reply's reader gone",
       [] {
         int ends[2];
         if (pipe(ends) != 0 || dup2(ends[1], 1) < 0) _exit(126);
         close(ends[0]);
       },
       "00:23:00 Pia", false},
  };
  SettingsFile file = through_helper();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Called called = call_helper({"add", "1", c.entry}, kHelper, c.in_child);
    EXPECT_EQ(called.signal, 0);
    EXPECT_EQ(called.status == 0, c.replied) << called.status << " " << called.err;
    const auto rows = file.lesen().liste;
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(c.entry)), rows.end())
        << "the entry was stored";
  }
}

TEST_F(ListHelperTest, ControlCodesOfAnOlderFileAreNeverWrittenRaw) {
  // Stored raw by an earlier helper: they stay in the name, but the file holds them escaped.
  std::ofstream(ini()) << "[liste]\nP0=00:05:00 a\x1b]0;x\x07\x7f\xc2\x9b"
                          "b\n";
  SettingsFile file = through_helper();
  const std::string name = file.lesen().liste[0];
  EXPECT_EQ(name,
            "00:05:00 a\x1b]0;x\x07\x7f\xc2\x9b"
            "b");
  ASSERT_TRUE(file.tonsp(true));
  const std::string text = slurp(ini());
  for (const char c : text) {
    EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) << static_cast<int>(c);
  }
  EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(text.find("P0=\"00:05:00 a\\x1b]0;x\\x07\\x7f\\x9bb\"\n"), std::string::npos) << text;
  EXPECT_EQ(file.lesen().liste[0], name);
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

// The game's side of asking: a time limit, and a termination signal that is not held up.
class AskingTest : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return scratch.root() + "/" + name; }
  // The process id the shell of a test wrote to the file, once it is there.
  pid_t pid_in(const std::string& path) {
    const test::RealTimeBound bound("the shell to write its process id", std::chrono::milliseconds(3000));
    for (;;) {
      const std::string text = slurp(path);
      if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
      usleep(1000);
    }
  }
  static bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

  test::FaultyFiles scratch;  // for its folder
  PosixFileSystem posix;
};

TEST_F(AskingTest, AHelperThatDoesNotAnswerInTimeIsGivenUpAndEnded) {
  const auto limit = std::chrono::milliseconds(300);
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"never answers", "echo $$ > " + file("pid") + "; exec sleep 30"},
      {"answers, but does not end", "echo $$ > " + file("pid") + "; echo 0; exec >&-; exec sleep 30"},
      {"stops itself", "echo $$ > " + file("pid") + "; kill -STOP $$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file("pid"));
    const test::RealTimeBound bound("the time limit on asking", std::chrono::milliseconds(2000));
    EXPECT_FALSE(posix.run("/bin/sh", {"-c", c.script}, 100, limit));
    const pid_t pid = pid_in(file("pid"));
    EXPECT_TRUE(gone(pid)) << "no helper is left behind";
  }
  // One that answers in time is heard.
  EXPECT_EQ(posix.run("/bin/sh", {"-c", "echo 0"}, 100, limit), "0\n");
  EXPECT_FALSE(posix.run("/bin/sh", {"-c", "echo 0; exit 1"}, 100, limit));
  EXPECT_FALSE(posix.run("/bin/sh", {"-c", "echo 0123456789"}, 5, limit)) << "more than the limit";
}

TEST_F(AskingTest, TheHelperGetsNoDescriptorOfTheGamesButItsInputAndOutput) {
  // Opened as a library might open one, without closing it on exec.
  const int leaky = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaky, 3);
  const std::string probe = "for fd in 0 1 2 " + std::to_string(leaky) +
                            "; do if [ -e /proc/$$/fd/$fd ]; then echo open; else echo closed; fi; done";
  EXPECT_EQ(posix.run("/bin/sh", {"-c", probe}, 100, std::chrono::milliseconds(2000)),
            "open\nopen\nopen\nclosed\n");
  close(leaky);
}

TEST_F(AskingTest, ATerminationSignalEndsTheGameAtOnceAndTheHelperFinishes) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    std::filesystem::remove(file("pid"));
    std::filesystem::remove(file("done"));
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      // As the backend does: a handler that only notes the request, to be heard later.
      std::signal(sig, [](int) {});
      const std::string script =
          "trap '' INT TERM HUP; echo $$ > " + file("pid") + "; sleep 0.3; echo > " + file("done");
      (void)PosixFileSystem().run("/bin/sh", {"-c", script}, 100, std::chrono::milliseconds(10000));
      _exit(3);
    }
    (void)pid_in(file("pid"));
    ASSERT_EQ(kill(game, sig), 0);
    int status = 0;
    {
      const test::RealTimeBound bound("the game to end on the signal", std::chrono::milliseconds(200));
      ASSERT_EQ(waitpid(game, &status, 0), game);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    // What it was asked goes on without it.
    const test::RealTimeBound bound("the helper to finish", std::chrono::milliseconds(3000));
    while (!std::filesystem::exists(file("done"))) usleep(2000);
  }
  // After asking, the program's own handler is back.
  static volatile std::sig_atomic_t heard = 0;
  std::signal(SIGHUP, [](int) { heard = 1; });
  ASSERT_TRUE(posix.run("/bin/sh", {"-c", "true"}, 100, std::chrono::milliseconds(1000)));
  raise(SIGHUP);
  EXPECT_EQ(heard, 1);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace trombix

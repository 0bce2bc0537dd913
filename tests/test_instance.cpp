// One running copy, and the private files of a running copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/runtime_dir.h"
#include "platform/services/single_instance.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

using namespace std::chrono_literals;
using test::RealTimeBound;

// What the copies do on the socket takes a few milliseconds; a call that blocks there would
// keep the test waiting for good, so each is bounded in real time.
constexpr auto kTalk = 5000ms;

// The first copy's look at its socket, which never waits for a caller.
bool heard(SingleInstance& first, std::source_location where = std::source_location::current()) {
  const RealTimeBound bound("the first copy to hear its callers without waiting", kTalk, where);
  return first.raise_requested();
}

// A later copy's call, made on a thread of its own while the first copy looks at its socket as
// its loop does; what the first copy heard (how many looks found a request) comes back with
// the answer.
struct Call {
  SingleInstance::Answer answer;
  int heard = 0;
};
Call call_while_first_listens(SingleInstance& first, const SingleInstance& later,
                              const std::string& startup_id = "", const std::string& display = "",
                              int patience_ms = 2000,
                              std::source_location where = std::source_location::current()) {
  const RealTimeBound bound("a later copy's call to be answered", kTalk, where);
  Call call;
  std::atomic<bool> done = false;
  std::thread caller([&] {
    call.answer = later.call_first(startup_id, display, patience_ms);
    done = true;
  });
  int heard = 0;
  while (!done) {
    if (first.raise_requested()) ++heard;
    std::this_thread::sleep_for(1ms);
  }
  caller.join();
  if (first.raise_requested()) ++heard;
  call.heard = heard;
  return call;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trombix-inst-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    path_ += "/";
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A later copy's end of the socket, driven by hand to send its request in its own time.
class Caller {
 public:
  explicit Caller(const std::string& socket_path) {
    const RealTimeBound bound("a caller to be let in on the first copy's socket", kTalk);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Caller() { hang_up(); }
  bool connected() const { return connected_; }
  // Whether the first copy was still listening: a copy that hung up makes this fail.
  bool say(const std::string& bytes) {
    const RealTimeBound bound("a caller's bytes to be taken", kTalk);
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // The first copy's answer, as far as it came within a bound.
  std::string hear(int within_ms = 1000) {
    const RealTimeBound bound("a caller to hear the answer", kTalk);
    std::string got;
    pollfd p{fd_, POLLIN, 0};
    while (got.find('\n') == std::string::npos && poll(&p, 1, within_ms) > 0) {
      char buf[300];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  void hang_up() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

TEST(SingleInstance, TheSecondCopyFindsTheLockAndAsksTheFirstToComeForward) {
  TempFolder dir;
  SingleInstance first(dir.path(), "ID");
  ASSERT_TRUE(first.first());
  EXPECT_FALSE(heard(first));
  SingleInstance second(dir.path(), "ID");
  EXPECT_FALSE(second.first());
  const Call call = call_while_first_listens(first, second);
  EXPECT_EQ(call.answer.kind, SingleInstance::Answer::raised);
  EXPECT_EQ(call.heard, 1);  // one request, answered once
  EXPECT_FALSE(heard(first));
}

// A first copy that takes the call but whose loop does not run (hung, stopped) answers
// nothing: the later copy gives up after its patience, not before, and knows it was not
// heard. One that is gone from its socket while someone holds the lock is silent at once.
TEST(SingleInstance, AFirstCopyThatDoesNotAnswerIsSilentAfterThePatience) {
  using Clock = std::chrono::steady_clock;
  TempFolder dir;
  SingleInstance hung(dir.path(), "ID");
  SingleInstance later(dir.path(), "ID");
  ASSERT_FALSE(later.first());
  {
    const RealTimeBound bound("a call to a hung copy to give up", kTalk);
    const Clock::time_point start = Clock::now();
    const SingleInstance::Answer answer = later.call_first("", "", 300);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(answer.kind, SingleInstance::Answer::silent);
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 1500ms);
  }
  // The call that came too late is still taken when the loop runs again, and harms nothing.
  EXPECT_TRUE(heard(hung));

  // The holder's socket is gone: nobody takes the call.
  std::filesystem::remove(dir.path() + "ID.sock");
  {
    const RealTimeBound bound("a call to a copy without a socket to give up at once", 1000ms);
    EXPECT_EQ(later.call_first("", "", 2000).kind, SingleInstance::Answer::silent);
  }
}

// One copy per user: a start on another display is told where the game runs, and the running
// copy does not come to the front there; the same server by another of its names, or another
// screen of it, is the same display. A start without a display is on another one.
TEST(SingleInstance, ACallerOnAnotherDisplayIsToldWhereTheGameRuns) {
  const struct {
    std::string first, caller;
    bool raised;
  } cases[] = {
      {":1", ":1", true},   {":1", ":1.0", true}, {":1.0", "unix:1", true}, {":1", ":2", false},
      {":1", ":10", false}, {":1", "", false},    {"", ":7", true},         {"host:1", ":1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " called from " + c.caller);
    TempFolder dir;
    SingleInstance first(dir.path(), "ID");
    first.set_display(c.first);
    SingleInstance later(dir.path(), "ID");
    const Call call = call_while_first_listens(first, later, "launcher-1", c.caller);
    EXPECT_EQ(call.answer.kind,
              c.raised ? SingleInstance::Answer::raised : SingleInstance::Answer::elsewhere);
    EXPECT_EQ(call.heard, c.raised ? 1 : 0);
    if (!c.raised) {
      EXPECT_EQ(call.answer.display, c.first);
    }
  }
}

// The launcher's startup notification of the later start reaches the first copy, which needs
// it to be let to the front; what is not one token of visible ASCII does not pass.
TEST(SingleInstance, TheLaterCopysStartupIdReachesTheFirst) {
  const struct {
    std::string sent, received;
  } cases[] = {
      {"launcher-42_TIME1234", "launcher-42_TIME1234"},
      {"", ""},
      {"two words", ""},
      {"line\nbreak", ""},
      {std::string(300, 'x'), ""},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    SingleInstance first(dir.path(), "ID");
    SingleInstance second(dir.path(), "ID");
    EXPECT_EQ(call_while_first_listens(first, second, c.sent).heard, 1);
    EXPECT_EQ(first.startup_id(), c.received) << c.sent;
  }
}

// On a busy machine a later copy may connect and only later send its line, or send it in
// pieces: the first copy waits for it without blocking and does not hang up on the caller.
TEST(SingleInstance, ARequestThatComesLateOrInPiecesIsReadWhenItIsWhole) {
  TempFolder dir;
  SingleInstance first(dir.path(), "ID");
  ASSERT_TRUE(first.first());
  Caller late(dir.path() + "ID.sock");
  ASSERT_TRUE(late.connected());
  EXPECT_FALSE(heard(first));  // called, but nothing said yet
  ASSERT_TRUE(late.say("raise id=launch"));
  EXPECT_FALSE(heard(first));  // the line is not whole yet
  ASSERT_TRUE(late.say("er-7\n"));
  EXPECT_TRUE(heard(first));
  EXPECT_EQ(first.startup_id(), "launcher-7");
  EXPECT_EQ(late.hear(), "raised\n");
  EXPECT_FALSE(heard(first));
}

// A caller that goes without a whole line has still asked for the window; many callers at
// once are each answered, none of them is hung up on before it has spoken.
TEST(SingleInstance, EveryCallerIsHeardAndOneThatHangsUpStillCounts) {
  TempFolder dir;
  SingleInstance first(dir.path(), "ID");
  {
    Caller silent(dir.path() + "ID.sock");
    ASSERT_TRUE(silent.connected());
    EXPECT_FALSE(heard(first));
    ASSERT_TRUE(silent.say("rai"));
  }
  EXPECT_TRUE(heard(first));
  EXPECT_EQ(first.startup_id(), "");

  std::vector<std::unique_ptr<Caller>> crowd;
  for (int i = 0; i < 20; ++i) {
    crowd.push_back(std::make_unique<Caller>(dir.path() + "ID.sock"));
    ASSERT_TRUE(crowd.back()->connected()) << i;
  }
  EXPECT_FALSE(heard(first));
  for (std::size_t i = 0; i < crowd.size(); ++i)
    EXPECT_TRUE(crowd[i]->say("raise id=copy-" + std::to_string(i) + "\n")) << i;
  EXPECT_TRUE(heard(first));
  EXPECT_EQ(first.startup_id(), "copy-19");  // the last caller's notification counts
  for (std::size_t i = 0; i < crowd.size(); ++i) EXPECT_EQ(crowd[i]->hear(), "raised\n") << i;
  for (auto& c : crowd) c->hang_up();
  EXPECT_FALSE(heard(first));
}

// How many of the descriptors the first copy names can be read now: what a watch on them
// would wake for.
int readable(const SingleInstance& first) {
  std::vector<pollfd> fds;
  for (const int fd : first.descriptors()) fds.push_back(pollfd{fd, POLLIN, 0});
  return poll(fds.data(), fds.size(), 0);
}

// A watch on the descriptors wakes for every call and for every piece of a request, and only
// until raise_requested has taken it: a caller that keeps silent, or callers that wait in the
// socket's queue while as many as are heard at once are, wake nothing.
TEST(SingleInstance, ItsDescriptorsCanBeReadExactlyWhileSomethingWaitsToBeHeard) {
  TempFolder dir;
  SingleInstance first(dir.path(), "ID");
  ASSERT_TRUE(first.first());
  EXPECT_EQ(readable(first), 0);
  {
    SingleInstance second(dir.path(), "ID");
    EXPECT_TRUE(second.descriptors().empty());
    Caller whole(dir.path() + "ID.sock");
    ASSERT_TRUE(whole.say("raise\n"));
  }
  EXPECT_GT(readable(first), 0);
  EXPECT_TRUE(heard(first));
  EXPECT_EQ(readable(first), 0);

  Caller late(dir.path() + "ID.sock");
  ASSERT_TRUE(late.connected());
  EXPECT_GT(readable(first), 0);
  EXPECT_FALSE(heard(first));
  EXPECT_EQ(readable(first), 0);  // called, but nothing said yet
  ASSERT_TRUE(late.say("raise id=launch"));
  EXPECT_GT(readable(first), 0);
  EXPECT_FALSE(heard(first));
  EXPECT_EQ(readable(first), 0);  // the line is not whole yet
  ASSERT_TRUE(late.say("er-7\n"));
  EXPECT_GT(readable(first), 0);
  EXPECT_TRUE(heard(first));
  EXPECT_EQ(readable(first), 0);

  std::vector<std::unique_ptr<Caller>> crowd;
  for (int i = 0; i < 40; ++i) {
    crowd.push_back(std::make_unique<Caller>(dir.path() + "ID.sock"));
    ASSERT_TRUE(crowd.back()->connected()) << i;
    EXPECT_FALSE(heard(first)) << i;
  }
  EXPECT_EQ(readable(first), 0);  // the last ones wait in the queue
  crowd.front()->hang_up();
  EXPECT_GT(readable(first), 0);
  EXPECT_TRUE(heard(first));
  EXPECT_GT(readable(first), 0);  // room for the next caller in the queue
  EXPECT_FALSE(heard(first));
  EXPECT_EQ(readable(first), 0);
  for (auto& c : crowd) c->hang_up();
  for (int i = 0; i < 40 && readable(first) > 0; ++i) EXPECT_TRUE(heard(first)) << i;
  EXPECT_EQ(readable(first), 0);
  EXPECT_FALSE(heard(first));
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstCopyEndsAndAStaleSocketIsReplaced) {
  TempFolder dir;
  { SingleInstance first(dir.path(), "ID"); }
  // A socket file left by a copy that died.
  std::ofstream(dir.path() + "ID.sock") << "stale";
  const RealTimeBound bound("two copies to take the lock and call", kTalk);
  SingleInstance again(dir.path(), "ID");
  EXPECT_TRUE(again.first());
  SingleInstance later(dir.path(), "ID");
  EXPECT_FALSE(later.first());
  EXPECT_EQ(call_while_first_listens(again, later).heard, 1);
}

TEST(SingleInstance, WithoutALockFileTheStartGoesOnAsTheFirstCopy) {
  SingleInstance nowhere("/nonexistent-folder-of-trombix/", "ID");
  EXPECT_TRUE(nowhere.first());
  EXPECT_FALSE(heard(nowhere));
}

TEST(PrivateFiles, AreWrittenWholeAndNeverThroughALink) {
  TempFolder dir;
  const std::string file = dir.path() + "roll.mid";
  const std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 1};
  ASSERT_TRUE(write_private_file(file, bytes));
  ASSERT_TRUE(write_private_file(file, bytes));  // replaces
  EXPECT_EQ(std::filesystem::file_size(file), bytes.size());
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  // A planted link at the name is not followed.
  const std::string target = dir.path() + "victim";
  std::ofstream(target) << "keep";
  std::filesystem::remove(file);
  std::filesystem::create_symlink(target, file);
  EXPECT_FALSE(write_private_file(file, bytes));
  std::ifstream in(target);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST(PrivateFiles, TheRuntimeFolderIsTheSessionsWhenPrivateElseOurOwnInTmp) {
  TempFolder dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  EXPECT_EQ(runtime_dir(), dir.path());
  // A folder others may enter is not used.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const auto fallback = runtime_dir();
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(*fallback, "/tmp/trombix-" + std::to_string(getuid()) + "/");
  struct stat st {};
  ASSERT_EQ(lstat(fallback->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  unsetenv("XDG_RUNTIME_DIR");
}

// A named pipe at the drum roll's place would keep the start waiting for a reader; it, a folder
// and a second name of another file are refused at once, and nothing goes into them.
TEST(PrivateFiles, WhatIsNotAPlainFileOfItsOwnIsRefusedWithoutWaiting) {
  const std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd'};
  TempFolder dir;
  const std::string file = dir.path() + "roll.mid";
  {
    // A start that hangs ends this test instead of the whole run.
    const RealTimeBound bound("the writes to a named pipe to be refused", kTalk);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(write_private_file(file, bytes));  // no reader
    const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(write_private_file(file, bytes));  // a reader waits
    char got[8];
    EXPECT_LE(read(reader, got, sizeof got), 0);
    close(reader);
  }
  std::filesystem::remove(file);

  ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
  EXPECT_FALSE(write_private_file(file, bytes));
  std::filesystem::remove(file);

  const std::string other = dir.path() + "other";
  std::ofstream(other) << "keep";
  ASSERT_EQ(link(other.c_str(), file.c_str()), 0);
  EXPECT_FALSE(write_private_file(file, bytes));
  EXPECT_EQ(std::filesystem::file_size(other), 4u);
}

// A lock path that cannot hold the lock of every copy (a folder, a link, a named pipe, another
// user's file) does not let every copy be the first: the lock moves to the stand-in folder in
// the home, where all copies find it.
TEST(SingleInstance, AnUnusableLockPathSendsTheLockToTheHome) {
  const struct {
    const char* what;
    std::function<void(const std::string& lock, ino_t& foreign)> plant;
  } cases[] = {
      {"a folder", [](const std::string& lock, ino_t&) { mkdir(lock.c_str(), 0700); }},
      {"a link to a lock file",
       [](const std::string& lock, ino_t&) {
         std::ofstream(lock + "-real") << "";
         ASSERT_EQ(symlink((lock + "-real").c_str(), lock.c_str()), 0);
       }},
      {"a named pipe", [](const std::string& lock, ino_t&) { mkfifo(lock.c_str(), 0600); }},
      {"another user's file",
       [](const std::string& lock, ino_t& foreign) {
         std::ofstream(lock) << "";
         struct stat st {};
         lstat(lock.c_str(), &st);
         foreign = st.st_ino;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder session;
    TempFolder home;
    ASSERT_EQ(chmod(session.path().c_str(), 0700), 0);
    ino_t foreign = 0;
    RuntimePlaces places;
    places.uid = getuid();
    places.session = session.path();
    places.home = home.path();
    places.ours = [&](const struct stat& st) { return st.st_uid == getuid() && st.st_ino != foreign; };
    c.plant(session.path() + "ID.lock", foreign);

    const RealTimeBound bound("the copies to find the lock in the home and call", kTalk);
    // At that place alone there is no lock: each copy would go on as the first.
    {
      SingleInstance alone(session.path(), "ID", places.ours);
      EXPECT_FALSE(alone.locked());
      EXPECT_TRUE(alone.first());
    }
    const auto first = SingleInstance::in_runtime_folder(places, "ID");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->first());
    EXPECT_TRUE(std::filesystem::exists(home.path() + ".cache/trombix/run/ID.lock"));
    const auto second = SingleInstance::in_runtime_folder(places, "ID");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->first());
    EXPECT_EQ(call_while_first_listens(*first, *second, "launcher-3").heard, 1);
    EXPECT_EQ(first->startup_id(), "launcher-3");
  }
}

// Where the runtime folder holds a usable lock, that is where it stays; where no place can
// hold one, there is none, and the caller knows it.
TEST(SingleInstance, TheLockStaysInTheRuntimeFolderAndIsNoneWhereNoPlaceHoldsOne) {
  TempFolder session;
  TempFolder home;
  ASSERT_EQ(chmod(session.path().c_str(), 0700), 0);
  RuntimePlaces places;
  places.uid = getuid();
  places.session = session.path();
  places.home = home.path();
  const RealTimeBound bound("the copies to lock in the runtime folder and call", kTalk);
  {
    const auto first = SingleInstance::in_runtime_folder(places, "ID");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->locked());
    EXPECT_TRUE(std::filesystem::exists(session.path() + "ID.lock"));
    EXPECT_FALSE(std::filesystem::exists(home.path() + ".cache"));
    EXPECT_FALSE(SingleInstance::in_runtime_folder(places, "ID")->first());
  }
  std::filesystem::remove(session.path() + "ID.lock");
  ASSERT_EQ(mkdir((session.path() + "ID.lock").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home.path() + ".cache").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home.path() + ".cache/trombix").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home.path() + ".cache/trombix/run").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home.path() + ".cache/trombix/run/ID.lock").c_str(), 0700), 0);
  EXPECT_EQ(SingleInstance::in_runtime_folder(places, "ID"), nullptr);
}

// Without a session folder the fixed name in the temporary folder is used only when it is a
// private folder of ours; someone who took the name first, or anything else under it, sends the
// game to a private folder in the player's home, where one copy and the drum roll still work.
TEST(RuntimeFolder, WhereTheNameInTmpIsNotOursAPrivateFolderInTheHomeStandsIn) {
  enum class Home { cache, xdg_cache, relative_xdg_cache };
  const struct {
    const char* what;
    std::function<void(const std::string& name, ino_t& foreign)> plant;
    bool tmp_is_used;
    Home home = Home::cache;
  } cases[] = {
      {"nothing there yet", [](const std::string&, ino_t&) {}, true},
      {"our own private folder", [](const std::string& n, ino_t&) { mkdir(n.c_str(), 0700); }, true},
      {"another user's folder",
       [](const std::string& n, ino_t& foreign) {
         mkdir(n.c_str(), 0700);
         struct stat st {};
         lstat(n.c_str(), &st);
         foreign = st.st_ino;
       },
       false},
      {"our folder, open to others",
       [](const std::string& n, ino_t&) {
         mkdir(n.c_str(), 0700);
         chmod(n.c_str(), 0755);
       },
       false, Home::xdg_cache},
      {"a link to a private folder",
       [](const std::string& n, ino_t&) {
         mkdir((n + "-elsewhere").c_str(), 0700);
         ASSERT_EQ(symlink((n + "-elsewhere").c_str(), n.c_str()), 0);
       },
       false, Home::relative_xdg_cache},
      {"a plain file", [](const std::string& n, ino_t&) { std::ofstream(n) << "x"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    ino_t foreign = 0;
    RuntimePlaces places;
    places.uid = getuid();
    places.tmp = root.path() + "tmp";
    places.home = root.path() + "home";
    ASSERT_EQ(mkdir(places.tmp.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(places.home.c_str(), 0755), 0);
    if (c.home == Home::xdg_cache) places.cache = root.path() + "cache/of/player";
    if (c.home == Home::relative_xdg_cache) places.cache = "cache/of/player";
    places.ours = [&](const struct stat& st) { return st.st_uid == getuid() && st.st_ino != foreign; };
    const std::string name = places.tmp + "/trombix-" + std::to_string(getuid());
    c.plant(name, foreign);

    const auto dir = runtime_dir(places);
    ASSERT_TRUE(dir.has_value());
    const std::string home = c.home == Home::xdg_cache ? root.path() + "cache/of/player/trombix/run/"
                                                       : root.path() + "home/.cache/trombix/run/";
    EXPECT_EQ(*dir, c.tmp_is_used ? name + "/" : home);
    struct stat st {};
    ASSERT_EQ(lstat(dir->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Both copies find the same folder, and it keeps to one copy.
    EXPECT_EQ(runtime_dir(places), dir);
    const RealTimeBound bound("two copies to lock the folder and call", kTalk);
    SingleInstance first(*dir, "ID");
    SingleInstance second(*dir, "ID");
    EXPECT_TRUE(first.first());
    EXPECT_FALSE(second.first());
  }
}

// The stand-in in the home is ours alone too: one of another owner, or a link, is not used;
// one of ours that others may enter is closed to them.
TEST(RuntimeFolder, TheStandInInTheHomeIsUsedOnlyWhenItIsOurs) {
  TempFolder root;
  ino_t foreign = 0;
  RuntimePlaces places;
  places.uid = getuid();
  places.home = root.path() + "home";
  places.ours = [&](const struct stat& st) { return st.st_uid == getuid() && st.st_ino != foreign; };
  const std::string run = root.path() + "home/.cache/trombix/run";
  ASSERT_EQ(home_runtime_dir(places), run + "/");
  ASSERT_EQ(chmod(run.c_str(), 0755), 0);
  EXPECT_EQ(home_runtime_dir(places), run + "/");
  struct stat st {};
  ASSERT_EQ(lstat(run.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  foreign = st.st_ino;
  EXPECT_EQ(home_runtime_dir(places), std::nullopt);
  foreign = 0;
  ASSERT_EQ(rmdir(run.c_str()), 0);
  ASSERT_EQ(mkdir((run + "-elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(symlink((run + "-elsewhere").c_str(), run.c_str()), 0);
  EXPECT_EQ(home_runtime_dir(places), std::nullopt);
}

}  // namespace
}  // namespace trombix

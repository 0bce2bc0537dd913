#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/posix_files.h"

namespace trombix::test {

// The real file system inside a private temporary folder, removed again at the end, with
// failures that tests switch on. Tests run as root in CI, where permissions refuse nothing, so
// refusals are made here instead of with chmod.
//
// The environment is its own: HOME is home() and XDG_DATA_HOME is unset until set_env changes
// them. The machine-wide folder lives at shared_folder(), inside the temporary folder.
class FaultyFiles : public FileSystem {
 public:
  enum class Shared { absent, present, unwritable };

  FaultyFiles();
  ~FaultyFiles() override;
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  const std::string& root() const { return root_; }
  std::string home() const { return root_ + "/home/player"; }
  std::string shared_folder() const { return root_ + "/var/games/trombix/"; }

  // Makes the machine-wide folder, takes it away, or keeps it but refuses writes inside it.
  void set_shared(Shared shared);
  void set_env(const std::string& name, std::optional<std::string> value);
  // replace_file fails (disk full) and changes nothing.
  void refuse_writes(bool on) { refuse_writes_ = on; }
  // make_folders fails when a folder would have to be made.
  void refuse_folders(bool on) { refuse_folders_ = on; }
  // read_file fails on a file that is there (permission denied).
  void refuse_reads(bool on) { refuse_reads_ = on; }
  // replace_file goes through these system calls, as the real file system's own but for what
  // a test changes in them.
  void set_replace_calls(ReplaceCalls calls) { real_ = PosixFileSystem(std::move(calls)); }
  // set_marks does nothing, as if the program ended right after a write, before a mark given
  // to the file afterwards.
  void end_before_marks(bool on) { ended_before_marks_ = on; }

  std::optional<std::string> read_file(const std::string& path, std::error_code& error, std::size_t limit,
                                       Links links) override;
  std::error_code replace_file(const std::string& path, std::string_view bytes, Marks marks) override;
  void remove_stale_siblings(const std::string& path, std::chrono::seconds older_than = {}) override;
  std::vector<std::string> list_folder(const std::string& folder, std::error_code& error) override;
  std::optional<std::string> create_unique(const std::string& prefix, std::string_view bytes, Marks marks,
                                           std::error_code& error) override;
  std::error_code rename_file(const std::string& from, const std::string& to) override;
  std::error_code remove_file(const std::string& path) override;
  // Runs before each call above and before read_file and replace_file, with the call's name and
  // the path it is about: a test stops the program there (does another player's write in the
  // meantime), or ends it (throws), at any one of its steps on the file system.
  std::function<void(std::string_view call, const std::string& path)> before_step;
  // The writes asked of replace_file so far, refused ones included.
  int writes() const { return writes_; }
  bool exists(const std::string& path) override { return real_.exists(path); }
  std::error_code make_folders(const std::string& path) override;
  bool writable_folder(const std::string& path) override;
  void set_marks(const std::string& path) override {
    if (!ended_before_marks_) real_.set_marks(path);
  }
  void clear_marks(const std::string& path) override { real_.clear_marks(path); }
  // The real lock; in a shared folder that refuses writes a missing lock file cannot be made.
  std::unique_ptr<FileLock> try_lock(const std::string& path, Links links, std::error_code& error) override;
  int lock_tries() const { return lock_tries_; }
  // Waits no time at all: it adds the time to paused_ms() and then runs on_pause, with which a
  // test lets the world change during a wait (another player gives up a lock). Pauses that
  // add up to more than kLongestLockWaitMs between tries of one wait for a lock throw
  // WaitTooLong: the game gives up on a lock after about a second.
  void pause(int ms) override;
  static constexpr int kLongestLockWaitMs = 10000;
  int paused_ms() const { return paused_ms_; }
  std::function<void()> on_pause;
  std::optional<std::string> env(const char* name) override;
  // Runs the program for real, under a bound in real time: a program that never ends would
  // keep the test waiting for its answer.
  std::optional<std::string> run(const std::string& program, const std::vector<std::string>& args,
                                 std::size_t limit, std::chrono::milliseconds time_limit) override;
  static constexpr std::chrono::milliseconds kLongestRun{10000};

 private:
  bool in_unwritable_shared(const std::string& path) const;
  void step(std::string_view call, const std::string& path);

  PosixFileSystem real_;
  std::string root_;
  std::map<std::string, std::string> env_;
  bool shared_unwritable_ = false;
  bool refuse_writes_ = false;
  bool refuse_folders_ = false;
  bool refuse_reads_ = false;
  bool ended_before_marks_ = false;
  int writes_ = 0;
  int lock_tries_ = 0;
  int paused_ms_ = 0;
  // The pauses of the wait for a lock under way, which a try that follows no pause begins.
  int lock_wait_ms_ = 0;
  bool paused_last_ = false;
};

}  // namespace trombix::test

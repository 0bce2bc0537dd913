/*
 * Wraps the real file system so that a test can interrupt or refuse a call before it touches the
 * disk. A typical call first runs the test's hook through step, then checks the refusal switches
 * and the shared folder's state, and only then goes on to real_. A refusal therefore returns an
 * error and leaves the files as they were. Lock tries and pauses share a running total that tells
 * one wait for a lock from the next.
 */
#include "faulty_files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "clock_bounds.h"
#include "real_time_bound.h"

namespace trombix::test {

namespace {

std::error_code refused(std::errc why) { return std::make_error_code(why); }

}  // namespace

FaultyFiles::FaultyFiles() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so the pattern
  // must be a writable string and afterwards holds the folder's path.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/trombix-files-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  std::filesystem::create_directories(home());
  env_["HOME"] = home();
}

FaultyFiles::~FaultyFiles() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void FaultyFiles::set_shared(Shared shared) {
  // The folder is really made for unwritable too; only this flag, read by in_unwritable_shared,
  // tells it from present.
  shared_unwritable_ = shared == Shared::unwritable;
  if (shared == Shared::absent) {
    std::filesystem::remove_all(shared_folder());
  } else {
    std::filesystem::create_directories(shared_folder());
  }
}

void FaultyFiles::set_env(const std::string& name, std::optional<std::string> value) {
  if (value) {
    env_[name] = *value;
  } else {
    env_.erase(name);
  }
}

bool FaultyFiles::in_unwritable_shared(const std::string& path) const {
  const std::string folder = shared_folder();
  // The added slash lets the folder match when it is named without its last one, while a neighbour
  // such as /var/games/trombix2 under the root does not match.
  return shared_unwritable_ && (path + "/").starts_with(folder);
}

std::optional<std::string> FaultyFiles::read_file(const std::string& path, std::error_code& error,
                                                  std::size_t limit, Links links) {
  step("read_file", path);
  // A missing file goes on to the real call, so a test still gets its own error for that and not a
  // refusal.
  if (refuse_reads_ && real_.exists(path)) {
    error = refused(std::errc::permission_denied);
    return std::nullopt;
  }
  return real_.read_file(path, error, limit, links);
}

std::error_code FaultyFiles::replace_file(const std::string& path, std::string_view bytes, Marks marks) {
  step("replace_file", path);
  // Counted before the refusals but after the hook, so a hook that throws leaves the count as it
  // was.
  ++writes_;
  if (refuse_writes_) return refused(std::errc::no_space_on_device);
  if (in_unwritable_shared(path)) return refused(std::errc::permission_denied);
  return real_.replace_file(path, bytes, marks);
}

void FaultyFiles::remove_stale_siblings(const std::string& path, std::chrono::seconds older_than) {
  step("remove_stale_siblings", path);
  if (in_unwritable_shared(path)) return;
  real_.remove_stale_siblings(path, older_than);
}

void FaultyFiles::step(std::string_view call, const std::string& path) {
  if (before_step) before_step(call, path);
}

std::vector<std::string> FaultyFiles::list_folder(const std::string& folder, std::error_code& error) {
  step("list_folder", folder);
  return real_.list_folder(folder, error);
}

std::optional<std::string> FaultyFiles::create_unique(const std::string& prefix, std::string_view bytes,
                                                      Marks marks, std::error_code& error) {
  step("create_unique", prefix);
  // Shares its count with replace_file.
  ++writes_;
  if (refuse_writes_) {
    error = refused(std::errc::no_space_on_device);
    return std::nullopt;
  }
  if (in_unwritable_shared(prefix)) {
    error = refused(std::errc::permission_denied);
    return std::nullopt;
  }
  return real_.create_unique(prefix, bytes, marks, error);
}

std::error_code FaultyFiles::rename_file(const std::string& from, const std::string& to) {
  step("rename_file", from);
  if (in_unwritable_shared(to)) return refused(std::errc::permission_denied);
  return real_.rename_file(from, to);
}

std::error_code FaultyFiles::remove_file(const std::string& path) {
  step("remove_file", path);
  if (in_unwritable_shared(path)) return refused(std::errc::permission_denied);
  return real_.remove_file(path);
}

std::error_code FaultyFiles::make_folders(const std::string& path) {
  // A folder that is already there needs no making, so it passes even while refusals are on.
  if (refuse_folders_ && !std::filesystem::is_directory(path)) {
    return refused(std::errc::permission_denied);
  }
  return real_.make_folders(path);
}

bool FaultyFiles::writable_folder(const std::string& path) {
  if (in_unwritable_shared(path)) return false;
  return real_.writable_folder(path);
}

std::unique_ptr<FileLock> FaultyFiles::try_lock(const std::string& path, Links links,
                                                std::error_code& error) {
  ++lock_tries_;
  // A try straight after a pause continues the same wait: try, pause 100, try keeps 100 ms. A
  // further try with no pause between starts again from 0.
  if (!std::exchange(paused_last_, false)) lock_wait_ms_ = 0;
  // A lock file that already exists can still be locked in the unwritable folder, since nothing
  // has to be created.
  if (in_unwritable_shared(path) && !real_.exists(path)) {
    error = refused(std::errc::permission_denied);
    return nullptr;
  }
  return real_.try_lock(path, links, error);
}

void FaultyFiles::pause(int ms) {
  paused_ms_ += ms;
  lock_wait_ms_ += ms;
  paused_last_ = true;
  // Exactly kLongestLockWaitMs still passes; beyond it the throw comes before on_pause gets to
  // run.
  if (lock_wait_ms_ > kLongestLockWaitMs) {
    throw WaitTooLong("gave up waiting for a lock after pauses of " + std::to_string(lock_wait_ms_) +
                      " ms between its tries");
  }
  if (on_pause) on_pause();
}

std::optional<std::string> FaultyFiles::run(const std::string& program, const std::vector<std::string>& args,
                                            std::size_t limit, std::chrono::milliseconds time_limit) {
  std::string what = program;
  for (const std::string& arg : args) what += " " + arg;
  // Named so that it lives until the program's answer has been returned.
  const RealTimeBound bound(what + " to answer", kLongestRun);
  return real_.run(program, args, limit, time_limit);
}

std::optional<std::string> FaultyFiles::env(const char* name) {
  const auto it = env_.find(name);
  // A variable set to an empty string reads as no value, just like one that was never set.
  if (it == env_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace trombix::test

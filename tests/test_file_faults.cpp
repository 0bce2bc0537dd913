// The settings file under the faults a write meets on a real system: the disk filling up at any
// byte, and the program ended at any step of the write. Each goes through the real replace code,
// with the system calls beneath it changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "faulty_files.h"
#include "highscore/settings.h"
#include "on_disk.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

using test::FaultyFiles;
namespace fs = std::filesystem;

using test::folder_listing;
using test::mode_of;
using test::on_disk;

// A full list with names of every kind the file stores, and sound on.
Settings full_list() {
  Settings settings;
  settings.liste = {
      "00:01:00 Anna",        "00:02:00 Jürgen Ærø", "00:03:00 \"Quoted\"", "00:04:00  spaced ",
      "00:05:00 Back\\slash", "00:06:00 Ωμέγα",      "00:07:00 Emil",       "00:08:00 =;#[x]",
      "00:09:00 ' single '",  "00:10:00 Zoe",
  };
  return settings;
}

// The write that meets the faults: a won game's entry, ranked first, with sound switched off.
constexpr const char* kEntry = "00:00:30 Neu";

class FileFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).schreiben(old));
    old_bytes = on_disk(path);
    new_bytes = written_over(old_bytes);
    new_list = old.liste;
    std::shift_right(new_list.begin(), new_list.end(), 1);
    new_list[0] = kEntry;
    ASSERT_NE(new_bytes, old_bytes);
  }

  // What the write stores over a file of these bytes (none for nullopt) when nothing goes
  // wrong, found on a copy of the folder.
  static std::string written_over(const std::optional<std::string>& start) {
    FaultyFiles twin;
    const std::string twin_path = SettingsFile(twin, twin.shared_folder()).inipath();
    EXPECT_FALSE(twin.make_folders(fs::path(twin_path).parent_path()));
    if (start) {
      EXPECT_FALSE(twin.replace_file(twin_path, *start, Marks::read_only));
    }
    EXPECT_TRUE(SettingsFile(twin, twin.shared_folder()).add_entry(kEntry, false));
    return on_disk(twin_path);
  }

  // Puts the old file back, as the real code writes it.
  void restore() { ASSERT_FALSE(PosixFileSystem().replace_file(path, old_bytes, Marks::read_only)); }

  // The folder holds the file and the writers' lock, and nothing left by a write.
  void expect_clean_folder(const std::string& label) {
    EXPECT_EQ(folder_listing(folder), (std::vector<std::string>{".trombix.ini.lock", "trombix.ini"}))
        << label;
  }

  FaultyFiles files;
  std::string path = SettingsFile(files, files.shared_folder()).inipath();
  std::string folder = fs::path(path).parent_path();
  Settings old = full_list();
  std::string old_bytes;
  std::string new_bytes;
  std::array<std::string, 10> new_list;
};

// ---- a full disk ----

// Where a disk that fills up shows it: a write takes what fits and the next one fails, as
// Linux does; or every byte fits in the cache and the file system finds out only as it puts
// them on the disk, at the fsync or (over NFS) at the close.
enum class Shows { write, fsync, close };

ReplaceCalls disk_full_after(std::size_t room, Shows shows) {
  ReplaceCalls calls = ReplaceCalls::real();
  auto left = std::make_shared<std::size_t>(room);
  calls.write = [left, write = calls.write](int fd, const void* data, std::size_t size) -> ssize_t {
    if (*left == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t done = write(fd, data, std::min(size, *left));
    if (done > 0) *left -= static_cast<std::size_t>(done);
    return done;
  };
  if (shows == Shows::fsync) {
    calls.fsync = [](int) {
      errno = ENOSPC;
      return -1;
    };
  }
  if (shows == Shows::close) {
    calls.close = [close = calls.close](int fd) {
      close(fd);
      errno = ENOSPC;
      return -1;
    };
  }
  return calls;
}

TEST_F(FileFaultsTest, ADiskFullAtAnyByteLeavesTheOldFileWholeAndTheWriteRefused) {
  for (const bool first_write : {false, true}) {
    if (first_write) fs::remove(path);
    const std::string written = first_write ? written_over(std::nullopt) : new_bytes;
    struct Fault {
      std::size_t room;
      Shows shows;
    };
    std::vector<Fault> faults;
    for (std::size_t room = 0; room < written.size(); ++room) faults.push_back({room, Shows::write});
    faults.push_back({written.size(), Shows::fsync});
    faults.push_back({written.size(), Shows::close});
    for (const Fault& fault : faults) {
      const std::string label = std::string(first_write ? "first write" : "over the old file") +
                                ", full after " + std::to_string(fault.room) + " bytes, shown at the " +
                                (fault.shows == Shows::write   ? "write"
                                 : fault.shows == Shows::fsync ? "fsync"
                                                               : "close");
      files.set_replace_calls(disk_full_after(fault.room, fault.shows));
      SettingsFile file(files, files.shared_folder());
      EXPECT_FALSE(file.add_entry(kEntry, false)) << label;
      // The replace itself says why, not what cleaning up after it met.
      EXPECT_EQ(PosixFileSystem(disk_full_after(fault.room, fault.shows))
                    .replace_file(path, written, Marks::read_only),
                std::errc::no_space_on_device)
          << label;
      if (first_write) {
        EXPECT_EQ(folder_listing(folder), std::vector<std::string>{".trombix.ini.lock"}) << label;
        EXPECT_EQ(file.lesen().liste, Settings::empty_list()) << label;
      } else {
        ASSERT_EQ(on_disk(path), old_bytes) << label;
        EXPECT_EQ(mode_of(path), 0444u) << label;
        expect_clean_folder(label);
        EXPECT_EQ(file.lesen().liste, old.liste) << label;
      }
    }
    // With room for every byte the same write goes through: the faults above covered every
    // byte of it.
    files.set_replace_calls(disk_full_after(written.size(), Shows::write));
    ASSERT_TRUE(SettingsFile(files, files.shared_folder()).add_entry(kEntry, false)) << first_write;
    EXPECT_EQ(on_disk(path), written) << first_write;
    expect_clean_folder("the write that went through");
    restore();
  }
}

// ---- the program ended in the middle of a write ----

// The real calls, each announced to before as it is about to be made, and the bytes written
// one at a time, so that every byte is a step of its own.
ReplaceCalls stepwise(std::function<void(const char* step)> before) {
  const ReplaceCalls real = ReplaceCalls::real();
  auto at = std::make_shared<std::function<void(const char*)>>(std::move(before));
  return {
      .mkostemp =
          [at, real](char* pattern, int flags) {
            (*at)("mkostemp");
            return real.mkostemp(pattern, flags);
          },
      .write =
          [at, real](int fd, const void* data, std::size_t size) {
            (*at)("write");
            return real.write(fd, data, std::min<std::size_t>(size, 1));
          },
      .fchmod =
          [at, real](int fd, mode_t mode) {
            (*at)("fchmod");
            return real.fchmod(fd, mode);
          },
      .fsync =
          [at, real](int fd) {
            (*at)("fsync");
            return real.fsync(fd);
          },
      .close =
          [at, real](int fd) {
            (*at)("close");
            return real.close(fd);
          },
      .rename =
          [at, real](const char* from, const char* to) {
            (*at)("rename");
            return real.rename(from, to);
          },
      .unlink =
          [at, real](const char* name) {
            (*at)("unlink");
            return real.unlink(name);
          },
      .open_folder =
          [at, real](const char* name) {
            (*at)("open_folder");
            return real.open_folder(name);
          },
  };
}

TEST_F(FileFaultsTest, AKillAtAnyStepLeavesTheOldOrTheNewFileAndTheNextWriteCleansUp) {
  // The steps of a write that goes through, on a copy of the folder.
  std::vector<std::string> steps;
  {
    FaultyFiles twin;
    ASSERT_TRUE(SettingsFile(twin, twin.shared_folder()).schreiben(old));
    twin.set_replace_calls(stepwise([&](const char* step) { steps.emplace_back(step); }));
    ASSERT_TRUE(SettingsFile(twin, twin.shared_folder()).add_entry(kEntry, false));
  }
  const auto rename = std::ranges::find(steps, "rename");
  ASSERT_NE(rename, steps.end());
  const std::size_t renamed_after = static_cast<std::size_t>(rename - steps.begin());
  ASSERT_EQ(std::ranges::count(steps, "write"), static_cast<std::ptrdiff_t>(new_bytes.size()));

  // Killed just before step k; at k == steps.size() the write ends on its own.
  for (std::size_t k = 0; k <= steps.size(); ++k) {
    const std::string label =
        "killed before step " + std::to_string(k) + (k < steps.size() ? " (" + steps[k] + ")" : " (none)");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::size_t step = 0;
      files.set_replace_calls(stepwise([&](const char*) {
        if (step++ == k) raise(SIGKILL);
      }));
      _exit(SettingsFile(files, files.shared_folder()).add_entry(kEntry, false) ? 0 : 1);
    }
    int status = 0;
    {
      const test::RealTimeBound bound("the writing child to end, " + label, std::chrono::milliseconds(5000));
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    if (k < steps.size()) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << label;
    }

    // The name stands on the old file until the rename and on the new one after it, whole
    // and marked either way.
    const bool renamed = k > renamed_after;
    ASSERT_EQ(on_disk(path), renamed ? new_bytes : old_bytes) << label;
    EXPECT_EQ(mode_of(path), 0444u) << label;
    EXPECT_EQ(SettingsFile(files, files.shared_folder()).lesen().liste, renamed ? new_list : old.liste)
        << label;
    const std::size_t left_beside = k == 0 || renamed ? 0 : 1;
    EXPECT_EQ(folder_listing(folder).size(), 2 + left_beside) << label;

    // The next write finds the list as the kill left it and removes what it left beside it.
    const auto next = SettingsFile(files, files.shared_folder()).add_entry("00:00:20 Danach", true);
    ASSERT_TRUE(next) << label;
    expect_clean_folder(label);
    EXPECT_EQ(next->settings.liste[0], "00:00:20 Danach") << label;
    EXPECT_EQ(next->settings.liste[1], renamed ? kEntry : old.liste[0]) << label;
    EXPECT_EQ(SettingsFile(files, files.shared_folder()).lesen().liste, next->settings.liste) << label;
    restore();
  }
}

}  // namespace
}  // namespace trombix

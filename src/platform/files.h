#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace trombix {

// How a name is taken in the folder a file lives in. In the player's own folder a link is the
// player's own doing and is followed. In a folder that others may write, a member could plant
// a link there (or a second, hard link) to a file that only the player may read, and make the
// program copy it into a file everyone reads: there only a regular file of that name with no
// other name counts, and anything else is as if there were no file.
enum class Links { follow, refuse };

// The settings file's marks (see set_marks), given to a new file as it is made.
enum class Marks { none, read_only };

// An exclusive hold on a lock file, given up when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// What the settings file needs of the file system. Nothing here throws: failures come back as
// an error code (empty on success) or an empty optional.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole content of the file at path. Empty when there is no file of that name (error
  // stays clear) or when it cannot be read (error says why), so a caller can tell "no file
  // yet" from "a file we must not overwrite blindly". A file of more than limit bytes is not
  // read (error is file_too_large); at most limit + 1 bytes are taken from it even when it
  // grows or its size is not known beforehand. With Links::refuse a link, a file of more than
  // one name or anything but a regular file reads as no file.
  virtual std::optional<std::string> read_file(const std::string& path, std::error_code& error,
                                               std::size_t limit, Links links) = 0;
  // Replaces the file at path by bytes as one step: the bytes go to a new file beside it (named
  // "." + the file's name + "." + six letters or digits), reach the disk, and only then take the
  // old file's name. On any failure the old file is left as it was and no stray file remains;
  // only a program ended meanwhile can leave the new file behind (see remove_stale_siblings).
  // The new file is readable by everyone, whatever the umask, so every player sharing the folder
  // can read it, and writable by its owner unless marks is read_only: then it is without write
  // permission before it takes the name, so however the program ends the file is never left
  // without its mark.
  virtual std::error_code replace_file(const std::string& path, std::string_view bytes, Marks marks) = 0;
  // Removes the new files that writes of path left behind when the program was ended in the
  // middle of one: regular files beside path named as replace_file names them. Only while
  // holding the lock that every writer of path takes, since otherwise one of them may be
  // writing. Failures are ignored.
  virtual void remove_stale_siblings(const std::string& path) = 0;
  // Whether anything has this name (a link counts, even a dangling one).
  virtual bool exists(const std::string& path) = 0;
  // Makes the folder and any missing parents (new ones private to the user); nothing to do
  // when it is there already.
  virtual std::error_code make_folders(const std::string& path) = 0;
  // Whether path is a folder in which this process may create and rename files.
  virtual bool writable_folder(const std::string& path) = 0;
  // The settings file's marks between writes. Read-only takes every write permission bit off
  // the file; clearing gives the owner's back. Hidden has no counterpart: on this system a file
  // is hidden by a leading dot in its name, and the file's name is fixed. Replacing the file
  // still works while it is marked, because a rename needs only the folder to be writable.
  // Never follows a link nor touches a file of more than one name; failures are ignored, the
  // marks being a courtesy.
  virtual void set_marks(const std::string& path) = 0;
  virtual void clear_marks(const std::string& path) = 0;
  // Takes the lock on the lock file at path without waiting for it, making the file when it is
  // missing (readable by everyone, whatever the umask, so that every player sharing the folder
  // can lock it too). Empty when another process holds the lock (error is
  // operation_would_block) or the file cannot be used (error says why). With Links::refuse a
  // link, a file of more than one name or anything but a regular file at path is not used.
  virtual std::unique_ptr<FileLock> try_lock(const std::string& path, Links links,
                                             std::error_code& error) = 0;
  // Waits that many milliseconds, as between two tries for a lock.
  virtual void pause(int ms) = 0;
  // The environment variable of that name; empty when it is unset or set to nothing. HOME is
  // the user's home folder, taken from the password database where the variable is unset or
  // no absolute path.
  virtual std::optional<std::string> env(const char* name) = 0;
  // Runs the program at the absolute path program with these arguments (no shell, no
  // environment), gives it input on its standard input and returns what it wrote to its
  // standard output, at most limit bytes. Empty when it cannot be started, writes more, or ends
  // other than with status 0. A file system that runs nothing returns empty.
  virtual std::optional<std::string> run(const std::string& program, const std::vector<std::string>& args,
                                         std::string_view input, std::size_t limit) {
    (void)program, (void)args, (void)input, (void)limit;
    return std::nullopt;
  }
};

}  // namespace trombix

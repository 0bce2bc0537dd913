// trombix-list: the one program that reads and writes the high-score list in the shared
// folder. It is installed set-group-id games; the folder is root:games 2770, so only this
// program reaches the files there, and it keeps the player's own user id: the player may send it
// any signal, stop it at any instruction or kill it, and the list is kept so that none of that
// can hold up or undo another player's write (see Generations). The game runs it with the
// request as its arguments and takes the reply from standard output; a request it refuses
// changes nothing and is explained on standard error, with a status other than 0. It trusts
// nothing of the caller's: not the environment, not the current folder, not the descriptors it
// was given, not what the folder holds beyond the program's own files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "highscore/settings.h"
#include "platform/services/posix_files.h"
#include "platform/services/posix_io.h"

namespace {

using namespace trombix;

#ifdef TROMBIX_LIST_FOLDER
constexpr const char* kFolder = TROMBIX_LIST_FOLDER;
#else
constexpr std::string_view kFolderView = kSharedFolder;
const std::string kFolderString(kFolderView);
const char* const kFolder = kFolderString.c_str();
#endif

// Exit statuses, for whoever calls it by hand.
constexpr int kRefused = 1;
constexpr int kNoFolder = 3;
constexpr int kNoReply = 5;

// The real file system without the caller's environment: nothing here reads a variable.
class HelperFiles : public PosixFileSystem {
 public:
  std::optional<std::string> env(const char*) override { return std::nullopt; }
};

// A caller may start it with standard input, output or error closed: a file opened later would
// take that number and get the reply or a message written into it.
bool standard_descriptors_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null != fd) return false;
  }
  return true;
}

// Whatever reaches it from the terminal or the caller, a write it has begun is done to the end:
// the caller that ends meanwhile leaves nothing half done. (SIGSTOP and SIGKILL cannot be
// ignored; the list is kept so that they harm no one but the caller.) A file size limit the
// caller set makes a write fail instead of ending the program.
void ignore_what_ends_it() {
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ}) {
    std::signal(sig, SIG_IGN);
  }
}

int refuse(const std::string& why, int status) {
  std::fprintf(stderr, "trombix-list: %s\n", why.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  clearenv();
  if (!standard_descriptors_open()) return kNoFolder;
  ignore_what_ends_it();
  umask(022);
  // The group games is the effective one alone: a program it starts (none) could not take it
  // back, and the files it makes belong to it.
  const gid_t gid = getegid();
  if (setresgid(gid, gid, gid) != 0) return refuse("cannot settle the group", kNoFolder);
  // The folder is opened once and everything after works relative to it: a folder swapped in
  // its place meanwhile changes nothing. It must be the system's or this user's own, of this
  // group, and closed to others.
  const int folder = open(kFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return refuse(std::string("no folder ") + kFolder, kNoFolder);
  struct stat st {};
  if (fstat(folder, &st) != 0 || (st.st_uid != 0 && st.st_uid != geteuid()) || st.st_gid != gid ||
      (st.st_mode & S_IWOTH) != 0) {
    return refuse(
        std::string(kFolder) + " is not the shared list's folder (root or own, this group, closed to others)",
        kNoFolder);
  }
  if (fchdir(folder) != 0) return refuse(std::string("cannot enter ") + kFolder, kNoFolder);
  close(folder);

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  HelperFiles files;
  SettingsFile file = SettingsFile::in_folder(files, "./");
  std::string why;
  const auto reply = answer(file, args, why);
  if (!reply) return refuse(why, kRefused);
  return write_all(1, *reply) ? 0 : kNoReply;
}

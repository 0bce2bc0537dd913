// trombix-list: the one program that reads and writes the high-score list in the shared
// folder. It is installed setuid to the games account that owns the folder; the game runs it
// as the player, gives the request as arguments and the data on standard input, and takes the
// reply from standard output. It trusts nothing of the caller's: not the environment, not the
// current folder, not what the folder holds beyond a plain file of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// The real file system without the caller's environment: nothing here reads a variable.
class HelperFiles : public PosixFileSystem {
 public:
  // Only this account locks here: a lock others could open, any of them could hold for ever.
  HelperFiles() { set_lock_mode(0600); }
  std::optional<std::string> env(const char*) override { return std::nullopt; }
};

// Takes the games account's ids as the real and saved ones too, so that the caller can
// neither signal the helper mid-write nor have it act with his own ids.
bool settle_ids() {
  const gid_t gid = getegid();
  const uid_t uid = geteuid();
  return setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
}

// Standard input, up to the file's own limit: a bigger request is no request of the game's.
std::optional<std::string> read_input() {
  std::string input;
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return input;
    input.append(buffer, static_cast<std::size_t>(n));
    if (input.size() > kIniLimit) return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  clearenv();
  // A caller gone before the reply must not end the helper between its steps; the reply then
  // simply fails.
  std::signal(SIGPIPE, SIG_IGN);
  umask(022);
  if (!settle_ids()) return 2;
  // The folder is opened once and everything after works relative to it: a folder swapped in
  // its place meanwhile changes nothing. It must be the games account's own.
  const int folder = open(kFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return 3;
  struct stat st {};
  if (fstat(folder, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & S_IWOTH) != 0) return 3;
  if (fchdir(folder) != 0) return 3;
  close(folder);

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto input = read_input();
  if (!input) return 4;
  HelperFiles files;
  SettingsFile file = SettingsFile::in_folder(files, "./");
  const auto reply = answer(file, args, *input);
  if (!reply) return 1;
  return write_all(1, *reply) ? 0 : 5;
}

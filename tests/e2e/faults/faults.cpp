// Faults of the file system for one process, loaded into it with LD_PRELOAD: a call named by
// an environment variable fails with the error it names, for the files whose path holds the
// text after the colon (all files without one), as a network home or a full disk would make it;
// SLOW in place of an error makes the call take 1.5 s and then succeed, a write that is under
// way for as long as a test needs to do something meanwhile.
//   E2E_FAULT_FLOCK=ENOLCK:/run/   E2E_FAULT_FSYNC=EIO:trombix   E2E_FAULT_RENAME=ENOSPC
// A process that starts children passes the faults on to them with its environment.
#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Fault {
  int error = 0;
  bool slow = false;
  std::string where;
};

Fault fault(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value) return {};
  const std::string text = value;
  const std::string name = text.substr(0, text.find(':'));
  Fault f;
  f.where = name.size() < text.size() ? text.substr(name.size() + 1) : std::string();
  const struct {
    const char* name;
    int error;
  } known[] = {{"ENOLCK", ENOLCK}, {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS}};
  for (const auto& k : known) {
    if (name == k.name) f.error = k.error;
  }
  f.slow = name == "SLOW";
  return f;
}

std::string path_of(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Whether the call on path fails; a slow one has taken its time when this returns false.
bool hits(const Fault& f, const std::string& path) {
  if ((f.error == 0 && !f.slow) || (!f.where.empty() && path.find(f.where) == std::string::npos))
    return false;
  if (f.error != 0) return true;
  timespec pause{1, 500'000'000};
  while (nanosleep(&pause, &pause) != 0) {}
  return false;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int flock(int fd, int operation) {
  static const auto real = next<int (*)(int, int)>("flock");
  static const Fault f = fault("E2E_FAULT_FLOCK");
  if ((operation & LOCK_UN) == 0 && hits(f, path_of(fd))) {
    errno = f.error;
    return -1;
  }
  return real(fd, operation);
}

extern "C" int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  static const Fault f = fault("E2E_FAULT_FSYNC");
  if (hits(f, path_of(fd))) {
    errno = f.error;
    return -1;
  }
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  static const Fault f = fault("E2E_FAULT_RENAME");
  if (hits(f, to)) {
    errno = f.error;
    return -1;
  }
  return real(from, to);
}

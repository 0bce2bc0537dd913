// A busy machine for one process, loaded into it with LD_PRELOAD: every write to a socket waits
// 300 ms before it goes, so that whoever listens on the other end has had time to look and find
// nothing yet.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

bool is_socket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

void dawdle(int fd) {
  if (!is_socket(fd)) return;
  timespec pause{0, 300'000'000};
  while (nanosleep(&pause, &pause) != 0) {}
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  dawdle(fd);
  return real(fd, buf, n);
}

extern "C" ssize_t send(int fd, const void* buf, size_t n, int flags) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, int)>("send");
  dawdle(fd);
  return real(fd, buf, n, flags);
}

// A sound module of another build: its entry has the name of the old, unmarked interface, or a
// mark that is not this build's. The program must not call it; if it does, the start ends here.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void* trombix_open_sound(void*) { std::abort(); }
extern "C" __attribute__((visibility("default"))) void* trombix_open_sound_0123456789abcdef(void*) {
  std::abort();
}

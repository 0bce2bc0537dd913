#pragma once
#include <functional>
#include <string>

namespace trombix {

// The one place that tells why the program cannot start (no display to speak of, no font, a
// running copy that does not answer, ...): a player who started it from the desktop's menu
// sees no terminal. The message goes to stderr as one line, and, where a display can be
// opened, into a box of its own there that waits for OK: the program's own box when
// own_box can draw it (it returns false when it cannot: no font, no usable screen), else
// SDL's plain message box. Returns the exit status to end with, never 0.
int report_start_failure(const std::string& message,
                         const std::function<bool(const std::string&)>& own_box = nullptr);

}  // namespace trombix

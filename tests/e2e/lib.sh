# Helpers for the end-to-end tests: they run the real program on the X display that
# run-tests provides (DISPLAY), with a window manager.
set -euo pipefail

die() { echo "FAIL: $*" >&2; exit 1; }

[ -n "${DISPLAY:-}" ] || die "no DISPLAY: run the end-to-end tests through ./run-tests"

NBSP=$'\u00a0'
CAPTION="${NBSP}TROMBIX${NBSP}"

# Prints the id of the window whose name is exactly $1, waiting up to $2 seconds.
find_window() {
  local name=$1 seconds=${2:-15} id
  local pattern="^${name}\$"
  for _ in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for the child process $1 to end and sets EXIT_STATUS to its status;
# fails when it is still running. Call it directly, not in $(...): only this shell can wait
# for its children.
wait_exit() {
  local pid=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      EXIT_STATUS=0
      wait "$pid" || EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Starts the game ($1) in a home folder of its own and waits for its main window. Sets home, pid
# (killed and cleaned up at exit), id (the window) and X, Y, WIDTH, HEIGHT (its geometry).
start_game() {
  home=$(mktemp -d)
  trap 'kill -9 "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
  HOME=$home XDG_DATA_HOME=$home/data "$1" 2>"$home/stderr" &
  pid=$!
  id=$(find_window "$CAPTION") || die "no window named exactly '$CAPTION' appeared"
  eval "$(xdotool getwindowgeometry --shell "$id")"
}

# Helpers for the end-to-end tests: they run the real program on the X display that
# run-tests provides (DISPLAY), with a window manager, or on an X server of their own.
#
# Every wait has a bound of its own, a few seconds, and a test whose wait runs out fails at
# once saying what it waited for.
set -euo pipefail

die() { echo "FAIL: $*" >&2; exit 1; }

# A script that starts an X server of its own (own_display) before it needs one sets
# OWN_DISPLAY=yes and may run anywhere.
[ -n "${DISPLAY:-}" ] || [ "${OWN_DISPLAY:-}" = yes ] || die "no DISPLAY: run the end-to-end tests through ./run-tests"

# The test's own folder for screenshots and files; removed at the end, kept when it fails.
work=$(mktemp -d "${TMPDIR:-/tmp}/trombix-e2e.XXXXXX")
# Folders removed at the end (the game's homes among them), and other programs a test
# started, stopped at the end.
remove_at_exit=()
stop_at_exit=()

# Microseconds since the epoch, for the deadlines below: a count of a loop's sleeps would
# leave out the time its commands take. The seconds' fraction is set off by the locale's
# decimal sign, a comma in some of the locales the scripts pin.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# Runs the command ($3 ...) and fails when it has not ended within $1 seconds, saying what it
# waited for ($2); otherwise its status is the command's.
within() {
  local seconds=$1 what=$2 status=0
  shift 2
  timeout -k 2 "$seconds" "$@" || status=$?
  [ "$status" != 124 ] && [ "$status" != 137 ] || die "$what: not within $seconds s"
  return "$status"
}

# Tries the command ($3 ...) every tenth of a second until it succeeds, and fails when $1
# seconds have passed, saying what it waited for ($2).
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(now_us) + seconds * 1000000))
  until "$@"; do
    [ "$(now_us)" -lt "$deadline" ] || die "$what: not within $seconds s"
    sleep 0.1
  done
}

NBSP=$'\u00a0'
CAPTION="${NBSP}TROMBIX${NBSP}"

# Prints the id of the visible window whose name is exactly $1, waiting up to $2 seconds;
# fails when there is none by then.
find_window() {
  local pattern="^$1\$" deadline=$(($(now_us) + ${2:-15} * 1000000)) id
  while :; do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Waits up to $2 seconds for the child process $1 to end and sets EXIT_STATUS to its status;
# fails when it is still running. Call it directly, not in $(...): only this shell can wait
# for its children. The wait itself is for a child that has ended and returns at once.
wait_exit() {
  local pid=$1 deadline=$(($(now_us) + ${2:-10} * 1000000))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# Whether the window $1 is minimised.
minimised() { case "$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)" in *HIDDEN*) return 0 ;; *) return 1 ;; esac }

# Starts the game ($1, with the options that follow) in a home folder of its own and waits for
# its main window. Sets home, pid (killed at exit), id (the window), X, Y, WIDTH, HEIGHT (its
# geometry) and found_after_ms (from the start until the window was found; it was shown at
# that time or before).
start_game() {
  home=${START_HOME:-$(mktemp -d)}
  START_HOME=
  remove_at_exit+=("$home")
  local started
  started=$(date +%s%N)
  HOME=$home XDG_DATA_HOME=$home/data "$@" 2>"$home/stderr" &
  pid=$!
  id=$(find_window "$CAPTION" 15) || die "no window named exactly '$CAPTION' appeared within 15 s: $(cat "$home/stderr")"
  found_after_ms=$((($(date +%s%N) - started) / 1000000))
  # Mapped is not yet placed and painted: give the window manager and the program a moment.
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$id")"
}

# Starts the game ($1) again in the running game's home: the later copy must end at once with
# status 0 and leave the one main window there is.
later_copy_ends_alone() {
  HOME=$home XDG_DATA_HOME=$home/data "$1" 2>"$home/stderr2" &
  local second=$!
  wait_exit "$second" 10 || die "the second copy did not end within 10 s"
  [ "$EXIT_STATUS" = 0 ] || die "the second copy ended with status $EXIT_STATUS: $(cat "$home/stderr2")"
  local count
  count=$(xdotool search --name "^${CAPTION}\$" 2>/dev/null | wc -l)
  [ "$count" = 1 ] || die "expected one main window, found $count"
}

# Runs the rest of the script on an X server of its own with the window manager $1: openbox,
# xfwm4 or none, and a screen of $2 pixels (1280x1024 unless given; 24 bits deep unless it says
# WxHxDEPTH), and the server's further options $3 ... Sets DISPLAY; the server and the window
# manager stop at exit.
own_display() {
  local wm=$1 screen=${2:-1280x1024} file
  shift $(($# < 2 ? $# : 2))
  case "$screen" in *x*x*) ;; *) screen=${screen}x24 ;; esac
  file=$work/displayfd
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$file" >/dev/null 2>&1 &
  own_xvfb=$!
  wait_for 10 "Xvfb telling its display" test -s "$file"
  export DISPLAY=":$(tr -d '[:space:]' <"$file")"
  rm -f "$file"
  # A session of its own: the one-copy lock lives in the runtime folder.
  own_runtime=$(mktemp -d)
  remove_at_exit+=("$own_runtime")
  export XDG_RUNTIME_DIR=$own_runtime
  own_wm=""
  case "$wm" in
    # A busy machine's fresh server can turn openbox away at its first connection (seen when
    # several tests start and stop servers at once): it is started again, a few times.
    openbox)
      local try
      for try in 1 2 3; do
        openbox --sm-disable >/dev/null 2>&1 &
        own_wm=$!
        sleep 0.2
        kill -0 "$own_wm" 2>/dev/null && break
      done
      ;;
    # xfwm4 keeps its settings in xfconf, which needs a session bus: one of its own, ended
    # with it (and no accessibility bus beside it).
    xfwm4)
      local bus
      bus=$(within 10 "a session bus for xfwm4" dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        die "no session bus for xfwm4"
      export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
      own_bus=$(sed -n 2p <<<"$bus")
      NO_AT_BRIDGE=1 xfwm4 --compositor=off >/dev/null 2>&1 &
      own_wm=$!
      ;;
    none) ;;
    *) die "unknown window manager $wm" ;;
  esac
  if [ -n "$own_wm" ]; then
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    # Slow to come up while many X servers start at once (the parallel tests): 30 s.
    wait_for 30 "$wm announcing itself on the screen" wm_ready
  fi
}

# Stops what own_display started.
# The server is waited for: one that still goes away takes its socket's name with it, which
# a server started meanwhile may have taken.
stop_own_display() {
  [ -n "${own_wm:-}" ] && kill "$own_wm" 2>/dev/null || true
  [ -n "${own_xvfb:-}" ] && kill "$own_xvfb" 2>/dev/null || true
  [ -n "${own_bus:-}" ] && kill "$own_bus" 2>/dev/null || true
  [ -n "${own_xvfb:-}" ] && timeout 5 tail --pid="$own_xvfb" -f /dev/null 2>/dev/null || true
  own_wm="" own_xvfb="" own_bus=""
}

# At the end: the game killed, the display stopped, the folders removed; after a failure the
# test's folder stays, with a copy of the last game's home (its stderr, its settings).
cleanup() {
  local status=$?
  if [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; then wait_exit "$pid" 5 2>/dev/null || true; fi
  local other
  for other in "${stop_at_exit[@]}"; do kill "$other" 2>/dev/null || true; done
  stop_own_display
  [ "$status" = 0 ] || [ -z "${home:-}" ] || cp -r "$home" "$work/home" 2>/dev/null || true
  if [ "$status" = 0 ] || [ -z "$(ls -A "$work")" ]; then
    rm -rf "$work"
  else
    echo "the test's screenshots and files are kept in $work" >&2
  fi
  local folder
  for folder in "${remove_at_exit[@]}"; do rm -rf "$folder"; done
}
trap cleanup EXIT

# Reads the geometry of the window $1 into X, Y, WIDTH, HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# A player's drag: press at the screen point ($1, $2), move by ($3, $4) in steps, release.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y"; sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for i in 1 2 3 4 5; do
    xdotool mousemove $((x + dx * i / 5)) $((y + dy * i / 5)); sleep 0.05
  done
  # The last step must be taken before the release, also on a busy machine.
  sleep 0.3
  xdotool mouseup 1; sleep 0.3
}

# Screenshot of the client rectangle ($2, $3, $4 x $5) of the window at (X, Y) into $work/$1.png.
shot() { import -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "$work/$1.png"; }
# The machine's whole client area (WIDTH x HEIGHT at X, Y) into $work/$1.png, for e2e_look.
client_shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 "$work/$1.png"; }
# Whether two screenshots differ.
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }

# The fault cases: a full list in the home ($1) before the game starts, and, after it, whether
# every entry of it is still there as it was (list_whole), whatever else was written.
seed_list() {
  mkdir -p "$1/data/trombix"
  {
    echo "[liste]"
    for i in $(seq 0 9); do echo "P$i=00:1$i:00 Spieler $i"; done
    echo "[setup]"
    echo "ton=1"
  } >"$1/data/trombix/trombix.ini"
  grep '^P' "$1/data/trombix/trombix.ini" >"$work/list.seeded"
}
list_whole() { grep '^P' "$1/data/trombix/trombix.ini" 2>/dev/null | cmp -s - "$work/list.seeded"; }
# A player's click on the machine's client point ($1, $2), the pointer arriving from a pixel
# aside so that the element under it sees it come: pull() on the lever's knob (the clock
# starts, the reels turn for at least 5 s), switch_sound() on the sound switch, which stores the
# setting at once.
click_machine() {
  xdotool mousemove $((X + $1 - 1)) $((Y + $2)); sleep 0.15
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2
  xdotool click 1
}
pull() { click_machine 667 115; }
# A click at the screen point ($1, $2), the pointer moving a pixel on from there first so that
# the button under it sees it arrive (a companion's OK or close button).
click_at() {
  xdotool mousemove "$1" "$2"; sleep 0.1
  xdotool mousemove $(($1 + 1)) "$2"; sleep 0.1
  xdotool click 1
}
switch_sound() { click_machine 141 40; }

# start_game with a full list in the game's home from the start.
start_seeded_game() {
  START_HOME=$(mktemp -d)
  seed_list "$START_HOME"
  start_game "$@"
}

# Prints the id of a top-level window named exactly $1, of any program (xdotool does not find
# the plain message boxes that Xlib draws), waiting up to $2 seconds; fails when there is none.
find_any_window() {
  local name=$1 deadline=$(($(now_us) + ${2:-10} * 1000000)) id
  while :; do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v n="\"$name\":" '$2 == n { print $1; exit }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Answers the message box $1 the way a player does with the keyboard: Enter, once it has the
# focus.
answer_box() {
  within 5 "the box $1 taking the focus" xdotool windowfocus --sync "$1" || true
  xdotool key Return
}

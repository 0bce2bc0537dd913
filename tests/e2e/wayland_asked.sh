#!/usr/bin/env bash
# An environment that asks SDL games for Wayland (SDL_VIDEODRIVER=wayland, as Wayland desktops
# often set) gets the machine on X all the same, on XWayland there: its window shows, drawn,
# and a later copy finds it. A driver asked for on purpose that is not Wayland stays: the
# dummy driver shows nothing on the display. On an X server of its own with openbox, and,
# where weston is installed, on weston's headless Wayland desktop with its XWayland.
source "$(dirname "$0")/lib.sh"
trombix=$1
look=$2
export LC_ALL=en_US.UTF-8
own_display openbox
# A Wayland display's socket, for SDL's Wayland driver to find: nobody answers on it.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$XDG_RUNTIME_DIR/wayland-0"
export WAYLAND_DISPLAY=wayland-0

for asked in wayland wayland,x11 WAYLAND; do
  SDL_VIDEODRIVER=$asked start_game "$trombix"
  xdotool mousemove 0 0
  sleep 0.2
  client_shot "machine-$asked"
  "$look" display 500000 "$work/machine-$asked.png" || die "SDL_VIDEODRIVER=$asked: the machine does not show its balance"
  SDL_VIDEODRIVER=$asked later_copy_ends_alone "$trombix"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || die "SDL_VIDEODRIVER=$asked: the program did not end within 10 s of SIGTERM"
  rm -rf "$home"
done

# The dummy driver: the program runs, and nothing of it is on the display.
home=$(mktemp -d)
remove_at_exit+=("$home")
HOME=$home XDG_DATA_HOME=$home/data SDL_VIDEODRIVER=dummy "$trombix" 2>"$home/stderr" &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || die "on the dummy driver the program ended: $(cat "$home/stderr")"
if xdotool search --name "^${CAPTION}\$" >/dev/null 2>&1; then die "on the dummy driver a window showed on the display"; fi
kill "$pid"
wait_exit "$pid" 5 || true
pid=""
stop_own_display

# A real Wayland desktop: weston without a screen, its XWayland started for the first X client.
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "SKIP (the rest): weston or Xwayland is not installed (tools/install-deps test)"
  echo "PASS"
  exit 0
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
remove_at_exit+=("$runtime")
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=wayland-trombix \
  --width=1280 --height=1024 --idle-time=0 >"$work/weston.log" 2>&1 &
stop_at_exit+=($!)
xwayland_display() { grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$'; }
wait_for 10 "weston's XWayland display" xwayland_display
export DISPLAY=$(xwayland_display) XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-trombix
SDL_VIDEODRIVER=wayland start_game "$trombix"
python3 "$(dirname "$0")/xshot.py" 0 0 899 650 "$work/weston.ppm" --window "$id" || die "no picture of the machine on XWayland"
convert "$work/weston.ppm" -depth 8 "$work/weston.png"
"$look" display 500000 "$work/weston.png" || die "on weston's XWayland the machine does not show its balance"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "on weston the program did not end within 10 s of SIGTERM"
echo "PASS"

#!/usr/bin/env bash
# An environment that asks SDL games for Wayland (SDL_VIDEODRIVER=wayland, as Wayland desktops
# often set) gets the machine on X all the same, on XWayland there: its window shows, drawn,
# and a later copy finds it. A driver asked for on purpose that is not Wayland stays: the
# dummy driver shows nothing on the display. On an X server of its own with openbox.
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
echo "PASS"

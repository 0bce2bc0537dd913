#!/usr/bin/env bash
# Without an X display the program says so in one line on stderr and fails: also where the
# environment asks SDL for Wayland and a Wayland desktop is there, since the game runs on X11
# alone (XWayland on a Wayland desktop).
set -euo pipefail
trombix=$1
err=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$err" "$runtime"' EXIT
# A Wayland display's socket, for SDL's Wayland driver to find: nobody answers on it.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wayland-0"
for asked in "" "SDL_VIDEODRIVER=wayland" "SDL_VIDEODRIVER=wayland,x11"; do
  what=${asked:-"nothing asked of SDL"}
  rc=0
  timeout -k 2 10 env -u DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" WAYLAND_DISPLAY=wayland-0 $asked \
    "$trombix" 2>"$err" >/dev/null || rc=$?
  [ "$rc" != 124 ] && [ "$rc" != 137 ] || { echo "FAIL: $what: without a display the program did not end within 10 s" >&2; exit 1; }
  [ "$rc" -ne 0 ] || { echo "FAIL: $what: exit status 0 without a display" >&2; exit 1; }
  lines=$(wc -l <"$err")
  [ "$lines" -eq 1 ] || { echo "FAIL: $what: expected one line on stderr, got $lines:" >&2; cat "$err" >&2; exit 1; }
  grep -qi 'X display' "$err" || { echo "FAIL: $what: message does not name the X display: $(cat "$err")" >&2; exit 1; }
done
echo "PASS"

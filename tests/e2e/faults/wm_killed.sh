#!/usr/bin/env bash
# The window manager killed mid-game (SIGKILL leaves its announcement on the root window
# behind) and started again: the felt still moves the machine, followed by the game itself
# while none runs and by the window manager once it is back. The list is whole.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
own_display openbox

drag_machine() {
  local x0=$X y0=$Y
  drag $((X + 15)) $((Y + 300)) 60 40
  geometry "$id"
  [ "$X" = $((x0 + 60)) ] && [ "$Y" = $((y0 + 40)) ] ||
    die "$1: the drag took the machine from $x0,$y0 to $X,$Y, not by 60,40"
}
announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -oE '0x[0-9a-f]+' || true; }
wm_alive() {
  local w
  w=$(announced)
  [ -n "$w" ] && xprop -id "$w" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

start_seeded_game "$trombix"
drag_machine "with openbox"
kill -KILL "$own_wm"
wait "$own_wm" 2>/dev/null || true
own_wm=""
[ -n "$(announced)" ] || die "the killed window manager's announcement is not left behind"
wm_alive && die "the killed window manager's check window is still there"
sleep 0.3
geometry "$id"
drag_machine "with the window manager killed"

openbox --sm-disable >/dev/null 2>&1 &
own_wm=$!
wait_for 10 "openbox back on the screen" wm_alive
sleep 0.5
geometry "$id"
drag_machine "with openbox back"
kill -0 "$pid" 2>/dev/null || die "the game ended: $(cat "$home/stderr")"
grep -q "X error" "$home/stderr" && die "the game wrote X errors: $(cat "$home/stderr")"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the game did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the game ended with status $EXIT_STATUS: $(cat "$home/stderr")"
list_whole "$home" || die "the list changed"
echo "PASS"

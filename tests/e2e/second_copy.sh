#!/usr/bin/env bash
# A second start while the game runs ends at once without a window of its own, and the running
# copy keeps its one main window and comes to the front.
source "$(dirname "$0")/lib.sh"
trombix=$1

start_game "$trombix"
xdotool windowminimize "$id" || true

later_copy_ends_alone "$trombix"
# The first copy was asked to come back from the taskbar.
shown() { ! minimised "$id"; }
wait_for 3 "the running copy back from the taskbar" shown

# Started again from a launcher while another window has the focus: the running copy comes to
# the front with the focus, on the strength of the launcher's startup notification.
xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
stop_at_exit+=($!)
other=$(find_window "xmessage" 5) || die "the other window did not appear within 5 s"
# A click into its text (its frame's corner would open the window manager's menu).
geometry "$other"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 4)) click 1
sleep 0.3
active() { xprop -root _NET_ACTIVE_WINDOW | sed -E 's/.*# (0x[0-9a-f]+).*/\1/'; }
[ "$(active)" = "$(printf '0x%x' "$other")" ] || die "the other window did not take the focus"
HOME=$home XDG_DATA_HOME=$home/data DESKTOP_STARTUP_ID="launcher-7" "$trombix" 2>"$home/stderr3" &
third=$!
wait_exit "$third" 10 || die "the third copy did not end within 10 s"
focused() { [ "$(active)" = "$(printf '0x%x' "$id")" ]; }
wait_for 3 "the running copy at the front with the focus" focused
case "$(xprop -id "$id" _NET_STARTUP_ID 2>/dev/null)" in
  *'"launcher-7"'*) ;;
  *) die "the launcher's startup notification did not reach the running copy" ;;
esac
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the first copy did not end within 10 s of SIGTERM"
echo "PASS"

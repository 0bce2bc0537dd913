#!/usr/bin/env bash
# Started from a launcher with a startup notification, the first copy takes it over: the
# machine's window carries the launch's id and time from the start, and once the machine shows, the
# launcher is told the launch is complete, so its "starting" ends at once and the window
# manager can tell the window was asked for. The machine asks the compositor for nothing of
# its own (no _NET_WM_BYPASS_COMPOSITOR), neither does any companion window. On an X server of
# its own with openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
own_display openbox

here=$(dirname "$0")
launch="trombix-launch-$$_TIME4242"
python3 "$here/startup_messages.py" 15 >"$work/messages" 2>&1 &
stop_at_exit+=($!)
listening() { grep -q '^ready$' "$work/messages"; }
wait_for 5 "the listener of startup messages" listening
DESKTOP_STARTUP_ID=$launch start_game "$trombix"
case "$(xprop -id "$id" _NET_STARTUP_ID 2>/dev/null)" in
  *"\"$launch\""*) ;;
  *) die "the machine's window does not carry the launch's id: $(xprop -id "$id" _NET_STARTUP_ID 2>&1)" ;;
esac
case "$(xprop -id "$id" _NET_WM_USER_TIME 2>/dev/null)" in
  *"= 4242") ;;
  *) die "the machine's window does not carry the launch's time: $(xprop -id "$id" _NET_WM_USER_TIME 2>&1)" ;;
esac
removed() { grep -qx "remove: ID=$launch" "$work/messages"; }
wait_for 3 "the launch's end (remove: ID=$launch) on the root window" removed

# Nothing asks the compositor to step aside: on the machine, and on the info page it opens.
for window in "$id" $(xdotool search --name '^(Info|Bestenliste)$' 2>/dev/null); do
  case "$(xprop -id "$window" _NET_WM_BYPASS_COMPOSITOR 2>&1)" in
    *"not found"* | *"no such atom"*) ;;
    *) die "window $window asks the compositor to step aside: $(xprop -id "$window" _NET_WM_BYPASS_COMPOSITOR)" ;;
  esac
done
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"

# Without a launch of its own the machine's window carries no id, and nothing is announced.
: >"$work/messages"
python3 "$here/startup_messages.py" 3 >"$work/messages" 2>&1 &
stop_at_exit+=($!)
wait_for 5 "the listener of startup messages" listening
unset DESKTOP_STARTUP_ID
start_game "$trombix"
case "$(xprop -id "$id" _NET_STARTUP_ID 2>&1)" in
  *"not found"*) ;;
  *) die "without a launch the window carries an id: $(xprop -id "$id" _NET_STARTUP_ID)" ;;
esac
sleep 0.5
grep -q '^remove:' "$work/messages" && die "without a launch a launch's end was announced: $(cat "$work/messages")"
echo "PASS"

#!/usr/bin/env bash
# A termination signal ends the program cleanly, even while the high-score window is open
# and the player's own close is refused.
source "$(dirname "$0")/lib.sh"
trombix=$1

start_game "$trombix"
# The list button, 75..117 x 20..61 of the client area.
xdotool mousemove $((X + 95)) $((Y + 40)) click 1
find_window "Bestenliste" 5 >/dev/null || die "the list button did not open the high-score window within 5 s"

kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the program ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"

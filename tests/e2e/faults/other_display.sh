#!/usr/bin/env bash
# One copy per user: a start of the same player on another display is told there, in a box,
# where the game runs, and fails; the running copy stays where it is, down in its taskbar.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
own_display openbox

start_seeded_game "$trombix"
xdotool windowminimize "$id" || true
wait_for 3 "the running copy minimised" minimised "$id"

file=$work/displayfd2
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
stop_at_exit+=($!)
wait_for 10 "the second Xvfb telling its display" test -s "$file"
other=":$(tr -d '[:space:]' <"$file")"
DISPLAY=$other HOME=$home XDG_DATA_HOME=$home/data "$trombix" 2>"$home/stderr2" &
second=$!
box=$(DISPLAY=$other find_any_window TROMBIX 10) || die "no box on the other display within 10 s: $(cat "$home/stderr2")"
grep -q "TROMBIX läuft schon auf der Anzeige $DISPLAY" "$home/stderr2" ||
  die "stderr does not name the display the game runs on: $(cat "$home/stderr2")"
DISPLAY=$other answer_box "$box"
wait_exit "$second" 5 || die "Enter on the box did not end the later start within 5 s"
[ "$EXIT_STATUS" = 1 ] || die "the later start ended with status $EXIT_STATUS, not 1"
minimised "$id" || die "the running copy came to the front for a start on another display"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the running copy did not end within 10 s of SIGTERM"
list_whole "$home" || die "the list changed"
echo "PASS"

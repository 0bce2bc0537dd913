#!/usr/bin/env bash
# A running copy that does not answer (stopped here, as a hung one would be: it still takes the
# call) keeps a later start from running beside it: that start says so in a box after 2 s and
# fails. Continued, the running copy plays on and answers the next start, and the list is whole.
# The stop lasts a few seconds: what a longer one does differs only in the time it takes.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
own_display openbox

start_seeded_game "$trombix"
# A pull first: the clock runs while the game is stopped.
pull
sleep 0.3
kill -STOP "$pid"
started=$(now_us)
HOME=$home XDG_DATA_HOME=$home/data "$trombix" 2>"$home/stderr2" &
second=$!
box=$(find_any_window TROMBIX 10) || die "the later start showed no box within 10 s: $(cat "$home/stderr2")"
waited_ms=$((($(now_us) - started) / 1000))
[ "$waited_ms" -ge 2000 ] || die "the later start gave up after $waited_ms ms, before the running copy had 2 s"
grep -q "TROMBIX läuft schon, antwortet aber nicht" "$home/stderr2" || die "stderr does not say so: $(cat "$home/stderr2")"
answer_box "$box"
wait_exit "$second" 5 || die "Enter on the box did not end the later start within 5 s"
[ "$EXIT_STATUS" = 1 ] || die "the later start ended with status $EXIT_STATUS, not 1"
count=$(xdotool search --name "^${CAPTION}\$" 2>/dev/null | wc -l)
[ "$count" = 1 ] || die "expected one main window, found $count"

kill -CONT "$pid"
sleep 0.3
shot clock1 31 106 198 52
sleep 1.1
shot clock2 31 106 198 52
differ clock1 clock2 || die "continued, the game's clock stands"
later_copy_ends_alone "$trombix"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the running copy did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the running copy ended with status $EXIT_STATUS: $(cat "$home/stderr")"
list_whole "$home" || die "the list changed"
echo "PASS"

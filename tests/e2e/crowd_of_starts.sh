#!/usr/bin/env bash
# Twenty copies started at once beside a running first copy, on a machine so busy that each is
# slow to send its request: every one of them ends with status 0, the first copy hears them and
# comes back from the taskbar, and there is still one main window.
source "$(dirname "$0")/lib.sh"
trombix=$1
slow_sockets=$2

start_game "$trombix"
xdotool windowminimize "$id" || true
wait_for 3 "the first copy minimised" minimised "$id"

copies=()
for i in $(seq 1 20); do
  # The sanitizer's runtime need not come first when the slow sockets are loaded before it.
  HOME=$home XDG_DATA_HOME=$home/data LD_PRELOAD=$slow_sockets \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$trombix" 2>"$home/stderr.$i" &
  copies+=($!)
done
# One bound for the whole crowd, which runs at once.
deadline=$(($(now_us) + 20 * 1000000))
for i in $(seq 1 20); do
  left=$(((deadline - $(now_us)) / 1000000 + 1))
  wait_exit "${copies[$((i - 1))]}" "$left" || die "copy $i did not end within 20 s of the crowd's start"
  [ "$EXIT_STATUS" = 0 ] || die "copy $i ended with status $EXIT_STATUS: $(cat "$home/stderr.$i")"
done
kill -0 "$pid" 2>/dev/null || die "the first copy ended: $(cat "$home/stderr")"
count=$(xdotool search --name "^${CAPTION}\$" 2>/dev/null | wc -l)
[ "$count" = 1 ] || die "expected one main window, found $count"
shown() { ! minimised "$id"; }
wait_for 3 "the first copy back from the taskbar, called by the later ones" shown
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the first copy did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the first copy ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"

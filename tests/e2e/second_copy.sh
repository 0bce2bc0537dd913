#!/usr/bin/env bash
# A second start while the game runs ends at once without a window of its own, and the running
# copy keeps its one main window.
source "$(dirname "$0")/lib.sh"
trombix=$1

start_game "$trombix"
xdotool windowminimize "$id" || true

HOME=$home XDG_DATA_HOME=$home/data "$trombix" 2>"$home/stderr2" &
second=$!
wait_exit "$second" 10 || die "the second copy did not end"
[ "$EXIT_STATUS" = 0 ] || die "the second copy ended with status $EXIT_STATUS: $(cat "$home/stderr2")"
count=$(xdotool search --name "^${CAPTION}\$" 2>/dev/null | wc -l)
[ "$count" = 1 ] || die "expected one main window, found $count"
# The first copy was asked to come back from the taskbar.
for _ in $(seq 1 30); do
  state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null || true)
  case "$state" in *HIDDEN*) sleep 0.1 ;; *) break ;; esac
done
case "$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)" in
  *HIDDEN*) die "the running copy stayed minimised" ;;
esac
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the first copy did not end"
echo "PASS"

#!/usr/bin/env bash
# The wall clock jumps forward by two hours mid-game and then back by three (a manual change,
# a clock set by the network): the game's hour runs on the monotonic clock, so the game is not
# lost and plays on. libfaketime fakes the wall clock alone here (what faketime's
# --exclude-monotonic does), from a file that the test rewrites mid-game.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
own_display openbox

libfaketime=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1)
[ -n "$libfaketime" ] || die "libfaketime is not installed (tools/install-deps test)"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
echo "+0" >"$work/clock"
start_seeded_game env LD_PRELOAD="$libfaketime" FAKETIME_TIMESTAMP_FILE="$work/clock" FAKETIME_NO_CACHE=1 \
  DONT_FAKE_MONOTONIC=1 "$trombix"
# The lever's knob: the clock starts, the reels turn for at least 5 s.
pull
sleep 0.3
turning() {
  shot reels1 50 222 554 40
  sleep 0.2
  shot reels2 50 222 554 40
  differ reels1 reels2 || die "$1: the reels stand, the game is lost"
}
# +2 h, then 3 h back: -1 h from the true time. A tick of the game clock comes within the
# second after each, and a lost game would stop the reels at once.
for jump in +2h -1h; do
  echo "$jump" >"$work/clock"
  sleep 1.1
  turning "the wall clock at $jump"
done
shot clock1 31 106 198 52
sleep 1.1
shot clock2 31 106 198 52
differ clock1 clock2 || die "after the jumps of the wall clock the game clock stands"
kill -0 "$pid" 2>/dev/null || die "the game ended: $(cat "$home/stderr")"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the game did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the game ended with status $EXIT_STATUS: $(cat "$home/stderr")"
list_whole "$home" || die "the list changed"
echo "PASS"

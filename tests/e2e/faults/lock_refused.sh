#!/usr/bin/env bash
# A runtime folder whose file system keeps no locks (flock fails with ENOLCK, as on some network
# folders) is no reason to think another copy runs: the game starts, with its lock in the home,
# and a later start there still brings it to the front and ends.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
faults=$2
own_display openbox

export LD_PRELOAD=$faults E2E_FAULT_FLOCK="ENOLCK:$XDG_RUNTIME_DIR"
# The sanitizer's runtime need not come first when the shim is loaded before it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
start_seeded_game "$trombix"
[ -f "$home/.cache/trombix/run/2410FCC9-3B0A-ZEMS-AB22-31CE1D49F34E.lock" ] ||
  die "the lock is not in the home: $(ls -R "$home/.cache" 2>&1)"
xdotool windowminimize "$id" || true
wait_for 3 "the game minimised" minimised "$id"
later_copy_ends_alone "$trombix"
shown() { ! minimised "$id"; }
wait_for 3 "the game back from the taskbar" shown
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the game did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the game ended with status $EXIT_STATUS: $(cat "$home/stderr")"
list_whole "$home" || die "the list changed"
echo "PASS"

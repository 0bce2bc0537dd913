#!/usr/bin/env bash
# The X server ends while the settings are being written: the write under way finishes, whole,
# and the game ends with a line and a status that is not 0. Nobody is left to see a box.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
faults=$2
own_display openbox
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Each write of the settings takes 1.5 s in its fsync.
start_seeded_game env LD_PRELOAD="$faults" E2E_FAULT_FSYNC="SLOW:/data/trombix/" "$trombix"
switch_sound
sleep 0.4
kill -TERM "$own_wm" "$own_xvfb"
own_wm="" own_xvfb=""
wait_exit "$pid" 10 || die "the game did not end within 10 s of the X server's end"
[ "$EXIT_STATUS" != 0 ] || die "the game ended with status 0 though its display went away"
[ -s "$home/stderr" ] || die "the game ended without a word"
grep -qx 'ton=0' "$home/data/trombix/trombix.ini" ||
  die "the write under way did not finish: $(cat "$home/data/trombix/trombix.ini")"
ls "$home/data/trombix" | grep -vqxE 'trombix\.ini|.*\.lock' && die "a stray file is left: $(ls "$home/data/trombix")"
list_whole "$home" || die "the list is not whole"
pid=""
echo "ended with status $EXIT_STATUS: $(tr '\n' ' ' <"$home/stderr")"
echo "PASS"

#!/usr/bin/env bash
# A write of the settings that the file system refuses half way (fsync or rename failing, as a
# full disk or a network folder makes them): the game tells so in its error box, goes on after
# OK, and the list is whole, the old file in its place with nothing stray beside it.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
faults=$2
own_display openbox
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

for fault in E2E_FAULT_FSYNC=EIO:/data/trombix/ E2E_FAULT_RENAME=ENOSPC:/data/trombix/; do
  start_seeded_game env LD_PRELOAD="$faults" "$fault" "$trombix"
  before=$(cat "$home/data/trombix/trombix.ini")
  # The sound switch stores its setting at once.
  switch_sound
  box=$(find_window "TROMBIX" 5) || die "$fault: no error box within 5 s: $(cat "$home/stderr")"
  answer_box "$box"
  gone() { ! xdotool search --onlyvisible --name '^TROMBIX$' >/dev/null 2>&1; }
  wait_for 3 "$fault: the error box gone after Enter" gone
  kill -0 "$pid" 2>/dev/null || die "$fault: the game ended: $(cat "$home/stderr")"
  [ "$(cat "$home/data/trombix/trombix.ini")" = "$before" ] || die "$fault: the old file is not in its place"
  ls "$home/data/trombix" | grep -vqxE 'trombix\.ini|.*\.lock' && die "$fault left a stray file: $(ls "$home/data/trombix")"
  list_whole "$home" || die "$fault: the list is not whole"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || die "$fault: the game did not end within 10 s of SIGTERM"
  [ "$EXIT_STATUS" = 0 ] || die "$fault: the game ended with status $EXIT_STATUS: $(cat "$home/stderr")"
  pid=""
done
echo "PASS"

#!/usr/bin/env bash
# A termination signal ends the program also while the error box waits for OK: here the box of
# a refused clearing of the list, over the list window, which itself never closes.
source "$(dirname "$0")/lib.sh"
trombix=$1

[ -d /var/games/trombix ] && { echo "SKIP: a shared settings folder exists here"; exit 0; }
start_game "$trombix"
# A full list, read when the list window is closed once.
mkdir -p "$home/data/trombix"
{
  echo "[liste]"
  for i in $(seq 0 9); do echo "P$i=00:10:0$i Spieler $i"; done
  echo "[setup]"
  echo "ton=1"
} >"$home/data/trombix/trombix.ini"

click_at() {
  xdotool mousemove "$1" "$2"; sleep 0.15
  xdotool mousemove $(($1 + 1)) "$2"; sleep 0.2
  xdotool click 1
  sleep 0.5
}
open_list() {
  click_at $((X + 95)) $((Y + 40))
  list=$(find_window "Bestenliste" 5) || die "the list button did not open the high-score window within 5 s"
}
mx=$X; my=$Y
open_list
geometry "$list"
click_at $((X + 494)) $((Y + 39))  # its close button reads the file again
X=$mx; Y=$my
open_list
geometry "$list"
# Now no write can succeed: the settings folder's place is taken by a plain file.
rm -rf "$home/data"
: >"$home/data"
click_at $((X + WIDTH / 2)) $((Y + HEIGHT - 85))  # the list's clear button
box=$(find_window "TROMBIX" 5) || die "no error box appeared for the refused clearing within 5 s"
sleep 0.5
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM while the error box stood"
[ "$EXIT_STATUS" = 0 ] || die "the program ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"

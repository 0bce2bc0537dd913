#!/usr/bin/env bash
# A refused write of the settings while the reels turn: the error box stands over the machine,
# the reels and the clock go on behind it, and one click on OK closes it.
source "$(dirname "$0")/lib.sh"
trombix=$1

[ -d /var/games/trombix ] && { echo "SKIP: a shared settings folder exists here"; exit 0; }
start_game "$trombix"
# The settings folder's place is taken by a plain file: no one, root included, can create it.
rm -rf "$home/data"
: >"$home/data"

xdotool mousemove $((X + 666)) $((Y + 115)); sleep 0.15
xdotool mousemove $((X + 667)) $((Y + 115)); sleep 0.2
xdotool click 1
sleep 0.5
# The sound switch stores its setting at once.
xdotool mousemove $((X + 140)) $((Y + 40)); sleep 0.1
xdotool click 1
box=$(find_window "TROMBIX" 5) || die "no error box appeared for the refused write within 5 s"
shot reels1 50 222 554 40
shot clock1 31 106 198 52
sleep 1.2
shot reels2 50 222 554 40
shot clock2 31 106 198 52
differ reels1 reels2 || die "the reels stand while the error box is shown"
differ clock1 clock2 || die "the clock stands while the error box is shown"
mx=$X; my=$Y; mw=$WIDTH; mh=$HEIGHT
geometry "$box"
[ $((X + WIDTH / 2 - mx - mw / 2)) -ge -1 ] && [ $((X + WIDTH / 2 - mx - mw / 2)) -le 1 ] ||
  die "the error box is not centred over the machine"
okx=$((X + WIDTH / 2)); oky=$((Y + HEIGHT - 16 - 20))
click_at "$okx" "$oky"
sleep 0.5
xdotool search --onlyvisible --name '^TROMBIX$' >/dev/null 2>&1 && die "one click on OK did not close the error box"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS"

#!/usr/bin/env bash
# The real program plays: the hand over the lever's knob, a click pulls, and the reels turn on
# the screen.
source "$(dirname "$0")/lib.sh"
trombix=$1

start_game "$trombix"

# The reel windows, 50..604 x 222..341 of the client area.
reels() { import -window root -crop "554x119+$((X + 50))+$((Y + 222))" +repage "$home/$1.png"; }
differ() { [ "$(compare -metric AE "$home/$1.png" "$home/$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }

reels rest1
sleep 0.3
reels rest2
differ rest1 rest2 && die "the reels move before the pull"

# The lever's knob: the lever stands at 622, 87; its ball is near the top middle.
xdotool mousemove $((X + 622 + 44)) $((Y + 87 + 28))
sleep 0.2
xdotool mousemove $((X + 622 + 45)) $((Y + 87 + 28))
sleep 0.3
xdotool click 1
sleep 1
reels spin1
sleep 0.1
reels spin2
differ spin1 spin2 || die "the reels do not turn after the pull"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end"
echo "PASS"

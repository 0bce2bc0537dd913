#!/usr/bin/env bash
# An X error does not end the program: another X client destroys the open info page under
# it, the program's requests on that window fail, and the game goes on. Each kind of error
# is written once.
source "$(dirname "$0")/lib.sh"
trombix=$1
own_display openbox
start_game "$trombix"
alive() { kill -0 "$pid" 2>/dev/null || die "$1: the program ended: $(cat "$home/stderr")"; }

xdotool mousemove $((X + 50)) $((Y + 40)) click 1
info=$(find_window "Info" 5) || die "the info button did not open the info page within 5 s"
sleep 0.3
xdotool windowclose "$info"; sleep 0.5
alive "the info page destroyed"
# The machine still plays: a click on the knob turns the reels.
geometry "$id"
xdotool mousemove $((X + 666)) $((Y + 115)); sleep 0.15
xdotool mousemove $((X + 667)) $((Y + 115)); sleep 0.2
xdotool click 1; sleep 0.8
shot reels1 50 222 554 119
sleep 0.1
shot reels2 50 222 554 119
differ reels1 reels2 || die "the reels do not turn after the X errors"

grep -q "X error" "$home/stderr" || die "no X error was written: the test did not reach its errors"
repeated=$(grep "X error" "$home/stderr" | sort | uniq -d)
[ -z "$repeated" ] || die "an X error was written more than once: $repeated"
# Not ended by a signal: SDL, closing a window it still takes for shown, waits for the window's
# unmapping, which a destroyed window never reports. The exit trap kills the program.
echo "PASS"

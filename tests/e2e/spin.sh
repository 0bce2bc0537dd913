#!/usr/bin/env bash
# The real program plays: it starts with apple, pears and lemon on the reels and the first
# four fruits on the palette, the hand over the lever's knob, a click pulls, the reels turn on
# the screen, and after the stop buttons each reel comes to rest on one whole symbol.
source "$(dirname "$0")/lib.sh"
trombix=$1
look=$2

start_game "$trombix"

# The reel windows, 50..604 x 222..341 of the client area.
reels() { shot "$1" 50 222 554 119; }

xdotool mousemove 0 0
sleep 0.3
client_shot start
"$look" palette "$work/start.png" || die "the palette does not show the first four fruits at the start"
resting=$("$look" reels 222 "$work/start.png") || die "the reels do not show whole symbols at the start"
[ "$resting" = "1 3 5" ] || die "the reels start with the symbols $resting, not apple, pears and lemon (1 3 5)"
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

# The three stop buttons, 60 x 59 at 100, 297 and 494 of row 384. The reels brake and rest,
# the spin is evaluated, and the palette, greyed while the reels turned, shows its fruits
# again once the machine is idle. A resting reel's picture stands one row higher than the
# reel at the start: from row 221.
for k in 0 1 2; do
  xdotool mousemove $((X + 130 + 197 * k)) $((Y + 413)); sleep 0.1
  xdotool click 1; sleep 0.1
done
xdotool mousemove 0 0
idle() { client_shot rest && "$look" palette "$work/rest.png" 2>/dev/null; }
wait_for 20 "the machine idle again (its palette not greyed) after the stop buttons" idle
"$look" reels 221 "$work/rest.png" >/dev/null || die "after the spin the reels do not rest on whole symbols"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS"

#!/usr/bin/env bash
# The intermediate sum of a paying spin stands on the screen for its 1.2 s before the balance
# display starts to roll, as a camera on the X server sees it: read every 2 ms (each change seen
# within 5 ms), it appears, and the display's first change comes 1,190 to 1,230 ms later. The game
# is played until two spins have paid, on an X server of its own with openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
sampler=$2
own_display openbox
start_game "$trombix"

xdotool mousemove 0 0
sleep 0.3
stopfile=$work/stop
"$sampler" "$id" 100 "$stopfile" >"$work/samples" 2>"$work/sampler.err" &
sampler_pid=$!
stop_at_exit+=("$sampler_pid")

# The sums seen so far with what followed each, in ms per paying spin; a spin whose two changes
# were not each seen within 5 ms (the camera was kept waiting by a busy machine) is not counted.
standings() {
  awk '$2 == "sum" && $3 == "on" { on = $1; onfine = $1 - $4 <= 5000; next }
       $2 == "display" && on != "" { if (onfine && $1 - $3 <= 5000) printf "%d\n", ($1 - on) / 1000; on = "" }' \
    "$work/samples"
}
# The machine is ready for the next pull: the palette, grey while a spin runs and is
# evaluated, shows its colours again (a pixel of the apple in its first cell is red).
ready() {
  local r g b
  read -r r g b < <("$sampler" "$id" $((708 + 80)) $((118 + 60)) 2>/dev/null || echo "0 0 0")
  [ $((r - g)) -gt 60 ]
}
pull_and_stop() {
  xdotool mousemove 0 0
  wait_for 20 "the machine ready for the next pull" ready
  xdotool mousemove $((X + 622 + 44)) $((Y + 87 + 28)); sleep 0.2
  xdotool mousemove $((X + 622 + 45)) $((Y + 87 + 28)); sleep 0.3
  xdotool click 1; sleep 0.5
  # A player's stops come at no fixed time: with timers that keep their phase, stops at fixed
  # delays would land the reels on the same cells spin after spin.
  for k in 0 1 2; do
    xdotool mousemove $((X + 130 + 197 * k)) $((Y + 413)); sleep "0.$((RANDOM % 4))$((RANDOM % 10))"
    xdotool click 1; sleep 0.05
  done
  xdotool mousemove 0 0
}
for pull in $(seq 1 30); do
  pull_and_stop
  [ "$(standings | wc -l)" -ge 2 ] && break
done
wait_for 20 "the last spin's end" ready
touch "$stopfile"
wait_exit "$sampler_pid" 10 || die "the sampler did not end"
gap=$(awk '$1 == "gap" { print $2 }' "$work/samples")
[ -n "$gap" ] || die "the sampler read nothing: $(cat "$work/sampler.err")"
figures=$(standings | tr '\n' ' ')
[ "$(standings | wc -l)" -ge 2 ] || die "fewer than two paying spins in 30 pulls (sums stood: $figures)"
for ms in $(standings); do
  [ "$ms" -ge 1190 ] && [ "$ms" -le 1230 ] || die "a sum stood $ms ms before the roll (all: $figures)"
done
echo "sums stood (ms before the roll): $figures; the camera's largest gap between reads $((gap / 1000)) ms"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS"

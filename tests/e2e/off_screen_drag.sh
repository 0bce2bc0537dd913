#!/usr/bin/env bash
# With the machine partly off the left or the top edge of the screen, a fruit dragged from the
# palette onto a field lands there: the game goes on, the pointer stays on the screen's part of
# the machine while it carries the fruit and is free again after the drop.
source "$(dirname "$0")/lib.sh"
trombix=$1
own_display openbox
start_game "$trombix"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

pointer() { eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=' | sed 's/^/P/')"; }
alive() { kill -0 "$pid" 2>/dev/null || die "$1: the program ended: $(cat "$home/stderr")"; }

# Each case: the machine's client origin after the move, the field (0..2) the fruit goes to.
cases=("-100 187 0" "-100 -60 1")
for c in "${cases[@]}"; do
  read -r want_x want_y field <<<"$c"
  what="machine at $want_x,$want_y"
  # A real move by the felt between the time display and the reels, through the window manager.
  geometry "$id"
  drag $((X + 300)) $((Y + 170)) $((want_x - X)) $((want_y - Y))
  geometry "$id"
  [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ] || die "the drag took the machine to $X,$Y, not $want_x,$want_y"

  # The field, 164 x 124 from its frame's corner, before the bet.
  fx=$((48 + 197 * field))
  shot "field$field-before" "$fx" 460 164 124

  # Press on the palette's first fruit; the program lifts it and takes the pointer 10 px up
  # and left, so the fruit's point under the pointer stays under it.
  px=$((X + 788)); py=$((Y + 178))
  xdotool mousemove "$px" "$py"; sleep 0.2
  xdotool mousedown 1; sleep 0.3
  alive "$what, the press on the palette"
  # Pushed far past the machine's right edge and past the screen's left one, the pointer stays
  # on what the screen shows of the machine.
  for target in "$((X + WIDTH + 200)) $((Y + 400))" "0 $((Y + 400))"; do
    read -r tx ty <<<"$target"
    for i in 1 2 3 4 5; do xdotool mousemove "$(((px * (5 - i) + tx * i) / 5))" "$(((py * (5 - i) + ty * i) / 5))"; sleep 0.05; done
    sleep 0.3
    alive "$what, the fruit dragged"
    pointer
    [ "$PX" -ge 0 ] && [ "$PX" -ge "$X" ] && [ "$PX" -lt $((X + WIDTH)) ] && [ "$PX" -lt "$screen_w" ] &&
      [ "$PY" -ge 0 ] && [ "$PY" -ge "$Y" ] && [ "$PY" -lt $((Y + HEIGHT)) ] && [ "$PY" -lt "$screen_h" ] ||
      die "$what: carrying the fruit, the pointer got to $PX,$PY, off the machine's part of the screen"
    px=$PX; py=$PY
  done
  # Over the field: the fruit's corner is 80, 60 up and left of the pointer, and lands within
  # 50 px of the field's left edge.
  tx=$((X + fx + 2 + 80 + 20)); ty=$((Y + 460 + 60))
  for i in 1 2 3 4 5; do xdotool mousemove "$(((px * (5 - i) + tx * i) / 5))" "$(((py * (5 - i) + ty * i) / 5))"; sleep 0.05; done
  sleep 0.3
  xdotool mouseup 1; sleep 0.5
  alive "$what, the fruit dropped"
  xdotool getwindowgeometry "$id" >/dev/null 2>&1 || die "$what: the machine's window is gone"
  geometry "$id"
  [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ] || die "$what: the machine moved to $X,$Y during the fruit's drag"
  shot "field$field-after" "$fx" 460 164 124
  differ "field$field-before" "field$field-after" || die "$what: the dropped fruit does not show on field $field"

  # After the drop the pointer leaves the machine again.
  xdotool mousemove $((screen_w - 5)) $((screen_h - 5)); sleep 0.3
  pointer
  [ "$PX" = $((screen_w - 5)) ] && [ "$PY" = $((screen_h - 5)) ] ||
    die "$what: after the drop the pointer is still held, at $PX,$PY"
done

grep -q "X Error of failed request" "$home/stderr" && die "an X error was reported as fatal: $(cat "$home/stderr")"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the program ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"

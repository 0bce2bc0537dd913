#!/usr/bin/env bash
# The real program opens its borderless main window with the exact caption and client size,
# centred on the screen, not before its 330 ms wait is over, and ends cleanly when the window
# manager closes it.
source "$(dirname "$0")/lib.sh"
trombix=$1

start_game "$trombix"
[ "$found_after_ms" -ge 330 ] || die "the window showed ${found_after_ms} ms after the start, before the 330 ms wait was over"
[ "$WIDTH" = 899 ] && [ "$HEIGHT" = 650 ] || die "client size is ${WIDTH}x${HEIGHT}, not 899x650"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
[ $((cx - screen_w / 2)) -ge -2 ] && [ $((cx - screen_w / 2)) -le 2 ] || die "not centred horizontally: x=$X"
[ $((cy - screen_h / 2)) -ge -2 ] && [ $((cy - screen_h / 2)) -le 2 ] || die "not centred vertically: y=$Y"

# A polite close through the window manager (_NET_CLOSE_WINDOW, answered with WM_DELETE_WINDOW).
wmctrl -i -c "$(printf '0x%08x' "$id")"
wait_exit "$pid" 10 || die "the program did not end within 10 s after the window manager closed it"
[ "$EXIT_STATUS" = 0 ] || die "the program ended with status $EXIT_STATUS: $(cat "$home/stderr")"
echo "PASS"

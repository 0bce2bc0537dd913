#!/usr/bin/env bash
# After a move of the machine, however it was started, the next click counts: a drag by the
# felt, a still press on it, a press on a greyed button, a drag of the info page or of the
# high-score window. The companions keep their places during a drag, not only after it.
# Driven by real pointer input on an X server of its own with the window manager $2
# (openbox, xfwm4 or none: then the program follows the pointer itself).
source "$(dirname "$0")/lib.sh"
trombix=$1
wm=${2:-openbox}
look=$3
# The amounts on the screen are written as in the reference pictures, made in this locale.
export LC_ALL=en_US.UTF-8
own_display "$wm"

# The knob of the lever, the reels, the stop buttons and the balance, in client coordinates.
knob() { echo $((X + 667)) $((Y + 115)); }
pull_once() {
  local kx ky
  read -r kx ky < <(knob)
  xdotool mousemove $((kx - 1)) "$ky"; sleep 0.15
  xdotool mousemove "$kx" "$ky"; sleep 0.2
  xdotool click 1
  sleep 0.6
}
# What the player sees of the first pull of a game: the reels turn, the stop buttons show
# their live picture, and the balance reads 2,500 less than the 500,000 of the start.
expect_pull() {
  local what=$1
  shot reels1 50 222 554 119
  sleep 0.1
  shot reels2 50 222 554 119
  differ reels1 reels2 || die "$what: one click on the knob did not pull (the reels stand)"
  client_shot pulled
  "$look" stops kn "$work/pulled.png" || die "$what: the stop buttons did not turn live"
  "$look" display 497500 "$work/pulled.png" || die "$what: the balance did not drop by 2,500"
}
# Before the pull the machine shows the start's balance and the stop buttons are dead.
resting_look() {
  client_shot start
  "$look" display 500000 "$work/start.png" || die "the game did not start with 500,000"
  "$look" stops kno "$work/start.png" || die "the stop buttons are not dead before any pull"
}
# Moves the machine by its felt and checks that it went where the pointer took it.
drag_machine() {
  local x0=$X y0=$Y
  drag $((X + 15)) $((Y + 300)) 60 40
  geometry "$id"
  [ "$X" = $((x0 + 60)) ] && [ "$Y" = $((y0 + 40)) ] ||
    die "the drag took the machine from $x0,$y0 to $X,$Y, not by 60,40"
}

# --- a drag by the felt; the info page and the high-score window on the way ---
start_game "$trombix"
resting_look

# The info page keeps its offset of 8, 8 while the machine is dragged (sampled mid-drag).
xdotool mousemove $((X + 50)) $((Y + 40)) click 1
info=$(find_window "Info" 5) || die "the info button did not open the info page within 5 s"
sleep 0.3
geometry "$info"; client_shot info-first
geometry "$id"
xdotool mousemove $((X + 3)) $((Y + 300)); sleep 0.1
xdotool mousedown 1; sleep 0.1
for i in 1 2 3 4 5 6; do xdotool mousemove $((X + 3 + 8 * i)) $((Y + 300 + 5 * i)); sleep 0.08; done
sleep 0.3
mx=$X; my=$Y
geometry "$info"; ix=$X; iy=$Y
geometry "$id"
[ "$X" != "$mx" ] || die "the machine did not move during the drag"
[ $((ix - X)) = 8 ] && [ $((iy - Y)) = 8 ] ||
  die "mid-drag the info page stood at $((ix - X)),$((iy - Y)) from the machine, not 8,8"
xdotool mouseup 1; sleep 0.3
geometry "$id"

# A drag of the info page moves the machine with it; one click on its close button closes it.
geometry "$info"
drag $((X + 20)) $((Y + 300)) -30 -20
geometry "$info"
click_at $((X + WIDTH - 42 - 12 + 20)) $((Y + 32))
sleep 1
xdotool search --onlyvisible --name '^Info$' >/dev/null 2>&1 && die "one click on the info page's close button after its drag did not close it"
geometry "$id"
ix=$X; iy=$Y
geometry "$info"
[ $((X - ix)) = 8 ] && [ $((Y - iy)) = 8 ] || die "after its drag the info page is not at 8,8 over the machine"
# Shown again, the page (whose pixels went with its hiding) shows whole as the first time.
geometry "$id"
xdotool mousemove $((X + 50)) $((Y + 40)) click 1
info=$(find_window "Info" 5) || die "the info button did not open the info page again within 5 s"
sleep 0.3
geometry "$info"; client_shot info-again
differ info-first info-again && die "the info page shown again differs from its first showing"
click_at $((X + WIDTH - 42 - 12 + 20)) $((Y + 32))
sleep 1
xdotool search --onlyvisible --name '^Info$' >/dev/null 2>&1 && die "the info page shown again did not close"
geometry "$id"

# The high-score window ("B"), dragged by its frame, closes with one click on OK.
xdotool mousemove $((X + 95)) $((Y + 40)) click 1
list=$(find_window "Bestenliste" 5) || die "the list button did not open the high-score window within 5 s"
sleep 0.3
geometry "$list"
drag $((X + 20)) $((Y + 300)) 25 -15
geometry "$list"
okx=$((X + WIDTH / 2)); oky=$((Y + HEIGHT - 19 - 15 - 20))
click_at "$okx" "$oky"
sleep 1
xdotool search --onlyvisible --name '^Bestenliste$' >/dev/null 2>&1 && die "one click on OK after the high-score window's drag did not close it"
geometry "$id"

# Now the machine itself, by its felt, and one click on the knob.
drag_machine
pull_once
expect_pull "after a drag by the felt"
kill -TERM "$pid"; wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"

# --- a still press on the felt ---
start_game "$trombix"
resting_look
xdotool mousemove $((X + 15)) $((Y + 300)); sleep 0.1
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
pull_once
expect_pull "after a still press on the felt"
kill -TERM "$pid"; wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"

# --- a press on the greyed palette button, which falls through to the felt ---
start_game "$trombix"
resting_look
x0=$X; y0=$Y
drag $((X + 788)) $((Y + 618)) 30 20
geometry "$id"
[ "$X" = $((x0 + 30)) ] && [ "$Y" = $((y0 + 20)) ] || die "a press on the greyed button did not move the machine"
pull_once
expect_pull "after a drag from the greyed button"
kill -TERM "$pid"; wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS ($wm)"

#!/usr/bin/env bash
# A sound module that does not fit the program, beside a copy of it: one cut short inside its
# code (a copy that broke off), and one of another build. The game starts and plays, silent,
# and says why in one line; the list is whole.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
faults=$2
own_display openbox

module=$(dirname "$trombix")/trombix-sound.so
foreign=$(dirname "$faults")/e2e_foreign_sound.so
[ -f "$module" ] && [ -f "$foreign" ] || die "the modules are not built: $module $foreign"
mkdir -p "$work/bin"
cp "$trombix" "$work/bin/trombix"

for kind in cut foreign; do
  case "$kind" in
    cut)
      # Half the file: the loader's own checks pass, the code's second half is missing.
      head -c $(($(stat -c %s "$module") / 2)) "$module" >"$work/bin/trombix-sound.so"
      expected="is cut short"
      ;;
    foreign)
      cp "$foreign" "$work/bin/trombix-sound.so"
      expected="is no sound module of this build"
      ;;
  esac
  start_seeded_game "$work/bin/trombix"
  wait_for 5 "the line about the $kind module" grep -q "no sound: .*$expected" "$home/stderr"
  [ "$(grep -c 'no sound' "$home/stderr")" = 1 ] || die "more than one line about the sound: $(cat "$home/stderr")"
  # The lever's knob, 666 x 115: the machine plays.
  pull
  sleep 1
  kill -0 "$pid" 2>/dev/null || die "the game with the $kind module ended: $(cat "$home/stderr")"
  shot reels1 50 222 554 40
  sleep 0.3
  shot reels2 50 222 554 40
  differ reels1 reels2 || die "the reels do not turn with the $kind module"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || die "the game with the $kind module did not end within 10 s of SIGTERM"
  [ "$EXIT_STATUS" = 0 ] || die "the game with the $kind module ended with status $EXIT_STATUS: $(cat "$home/stderr")"
  list_whole "$home" || die "the list changed with the $kind module"
  pid=""
done
echo "PASS"

#!/usr/bin/env bash
# Without the fonts it draws with, the game cannot show the machine: a player who started it
# from the desktop's menu is told so in a box on the screen, Enter ends it, the exit status
# says it failed, and the list stays as it was.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1
own_display openbox

home=$(mktemp -d)
remove_at_exit+=("$home")
seed_list "$home"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/fonts.conf"
HOME=$home XDG_DATA_HOME=$home/data FONTCONFIG_FILE=$work/fonts.conf "$trombix" 2>"$home/stderr" &
pid=$!
box=$(find_any_window TROMBIX 10) || die "no box told of the missing font within 10 s: $(cat "$home/stderr")"
grep -q 'no font found for family "Arial"' "$home/stderr" || die "stderr does not name the missing font: $(cat "$home/stderr")"
kill -0 "$pid" 2>/dev/null || die "the program did not wait for the player to read the box"
answer_box "$box"
wait_exit "$pid" 5 || die "Enter on the box did not end the program within 5 s"
[ "$EXIT_STATUS" = 1 ] || die "the program ended with status $EXIT_STATUS, not 1"
list_whole "$home" || die "the list changed"
echo "PASS"

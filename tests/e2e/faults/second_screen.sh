#!/usr/bin/env bash
# A DISPLAY that names the second screen of an X server (":N.1") shows the machine there,
# centred on that screen, and nothing on the first.
OWN_DISPLAY=yes
source "$(dirname "$0")/../lib.sh"
trombix=$1

file=$work/displayfd
Xvfb -displayfd 3 -screen 0 1280x1024x24 -screen 1 1024x768x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
stop_at_exit+=($!)
wait_for 10 "Xvfb telling its display" test -s "$file"
server=":$(tr -d '[:space:]' <"$file")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
on_screen() { xwininfo -display "$server.$1" -root -tree 2>/dev/null | grep -F "\"$CAPTION\":" || true; }

home=$(mktemp -d)
remove_at_exit+=("$home")
seed_list "$home"
DISPLAY=$server.1 HOME=$home XDG_DATA_HOME=$home/data "$trombix" 2>"$home/stderr" &
pid=$!
shown() { [ -n "$(on_screen 1)" ]; }
wait_for 15 "the machine on screen 1" shown
[ -z "$(on_screen 0)" ] || die "the machine is on screen 0 as well: $(on_screen 0)"
# "  0x... " TROMBIX ": (...)  899x650+62+59  +62+59": centred on 1024 x 768.
geometry=$(on_screen 1 | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -n 1)
[ "$geometry" = "899x650+62+59" ] || die "the machine is not centred on screen 1: $geometry"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the game did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the game ended with status $EXIT_STATUS: $(cat "$home/stderr")"
list_whole "$home" || die "the list changed"
echo "PASS"

#!/usr/bin/env bash
# Keys beyond ASCII (ü, ä, é, ß, €) typed into the program's windows leave it running, and the
# sanitizer finds nothing wrong in how their key presses and releases are read. Only in the
# sanitizer build, where a read past a buffer aborts the program; elsewhere it is skipped.
#
# The name box opens only for a won game, which the real program reaches by luck alone, so
# "Jürgen" is typed into the high-score window that the list button opens: every key of every
# window of the program takes the same way through SDL's event pump, and that way is what
# read past its buffer.
source "$(dirname "$0")/lib.sh"
trombix=$1

# grep reads to the end (no -q): under pipefail, nm or ldd cut off by an early exit of grep
# would make the check fail and the test be skipped in the very build it is for.
if ! ldd "$trombix" 2>/dev/null | grep libasan >/dev/null && ! nm "$trombix" 2>/dev/null | grep __asan_init >/dev/null; then
  echo "SKIP: $trombix is not built with AddressSanitizer (./run-tests --sanitize)"
  exit 0
fi
# Xlib answers key lookups in the locale's character set: the fault needs a UTF-8 one.
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then export LC_ALL=de_DE.UTF-8; else export LC_ALL=C.UTF-8; fi
own_display openbox
start_game "$trombix"
alive() { kill -0 "$pid" 2>/dev/null || die "$1: the program ended: $(cat "$home/stderr")"; }
clean() { ! grep -q "AddressSanitizer" "$home/stderr" || die "$1: the sanitizer reported: $(cat "$home/stderr")"; }

# The high-score window, by the list button, with the keyboard.
xdotool mousemove $((X + 95)) $((Y + 40)) click 1
list=$(find_window "Bestenliste" 5) || die "the list button did not open the high-score window within 5 s"
sleep 0.3
within 5 "the high-score window taking the focus" xdotool windowactivate --sync "$list" || true
# Key by key, as "xdotool key" sends them: typed with "xdotool type", the release of "ü",
# where the fault lies, was not read as "ü".
xdotool key --delay 60 J udiaeresis r g e n
sleep 0.5
alive "\"Jürgen\" typed into the high-score window"
clean "\"Jürgen\" typed into the high-score window"

# Closed by OK; then single keys over the machine, each pressed and released.
geometry "$list"
okx=$((X + WIDTH / 2)); oky=$((Y + HEIGHT - 19 - 15 - 20))
click_at "$okx" "$oky"
sleep 0.5
geometry "$id"
xdotool mousemove $((X + 400)) $((Y + 180)); sleep 0.1
within 5 "the machine taking the focus" xdotool windowactivate --sync "$id" || true
for key in adiaeresis eacute ssharp EuroSign; do
  xdotool key "$key"; sleep 0.3
  alive "the key $key over the machine"
  clean "the key $key over the machine"
done
xdotool getwindowgeometry "$id" >/dev/null 2>&1 || die "the machine's window is gone"

kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
[ "$EXIT_STATUS" = 0 ] || die "the program ended with status $EXIT_STATUS: $(cat "$home/stderr")"
clean "at the end"
echo "PASS"

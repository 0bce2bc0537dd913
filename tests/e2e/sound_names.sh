#!/usr/bin/env bash
# A mixer lists the game's sound as TROMBIX: the application's and the stream's names, as a
# sound server of the desktop sees them (PulseAudio, one of the test's own with a null sink).
# On an X server of its own with openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
  echo "SKIP: pulseaudio or pactl is not installed (tools/install-deps test)"
  exit 0
fi
own_display openbox
# The server in the display's runtime folder, where the game's sound library looks for it.
HOME=$XDG_RUNTIME_DIR pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-null-sink -L module-native-protocol-unix >"$work/pulseaudio.log" 2>&1 &
stop_at_exit+=($!)
serving() { HOME=$XDG_RUNTIME_DIR pactl info >/dev/null 2>&1; }
wait_for 10 "the sound server" serving
SDL_AUDIODRIVER=pulseaudio start_game "$trombix"
# The start sound opens the stream.
streams() { HOME=$XDG_RUNTIME_DIR pactl list sink-inputs 2>/dev/null; }
playing() { streams | grep -q 'application.name = "TROMBIX"'; }
wait_for 5 "a stream of the game's" playing
streams | grep -q 'media.name = "TROMBIX"' || die "the game's stream is not named TROMBIX: $(streams | grep -E 'name =')"
streams | grep -q 'SDL Application' && die "a stream of SDL's default name: $(streams | grep -E 'name =')"
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS"

#!/usr/bin/env bash
# The real program plays through its sound module: started on SDL's disk audio driver, the
# start sound is in what it wrote. The program without its module beside it still starts and
# plays, silent, and says once why.
source "$(dirname "$0")/lib.sh"
trombix=$1

audio=$work/audio
mkdir "$audio"
start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio/out.raw" "$trombix"
sleep 1
# 16-bit samples: the start sound is loud where silence is all zeros.
peak=$(python3 -c '
import array, os, sys
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
samples = array.array("h", data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))' "$audio/out.raw")
[ "$peak" -gt 1000 ] || die "the start sound is not in what the audio device played (peak $peak)"
grep -q "no sound" "$home/stderr" && die "the program says it has no sound: $(cat "$home/stderr")"
kill "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
rm -rf "$home"

# The program alone in a folder: no module beside it, none in its library folder.
cp "$trombix" "$audio/trombix"
start_game env SDL_AUDIODRIVER=dummy "$audio/trombix"
[ "$WIDTH" = 899 ] && [ "$HEIGHT" = 650 ] || die "without its module the window is ${WIDTH}x${HEIGHT}"
wmctrl -i -c "$(printf '0x%08x' "$id")"
wait_exit "$pid" 10 || die "the program without its module did not end within 10 s of its window's close"
[ "$EXIT_STATUS" = 0 ] || die "the program without its module ended with status $EXIT_STATUS"
[ "$(cat "$home/stderr")" = "trombix: no sound: the sound module trombix-sound.so is missing" ] ||
  die "without its module the program said: $(cat "$home/stderr")"
echo "PASS"

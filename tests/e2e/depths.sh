#!/usr/bin/env bash
# The machine is drawn right on screens of 16, 24 and 30 bits: read from the screen, the one of
# 16 bits is pixel for pixel the one of 24 with each channel cut to its 5, 6 and 5 bits, the one
# of 30 bits the one of 24 exactly in the top 8 bits of its channels, also where the server
# shares no memory with the program and at twice the size; the one of 24 bits is the same also
# where the server shares no memory (drawn then in memory of the program's own). A screen of 8
# bits, which has a palette, it cannot draw on: the start says so in one line on stderr and in a
# box, and fails.
# Each on an X server of its own with openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
export LC_ALL=en_US.UTF-8
xshot=$(dirname "$0")/xshot.py

# The machine's client area, read from the screen of the server with the channels' top bits
# ($2, e.g. 5,6,5), into $work/$1.ppm.
# The machine at the factor $SCALE (1 unless set), every pixel a block.
machine_at() {
  local name=$1 bits=$2 n=${SCALE:-1}
  shift 2
  own_display openbox "$@"
  start_game "$trombix" --scale "$n"
  [ "$WIDTH" = $((899 * n)) ] && [ "$HEIGHT" = $((650 * n)) ] || die "$name: the machine is ${WIDTH}x${HEIGHT}"
  xdotool mousemove 0 0
  sleep 0.3
  python3 "$xshot" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/$name.ppm" --bits "$bits" || die "$name: no picture of the screen"
  kill -TERM "$pid"
  wait_exit "$pid" 10 || die "$name: the program did not end within 10 s of SIGTERM"
  stop_own_display
}
same() {
  cmp -s "$work/$1.ppm" "$work/$2.ppm" ||
    die "$3: $(python3 -c 'import sys; a, b = (open(f, "rb").read() for f in sys.argv[1:]); print(sum(x != y for x, y in zip(a, b)), "bytes of", len(a), "differ")' "$work/$1.ppm" "$work/$2.ppm")"
}

machine_at ref24 8,8,8 1280x1024x24
python3 - "$work/ref24.ppm" <<'PY' || die "the machine at 24 bits is not drawn (a screen of one colour)"
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)[3]
sys.exit(0 if len(set(data[i:i + 3] for i in range(0, len(data), 3 * 97))) > 50 else 1)
PY
# The reference cut to 16 bits' channels.
python3 - "$work/ref24.ppm" "$work/ref16.ppm" <<'PY'
import sys
parts = open(sys.argv[1], "rb").read().split(b"\n", 3)
shift = (3, 2, 3)
cut = bytes(v >> shift[i % 3] for i, v in enumerate(parts[3]))
open(sys.argv[2], "wb").write(b"\n".join(parts[:3]) + b"\n" + cut)
PY

machine_at at24_unshared 8,8,8 1280x1024x24 -extension MIT-SHM
same ref24 at24_unshared "at 24 bits without shared memory the machine is not the one with it"
machine_at at16 5,6,5 1280x1024x16
same ref16 at16 "at 16 bits the machine is not the one of 24 bits cut to 5, 6 and 5 bits"
machine_at at30 8,8,8 1280x1024x30
same ref24 at30 "at 30 bits the machine is not the one of 24 bits"
machine_at at30_unshared 8,8,8 1280x1024x30 -extension MIT-SHM
same ref24 at30_unshared "at 30 bits without shared memory the machine is not the one of 24 bits"

# At twice the size on 30 bits: each block the pixel of 24 bits.
SCALE=2 machine_at at30_2x 8,8,8 1920x1400x30
python3 - "$work/at30_2x.ppm" "$work/at30_sampled.ppm" <<'PY' || die "at 30 bits and twice the size the pixels are no blocks"
import sys
parts = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = (int(v) for v in parts[1].split())
data = parts[3]
rows = [data[y * w * 3:(y + 1) * w * 3] for y in range(h)]
for y in range(0, h, 2):
    # every block of one colour: its second row the first, and each pair in a row alike
    if rows[y] != rows[y + 1] or any(rows[y][x * 3:x * 3 + 3] != rows[y][x * 3 + 3:x * 3 + 6] for x in range(0, w, 2)):
        sys.exit(f"at twice the size, the blocks of row {y} are not of one colour")
cut = b"".join(b"".join(rows[y][x * 3:x * 3 + 3] for x in range(0, w, 2)) for y in range(0, h, 2))
open(sys.argv[2], "wb").write(b"P6\n%d %d\n255\n" % (w // 2, h // 2) + cut)
PY
same ref24 at30_sampled "at 30 bits and twice the size the machine is not the one of 24 bits"

own_display openbox 1280x1024x8
HOME=$work "$trombix" 2>"$work/stderr8" >/dev/null &
pid=$!
box=$(find_any_window TROMBIX 10) || die "on a screen of 8 bits no box said why within 10 s: $(cat "$work/stderr8")"
[ "$(wc -l <"$work/stderr8")" -eq 1 ] || die "on a screen of 8 bits, not one line on stderr: $(cat "$work/stderr8")"
grep -q '8 bits' "$work/stderr8" || die "on a screen of 8 bits the message does not say so: $(cat "$work/stderr8")"
if xdotool search --name "^${CAPTION}\$" >/dev/null 2>&1; then die "on a screen of 8 bits the machine showed"; fi
answer_box "$box"
wait_exit "$pid" 5 || die "on a screen of 8 bits Enter on the box did not end the program within 5 s"
[ "$EXIT_STATUS" != 0 ] || die "on a screen of 8 bits the start ended with status 0"
pid=""
stop_own_display
echo "PASS"

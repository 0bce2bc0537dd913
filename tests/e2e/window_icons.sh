#!/usr/bin/env bash
# The machine gives the window manager and the taskbar its icon in the sizes drawn for them
# (_NET_WM_ICON: 16, 32, 48, 64 and 128 pixels), each the picture drawn for that size. On an
# X server of its own with openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
own_display openbox
assets=$(cd "$(dirname "$0")/../../assets" && pwd)
start_game "$trombix"
# Each icon of the property as "WIDTHxHEIGHT SHA1" of its pixels, as 0xAARRGGBB words.
python3 - "$id" >"$work/icons" <<'PY' || die "no icons on the machine's window"
import ctypes, hashlib, struct, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                   ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
d = x11.XOpenDisplay(None)
t, f, n, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
x11.XGetWindowProperty(d, int(sys.argv[1]), x11.XInternAtom(d, b"_NET_WM_ICON", 0), 0, 1 << 24, 0, 0,
                       ctypes.byref(t), ctypes.byref(f), ctypes.byref(n), ctypes.byref(after), ctypes.byref(data))
if not data or n.value == 0:
    sys.exit(1)
longs = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
words = [longs[i] & 0xFFFFFFFF for i in range(n.value)]
at = 0
while at + 2 <= len(words):
    w, h = words[at], words[at + 1]
    pixels = words[at + 2:at + 2 + w * h]
    print(f"{w}x{h}", hashlib.sha1(struct.pack(f"<{len(pixels)}I", *pixels)).hexdigest())
    at += 2 + w * h
PY
sizes=$(awk '{print $1}' "$work/icons" | tr '\n' ' ')
[ "$sizes" = "16x16 32x32 48x48 64x64 128x128 " ] || die "the window's icons are of the sizes $sizes"
# Each the drawing of its size, pixel for pixel (ImageMagick reads the PNG as RGBA bytes; the
# window's words are ARGB).
for size in 16 32 48 64 128; do
  file=$assets/trombix$size.png
  [ "$size" = 128 ] && file=$assets/trombix.png
  want=$(convert "$file" -depth 8 rgba:- | python3 -c '
import hashlib, struct, sys
b = sys.stdin.buffer.read()
words = [b[i + 3] << 24 | b[i] << 16 | b[i + 1] << 8 | b[i + 2] for i in range(0, len(b), 4)]
print(hashlib.sha1(struct.pack(f"<{len(words)}I", *words)).hexdigest())')
  grep -qx "${size}x${size} $want" "$work/icons" || die "the window's icon of $size pixels is not the one drawn for it"
done
kill -TERM "$pid"
wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
echo "PASS"

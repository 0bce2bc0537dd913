#!/usr/bin/env bash
# On a screen of many pixels the game is drawn at twice its size, pixel for pixel the picture
# of 1 x, and plays by the pointer as there: the window is centred, a drag by the felt moves
# it, one click on the knob pulls, a fruit dragged onto a field lands there, and the info page
# opens at its offset, twice as far. Where the factor comes from: the command line, then
# TROMBIX_SCALE, then the desktop's Xft.dpi (to the nearest whole factor, halves up), or else
# its XSETTINGS window scale, then the screen's size; never larger than the screen holds. On an X server of its own with a 3840 x 2160 screen and openbox.
source "$(dirname "$0")/lib.sh"
trombix=$1
look=$2
# The amounts on the screen are written as in the reference pictures, made in this locale.
export LC_ALL=en_US.UTF-8
own_display openbox 3840x2160

stop_game() {
  kill -TERM "$pid"
  wait_exit "$pid" 10 || die "the program did not end within 10 s of SIGTERM"
  rm -rf "$home"
}
# The machine's client area with the pointer off it, into $work/$1.png.
client_png() {
  xdotool mousemove 0 0
  sleep 0.3
  client_shot "$1"
}
# A 2 x shot brought down to 1 x, every second pixel of every second row, for look.
halve() { convert "$work/$1.png" -sample 50% -depth 8 "$work/$2.png"; }
expect_size() {
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] || die "$3: the machine is ${WIDTH}x${HEIGHT}, not $1x$2"
}
# The pointer shape now shown, told at 1 x for a factor of $1: its size, its hot spot and a
# digest of its pixels, each pixel taken from its block, which must be of one colour.
cursor_at_1x() {
  python3 - "$1" <<'PY'
import ctypes, hashlib, sys
class Image(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]
x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(Image)
n = int(sys.argv[1])
c = xfixes.XFixesGetCursorImage(x11.XOpenDisplay(None)).contents
w, h = c.width, c.height
px = [c.pixels[i] & 0xffffffff for i in range(w * h)]
if w % n or h % n or c.xhot % n or c.yhot % n:
    sys.exit(f"a {w}x{h} shape with its hot spot at {c.xhot},{c.yhot} is no {n} x one")
if any(px[y * w + x] != px[y // n * n * w + x // n * n] for y in range(h) for x in range(w)):
    sys.exit(f"the {w}x{h} shape is not made of {n}x{n} blocks")
small = [px[y * n * w + x * n] for y in range(h // n) for x in range(w // n)]
print(w // n, h // n, c.xhot // n, c.yhot // n, hashlib.sha1(repr(small).encode()).hexdigest())
PY
}
# A click at the screen point, with a step onto it first as a player's hand makes.
click_at() {
  xdotool mousemove $(($1 - 1)) "$2"; sleep 0.15
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool click 1
}
# Opens the info page with its button and checks it stands 16, 16 screen pixels from the
# machine's corner, at twice its size.
info_at_offset() {
  local mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
  click_at $((X + 2 * 50)) $((Y + 2 * 40))
  info=$(find_window "Info" 5) || die "$1: the info button did not open the info page within 5 s"
  sleep 0.3
  geometry "$info"
  [ $((X - mx)) = 16 ] && [ $((Y - my)) = 16 ] ||
    die "$1: the info page opened at $((X - mx)),$((Y - my)) from the machine, not 16,16"
  [ "$WIDTH" = $((mw - 32)) ] && [ "$HEIGHT" = $((mh - 32)) ] || die "$1: the info page is ${WIDTH}x${HEIGHT}"
}
# Closes the info page with its close button, 42 wide and 12 from its right edge.
close_info() {
  geometry "$info"
  click_at $((X + WIDTH - 2 * (54 - 20))) $((Y + 2 * 32))
  sleep 1
  xdotool search --onlyvisible --name '^Info$' >/dev/null 2>&1 && die "$1: the info page's close button did not close it"
  geometry "$id"
}

# --- the same machine at 1 x: the command line wins over the environment ---
TROMBIX_SCALE=3 start_game "$trombix" --scale 1
expect_size 899 650 "with --scale 1"
# The hand over the lever's knob.
xdotool mousemove $((X + 667)) $((Y + 115)); sleep 0.4
hand=$(cursor_at_1x 1) || die "no pointer shape to read at 1 x"
client_png one
stop_game

# --- at 2 x, the factor of the screen's size alone ---
start_game "$trombix"
expect_size 1798 1300 "on a 3840x2160 screen"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
cx=$((X + WIDTH / 2 - screen_w / 2)); cy=$((Y + HEIGHT / 2 - screen_h / 2))
[ "$cx" -ge -2 ] && [ "$cx" -le 2 ] && [ "$cy" -ge -2 ] && [ "$cy" -le 2 ] ||
  die "the machine at $X,$Y is not centred"
client_png two
halve two half
diff=$(compare -metric AE "$work/one.png" "$work/half.png" null: 2>&1 | cut -d' ' -f1)
[ "$diff" = 0 ] || die "halved, the 2 x machine differs from the 1 x one in $diff pixels"
"$look" display 500000 "$work/half.png" || die "the 2 x machine does not show the balance of the start"
xdotool mousemove $((X + 2 * 667)) $((Y + 2 * 115)); sleep 0.4
hand2=$(cursor_at_1x 2) || die "the pointer shape at 2 x is no enlarged one"
[ "$hand2" = "$hand" ] || die "the hand at 2 x is not the one of 1 x enlarged: $hand2, not $hand"

info_at_offset "at the start"
close_info "at the start"

# A drag by the felt by an odd distance: the window manager takes the machine exactly there,
# and the info page still opens at its offset.
x0=$X; y0=$Y
drag $((X + 2 * 15)) $((Y + 2 * 300)) 61 41
geometry "$id"
[ "$X" = $((x0 + 61)) ] && [ "$Y" = $((y0 + 41)) ] ||
  die "the drag took the machine from $x0,$y0 to $X,$Y, not by 61,41"
info_at_offset "after a drag"
# The info page dragged by an odd distance leads, and the machine follows it to the same
# offset.
drag $((X + 2 * 10)) $((Y + 2 * 300)) -31 -21
geometry "$info"; ix=$X; iy=$Y
geometry "$id"
[ "$X" = $((x0 + 61 - 31)) ] && [ "$Y" = $((y0 + 41 - 21)) ] ||
  die "the machine did not follow the info page's drag: at $X,$Y"
[ $((ix - X)) = 16 ] && [ $((iy - Y)) = 16 ] ||
  die "after its drag the info page stands at $((ix - X)),$((iy - Y)) from the machine, not 16,16"
close_info "after its drag"

# One click on the knob of the lever pulls: the reels turn, the stop buttons go live and the
# balance drops by the stake.
click_at $((X + 2 * 667)) $((Y + 2 * 115))
sleep 0.6
shot reels1 $((2 * 50)) $((2 * 222)) $((2 * 554)) $((2 * 119))
sleep 0.1
shot reels2 $((2 * 50)) $((2 * 222)) $((2 * 554)) $((2 * 119))
differ reels1 reels2 || die "one click on the knob did not pull (the reels stand)"
client_shot pulled
halve pulled pulled1x
"$look" stops kn "$work/pulled1x.png" || die "the stop buttons did not turn live"
"$look" display 497500 "$work/pulled1x.png" || die "the balance did not drop by 2,500"
stop_game

# --- a fruit dragged from the palette onto field 2 ---
start_game "$trombix"
# The pears in the third cell of the palette, which stands at 708, 118. The press lifts the
# fruit and takes the pointer 10, 10 up and left with it, so the fruit's corner lies 80, 60
# above and left of the pointer; it is let go with its corner on field 2's bet picture at
# 247, 462.
px=$((X + 2 * (708 + 80))); py=$((Y + 2 * (118 + 240 + 60)))
xdotool mousemove "$px" "$py"; sleep 0.1
xdotool mousedown 1; sleep 0.3
tx=$((X + 2 * (247 + 80))); ty=$((Y + 2 * (462 + 60)))
for i in 1 2 3 4 5; do
  xdotool mousemove $((px + (tx - px) * i / 5)) $((py + (ty - py) * i / 5)); sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.5
client_png bet
halve bet bet1x
# The fruit of the third cell at the start is the pears, fruit 3.
"$look" bet 2 3 "$work/bet1x.png" || die "the fruit did not land on field 2"
stop_game

# --- where the factor comes from ---
# The desktop's resolution comes before the screen's size ...
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	96"
start_game "$trombix"
expect_size 899 650 "at Xft.dpi 96"
stop_game
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	288"
start_game "$trombix"
expect_size 2697 1950 "at Xft.dpi 288"
stop_game
# The desktop's scale to the nearest whole factor, halves up: 125 % stays 1 x, 150 % and
# 175 % are 2 x.
for dpi_factor in 120:1 144:2 168:2; do
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${dpi_factor%:*}"
  start_game "$trombix"
  n=${dpi_factor#*:}
  expect_size $((899 * n)) $((650 * n)) "at Xft.dpi ${dpi_factor%:*}"
  stop_game
done
# Without Xft.dpi, the window scale of the desktop's XSETTINGS manager.
xprop -root -remove RESOURCE_MANAGER
python3 "$(dirname "$0")/xsettings_manager.py" 3 >"$work/xsettings" 2>&1 &
settings_pid=$!
stop_at_exit+=("$settings_pid")
settings_ready() { grep -q '^ready$' "$work/xsettings"; }
wait_for 5 "the XSETTINGS manager" settings_ready
start_game "$trombix"
expect_size 2697 1950 "at the XSETTINGS window scale 3 (the screen alone: 2)"
stop_game
kill "$settings_pid"
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	288"
# ... and the environment before both.
TROMBIX_SCALE=2 start_game "$trombix"
expect_size 1798 1300 "with TROMBIX_SCALE=2 at Xft.dpi 288"
stop_game
xprop -root -remove RESOURCE_MANAGER
# No factor is larger than the screen holds: 4 x 650 is more than its 2160 rows.
start_game "$trombix" --scale 4
expect_size 2697 1950 "with --scale 4"
stop_game
echo "PASS"

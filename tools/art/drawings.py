"""The pictures of TROMBIX. draw_all(out) calls out(resource_name, array, kind) once per file."""

import math

import cairo
import numpy as np

from artlib import (Pic, finish_fruit, finish_keyed, finish_opaque, font, greyed, hstack,
                    linear, radial, rounded_rect, ellipse, set_rgb, star_path)

LEVER_GREEN = (0, 102, 51)   # lever ground: the pointer code tests green > red, blue on it
KEY = LEVER_GREEN            # see-through colour of the other keyed main-window pictures
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
PAGE = (255, 255, 223)       # info page colour
PAGE_GREEN = (0, 98, 49)     # info page text colour
FRAME_GOLD = (212, 164, 64)  # rahmen1 pixel (1, 1): the palette's pen colour


# --- shared looks ---------------------------------------------------------------------------

FELT = (6, 96, 40)          # average of the felt tile: ground around opaque main-window buttons
HS_BLUE = (22, 26, 96)      # ground of the high-score window's pattern


def brushed(cr, x, y, w, h, seed, alpha=0.10, vertical=False):
    """Fine streaks of light and dark: the brushed-metal grain."""
    rnd = np.random.default_rng(seed)
    n = int((w if vertical else h) * 1.6)
    for _ in range(n):
        if vertical:
            xx = x + rnd.uniform(0, w)
            cr.move_to(xx, y)
            cr.line_to(xx + rnd.uniform(-1, 1), y + h)
        else:
            yy = y + rnd.uniform(0, h)
            x0 = x + rnd.uniform(-w * 0.2, w * 0.6)
            cr.move_to(x0, yy)
            cr.line_to(x0 + rnd.uniform(w * 0.3, w), yy + rnd.uniform(-0.4, 0.4))
        light = rnd.random() < 0.5
        cr.set_line_width(rnd.uniform(0.5, 1.1))
        set_rgb(cr, (255, 240, 200) if light else (90, 55, 10), rnd.uniform(0.3, 1.0) * alpha)
        cr.stroke()


def gold_plate(cr, x, y, w, h, r, seed=1, pressed=False, bevel=3):
    """A bevelled plate of brushed gold."""
    rounded_rect(cr, x, y, w, h, r)
    if pressed:
        g = linear(0, y, 0, y + h, (0.0, (150, 104, 30)), (0.5, (196, 146, 52)), (1.0, (222, 178, 86)))
    else:
        g = linear(0, y, 0, y + h, (0.0, (252, 224, 140)), (0.45, (214, 164, 64)),
                   (1.0, (150, 102, 30)))
    cr.set_source(g)
    cr.fill_preserve()
    cr.save()
    cr.clip()
    brushed(cr, x, y, w, h, seed)
    # bevel: light on the top-left edge, shade on the bottom-right (reversed when pressed)
    light, shade = ((255, 246, 200, 0.9), (100, 62, 10, 0.9))
    if pressed:
        light, shade = shade, light
    cr.set_line_width(bevel)
    rounded_rect(cr, x + bevel / 2, y + bevel / 2, w - bevel, h - bevel, max(1, r - bevel / 2))
    cr.set_source(linear(x, y, x + w * 0.6, y + h, (0.0, light), (0.5, light[:3] + (0.0,)),
                         (0.5, shade[:3] + (0.0,)), (1.0, shade)))
    cr.stroke()
    cr.restore()
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r)
    cr.set_line_width(1)
    set_rgb(cr, (80, 48, 6))
    cr.stroke()


def lettering(cr, text, x, baseline, size, face=("Liberation Sans", True, False),
              fill=None, outline=(60, 30, 0), ow=2.0, shadow=(1.5, 1.5), shadow_col=(25, 12, 0),
              centre=False, width=None):
    """Bold lettering with an outline and a hard shadow; returns the advance."""
    family, bold, italic = face
    font(cr, family, size, bold, italic)
    ext = cr.text_extents(text)
    if width is not None and ext.x_advance > width:
        font(cr, family, size * width / ext.x_advance, bold, italic)
        ext = cr.text_extents(text)
    if centre:
        x = x - ext.x_advance / 2 - ext.x_bearing / 2
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    if shadow:
        cr.move_to(x + shadow[0], baseline + shadow[1])
        cr.text_path(text)
        cr.set_line_width(ow * 2)
        set_rgb(cr, shadow_col)
        cr.fill_preserve()
        cr.stroke()
    cr.move_to(x, baseline)
    cr.text_path(text)
    if ow > 0:
        cr.set_line_width(ow * 2)
        set_rgb(cr, outline)
        cr.stroke_preserve()
    if fill is None:
        fill = linear(0, baseline - size * 0.75, 0, baseline,
                      (0.0, (255, 246, 170)), (0.45, (246, 204, 70)), (0.55, (222, 164, 40)),
                      (1.0, (255, 222, 110)))
    if isinstance(fill, tuple):
        set_rgb(cr, fill)
    else:
        cr.set_source(fill)
    cr.fill()
    return ext.x_advance


def felt(w, h, base, seed, amp=7.0, fibre=0.18):
    """A seamless felt texture: per-pixel grain plus short wrapped fibres, softened."""
    rnd = np.random.default_rng(seed)
    n = rnd.normal(0, amp, (h, w))
    for _ in range(int(w * h * fibre)):
        y, x = rnd.integers(0, h), rnd.integers(0, w)
        dx, dy = rnd.choice([-1, 0, 1]), rnd.choice([-1, 0, 1])
        v = rnd.normal(0, amp * 1.2)
        for k in range(4):
            n[(y + dy * k) % h, (x + dx * k) % w] += v * 0.5
    soft = (n + np.roll(n, 1, 0) + np.roll(n, -1, 0) + np.roll(n, 1, 1) + np.roll(n, -1, 1)) / 5
    out = np.empty((h, w, 3))
    for i in range(3):
        out[..., i] = base[i] + soft * (0.35 if i != 1 else 1.0) * (1 if base[i] > 20 else 0.4)
    return np.clip(np.rint(out), 1, 255).astype(np.uint8)


# --- tiles and fields ----------------------------------------------------------------------

def hig():
    return felt(80, 80, (6, 96, 40), 11)


def hig3():
    t = felt(80, 80, HS_BLUE, 12, amp=5).astype(np.int32)
    # a quiet diamond lattice in a lighter blue
    yy, xx = np.mgrid[0:80, 0:80]
    d = np.minimum(np.abs(((xx + yy) % 40) - 20), np.abs(((xx - yy) % 40) - 20))
    line = d >= 19
    t[line] += np.array([14, 14, 40])
    dots = ((xx % 40 == 0) & (yy % 40 == 20)) | ((xx % 40 == 20) & (yy % 40 == 0))
    t[dots] = (120, 120, 230)
    return np.clip(t, 1, 255).astype(np.uint8)


def fld():
    w, h = 164, 124
    base = felt(w, h, (14, 118, 52), 13, amp=6).astype(np.float64)
    # recessed: darker towards the edges
    yy, xx = np.mgrid[0:h, 0:w]
    edge = np.minimum(np.minimum(xx, w - 1 - xx), np.minimum(yy, h - 1 - yy))
    base *= (0.78 + 0.22 * np.clip(edge / 14.0, 0, 1))[..., None]
    arr = np.clip(base, 1, 255).astype(np.uint8)
    p = Pic(w, h)
    cr = p.cr
    cr.set_line_width(2)
    cr.rectangle(1, 1, w - 2, h - 2)
    cr.set_source(linear(0, 0, w, h, (0.0, (255, 230, 150)), (0.5, (212, 164, 64)),
                         (1.0, (120, 80, 20))))
    cr.stroke()
    cr.rectangle(2.5, 2.5, w - 5, h - 5)
    cr.set_line_width(1)
    set_rgb(cr, (0, 40, 15, 0.8))
    cr.stroke()
    r, g, b, a = p.rgba()
    al = (a / 255.0)[..., None]
    top = np.stack([r, g, b], axis=2)
    return np.clip(np.rint(top * al + arr * (1 - al)), 0, 255).astype(np.uint8)


# --- stop buttons --------------------------------------------------------------------------

def stop_button(colour, pressed=False):
    p = Pic(60, 59)
    cr = p.cr
    cx, cy = 30, 29.5
    ellipse(cr, cx, cy, 28.5, 28.5)
    cr.set_source(linear(0, 1, 0, 58, (0.0, (255, 232, 150)), (0.5, (200, 150, 50)),
                         (1.0, (110, 70, 15))))
    cr.fill()
    ellipse(cr, cx, cy, 28.5, 28.5)
    cr.set_line_width(1.2)
    set_rgb(cr, (70, 40, 5))
    cr.stroke()
    ellipse(cr, cx, cy, 23, 23)
    cr.set_source(linear(0, 6, 0, 53, (0.0, (90, 55, 10)), (1.0, (250, 220, 140))))
    cr.fill()
    hi, mid, lo = colour
    off = 1.2 if pressed else 0
    rr = 20.5 if pressed else 21.5
    ellipse(cr, cx, cy + off, rr, rr)
    cr.set_source(radial(cx - 7, cy - 8 + off, 1, cx, cy + off, rr, (0.0, hi), (0.55, mid), (1.0, lo)))
    cr.fill()
    if pressed:
        ellipse(cr, cx, cy + off, rr, rr)
        cr.set_source(radial(cx, cy + off, rr * 0.6, cx, cy + off, rr, (0.0, (0, 0, 0, 0.0)),
                             (1.0, (0, 0, 0, 0.35))))
        cr.fill()
    else:
        ellipse(cr, cx - 6, cy - 10, 11, 6.5)
        cr.set_source(radial(cx - 6, cy - 10, 0, cx - 6, cy - 10, 11,
                             (0.0, (255, 255, 255, 0.75)), (1.0, (255, 255, 255, 0.0))))
        cr.fill()
    # a fine ring of light at the lower rim of the dome
    cr.arc(cx, cy + off, rr - 1.5, 0.3, math.pi - 0.3)
    cr.set_line_width(1.2)
    set_rgb(cr, (255, 255, 255, 0.25 if pressed else 0.35))
    cr.stroke()
    return finish_keyed(p, KEY)


GREEN_DOME = ((170, 255, 150), (40, 190, 50), (0, 90, 20))
GREEN_PRESSED = ((110, 210, 100), (25, 150, 35), (0, 70, 15))
RED_DOME = ((255, 170, 150), (225, 30, 30), (120, 0, 5))


# --- pointer shapes ------------------------------------------------------------------------

def binary_rgba(p):
    r, g, b, a = p.rgba()
    on = a >= 128
    out = np.zeros((p.h, p.w, 4), np.uint8)
    out[..., 0] = np.where(on, np.rint(r), 0)
    out[..., 1] = np.where(on, np.rint(g), 0)
    out[..., 2] = np.where(on, np.rint(b), 0)
    out[..., 3] = np.where(on, 255, 0)
    return out


def dfl():
    """The plain arrow, tip at (0, 0)."""
    p = Pic(32, 32)
    cr = p.cr
    cr.set_antialias(cairo.ANTIALIAS_NONE)
    pts = [(0, 0), (0, 18), (4.5, 14), (7.6, 21.2), (10.6, 20), (7.6, 13), (13, 13)]
    cr.move_to(0.5, 0.5)
    for x, y in pts[1:]:
        cr.line_to(x + 0.5, y + 0.5)
    cr.close_path()
    set_rgb(cr, WHITE)
    cr.fill_preserve()
    cr.set_line_width(1)
    set_rgb(cr, BLACK)
    cr.stroke()
    arr = binary_rgba(p)
    arr[0, 0] = (0, 0, 0, 255)
    return arr


# fng: a hand whose index finger points up and a little to the left. Its hot spot is the
# fingertip pixel FNG_HOTSPOT = (x, y); the pointer code registers the shape with it.
FNG_HOTSPOT = (4, 0)


def fng():
    p = Pic(32, 32)
    cr = p.cr
    cr.translate(4.5, 1.3)
    cr.rotate(-0.3)   # the upright hand below leans to the left

    def hand():
        # the index finger, tip at (0, 0)
        rounded_rect(cr, -2.8, 0, 5.6, 16, 2.8)
        # three folded fingers to its right
        for k in range(3):
            rounded_rect(cr, 2.2 + k * 4.0, 9.0 + k * 0.6, 4.6, 8, 2.2)
        # palm and back of the hand
        rounded_rect(cr, -2.8, 12.5, 16.6, 11.5, 4)
        # the thumb along the left, folded in front
        cr.save()
        cr.translate(-2.6, 16.5)
        cr.rotate(-0.55)
        rounded_rect(cr, -3.2, -2.4, 8.6, 4.8, 2.4)
        cr.restore()
        # cuff
        rounded_rect(cr, -1.0, 23.2, 14.4, 5.2, 1.0)

    hand()
    cr.set_line_width(2.0)
    set_rgb(cr, BLACK)
    cr.stroke_preserve()
    set_rgb(cr, WHITE)
    cr.fill()
    set_rgb(cr, BLACK)
    for k in range(2):
        cr.move_to(6.6 + k * 4.0, 11.0 + k * 0.6)
        cr.line_to(6.6 + k * 4.0, 16.0)
        cr.set_line_width(1.0)
        cr.stroke()
    cr.move_to(-0.6, 23.2)
    cr.line_to(13.0, 23.2)
    cr.set_line_width(1.0)
    cr.stroke()
    arr = binary_rgba(p)
    arr[FNG_HOTSPOT[1], FNG_HOTSPOT[0]] = (0, 0, 0, 255)  # the tip itself is drawn
    return arr


# --- reel frame and plates -----------------------------------------------------------------

def rahmen1():
    w, h = 197, 171
    wx, wy, ww, wh = 19, 25, 160, 122   # the black window behind the reel image
    p = Pic(w, h)
    cr = p.cr
    cr.rectangle(0, 0, w, h)
    cr.set_source(linear(0, 0, 0, h, (0.0, (246, 210, 120)), (0.4, (212, 164, 64)),
                         (1.0, (138, 92, 24))))
    cr.fill()
    brushed(cr, 0, 0, w, h, 21, 0.12)
    # outer bevel: a light top-left and a dark bottom-right edge
    for i, (lt, dk) in enumerate((((255, 238, 170), (90, 55, 8)), ((240, 205, 120), (120, 78, 15)))):
        cr.set_line_width(1)
        set_rgb(cr, lt)
        cr.move_to(i + 0.5, h - i)
        cr.line_to(i + 0.5, i + 0.5)
        cr.line_to(w - i, i + 0.5)
        cr.stroke()
        set_rgb(cr, dk)
        cr.move_to(w - i - 0.5, i)
        cr.line_to(w - i - 0.5, h - i - 0.5)
        cr.line_to(i, h - i - 0.5)
        cr.stroke()
    # an engraved line around the whole plate
    cr.rectangle(6.5, 6.5, w - 13, h - 13)
    cr.set_line_width(1)
    set_rgb(cr, (120, 80, 15, 0.9))
    cr.stroke()
    cr.rectangle(7.5, 7.5, w - 13, h - 13)
    set_rgb(cr, (255, 235, 160, 0.7))
    cr.stroke()
    # sunken bevel around the window
    for i in range(5):
        t = i / 4
        set_rgb(cr, (int(110 + 60 * t), int(70 + 45 * t), int(12 + 20 * t)))
        cr.move_to(wx - 5 + i + 0.5, wy + wh + 5 - i)
        cr.line_to(wx - 5 + i + 0.5, wy - 5 + i + 0.5)
        cr.line_to(wx + ww + 5 - i, wy - 5 + i + 0.5)
        cr.stroke()
        set_rgb(cr, (int(255 - 20 * t), int(236 - 30 * t), int(170 - 40 * t)))
        cr.move_to(wx + ww + 5 - i - 0.5, wy - 5 + i)
        cr.line_to(wx + ww + 5 - i - 0.5, wy + wh + 5 - i - 0.5)
        cr.line_to(wx - 5 + i, wy + wh + 5 - i - 0.5)
        cr.stroke()
    cr.rectangle(wx, wy, ww, wh)
    set_rgb(cr, BLACK)
    cr.fill()
    # four rivets
    for x, y in ((11, 12), (w - 12, 12), (11, h - 12), (w - 12, h - 12)):
        ellipse(cr, x, y, 3.2, 3.2)
        cr.set_source(radial(x - 1, y - 1, 0, x, y, 3.2, (0.0, (255, 250, 220)), (0.6, (200, 150, 50)),
                             (1.0, (90, 55, 8))))
        cr.fill()
    # pay-line arrows pointing at the middle of the window
    my = wy + wh / 2
    for x0, d in ((wx - 6, 1), (wx + ww + 6, -1)):
        cr.move_to(x0 - d * 9, my - 6)
        cr.line_to(x0, my)
        cr.line_to(x0 - d * 9, my + 6)
        cr.close_path()
        cr.set_source(linear(0, my - 6, 0, my + 6, (0.0, (255, 120, 90)), (1.0, (160, 0, 10))))
        cr.fill_preserve()
        cr.set_line_width(1)
        set_rgb(cr, (70, 0, 0))
        cr.stroke()
    arr = finish_opaque(p, BLACK)
    arr[1, 1] = FRAME_GOLD   # the palette draws its lines and numbers in this colour
    return arr


def fach(seed):
    w, h = 199, 54
    p = Pic(w, h)
    cr = p.cr
    gold_plate(cr, 0, 0, w, h, 7, seed=seed, bevel=3)
    # the recessed bronze display area
    rounded_rect(cr, 8, 6, w - 16, h - 12, 5)
    cr.set_source(linear(0, 6, 0, h - 6, (0.0, (60, 36, 8)), (0.5, (112, 74, 24)),
                         (1.0, (140, 96, 36))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    brushed(cr, 8, 6, w - 16, h - 12, seed + 5, 0.16)
    cr.restore()
    rounded_rect(cr, 8.5, 6.5, w - 17, h - 13, 5)
    cr.set_line_width(1)
    cr.set_source(linear(0, 6, 0, h - 6, (0.0, (50, 28, 4)), (1.0, (255, 232, 150))))
    cr.stroke()
    for x in (4.5, w - 4.5):
        ellipse(cr, x, h / 2, 2.2, 2.2)
        cr.set_source(radial(x - 0.6, h / 2 - 0.6, 0, x, h / 2, 2.2, (0.0, (255, 250, 220)),
                             (1.0, (110, 70, 10))))
        cr.fill()
    return finish_opaque(p, FELT)


# --- banners -------------------------------------------------------------------------------

def banner(w, h, text, size, fill=None, outline=(70, 30, 0), face=("Liberation Sans", True, True),
           baseline=None, ow=2.0):
    p = Pic(w, h)
    lettering(p.cr, text, w / 2, baseline if baseline is not None else h * 0.5 + size * 0.36, size,
              face=face, fill=fill, outline=outline, ow=ow, centre=True, width=w - 8)
    return finish_keyed(p, KEY)


def mille():
    return banner(368, 34, "Erreiche die Million", 28, baseline=26)


def winner(red=False):
    if red:
        fill = linear(0, 4, 0, 24, (0.0, (255, 150, 130)), (0.5, (235, 30, 30)), (1.0, (170, 0, 10)))
        outline = (60, 0, 0)
    else:
        fill = linear(0, 4, 0, 24, (0.0, (255, 255, 190)), (0.5, (255, 236, 30)), (1.0, (230, 170, 0)))
        outline = (80, 40, 0)
    return banner(198, 28, "GESCHAFFT", 24, fill=fill, outline=outline,
                  face=("Liberation Sans", True, False), baseline=23)


def image5():
    fill = linear(0, 5, 0, 25, (0.0, (255, 200, 150)), (0.5, (250, 90, 40)), (1.0, (190, 20, 10)))
    return banner(238, 29, "Zeit abgelaufen", 24, fill=fill, outline=(50, 0, 0), baseline=23)


def image8():
    """Small olive lettering, hinted and unsmoothed so that it stays crisp on its key."""
    p = Pic(252, 19)
    cr = p.cr
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_NONE)
    fo.set_hint_style(cairo.HINT_STYLE_FULL)
    cr.set_font_options(fo)
    font(cr, "DejaVu Sans", 13, bold=True)
    text = "Felder für die Zusatz-Wette"
    ext = cr.text_extents(text)
    x = round((252 - ext.x_advance) / 2)
    cr.move_to(x + 1, 15)
    set_rgb(cr, (0, 40, 16))
    cr.show_text(text)
    cr.move_to(x, 14)
    set_rgb(cr, (190, 186, 80))
    cr.show_text(text)
    return finish_keyed(p, KEY)


# --- gold bars, question mark, faces, stars ------------------------------------------------

def gold_bar(cr, x, y, w, h, depth, seed):
    """One ingot: a trapezoid top face and a front face."""
    top = [(x + depth, y), (x + w - depth, y), (x + w, y + depth * 0.8), (x, y + depth * 0.8)]
    front = [(x, y + depth * 0.8), (x + w, y + depth * 0.8), (x + w - 2, y + h), (x + 2, y + h)]
    cr.new_path()
    cr.move_to(*top[0])
    for q in top[1:]:
        cr.line_to(*q)
    cr.close_path()
    cr.set_source(linear(0, y, 0, y + depth, (0.0, (255, 246, 180)), (1.0, (240, 200, 90))))
    cr.fill_preserve()
    cr.set_line_width(1.2)
    set_rgb(cr, (100, 62, 5))
    cr.stroke()
    cr.move_to(*front[0])
    for q in front[1:]:
        cr.line_to(*q)
    cr.close_path()
    cr.set_source(linear(0, y + depth, 0, y + h, (0.0, (236, 186, 60)), (0.5, (200, 140, 30)),
                         (1.0, (140, 90, 15))))
    cr.fill_preserve()
    cr.set_line_width(1.2)
    set_rgb(cr, (90, 55, 5))
    cr.stroke()
    # the stamp on the front
    rounded_rect(cr, x + w * 0.3, y + depth * 0.8 + 4, w * 0.4, h - depth * 0.8 - 8, 2)
    cr.set_line_width(1)
    set_rgb(cr, (130, 82, 10, 0.8))
    cr.stroke()
    gloss_line = linear(x, 0, x + w, 0, (0.0, (255, 255, 255, 0.0)), (0.3, (255, 255, 240, 0.55)),
                        (0.45, (255, 255, 255, 0.0)))
    cr.move_to(*top[0])
    for q in top[1:]:
        cr.line_to(*q)
    cr.close_path()
    cr.set_source(gloss_line)
    cr.fill()


def gewonnen():
    p = Pic(133, 95)
    cr = p.cr
    bw, bh, d = 58, 26, 10
    # two ingots below, two stacked on top of them
    gold_bar(cr, 4, 64, bw, bh, d, 0)
    gold_bar(cr, 71, 64, bw, bh, d, 1)
    gold_bar(cr, 37, 38, bw, bh, d, 3)
    gold_bar(cr, 37, 10, bw, bh, d, 4)
    # sparkles
    for x, y, s in ((22, 30, 7), (112, 44, 6), (100, 12, 5)):
        star_path(cr, x, y, s, s * 0.22, 4, 0)
        set_rgb(cr, (255, 250, 210))
        cr.fill_preserve()
        cr.set_line_width(0.8)
        set_rgb(cr, (180, 130, 20))
        cr.stroke()
    return finish_keyed(p, KEY)


def frage1():
    p = Pic(100, 100)
    cr = p.cr
    fill = linear(0, 8, 0, 92, (0.0, (255, 255, 190)), (0.4, (255, 230, 40)), (1.0, (220, 160, 0)))
    lettering(cr, "?", 50, 88, 104, face=("DejaVu Sans", True, False), fill=fill,
              outline=(90, 50, 0), ow=3, shadow=(3, 3), centre=True)
    return finish_keyed(p, KEY)


def face(w, h, happy):
    p = Pic(w, h)
    cr = p.cr
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1.5
    if happy:
        hi, mid, lo, edge = (255, 250, 170), (255, 214, 30), (220, 140, 0), (110, 60, 0)
    else:
        hi, mid, lo, edge = (255, 160, 140), (225, 40, 35), (140, 0, 10), (70, 0, 0)
    ellipse(cr, cx, cy, r + 1.2, r + 1.2)
    set_rgb(cr, edge)
    cr.fill()
    ellipse(cr, cx, cy, r, r)
    cr.set_source(radial(cx - r * 0.35, cy - r * 0.4, 1, cx, cy, r, (0.0, hi), (0.6, mid), (1.0, lo)))
    cr.fill()
    ink = (60, 25, 0) if happy else (60, 0, 0)
    if happy:
        # laughing: eyes squeezed into arcs, a wide open mouth
        for ex in (cx - r * 0.36, cx + r * 0.36):
            cr.arc(ex, cy - r * 0.18, r * 0.16, math.pi * 1.1, math.pi * 1.9)
            cr.set_line_width(3)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            set_rgb(cr, ink)
            cr.stroke()
        cr.move_to(cx - r * 0.55, cy + r * 0.12)
        cr.curve_to(cx - r * 0.45, cy + r * 0.85, cx + r * 0.45, cy + r * 0.85, cx + r * 0.55, cy + r * 0.12)
        cr.close_path()
        set_rgb(cr, (120, 20, 10))
        cr.fill_preserve()
        cr.set_line_width(2)
        set_rgb(cr, ink)
        cr.stroke()
        cr.rectangle(cx - r * 0.45, cy + r * 0.12, r * 0.9, r * 0.14)
        set_rgb(cr, (250, 248, 235))
        cr.fill()
        ellipse(cr, cx, cy + r * 0.55, r * 0.22, r * 0.1)
        set_rgb(cr, (230, 90, 80))
        cr.fill()
    else:
        for ex in (cx - r * 0.34, cx + r * 0.34):
            ellipse(cr, ex, cy - r * 0.15, r * 0.09, r * 0.15)
            set_rgb(cr, ink)
            cr.fill()
            # drooping brows
            d = -1 if ex < cx else 1
            cr.move_to(ex - d * r * 0.18, cy - r * 0.42)
            cr.line_to(ex + d * r * 0.12, cy - r * 0.52)
            cr.set_line_width(2.2)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.stroke()
        cr.move_to(cx - r * 0.42, cy + r * 0.55)
        cr.curve_to(cx - r * 0.2, cy + r * 0.22, cx + r * 0.2, cy + r * 0.22, cx + r * 0.42, cy + r * 0.55)
        cr.set_line_width(3)
        set_rgb(cr, ink)
        cr.stroke()
        # a tear
        tx, ty = cx + r * 0.42, cy + r * 0.1
        cr.move_to(tx, ty - 6)
        cr.curve_to(tx + 4, ty, tx + 4, ty + 4, tx, ty + 4)
        cr.curve_to(tx - 4, ty + 4, tx - 4, ty, tx, ty - 6)
        set_rgb(cr, (140, 200, 255))
        cr.fill_preserve()
        cr.set_line_width(1)
        set_rgb(cr, (20, 60, 140))
        cr.stroke()
    ellipse(cr, cx - r * 0.35, cy - r * 0.55, r * 0.3, r * 0.14, -0.4)
    cr.set_source(radial(cx - r * 0.35, cy - r * 0.55, 0, cx - r * 0.35, cy - r * 0.55, r * 0.3,
                         (0.0, (255, 255, 255, 0.7)), (1.0, (255, 255, 255, 0.0))))
    cr.fill()
    return finish_keyed(p, KEY)


def faceted_star(cr, cx, cy, ro, ri, outline, lw):
    """A five-pointed star whose arms are split into a lit and a shaded facet."""
    pts = []
    for i in range(10):
        rr = ro if i % 2 == 0 else ri
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    star_path(cr, cx, cy, ro, ri)
    set_rgb(cr, outline)
    cr.set_line_width(lw * 2)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke_preserve()
    cr.fill()
    light_dir = (-0.6, -0.8)
    for i in range(10):
        a, b = pts[i], pts[(i + 1) % 10]
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        n = math.hypot(mx, my) or 1
        lit = (mx * light_dir[0] + my * light_dir[1]) / n
        t = (lit + 1) / 2
        col = (int(200 + 55 * t), int(130 + 110 * t), int(10 + 150 * t * t))
        cr.move_to(cx, cy)
        cr.line_to(*a)
        cr.line_to(*b)
        cr.close_path()
        set_rgb(cr, col)
        cr.fill()


def stn():
    p = Pic(120, 120)
    faceted_star(p.cr, 60, 63, 57, 23, (120, 70, 0), 1.2)
    return finish_fruit(p)


def regi():
    p = Pic(39, 39)
    faceted_star(p.cr, 19.5, 20.5, 18.5, 7.6, (150, 95, 5), 0.5)
    return finish_keyed(p, BLACK)


# --- lever (replaces the simple one above) -------------------------------------------------

def lever_housing(cr, top):
    """The golden pivot housing fixed to the machine's side (left edge), hub returned."""
    y0, y1 = top, top + 72
    rounded_rect(cr, -12, y0, 66, y1 - y0, 10)
    cr.set_source(linear(0, y0, 0, y1, (0.0, (255, 230, 150)), (0.3, (222, 172, 70)),
                         (0.75, (160, 110, 32)), (1.0, (100, 64, 14))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    brushed(cr, 0, y0, 54, y1 - y0, 31, 0.14)
    cr.restore()
    cr.set_line_width(2)
    set_rgb(cr, (80, 48, 6))
    cr.stroke()
    # the slot the lever travels in
    rounded_rect(cr, 23, y0 + 6, 10, 40, 5)
    set_rgb(cr, (50, 28, 4))
    cr.fill()
    for sx, sy in ((8, y0 + 62), (44, y0 + 62)):
        ellipse(cr, sx, sy, 2.6, 2.6)
        cr.set_source(radial(sx - 0.8, sy - 0.8, 0, sx, sy, 2.6, (0.0, (255, 250, 220)),
                             (1.0, (100, 62, 8))))
        cr.fill()
    return (28, top + 42)


def hub(cr, x, y, r=14):
    ellipse(cr, x, y, r + 1, r + 1)
    set_rgb(cr, (70, 40, 4))
    cr.fill()
    ellipse(cr, x, y, r, r)
    cr.set_source(radial(x - 5, y - 5, 1, x, y, r, (0.0, (255, 246, 200)), (0.6, (206, 156, 54)),
                         (1.0, (120, 76, 14))))
    cr.fill()
    ellipse(cr, x, y, r * 0.45, r * 0.45)
    cr.set_source(radial(x + 1, y + 1, 0, x, y, r * 0.45, (0.0, (140, 90, 20)), (1.0, (250, 220, 140))))
    cr.fill()


def lever_shaft(cr, x0, y0, x1, y1, w0, w1):
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang), math.cos(ang)
    cr.move_to(x0 + nx * w0 / 2, y0 + ny * w0 / 2)
    cr.line_to(x1 + nx * w1 / 2, y1 + ny * w1 / 2)
    cr.line_to(x1 - nx * w1 / 2, y1 - ny * w1 / 2)
    cr.line_to(x0 - nx * w0 / 2, y0 - ny * w0 / 2)
    cr.close_path()
    cr.set_source(linear(x1 + nx * w1 / 2, y1 + ny * w1 / 2, x1 - nx * w1 / 2, y1 - ny * w1 / 2,
                         (0.0, (130, 84, 18)), (0.35, (255, 232, 160)), (0.6, (220, 170, 70)),
                         (1.0, (120, 76, 14))))
    cr.fill_preserve()
    cr.set_line_width(1)
    set_rgb(cr, (80, 48, 6))
    cr.stroke()


def lever_ball(cr, cx, cy, r):
    # every pixel of the ball keeps red above 120: the whole knob is the hot zone
    ellipse(cr, cx, cy, r, r)
    set_rgb(cr, (135, 0, 8))
    cr.fill()
    ellipse(cr, cx, cy, r - 1.2, r - 1.2)
    cr.set_source(radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                         (0.0, (255, 160, 140)), (0.45, (232, 30, 30)), (0.9, (160, 0, 10)),
                         (1.0, (150, 0, 10))))
    cr.fill()
    ellipse(cr, cx + r * 0.3, cy + r * 0.5, r * 0.45, r * 0.2, -0.5)
    cr.set_source(radial(cx + r * 0.3, cy + r * 0.5, 0, cx + r * 0.3, cy + r * 0.5, r * 0.45,
                         (0.0, (255, 120, 100, 0.5)), (1.0, (255, 120, 100, 0.0))))
    cr.fill()
    ellipse(cr, cx - r * 0.36, cy - r * 0.42, r * 0.34, r * 0.2, -0.6)
    cr.set_source(radial(cx - r * 0.36, cy - r * 0.42, 0, cx - r * 0.36, cy - r * 0.42, r * 0.34,
                         (0.0, (255, 250, 245, 0.95)), (1.0, (255, 200, 190, 0.0))))
    cr.fill()


def ferrule(cr, x, y, w):
    rounded_rect(cr, x - w / 2, y - 3, w, 7, 2)
    cr.set_source(linear(x - w / 2, 0, x + w / 2, 0, (0.0, (130, 84, 18)), (0.4, (255, 236, 170)),
                         (1.0, (120, 76, 14))))
    cr.fill_preserve()
    cr.set_line_width(1)
    set_rgb(cr, (80, 48, 6))
    cr.stroke()


def hebel():
    p = Pic(72, 276)
    cr = p.cr
    hx, hy = lever_housing(cr, 196)
    lever_shaft(cr, hx, hy, 43, 46, 10, 7)
    hub(cr, hx, hy)
    ferrule(cr, 43, 50, 12)
    lever_ball(cr, 43, 27, 23)
    return finish_keyed(p, LEVER_GREEN)


def hebelu():
    p = Pic(72, 162)
    cr = p.cr
    hx, hy = lever_housing(cr, 196 - 114)
    # pulled towards the player: seen end-on the shaft is short and the knob, nearer, is larger
    lever_shaft(cr, hx, hy, 37, 66, 11, 10)
    hub(cr, hx, hy)
    ferrule(cr, 37, 72, 15)
    lever_ball(cr, 37, 44, 28)
    return finish_keyed(p, LEVER_GREEN)


# --- picture buttons -----------------------------------------------------------------------

def enamel(cr, cx, cy, r, colour, pressed=False):
    hi, mid, lo = colour
    ellipse(cr, cx, cy, r + 2.2, r + 2.2)
    cr.set_source(linear(0, cy - r, 0, cy + r, (0.0, (110, 70, 12)), (1.0, (255, 236, 170))))
    cr.fill()
    ellipse(cr, cx, cy, r, r)
    cr.set_source(radial(cx - r * 0.3, cy - r * 0.4, 1, cx, cy, r, (0.0, hi), (0.6, mid), (1.0, lo)))
    cr.fill()
    if not pressed:
        ellipse(cr, cx - r * 0.2, cy - r * 0.5, r * 0.6, r * 0.3)
        cr.set_source(radial(cx - r * 0.2, cy - r * 0.5, 0, cx - r * 0.2, cy - r * 0.5, r * 0.6,
                             (0.0, (255, 255, 255, 0.45)), (1.0, (255, 255, 255, 0.0))))
        cr.fill()


ENAMEL_GREEN = ((70, 170, 90), (10, 110, 45), (0, 55, 20))
ENAMEL_RED = ((255, 130, 110), (200, 20, 20), (100, 0, 5))
SYMBOL = (255, 232, 150)
SYMBOL_EDGE = (40, 20, 0)


def symbol(cr, kind, cx, cy, s, colour=SYMBOL, edge=SYMBOL_EDGE, line=False):
    """The button symbols; line=True draws them as plain strokes for the info page."""
    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)

    def paint(width):
        if line:
            set_rgb(cr, colour)
            cr.set_line_width(width)
            cr.stroke()
        else:
            set_rgb(cr, edge)
            cr.set_line_width(width + 2)
            cr.stroke_preserve()
            set_rgb(cr, colour)
            cr.set_line_width(width)
            cr.stroke()

    if kind in ("i", "B"):
        face = ("DejaVu Serif", True, False) if kind == "i" else ("DejaVu Sans", True, False)
        font(cr, face[0], s * 1.5, bold=True)
        ext = cr.text_extents(kind)
        cr.move_to(cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2)
        cr.text_path(kind)
        if line:
            set_rgb(cr, colour)
            cr.fill()
        else:
            set_rgb(cr, edge)
            cr.set_line_width(2)
            cr.stroke_preserve()
            set_rgb(cr, colour)
            cr.fill()
    elif kind == "down":
        cr.move_to(cx, cy - s * 0.55)
        cr.line_to(cx, cy + s * 0.45)
        cr.move_to(cx - s * 0.42, cy + s * 0.05)
        cr.line_to(cx, cy + s * 0.5)
        cr.line_to(cx + s * 0.42, cy + s * 0.05)
        paint(s * 0.2)
    elif kind == "cross":
        d = s * 0.42
        cr.move_to(cx - d, cy - d)
        cr.line_to(cx + d, cy + d)
        cr.move_to(cx + d, cy - d)
        cr.line_to(cx - d, cy + d)
        paint(s * 0.22)
    elif kind in ("speaker", "speaker_on", "speaker_off"):
        x0 = cx - s * 0.55
        cr.move_to(x0, cy - s * 0.2)
        cr.line_to(x0 + s * 0.25, cy - s * 0.2)
        cr.line_to(x0 + s * 0.6, cy - s * 0.52)
        cr.line_to(x0 + s * 0.6, cy + s * 0.52)
        cr.line_to(x0 + s * 0.25, cy + s * 0.2)
        cr.line_to(x0, cy + s * 0.2)
        cr.close_path()
        if line:
            set_rgb(cr, colour)
            cr.set_line_width(s * 0.11)
            cr.stroke()
        else:
            set_rgb(cr, edge)
            cr.set_line_width(2)
            cr.stroke_preserve()
            set_rgb(cr, colour)
            cr.fill()
        if kind in ("speaker", "speaker_on"):
            for k, rr in enumerate((0.3, 0.55)):
                cr.new_sub_path()
                cr.arc(x0 + s * 0.62, cy, s * rr + s * 0.08, -0.8, 0.8)
                paint(s * 0.1)
                cr.new_path()
        else:
            d = s * 0.16
            ox = x0 + s * 0.92
            cr.move_to(ox - d, cy - d)
            cr.line_to(ox + d, cy + d)
            cr.move_to(ox + d, cy - d)
            cr.line_to(ox - d, cy + d)
            paint(s * 0.1)
    elif kind in ("up_tri", "down_tri"):
        d = -1 if kind == "up_tri" else 1
        cr.move_to(cx - s * 0.6, cy - d * s * 0.32)
        cr.line_to(cx + s * 0.6, cy - d * s * 0.32)
        cr.line_to(cx, cy + d * s * 0.38)
        cr.close_path()
        if line:
            set_rgb(cr, colour)
            cr.set_line_width(1.6)
            cr.stroke()
        else:
            set_rgb(cr, edge)
            cr.set_line_width(1.6)
            cr.stroke_preserve()
            set_rgb(cr, colour)
            cr.fill()
    cr.restore()


def round_button(kind, pressed, ground, enamel_colour=ENAMEL_GREEN, seed=1):
    p = Pic(42, 41)
    cr = p.cr
    gold_plate(cr, 0, 0, 42, 41, 7, seed=seed, pressed=pressed, bevel=2.5)
    o = 1 if pressed else 0
    enamel(cr, 21 + o, 20.5 + o, 13.2, enamel_colour, pressed)
    symbol(cr, kind, 21 + o, 20.5 + o, 13)
    return finish_opaque(p, ground)


def small_button(kind, pressed, ground):
    p = Pic(32, 17)
    cr = p.cr
    gold_plate(cr, 0, 0, 32, 17, 4, seed=7, pressed=pressed, bevel=1.5)
    o = 1 if pressed else 0
    symbol(cr, kind, 16 + o, 8.5 + o, 11, colour=(10, 110, 45), edge=(0, 40, 10))
    return finish_opaque(p, ground)


def text_button(w, h, text, pressed, ground, size=17, ink=(0, 80, 30), seed=3):
    p = Pic(w, h)
    cr = p.cr
    gold_plate(cr, 0, 0, w, h, 8, seed=seed, pressed=pressed, bevel=2.5)
    o = 1 if pressed else 0
    font(cr, "Liberation Sans", size, bold=True)
    ext = cr.text_extents(text)
    x = (w - ext.x_advance) / 2 + o
    y = h / 2 + ext.height / 2 - 0.5 + o
    # engraved: a light edge below, the dark letters on top
    cr.move_to(x + 0.8, y + 1)
    cr.text_path(text)
    set_rgb(cr, (255, 240, 190, 0.9))
    cr.fill()
    cr.move_to(x, y)
    cr.text_path(text)
    set_rgb(cr, ink)
    cr.fill()
    return finish_opaque(p, ground)


def two_frames(make):
    """Strip of pbNotEnabled buttons: the normal look, then the greyed one."""
    up, down = make(False), make(True)
    return hstack(up, greyed(up)), hstack(down, greyed(down))


# --- high-score and info windows -----------------------------------------------------------

def bestenliste():
    p = Pic(176, 30)
    cr = p.cr
    gold_plate(cr, 0, 0, 176, 30, 6, seed=41, bevel=2)
    rounded_rect(cr, 4, 4, 168, 22, 4)
    cr.set_source(linear(0, 4, 0, 26, (0.0, (10, 12, 60)), (1.0, (40, 44, 150))))
    cr.fill()
    lettering(cr, "Bestenliste", 88, 23, 21, face=("Liberation Sans", True, False),
              outline=(20, 10, 0), ow=1.0, shadow=(1, 1), shadow_col=(0, 0, 20), centre=True)
    return finish_opaque(p, HS_BLUE)


def crisp_text(w, h, text, colour, shadow, key, size, baseline, family="DejaVu Sans"):
    p = Pic(w, h)
    cr = p.cr
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_NONE)
    fo.set_hint_style(cairo.HINT_STYLE_FULL)
    cr.set_font_options(fo)
    font(cr, family, size, bold=True)
    ext = cr.text_extents(text)
    x = round((w - ext.x_advance) / 2)
    cr.move_to(x + 1, baseline + 1)
    set_rgb(cr, shadow)
    cr.show_text(text)
    cr.move_to(x, baseline)
    set_rgb(cr, colour)
    cr.show_text(text)
    return finish_keyed(p, key)


def name_prompt():
    return crisp_text(279, 16, "Geben Sie bitte Ihren Namen ein", (128, 255, 255), (0, 0, 30),
                      HS_BLUE, 13, 12)


def info_title():
    p = Pic(311, 85)
    cr = p.cr
    set_rgb(cr, PAGE_GREEN)
    for text, size, bold, italic, base, family in (
            ("ZEM-Software", 12, False, False, 12, "DejaVu Sans"),
            ("TROMBIX", 36, True, False, 46, "DejaVu Serif"),
            ("Erreiche die Million", 14, False, True, 64, "DejaVu Serif"),
            ("Kurz-Info", 15, True, False, 82, "DejaVu Sans")):
        font(cr, family, size, bold, italic)
        ext = cr.text_extents(text)
        cr.move_to((311 - ext.x_advance) / 2, base)
        cr.show_text(text)
    return finish_opaque(p, PAGE)


def info_icon(w, h, kind):
    p = Pic(w, h)
    cr = p.cr
    if w == 42:
        ellipse(cr, 21, 20.5, 15, 15)
        set_rgb(cr, PAGE_GREEN)
        cr.set_line_width(2)
        cr.stroke()
        symbol(cr, kind, 21, 20.5, 12, colour=PAGE_GREEN, line=True)
    else:
        rounded_rect(cr, 1, 1, w - 2, h - 2, 3)
        set_rgb(cr, PAGE_GREEN)
        cr.set_line_width(1.2)
        cr.stroke()
        symbol(cr, kind, w / 2, h / 2, 10, colour=PAGE_GREEN, line=True)
    return finish_opaque(p, PAGE)


def close_cross(pressed):
    p = Pic(42, 41)
    cr = p.cr
    o = 1 if pressed else 0
    cx, cy = 21 + o, 20.5 + o
    ellipse(cr, cx, cy, 18, 18)
    set_rgb(cr, (90, 0, 0))
    cr.fill()
    ellipse(cr, cx, cy, 16.8, 16.8)
    hi, mid, lo = ENAMEL_RED if not pressed else ((220, 90, 80), (170, 10, 10), (90, 0, 0))
    cr.set_source(radial(cx - 5, cy - 7, 1, cx, cy, 17, (0.0, hi), (0.6, mid), (1.0, lo)))
    cr.fill()
    symbol(cr, "cross", cx, cy, 18, colour=(255, 248, 235), edge=(100, 0, 0))
    if not pressed:
        ellipse(cr, cx - 3, cy - 9, 9, 4.5)
        cr.set_source(radial(cx - 3, cy - 9, 0, cx - 3, cy - 9, 9, (0.0, (255, 255, 255, 0.5)),
                             (1.0, (255, 255, 255, 0.0))))
        cr.fill()
    return finish_opaque(p, PAGE)


def draw_all(out):
    import fruits
    symbols = [f() for f in fruits.ALL]
    for i, arr in enumerate(symbols):
        out(f"o{i + 1}", arr)
    out("fld", fld())
    out("hig", hig())
    out("hig3", hig3(), "palette")
    kno = stop_button(RED_DOME)
    out("kn", stop_button(GREEN_DOME))
    out("kno", kno)
    out("knu", stop_button(GREEN_PRESSED, pressed=True))
    out("dfl", dfl(), "rgba")
    out("fng", fng(), "rgba")

    out("form1/hebel", hebel())
    out("form1/hebelu", hebelu())
    out("form1/rahmen1", rahmen1())
    out("form1/knopf1", kno)
    out("form1/fach", fach(61))
    out("form1/fach2", fach(62))
    out("form1/mille", mille())
    out("form1/winner", winner())
    out("form1/winn2", winner(red=True))
    out("form1/gewonnen", gewonnen())
    out("form1/Image5", image5())
    out("form1/Image8", image8())
    out("form1/frage1", frage1())
    out("form1/grins", face(66, 68, True))
    out("form1/verloren", face(68, 68, False))
    out("form1/stn", stn())
    out("form1/regi", regi())
    for name, kind in (("info", "i"), ("liste", "B"), ("mini", "down"), ("aus", "cross")):
        up, down = two_frames(lambda pr, k=kind: round_button(k, pr, FELT))
        out(f"form1/{name}_up", up)
        out(f"form1/{name}_down", down)
    for name, kind in (("noben", "up_tri"), ("nunten", "down_tri")):
        up, down = two_frames(lambda pr, k=kind: small_button(k, pr, FELT))
        out(f"form1/{name}_up", up)
        out(f"form1/{name}_down", down)
    out("form1/nochmal_up", text_button(126, 41, "Noch einmal", False, FELT))
    out("form1/nochmal_down", text_button(126, 41, "Noch einmal", True, FELT))
    # sound switch: up = sound off (red), down = sound on (green)
    out("form1/lsp_up", round_button("speaker_off", False, FELT, ENAMEL_RED))
    out("form1/lsp_down", round_button("speaker_on", True, FELT, ENAMEL_GREEN))

    out("form2/bl", bestenliste())
    out("form2/Image1", name_prompt())
    out("form2/aus_up", round_button("cross", False, HS_BLUE, ENAMEL_RED))
    out("form2/aus_down", round_button("cross", True, HS_BLUE, ENAMEL_RED))
    up, down = two_frames(lambda pr: text_button(64, 41, "OK", pr, HS_BLUE, size=19))
    out("form2/ok_up", up)
    out("form2/ok_down", down)
    out("form2/loesch_up", text_button(126, 41, "Löschen", False, HS_BLUE))
    out("form2/loesch_down", text_button(126, 41, "Löschen", True, HS_BLUE))

    out("form3/Image1", info_title())
    out("form3/aus_up", close_cross(False))
    out("form3/aus_down", close_cross(True))
    for n, kind in ((2, "i"), (3, "B"), (4, "down"), (5, "cross"), (8, "speaker")):
        out(f"form3/Image{n}", info_icon(42, 41, kind))
    out("form3/Image6", info_icon(31, 17, "up_tri"))
    out("form3/Image7", info_icon(31, 17, "down_tri"))

    # The window's icons; the other sizes of the package come with them (icons.py).
    import icons
    for size in icons.WINDOW_SIZES:
        out("trombix" if size == 128 else f"trombix{size}", icons.icon(size), "rgba")

"""The ten reel symbols, 160 x 120 on pure white: nine glossy fruits and the gold-coin joker.

The ground stays pure white and every painted pixel stays below the game's near-white limit
(finish_fruit); outlines are darker than the fruit so the snapped edge reads crisp on white.
"""

import math
import random

import cairo

from artlib import (Pic, ellipse, finish_fruit, font, linear, radial, set_rgb, star_path)

W, H = 160, 120


def gloss(cr, cx, cy, rx, ry, angle=0.0, strength=0.85):
    """A soft specular highlight: an ellipse fading from near-white to nothing."""
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.set_source(radial(0, 0, 0, 0, 0, 1, (0.0, (252, 250, 244, strength)),
                         (0.55, (252, 250, 244, strength * 0.45)), (1.0, (252, 250, 244, 0.0))))
    cr.fill()
    cr.restore()


def highlight(cr, cx, cy, r, strength=0.95):
    ellipse(cr, cx, cy, r, r)
    cr.set_source(radial(cx, cy, 0, cx, cy, r, (0.0, (252, 251, 248, strength)),
                         (1.0, (252, 251, 248, 0.0))))
    cr.fill()


def poly(cr, pts):
    cr.new_sub_path()
    cr.move_to(*pts[0])
    for p in pts[1:]:
        cr.line_to(*p)
    cr.close_path()


def leaf(cr, x0, y0, x1, y1, width, light=(120, 200, 60), dark=(30, 100, 20), outline=(20, 70, 10)):
    """A pointed leaf from (x0, y0) to (x1, y1) with a middle vein."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    cr.move_to(x0, y0)
    cr.curve_to(mx + nx * width - dx * 0.25, my + ny * width - dy * 0.25,
                mx + nx * width + dx * 0.2, my + ny * width + dy * 0.2, x1, y1)
    cr.curve_to(mx - nx * width + dx * 0.2, my - ny * width + dy * 0.2,
                mx - nx * width - dx * 0.25, my - ny * width - dy * 0.25, x0, y0)
    cr.close_path()
    cr.set_source(linear(mx + nx * width, my + ny * width, mx - nx * width, my - ny * width,
                         (0.0, light), (1.0, dark)))
    cr.fill_preserve()
    cr.set_line_width(1.2)
    set_rgb(cr, outline)
    cr.stroke()
    cr.move_to(x0, y0)
    cr.curve_to(mx + nx * width * 0.15, my + ny * width * 0.15, mx, my, x1, y1)
    cr.set_line_width(1.0)
    set_rgb(cr, (200, 235, 140, 0.8))
    cr.stroke()


def stem(cr, pts, width, light=(150, 100, 50), dark=(80, 45, 15)):
    cr.move_to(*pts[0])
    cr.curve_to(*pts[1], *pts[2], *pts[3])
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(width + 1.6)
    set_rgb(cr, (60, 30, 10))
    cr.stroke_preserve()
    cr.set_line_width(width)
    cr.set_source(linear(pts[0][0] - width, 0, pts[0][0] + width, 0, (0.0, light), (1.0, dark)))
    cr.stroke()


def sphere(cr, cx, cy, r, hi, mid, lo, edge, light=(-0.35, -0.4), outline=0.9, shine=True):
    """A small glossy ball (grape, drupelet)."""
    ellipse(cr, cx, cy, r + outline, r + outline)
    set_rgb(cr, edge)
    cr.fill()
    ellipse(cr, cx, cy, r, r)
    lx, ly = cx + light[0] * r, cy + light[1] * r
    cr.set_source(radial(lx, ly, r * 0.05, cx, cy, r, (0.0, hi), (0.5, mid), (1.0, lo)))
    cr.fill()
    if shine:
        highlight(cr, cx + light[0] * r * 0.9, cy + light[1] * r * 0.9, r * 0.33, 0.9)


# --- 1 apple --------------------------------------------------------------------------------

def apple():
    p = Pic(W, H)
    cr = p.cr
    cx, cy, s = 78, 68, 0.98
    stem(cr, [(cx, cy - 32 * s), (cx + 1, cy - 42), (cx + 4, cy - 50), (cx + 8, cy - 58)], 4.5)
    leaf(cr, cx + 6, cy - 46, cx + 44, cy - 56, 10)

    def body():
        cr.save()
        cr.translate(cx, cy)
        cr.scale(s, s)
        cr.move_to(0, -33)
        cr.curve_to(16, -46, 50, -44, 51, -10)
        cr.curve_to(52, 20, 35, 48, 18, 50)
        cr.curve_to(10, 51, 4, 46, 0, 46)
        cr.curve_to(-4, 46, -10, 51, -18, 50)
        cr.curve_to(-35, 48, -52, 20, -51, -10)
        cr.curve_to(-50, -44, -16, -46, 0, -33)
        cr.close_path()
        cr.restore()

    body()
    cr.set_source(radial(cx - 20, cy - 14, 2, cx - 4, cy + 4, 64,
                         (0.0, (255, 120, 95)), (0.35, (228, 36, 36)), (0.8, (160, 10, 22)),
                         (1.0, (110, 0, 14))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    # a warm yellow-green blush on the right flank and the dark dimple at the stem
    ellipse(cr, cx + 34, cy + 6, 22, 30, 0.3)
    cr.set_source(radial(cx + 36, cy + 4, 0, cx + 36, cy + 4, 28, (0.0, (240, 180, 60, 0.55)),
                         (1.0, (240, 180, 60, 0.0))))
    cr.fill()
    ellipse(cr, cx, cy - 30, 16, 8)
    cr.set_source(radial(cx, cy - 31, 0, cx, cy - 31, 16, (0.0, (90, 0, 10, 0.8)),
                         (1.0, (90, 0, 10, 0.0))))
    cr.fill()
    # faint streaks
    rnd = random.Random(1)
    for _ in range(16):
        a = rnd.uniform(-1.2, 1.2)
        x = cx + math.sin(a) * 42
        cr.move_to(cx + math.sin(a) * 10, cy - 26)
        cr.curve_to(x, cy - 20, x, cy + 20, cx + math.sin(a) * 20, cy + 46)
        cr.set_line_width(1.2)
        set_rgb(cr, (255, 200, 150, 0.12))
        cr.stroke()
    cr.restore()
    cr.set_line_width(1.6)
    set_rgb(cr, (95, 0, 12))
    body()
    cr.stroke()
    gloss(cr, cx - 24, cy - 14, 13, 8, -0.9, 0.9)
    highlight(cr, cx - 27, cy - 18, 4)
    gloss(cr, cx + 28, cy + 26, 7, 3, -0.8, 0.35)
    return finish_fruit(p)


# --- 2 bananas ------------------------------------------------------------------------------

def banana_shape(cr, x0, y0, x1, y1, bend, thick, n=40):
    """Polygon of a banana from stem (x0, y0) to tip (x1, y1), bowed by bend."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    top, bottom = [], []
    for i in range(n + 1):
        t = i / n
        bow = bend * 4 * t * (1 - t)
        px, py = x0 + dx * t + nx * bow, y0 + dy * t + ny * bow
        w = thick * (math.sin(math.pi * min(1.0, 0.08 + t * 0.92)) ** 0.6) * 0.5 + 1.6
        top.append((px + nx * w, py + ny * w))
        bottom.append((px - nx * w, py - ny * w))
    return top, bottom, (nx, ny)


def banana(cr, x0, y0, x1, y1, bend, thick, shade=0):
    top, bottom, (nx, ny) = banana_shape(cr, x0, y0, x1, y1, bend, thick)
    poly(cr, top + bottom[::-1])
    mx = (x0 + x1) / 2 + nx * bend
    my = (y0 + y1) / 2 + ny * bend
    d = thick * 0.6
    cr.set_source(linear(mx + nx * d, my + ny * d, mx - nx * d, my - ny * d,
                         (0.0, (255 - shade, 236 - shade, 110)), (0.45, (250 - shade, 205 - shade, 40)),
                         (1.0, (190 - shade, 130 - shade, 10))))
    cr.fill_preserve()
    cr.set_line_width(1.5)
    set_rgb(cr, (120, 80, 0))
    cr.stroke()
    # the ridge along the banana
    mid = [((a[0] + b[0]) / 2 + nx * thick * 0.12, (a[1] + b[1]) / 2 + ny * thick * 0.12)
           for a, b in zip(top, bottom)]
    cr.move_to(*mid[4])
    for pnt in mid[5:-4]:
        cr.line_to(*pnt)
    cr.set_line_width(1.0)
    set_rgb(cr, (200, 150, 20, 0.7))
    cr.stroke()
    # green stem end and dark tip
    for (px, py), col in ((mid[1], (110, 140, 30)), (mid[-1], (70, 45, 10))):
        ellipse(cr, px, py, 3.4, 3.4)
        set_rgb(cr, col)
        cr.fill()
    gloss(cr, (top[14][0] + mid[14][0]) / 2, (top[14][1] + mid[14][1]) / 2, 12, 2.4,
          math.atan2(y1 - y0, x1 - x0), 0.6)


def bananas():
    p = Pic(W, H)
    cr = p.cr
    # stem stub where the three fingers join
    cr.move_to(112, 22)
    cr.line_to(128, 12)
    cr.set_line_width(8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    set_rgb(cr, (60, 40, 10))
    cr.stroke()
    cr.move_to(112, 22)
    cr.line_to(128, 12)
    cr.set_line_width(5.5)
    set_rgb(cr, (120, 110, 40))
    cr.stroke()
    banana(cr, 112, 22, 16, 30, -20, 24, 12)
    banana(cr, 114, 24, 14, 62, -24, 27, 4)
    banana(cr, 116, 26, 26, 96, -22, 26, 0)
    return finish_fruit(p)


# --- 3 pears --------------------------------------------------------------------------------

def pear(cr, cx, cy, s, angle, base, blush):
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.scale(s, s)

    def body():
        cr.move_to(0, -44)
        cr.curve_to(9, -44, 12, -34, 14, -22)
        cr.curve_to(17, -8, 36, 0, 36, 22)
        cr.curve_to(36, 42, 18, 50, 0, 50)
        cr.curve_to(-18, 50, -36, 42, -36, 22)
        cr.curve_to(-36, 0, -17, -8, -14, -22)
        cr.curve_to(-12, -34, -9, -44, 0, -44)
        cr.close_path()

    # stem
    cr.move_to(0, -42)
    cr.curve_to(1, -50, 4, -55, 8, -58)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(5)
    set_rgb(cr, (60, 30, 10))
    cr.stroke_preserve()
    cr.set_line_width(3)
    set_rgb(cr, (130, 85, 40))
    cr.stroke()
    body()
    cr.set_source(radial(-12, 8, 2, 0, 14, 52, (0.0, base[0]), (0.5, base[1]), (1.0, base[2])))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    ellipse(cr, 22, 24, 18, 24)
    cr.set_source(radial(22, 24, 0, 22, 24, 24, (0.0, blush + (0.55,)), (1.0, blush + (0.0,))))
    cr.fill()
    rnd = random.Random(int(cx))
    for _ in range(40):
        x, y = rnd.uniform(-32, 32), rnd.uniform(-30, 46)
        ellipse(cr, x, y, 0.9, 0.9)
        set_rgb(cr, (110, 90, 20, 0.45))
        cr.fill()
    cr.restore()
    body()
    cr.set_line_width(1.6 / s)
    set_rgb(cr, (80, 80, 0))
    cr.stroke()
    gloss(cr, -16, 12, 9, 16, 0.2, 0.8)
    highlight(cr, -18, 6, 3.6)
    cr.restore()


def pears():
    p = Pic(W, H)
    cr = p.cr
    pear(cr, 56, 60, 0.92, -0.22, ((235, 240, 120), (190, 205, 50), (100, 120, 10)), (220, 90, 40))
    pear(cr, 104, 64, 1.0, 0.16, ((250, 235, 110), (215, 200, 40), (130, 110, 0)), (230, 110, 30))
    leaf(cr, 112, 16, 146, 8, 8)
    return finish_fruit(p)


# --- berries --------------------------------------------------------------------------------

def drupe_cluster(cr, cx, cy, rx, ry, r, colours, seed, angle=0.0):
    """A berry made of small glossy drupelets packed into an ellipse."""
    hi, mid, lo, edge = colours
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    ellipse(cr, 0, 0, rx + 1, ry + 1)
    set_rgb(cr, edge)
    cr.fill()
    rnd = random.Random(seed)
    pts = []
    step = r * 1.55
    row = 0
    y = -ry + r * 0.7
    while y <= ry - r * 0.6:
        half = rx * math.sqrt(max(0.0, 1 - (y / ry) ** 2))
        x = -half + r * 0.7 + (step / 2 if row % 2 else 0)
        while x <= half - r * 0.6:
            pts.append((x + rnd.uniform(-0.6, 0.6), y + rnd.uniform(-0.6, 0.6)))
            x += step
        y += step * 0.86
        row += 1
    for x, y in sorted(pts, key=lambda q: q[1]):
        # drupelets near the rim look smaller and darker, as they turn away
        d = math.hypot(x / rx, y / ry)
        rr = r * (1.05 - 0.3 * d * d)
        sphere(cr, x, y, rr, hi, mid, lo, edge, outline=0.7)
    cr.restore()


def sepals(cr, cx, cy, n, length, angle0, colour=(60, 130, 30)):
    for i in range(n):
        a = angle0 + i * 2 * math.pi / n
        x1, y1 = cx + math.cos(a) * length, cy + math.sin(a) * length
        leaf(cr, cx, cy, x1, y1, 3.2, light=(120, 190, 60), dark=(40, 100, 20))


def blackberries():
    p = Pic(W, H)
    cr = p.cr
    leaf(cr, 84, 30, 148, 20, 15)
    cols = ((150, 90, 170), (60, 20, 80), (25, 5, 35), (15, 0, 22))
    drupe_cluster(cr, 56, 66, 30, 38, 7.2, cols, 4, -0.25)
    sepals(cr, 62, 28, 5, 12, -1.0)
    drupe_cluster(cr, 104, 74, 28, 34, 6.8, cols, 9, 0.3)
    sepals(cr, 96, 40, 5, 11, -0.7)
    stem(cr, [(62, 28), (66, 18), (74, 12), (84, 10)], 3, (100, 150, 50), (50, 90, 20))
    return finish_fruit(p)


def raspberries():
    p = Pic(W, H)
    cr = p.cr
    leaf(cr, 62, 26, 18, 12, 12)
    leaf(cr, 100, 28, 146, 16, 12)
    stem(cr, [(58, 34), (58, 26), (62, 20), (68, 14)], 3, (110, 160, 60), (50, 100, 25))
    stem(cr, [(102, 37), (101, 29), (97, 23), (92, 17)], 3, (110, 160, 60), (50, 100, 25))
    cols = ((255, 175, 190), (240, 60, 100), (185, 20, 60), (150, 10, 45))
    drupe_cluster(cr, 56, 72, 28, 38, 7.0, cols, 3, -0.25)
    drupe_cluster(cr, 106, 74, 27, 37, 6.8, cols, 8, 0.25)
    for cx, cy in ((58, 37), (102, 40)):
        sepals(cr, cx, cy, 6, 9, -0.5)
    return finish_fruit(p)


# --- 5 lemon --------------------------------------------------------------------------------

def lemon():
    p = Pic(W, H)
    cr = p.cr
    leaf(cr, 112, 34, 150, 14, 10)
    cx, cy, ang = 78, 64, -0.28

    def body():
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(ang)
        cr.move_to(-62, 0)
        cr.curve_to(-58, -6, -54, -6, -50, -10)
        cr.curve_to(-36, -44, 36, -44, 50, -10)
        cr.curve_to(54, -6, 58, -6, 62, 0)
        cr.curve_to(58, 6, 54, 6, 50, 10)
        cr.curve_to(36, 44, -36, 44, -50, 10)
        cr.curve_to(-54, 6, -58, 6, -62, 0)
        cr.close_path()
        cr.restore()

    body()
    cr.set_source(radial(cx - 16, cy - 16, 2, cx, cy, 62, (0.0, (255, 248, 150)),
                         (0.4, (250, 224, 40)), (0.85, (215, 165, 0)), (1.0, (170, 120, 0))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    rnd = random.Random(5)
    for _ in range(170):
        x, y = cx + rnd.uniform(-58, 58), cy + rnd.uniform(-42, 42)
        ellipse(cr, x, y, 0.9, 0.9)
        set_rgb(cr, (190, 140, 0, 0.35) if rnd.random() < 0.6 else (255, 250, 190, 0.4))
        cr.fill()
    cr.restore()
    body()
    cr.set_line_width(1.6)
    set_rgb(cr, (140, 95, 0))
    cr.stroke()
    gloss(cr, cx - 20, cy - 18, 18, 7, ang - 0.1, 0.85)
    highlight(cr, cx - 24, cy - 20, 3.5)
    return finish_fruit(p)


# --- 6 kiwi ---------------------------------------------------------------------------------

def kiwi():
    p = Pic(W, H)
    cr = p.cr
    rnd = random.Random(6)
    # the whole fruit behind
    ellipse(cr, 52, 52, 44, 34, -0.35)
    cr.set_source(radial(40, 40, 2, 52, 52, 48, (0.0, (190, 140, 80)), (0.6, (140, 95, 45)),
                         (1.0, (80, 50, 20))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    for _ in range(500):
        x, y = rnd.uniform(8, 96), rnd.uniform(16, 88)
        a = rnd.uniform(0, math.pi)
        cr.move_to(x, y)
        cr.line_to(x + math.cos(a) * 2.2, y + math.sin(a) * 2.2)
        cr.set_line_width(0.7)
        set_rgb(cr, (70, 45, 20, 0.35) if rnd.random() < 0.5 else (215, 180, 120, 0.3))
        cr.stroke()
    cr.restore()
    ellipse(cr, 52, 52, 44, 34, -0.35)
    cr.set_line_width(1.6)
    set_rgb(cr, (60, 35, 12))
    cr.stroke()
    gloss(cr, 36, 36, 14, 6, -0.4, 0.35)
    # the cut half in front
    cx, cy, rx, ry = 100, 70, 46, 40
    ellipse(cr, cx, cy, rx, ry, 0.15)
    set_rgb(cr, (95, 60, 25))
    cr.fill()
    ellipse(cr, cx, cy, rx - 3.5, ry - 3.5, 0.15)
    cr.set_source(radial(cx, cy, 6, cx, cy, rx, (0.0, (200, 235, 110)), (0.55, (130, 195, 40)),
                         (0.9, (95, 160, 25)), (1.0, (150, 200, 70))))
    cr.fill()
    # fine light rays from the core
    for i in range(60):
        a = i * 2 * math.pi / 60 + rnd.uniform(-0.03, 0.03)
        cr.move_to(cx + math.cos(a) * 10, cy + math.sin(a) * 9)
        cr.line_to(cx + math.cos(a) * (rx - 8), cy + math.sin(a) * (ry - 8))
        cr.set_line_width(0.8)
        set_rgb(cr, (225, 245, 170, 0.35))
        cr.stroke()
    # seeds in a ring
    for i in range(34):
        a = i * 2 * math.pi / 34 + rnd.uniform(-0.05, 0.05)
        d = rnd.uniform(13, 18)
        ellipse(cr, cx + math.cos(a) * d * 1.1, cy + math.sin(a) * d, 2.2, 1.1, a)
        set_rgb(cr, (20, 15, 5))
        cr.fill()
    ellipse(cr, cx, cy, 9, 7.5, 0.15)
    cr.set_source(radial(cx - 2, cy - 2, 0, cx, cy, 9, (0.0, (250, 250, 225)), (1.0, (220, 235, 170))))
    cr.fill()
    ellipse(cr, cx, cy, rx, ry, 0.15)
    cr.set_line_width(1.6)
    set_rgb(cr, (55, 32, 10))
    cr.stroke()
    gloss(cr, cx - 18, cy - 18, 16, 6, -0.6, 0.6)
    return finish_fruit(p)


# --- 7 strawberry ---------------------------------------------------------------------------

def strawberry():
    p = Pic(W, H)
    cr = p.cr
    cx, cy = 80, 64

    def body():
        cr.move_to(cx, cy + 52)
        cr.curve_to(cx - 20, cy + 46, cx - 50, cy + 10, cx - 48, cy - 18)
        cr.curve_to(cx - 46, cy - 40, cx - 20, cy - 44, cx, cy - 38)
        cr.curve_to(cx + 20, cy - 44, cx + 46, cy - 40, cx + 48, cy - 18)
        cr.curve_to(cx + 50, cy + 10, cx + 20, cy + 46, cx, cy + 52)
        cr.close_path()

    body()
    cr.set_source(radial(cx - 16, cy - 16, 3, cx, cy, 62, (0.0, (255, 110, 100)),
                         (0.4, (235, 30, 40)), (0.85, (170, 0, 20)), (1.0, (120, 0, 15))))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    rnd = random.Random(7)
    for row in range(9):
        y = cy - 30 + row * 9.5
        for col in range(-6, 7):
            x = cx + col * 9 + (4.5 if row % 2 else 0) + rnd.uniform(-1, 1)
            ellipse(cr, x, y + 1.2, 2.6, 3.2)
            set_rgb(cr, (140, 0, 20, 0.55))
            cr.fill()
            ellipse(cr, x, y, 1.3, 2.0)
            set_rgb(cr, (250, 220, 90))
            cr.fill()
    cr.restore()
    body()
    cr.set_line_width(1.6)
    set_rgb(cr, (105, 0, 15))
    cr.stroke()
    gloss(cr, cx - 22, cy - 16, 12, 8, -0.8, 0.8)
    highlight(cr, cx - 25, cy - 20, 3.5)
    # green calyx
    for i in range(7):
        a = math.pi + i * math.pi / 6
        leaf(cr, cx, cy - 38, cx + math.cos(a) * 30, cy - 38 + math.sin(a) * 12 + 8, 5,
             light=(110, 200, 60), dark=(30, 110, 20))
    stem(cr, [(cx, cy - 40), (cx + 1, cy - 48), (cx + 4, cy - 54), (cx + 8, cy - 58)], 4,
         (110, 170, 60), (40, 100, 20))
    return finish_fruit(p)


# --- 8 grapes -------------------------------------------------------------------------------

def grapes():
    p = Pic(W, H)
    cr = p.cr
    # vine leaf
    cr.save()
    cr.translate(104, 22)
    cr.rotate(0.25)
    for a, l in ((-1.9, 22), (-1.1, 28), (-0.3, 24), (0.5, 18)):
        leaf(cr, 0, 0, math.cos(a) * l + 16, math.sin(a) * l + 4, 9)
    cr.restore()
    stem(cr, [(80, 24), (84, 14), (92, 8), (100, 6)], 4)
    rows = [(6, 34), (6, 48), (5, 62), (4, 76), (3, 90), (2, 102), (1, 112)]
    r = 10.2
    balls = []
    rnd = random.Random(8)
    for n, y in rows:
        for i in range(n):
            x = 78 + (i - (n - 1) / 2) * r * 1.75 + rnd.uniform(-1.2, 1.2)
            balls.append((x, y - 6 + rnd.uniform(-1, 1)))
    for x, y in balls:
        sphere(cr, x, y, r, (220, 150, 235), (130, 40, 150), (60, 5, 75), (40, 0, 50))
    return finish_fruit(p)


# --- 10 the joker: a gold coin --------------------------------------------------------------

def coin():
    p = Pic(W, H)
    cr = p.cr
    cx, cy, rx, ry = 80, 58, 55, 53
    # the coin's edge, seen slightly from below
    ellipse(cr, cx, cy + 5, rx, ry)
    cr.set_source(linear(cx - rx, 0, cx + rx, 0, (0.0, (120, 80, 10)), (0.5, (200, 150, 40)),
                         (1.0, (110, 70, 10))))
    cr.fill()
    for i in range(48):
        a = math.pi * (0.05 + 0.9 * i / 47)
        x = cx + math.cos(a) * rx * 0.99
        cr.move_to(x, cy + math.sin(a) * ry)
        cr.line_to(x, cy + 5 + math.sin(a) * ry)
        cr.set_line_width(1.0)
        set_rgb(cr, (90, 55, 5, 0.7))
        cr.stroke()
    ellipse(cr, cx, cy + 5, rx, ry)
    cr.set_line_width(1.6)
    set_rgb(cr, (90, 55, 5))
    cr.stroke()
    # face
    ellipse(cr, cx, cy, rx, ry)
    cr.set_source(radial(cx - 20, cy - 22, 4, cx, cy, rx, (0.0, (255, 240, 150)),
                         (0.45, (238, 190, 60)), (0.85, (190, 135, 25)), (1.0, (150, 100, 15))))
    cr.fill_preserve()
    cr.set_line_width(1.6)
    set_rgb(cr, (100, 62, 5))
    cr.stroke()
    # raised rim and a ring of beads
    ellipse(cr, cx, cy, rx - 7, ry - 7)
    cr.set_line_width(2.4)
    set_rgb(cr, (140, 90, 10))
    cr.stroke()
    ellipse(cr, cx - 0.8, cy - 0.8, rx - 8.5, ry - 8.5)
    cr.set_line_width(1.0)
    set_rgb(cr, (255, 235, 150, 0.8))
    cr.stroke()
    for i in range(36):
        a = i * 2 * math.pi / 36
        x, y = cx + math.cos(a) * (rx - 12), cy + math.sin(a) * (ry - 12)
        ellipse(cr, x, y, 1.5, 1.5)
        set_rgb(cr, (250, 220, 120) if math.sin(a - 2.4) > 0 else (150, 100, 15))
        cr.fill()
    # embossed star: a dark offset below, the lit face above
    star_path(cr, cx + 1.5, cy - 4 + 1.5, 30, 12.5)
    set_rgb(cr, (120, 75, 5))
    cr.fill()
    star_path(cr, cx, cy - 4, 30, 12.5)
    cr.set_source(radial(cx - 10, cy - 16, 1, cx, cy - 4, 32, (0.0, (255, 245, 180)),
                         (0.6, (240, 195, 60)), (1.0, (200, 145, 30))))
    cr.fill()
    font(cr, "DejaVu Sans", 11.5, bold=True)
    text = "JOKER"
    ext = cr.text_extents(text)
    for dx, dy, col in ((0.8, 0.8, (120, 75, 5)), (0, 0, (255, 235, 140))):
        cr.move_to(cx - ext.x_advance / 2 + dx, cy + 36 + dy)
        cr.text_path(text)
        set_rgb(cr, col)
        cr.fill()
    gloss(cr, cx - 26, cy - 26, 16, 7, -0.7, 0.7)
    return finish_fruit(p)


ALL = [apple, bananas, pears, blackberries, lemon, kiwi, strawberry, grapes, raspberries, coin]

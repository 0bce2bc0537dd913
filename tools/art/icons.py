"""The program's icon, drawn anew for every size it is shown at, and as SVG.

Each size is its own drawing, not a scaled copy: from 48 pixels on, a bevelled gold plate with
a felt inset and the joker's gold coin with its star, the coin's ring of beads from 64 and the
word JOKER from 128; below that, fewer and bolder strokes on whole pixels: a plain gold
frame, flat felt and a coin that is a disc with a star (a star of its own from 22 pixels).
"""

import math

import cairo
import numpy as np

from artlib import Pic, ellipse, linear, radial, rounded_rect, set_rgb, star_path

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# The sizes the window manager is given (_NET_WM_ICON); 128 is the resource "trombix".
WINDOW_SIZES = (16, 32, 48, 64, 128)

FELT = (6, 96, 40)
GOLD_STOPS = ((0.0, (252, 224, 140)), (0.45, (214, 164, 64)), (1.0, (150, 102, 30)))
FACE_STOPS = ((0.0, (255, 240, 150)), (0.45, (238, 190, 60)), (0.85, (190, 135, 25)), (1.0, (150, 100, 15)))
DARK_GOLD = (90, 55, 5)


def _felt_source(size, seed):
    """The felt as a cairo source of the icon's size: grain at large sizes, flat below."""
    if size < 48:
        return None
    from drawings import felt
    tex = felt(size, size, FELT, seed)
    bgra = np.zeros((size, size, 4), np.uint8)
    bgra[..., 0], bgra[..., 1], bgra[..., 2], bgra[..., 3] = tex[..., 2], tex[..., 1], tex[..., 0], 255
    data = bytearray(bgra.tobytes())
    surf = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_RGB24, size, size, size * 4)
    return surf, data


def _coin(cr, cx, cy, r, size):
    """The joker's coin of radius r, with the detail the size holds."""
    if size >= 48:
        # its edge, seen slightly from below
        ellipse(cr, cx, cy + r * 0.09, r, r)
        cr.set_source(linear(cx - r, 0, cx + r, 0, (0.0, (120, 80, 10)), (0.5, (200, 150, 40)),
                             (1.0, (110, 70, 10))))
        cr.fill()
    ellipse(cr, cx, cy, r, r)
    cr.set_source(radial(cx - r * 0.36, cy - r * 0.4, r * 0.07, cx, cy, r, *FACE_STOPS))
    cr.fill_preserve()
    cr.set_line_width(max(1.0, r * 0.03))
    set_rgb(cr, (100, 62, 5))
    cr.stroke()
    if size >= 48:
        ellipse(cr, cx, cy, r * 0.87, r * 0.87)
        cr.set_line_width(max(1.0, r * 0.045))
        set_rgb(cr, (140, 90, 10))
        cr.stroke()
    if size >= 64:
        for i in range(36):
            a = i * 2 * math.pi / 36
            ellipse(cr, cx + math.cos(a) * r * 0.78, cy + math.sin(a) * r * 0.78, r * 0.028, r * 0.028)
            set_rgb(cr, (250, 220, 120) if math.sin(a - 2.4) > 0 else (150, 100, 15))
            cr.fill()
    if size < 48:
        # few pixels: the star dark on the bright face, the one contrast that stays visible
        star_path(cr, cx, cy + r * 0.04, r * 0.68, r * 0.29)
        set_rgb(cr, (110, 66, 4))
        cr.fill()
        return
    lift = r * 0.08 if size >= 128 else 0.0
    outer, inner = r * 0.55, r * 0.23
    shadow = max(1.0, r * 0.03)
    star_path(cr, cx + shadow, cy - lift + shadow, outer, inner)
    set_rgb(cr, (120, 75, 5))
    cr.fill()
    star_path(cr, cx, cy - lift, outer, inner)
    cr.set_source(radial(cx - r * 0.18, cy - lift - r * 0.3, 1, cx, cy - lift, outer,
                         (0.0, (255, 245, 180)), (0.6, (240, 195, 60)), (1.0, (200, 145, 30))))
    cr.fill()
    if size >= 128:
        cr.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        cr.set_font_size(r * 0.21)
        ext = cr.text_extents("JOKER")
        for d, col in ((r * 0.015, (120, 75, 5)), (0, (255, 235, 140))):
            cr.move_to(cx - ext.x_advance / 2 + d, cy + r * 0.66 + d)
            cr.text_path("JOKER")
            set_rgb(cr, col)
            cr.fill()


def icon(size):
    """The icon of size x size pixels, RGBA."""
    p = Pic(size, size)
    cr = p.cr
    if size >= 48:
        from drawings import gold_plate
        s = size / 128.0
        gold_plate(cr, 2 * s, 2 * s, size - 4 * s, size - 4 * s, 22 * s, seed=51, bevel=4 * s)
        inset, radius = 12 * s, 14 * s
        coin_r = 44 * s
    else:
        # whole pixels: a frame of one pixel up to 24, of two at 32
        frame = 1 if size <= 24 else 2
        rounded_rect(cr, 0, 0, size, size, size * 0.2)
        cr.set_source(linear(0, 0, 0, size, *GOLD_STOPS))
        cr.fill()
        rounded_rect(cr, 0.5, 0.5, size - 1, size - 1, size * 0.2)
        cr.set_line_width(1)
        set_rgb(cr, (80, 48, 6))
        cr.stroke()
        inset, radius = frame + 1, size * 0.12
        coin_r = (size - 2 * inset) * 0.42
    felt = _felt_source(size, 5)
    rounded_rect(cr, inset, inset, size - 2 * inset, size - 2 * inset, radius)
    if felt:
        cr.set_source_surface(felt[0], 0, 0)
    else:
        set_rgb(cr, FELT)
    cr.fill()
    _coin(cr, size / 2.0, size / 2.0 - (size * 0.01 if size >= 48 else 0), coin_r, size)
    r, g, b, a = p.rgba()
    return np.clip(np.rint(np.stack([r, g, b, a], axis=2)), 0, 255).astype(np.uint8)


def _stops(stops):
    return "".join(f'<stop offset="{o}" stop-color="#{c[0]:02x}{c[1]:02x}{c[2]:02x}"/>' for o, c in stops)


def svg():
    """The icon as SVG, on the 128-pixel drawing's measures (without its felt's grain)."""
    cx, cy, r = 64, 63, 44
    star = []
    for i in range(10):
        rr = r * 0.55 if i % 2 == 0 else r * 0.23
        a = -math.pi / 2 + i * math.pi / 5
        star.append(f"{cx + rr * math.cos(a):.2f},{cy - r * 0.08 + rr * math.sin(a):.2f}")
    beads = "".join(
        f'<circle cx="{cx + math.cos(i * math.pi / 18) * r * 0.78:.2f}" '
        f'cy="{cy + math.sin(i * math.pi / 18) * r * 0.78:.2f}" r="1.2" '
        f'fill="{"#fadc78" if math.sin(i * math.pi / 18 - 2.4) > 0 else "#96640f"}"/>' for i in range(36))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <title>TROMBIX</title>
  <defs>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">{_stops(GOLD_STOPS)}</linearGradient>
    <linearGradient id="edge" x1="0" y1="0" x2="1" y2="0">{_stops(((0.0, (120, 80, 10)), (0.5, (200, 150, 40)), (1.0, (110, 70, 10))))}</linearGradient>
    <radialGradient id="face" cx="0.5" cy="0.5" r="0.5" fx="0.32" fy="0.3">{_stops(FACE_STOPS)}</radialGradient>
    <radialGradient id="star" cx="0.5" cy="0.5" r="0.5" fx="0.35" fy="0.2">{_stops(((0.0, (255, 245, 180)), (0.6, (240, 195, 60)), (1.0, (200, 145, 30))))}</radialGradient>
    <linearGradient id="felt" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#08663a"/><stop offset="1" stop-color="#045428"/></linearGradient>
  </defs>
  <rect x="2.5" y="2.5" width="123" height="123" rx="22" fill="url(#gold)" stroke="#503006"/>
  <rect x="4" y="4" width="120" height="120" rx="20" fill="none" stroke="#fff6c8" stroke-opacity="0.6" stroke-width="2"/>
  <rect x="12" y="12" width="104" height="104" rx="14" fill="url(#felt)"/>
  <circle cx="{cx}" cy="{cy + r * 0.09:.2f}" r="{r}" fill="url(#edge)"/>
  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#face)" stroke="#643e05" stroke-width="1.3"/>
  <circle cx="{cx}" cy="{cy}" r="{r * 0.87:.2f}" fill="none" stroke="#8c5a0a" stroke-width="2"/>
  {beads}
  <polygon points="{" ".join(star)}" fill="#784b05" transform="translate(1.3 1.3)"/>
  <polygon points="{" ".join(star)}" fill="url(#star)"/>
</svg>
"""

"""Drawing helpers for the TROMBIX artwork: cairo surfaces, finishing to exact grounds,
and writing the PNG files the build embeds.

Every picture is painted with cairo on a transparent ARGB surface and then finished in
one of three ways:

* opaque: composited over a solid ground colour;
* keyed: the picture is shown with its bottom-left colour see-through, so the outline is
  snapped to a hard edge (coverage below one half becomes the key colour, everything else
  becomes the fully opaque colour of what was painted there) and no painted pixel may be
  the key colour by accident;
* fruit: keyed on pure white, and additionally no painted pixel may be brighter than a
  channel sum of 760, because the game turns such pixels into its background key.
"""

import math

import cairo
import numpy as np
from PIL import Image

FRUIT_MAX_SUM = 756  # a little below the game's near-white limit of 760


class Pic:
    """A cairo surface plus its context, of the exact size of one picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.cr = cairo.Context(self.surf)

    def rgba(self):
        """Unpremultiplied float arrays r, g, b, a (0..255)."""
        self.surf.flush()
        stride = self.surf.get_stride()
        buf = np.frombuffer(self.surf.get_data(), np.uint8).reshape(self.h, stride // 4, 4)
        buf = buf[:, : self.w].astype(np.float64)
        b, g, r, a = buf[..., 0], buf[..., 1], buf[..., 2], buf[..., 3]
        safe = np.where(a > 0, a, 1.0)
        r = np.clip(r * 255.0 / safe, 0, 255)
        g = np.clip(g * 255.0 / safe, 0, 255)
        b = np.clip(b * 255.0 / safe, 0, 255)
        return r, g, b, a


def rgbf(r, g, b, a=1.0):
    return (r / 255.0, g / 255.0, b / 255.0, a)


def set_rgb(cr, c, a=1.0):
    if len(c) == 4:
        a = c[3]
    cr.set_source_rgba(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def stops(pat, *cs):
    """Colour stops: pairs (offset, (r, g, b[, a]))."""
    for off, c in cs:
        a = c[3] if len(c) == 4 else 1.0
        pat.add_color_stop_rgba(off, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)
    return pat


def linear(x0, y0, x1, y1, *cs):
    return stops(cairo.LinearGradient(x0, y0, x1, y1), *cs)


def radial(cx0, cy0, r0, cx1, cy1, r1, *cs):
    return stops(cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1), *cs)


def finish_opaque(pic, ground):
    r, g, b, a = pic.rgba()
    al = a / 255.0
    out = np.empty((pic.h, pic.w, 3), np.float64)
    for i, (ch, gc) in enumerate(((r, ground[0]), (g, ground[1]), (b, ground[2]))):
        out[..., i] = ch * al + gc * (1 - al)
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def _avoid_key(out, painted, key):
    """Painted pixels that happen to equal the key are moved one step off it."""
    k = np.array(key, np.uint8)
    clash = painted & np.all(out == k, axis=2)
    if clash.any():
        ch = 1 if key[1] < 128 else -1
        out[clash, 1] = np.uint8(int(key[1]) + ch)
    return out


def finish_keyed(pic, key, cut=128):
    """Hard-edged picture on the key colour (see module comment)."""
    r, g, b, a = pic.rgba()
    painted = a >= cut
    out = np.empty((pic.h, pic.w, 3), np.uint8)
    out[..., 0] = np.where(painted, np.rint(r), key[0])
    out[..., 1] = np.where(painted, np.rint(g), key[1])
    out[..., 2] = np.where(painted, np.rint(b), key[2])
    return _avoid_key(out, painted, key)


def _reachable_white(out):
    """Pure-white pixels connected to the picture's border through pure white."""
    h, w = out.shape[:2]
    white = np.all(out == 255, axis=2)
    seen = np.zeros((h, w), bool)
    todo = [(y, x) for x in range(w) for y in (0, h - 1) if white[y, x]]
    todo += [(y, x) for y in range(h) for x in (0, w - 1) if white[y, x]]
    while todo:
        y, x = todo.pop()
        if seen[y, x]:
            continue
        seen[y, x] = True
        for yy, xx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
            if 0 <= yy < h and 0 <= xx < w and white[yy, xx] and not seen[yy, xx]:
                todo.append((yy, xx))
    return white, seen


def _close_holes(out):
    """White left enclosed by the drawing (gaps between grapes, between bananas) belongs to
    the fruit: it takes the darkest colour around it, like the outlines next to it."""
    white, reach = _reachable_white(out)
    holes = white & ~reach
    while holes.any():
        for y, x in np.argwhere(holes):
            nb = [out[yy, xx] for yy in range(y - 1, y + 2) for xx in range(x - 1, x + 2)
                  if 0 <= yy < out.shape[0] and 0 <= xx < out.shape[1] and not holes[yy, xx]
                  and not np.all(out[yy, xx] == 255)]
            if nb:
                out[y, x] = min(nb, key=lambda c: int(c.sum()))
                holes[y, x] = False
    return out


def finish_fruit(pic):
    out = _close_holes(finish_keyed(pic, (255, 255, 255))).astype(np.int32)
    painted = np.any(out != 255, axis=2)
    s = out.sum(axis=2)
    over = painted & (s > FRUIT_MAX_SUM)
    if over.any():
        scale = FRUIT_MAX_SUM / s[over]
        out[over] = np.floor(out[over] * scale[:, None]).astype(np.int32)
    return out.astype(np.uint8)


def hstack(*frames):
    return np.concatenate(frames, axis=1)


def greyed(arr, ground=None):
    """The disabled look of a button frame: desaturated, flattened and lightened."""
    f = arr.astype(np.float64)
    y = 0.30 * f[..., 0] + 0.59 * f[..., 1] + 0.11 * f[..., 2]
    y = 70 + y * 0.55
    out = np.stack([y * 0.98, y * 1.0, y * 0.96], axis=2)
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def save_rgb(path, arr):
    Image.fromarray(arr, "RGB").save(path, optimize=True)


def save_rgba(path, arr):
    Image.fromarray(arr, "RGBA").save(path, optimize=True)


def save_palette(path, arr, colours=256):
    img = Image.fromarray(arr, "RGB").quantize(colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    img.save(path, optimize=True)


# --- shapes -------------------------------------------------------------------------------

def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def ellipse(cr, cx, cy, rx, ry, angle=0.0):
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(angle)
    cr.scale(rx, ry)
    cr.new_sub_path()
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def star_path(cr, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    cr.new_sub_path()
    for i in range(points * 2):
        rr = r_out if i % 2 == 0 else r_in
        ang = rot + i * math.pi / points
        x, y = cx + rr * math.cos(ang), cy + rr * math.sin(ang)
        if i == 0:
            cr.move_to(x, y)
        else:
            cr.line_to(x, y)
    cr.close_path()


def noise(h, w, seed, amp):
    rng = np.random.default_rng(seed)
    return rng.normal(0.0, amp, (h, w))


def font(cr, family="Liberation Sans", size=12, bold=True, italic=False):
    cr.select_font_face(family,
                        cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)


def text_extent(cr, text):
    return cr.text_extents(text)


def text_path_centered(cr, text, cx, baseline):
    ext = cr.text_extents(text)
    x = cx - ext.x_advance / 2.0
    cr.move_to(x, baseline)
    cr.text_path(text)
    return ext

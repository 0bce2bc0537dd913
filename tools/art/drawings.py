"""The pictures of TROMBIX. draw_all(out) calls out(resource_name, array, kind) once per file."""

import math

import cairo
import numpy as np

from artlib import (Pic, finish_fruit, finish_keyed, finish_opaque, font, greyed, hstack,
                    linear, radial, rounded_rect, ellipse, set_rgb, star_path,
                    text_path_centered)

LEVER_GREEN = (0, 102, 51)   # lever ground: the pointer code tests green > red, blue on it
KEY = LEVER_GREEN            # see-through colour of the other keyed main-window pictures
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
PAGE = (255, 255, 223)       # info page colour
PAGE_GREEN = (0, 98, 49)     # info page text colour
FRAME_GOLD = (212, 164, 64)  # rahmen1 pixel (1, 1): the palette's pen colour


def placeholder(w, h, label, colour, ground=None, key=None):
    p = Pic(w, h)
    cr = p.cr
    rounded_rect(cr, 1, 1, w - 2, h - 2, min(w, h) * 0.2)
    set_rgb(cr, colour)
    cr.fill()
    font(cr, size=max(8, min(h * 0.5, w / max(1, len(label)) * 1.6)))
    set_rgb(cr, (20, 20, 20))
    text_path_centered(cr, label, w / 2, h * 0.65)
    cr.fill()
    if key is not None:
        return finish_keyed(p, key)
    return finish_opaque(p, ground or (40, 40, 40))


FRUIT_STANDIN = [
    ("Apfel", (200, 30, 30)), ("Banane", (240, 210, 40)), ("Birne", (170, 200, 60)),
    ("Brombeere", (60, 20, 70)), ("Zitrone", (250, 230, 60)), ("Kiwi", (120, 160, 40)),
    ("Erdbeere", (230, 40, 60)), ("Trauben", (120, 40, 140)), ("Himbeere", (220, 40, 100)),
    ("Joker", (220, 170, 40)),
]


def fruit_standin(i):
    name, col = FRUIT_STANDIN[i]
    p = Pic(160, 120)
    cr = p.cr
    ellipse(cr, 80, 60, 52, 48)
    set_rgb(cr, col)
    cr.fill()
    font(cr, size=16)
    set_rgb(cr, (20, 20, 20))
    text_path_centered(cr, f"{i + 1} {name}", 80, 66)
    cr.fill()
    return finish_fruit(p)


# --- lever ---------------------------------------------------------------------------------

def lever_housing(cr, top):
    """The golden pivot housing fixed to the machine's side (left edge)."""
    x0, x1 = 0, 54
    y0, y1 = top, top + 70
    rounded_rect(cr, x0 - 10, y0, x1 - x0 + 10, y1 - y0, 9)
    cr.set_source(linear(0, y0, 0, y1, (0.0, (255, 226, 140)), (0.35, (214, 160, 58)),
                         (0.75, (150, 100, 28)), (1.0, (96, 60, 14))))
    cr.fill_preserve()
    cr.set_line_width(2)
    set_rgb(cr, (88, 54, 10))
    cr.stroke()
    return (28, top + 26)


def lever_ball(cr, cx, cy, r):
    ellipse(cr, cx, cy, r, r)
    cr.set_source(radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                         (0.0, (255, 150, 130)), (0.45, (230, 30, 30)), (1.0, (150, 0, 6))))
    cr.fill()
    ellipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.32, r * 0.2, -0.5)
    set_rgb(cr, (255, 225, 215))
    cr.fill()


def lever_shaft(cr, x0, y0, x1, y1, w):
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang) * w / 2, math.cos(ang) * w / 2
    cr.move_to(x0 + nx, y0 + ny)
    cr.line_to(x1 + nx, y1 + ny)
    cr.line_to(x1 - nx, y1 - ny)
    cr.line_to(x0 - nx, y0 - ny)
    cr.close_path()
    cr.set_source(linear(x0 + nx, y0 + ny, x0 - nx, y0 - ny, (0.0, (140, 92, 24)),
                         (0.45, (255, 228, 150)), (1.0, (150, 100, 28))))
    cr.fill()


def hebel():
    p = Pic(72, 276)
    cr = p.cr
    hub = lever_housing(cr, 198)
    lever_shaft(cr, hub[0], hub[1], 43, 44, 9)
    ellipse(cr, hub[0], hub[1], 15, 15)
    cr.set_source(radial(hub[0] - 5, hub[1] - 5, 1, hub[0], hub[1], 15,
                         (0.0, (255, 240, 190)), (0.6, (200, 150, 50)), (1.0, (110, 70, 15))))
    cr.fill()
    lever_ball(cr, 43, 28, 23)
    return finish_keyed(p, LEVER_GREEN)


def hebelu():
    p = Pic(72, 162)
    cr = p.cr
    hub = lever_housing(cr, 198 - 114)
    lever_shaft(cr, hub[0], hub[1], 38, 62, 12)
    ellipse(cr, hub[0], hub[1], 15, 15)
    cr.set_source(radial(hub[0] - 5, hub[1] - 5, 1, hub[0], hub[1], 15,
                         (0.0, (255, 240, 190)), (0.6, (200, 150, 50)), (1.0, (110, 70, 15))))
    cr.fill()
    lever_ball(cr, 38, 56, 27)
    return finish_keyed(p, LEVER_GREEN)


def rahmen1():
    p = Pic(197, 171)
    cr = p.cr
    cr.rectangle(0, 0, 197, 171)
    cr.set_source(linear(0, 0, 0, 171, (0.0, (236, 196, 100)), (0.5, (190, 140, 50)),
                         (1.0, (140, 96, 28))))
    cr.fill()
    cr.rectangle(19, 25, 160, 122)
    set_rgb(cr, BLACK)
    cr.fill()
    arr = finish_opaque(p, BLACK)
    arr[1, 1] = FRAME_GOLD
    return arr


def draw_all(out):
    for i in range(10):
        out(f"o{i + 1}", fruit_standin(i))
    out("fld", placeholder(164, 124, "fld", (40, 130, 60), ground=(20, 90, 40)))
    out("hig", placeholder(80, 80, "hig", (10, 110, 45), ground=(10, 100, 40)))
    out("hig3", placeholder(80, 80, "hig3", (40, 40, 150), ground=(30, 30, 110)), "palette")
    out("kn", placeholder(60, 59, "kn", (40, 200, 60), key=KEY))
    out("kno", placeholder(60, 59, "kno", (220, 40, 40), key=KEY))
    out("knu", placeholder(60, 59, "knu", (30, 150, 40), key=KEY))
    out("form1/knopf1", placeholder(60, 59, "kno", (220, 40, 40), key=KEY))
    arrow = np.zeros((32, 32, 4), np.uint8)
    for y in range(20):
        for x in range(y // 2 + 1):
            arrow[y, x] = (255, 255, 255, 255) if 0 < x < y // 2 and y < 19 else (0, 0, 0, 255)
    out("dfl", arrow, "rgba")
    hand = np.zeros((32, 32, 4), np.uint8)
    hand[2:20, 2:8] = (0, 0, 0, 255)
    hand[10:28, 2:20] = (0, 0, 0, 255)
    hand[3:19, 3:7] = (255, 255, 255, 255)
    hand[11:27, 3:19] = (255, 255, 255, 255)
    out("fng", hand, "rgba")

    out("form1/hebel", hebel())
    out("form1/hebelu", hebelu())
    out("form1/rahmen1", rahmen1())
    out("form1/fach", placeholder(199, 54, "fach", (180, 130, 50), ground=(120, 80, 30)))
    out("form1/fach2", placeholder(199, 54, "fach2", (180, 130, 50), ground=(120, 80, 30)))
    out("form1/mille", placeholder(368, 34, "Erreiche die Million", (230, 190, 60), key=KEY))
    out("form1/winner", placeholder(198, 28, "GESCHAFFT", (250, 230, 40), key=KEY))
    out("form1/winn2", placeholder(198, 28, "GESCHAFFT", (230, 30, 30), key=KEY))
    out("form1/gewonnen", placeholder(133, 95, "Gold", (230, 180, 40), key=KEY))
    out("form1/Image5", placeholder(238, 29, "Zeit abgelaufen", (230, 60, 40), key=KEY))
    out("form1/Image8", placeholder(252, 19, "Felder für die Zusatz-Wette", (150, 150, 60), key=KEY))
    out("form1/frage1", placeholder(100, 100, "?", (250, 230, 40), key=KEY))
    out("form1/grins", placeholder(66, 68, ":)", (250, 220, 40), key=KEY))
    out("form1/verloren", placeholder(68, 68, ":(", (220, 40, 40), key=KEY))
    st = Pic(120, 120)
    star_path(st.cr, 60, 62, 58, 23)
    set_rgb(st.cr, (230, 180, 30))
    st.cr.fill()
    out("form1/stn", finish_fruit(st))
    rg = Pic(39, 39)
    star_path(rg.cr, 19.5, 20.5, 19, 8)
    set_rgb(rg.cr, (230, 180, 30))
    rg.cr.fill()
    out("form1/regi", finish_keyed(rg, BLACK))

    def strip2(w, h, label, col):
        up = placeholder(w, h, label, col, ground=(0, 90, 40))
        down = placeholder(w, h, label, tuple(c * 3 // 4 for c in col), ground=(0, 90, 40))
        return hstack(up, greyed(up)), hstack(down, greyed(down))

    for name, label in (("mini", "_"), ("info", "i"), ("aus", "X"), ("liste", "B")):
        u, d = strip2(42, 41, label, (220, 170, 60))
        out(f"form1/{name}_up", u)
        out(f"form1/{name}_down", d)
    for name, label in (("noben", "^"), ("nunten", "v")):
        u, d = strip2(32, 17, label, (220, 170, 60))
        out(f"form1/{name}_up", u)
        out(f"form1/{name}_down", d)
    out("form1/nochmal_up", placeholder(126, 41, "Noch einmal", (220, 170, 60), ground=(0, 90, 40)))
    out("form1/nochmal_down", placeholder(126, 41, "Noch einmal", (170, 120, 40), ground=(0, 90, 40)))
    out("form1/lsp_up", placeholder(42, 41, "S", (220, 40, 40), ground=(0, 90, 40)))
    out("form1/lsp_down", placeholder(42, 41, "S", (40, 200, 60), ground=(0, 90, 40)))

    out("form2/bl", placeholder(176, 30, "Bestenliste", (230, 190, 60), ground=(30, 30, 110)))
    out("form2/Image1", placeholder(279, 16, "Geben Sie bitte Ihren Namen ein", (230, 190, 60),
                                    key=(30, 30, 110)))
    out("form2/aus_up", placeholder(42, 41, "X", (220, 60, 40), ground=(30, 30, 110)))
    out("form2/aus_down", placeholder(42, 41, "X", (170, 40, 30), ground=(30, 30, 110)))
    okup = placeholder(64, 41, "OK", (220, 170, 60), ground=(30, 30, 110))
    okdn = placeholder(64, 41, "OK", (170, 120, 40), ground=(30, 30, 110))
    out("form2/ok_up", hstack(okup, greyed(okup)))
    out("form2/ok_down", hstack(okdn, greyed(okdn)))
    out("form2/loesch_up", placeholder(126, 41, "Löschen", (220, 170, 60), ground=(30, 30, 110)))
    out("form2/loesch_down", placeholder(126, 41, "Löschen", (170, 120, 40), ground=(30, 30, 110)))

    out("form3/Image1", placeholder(311, 85, "TROMBIX Kurz-Info", PAGE_GREEN, key=PAGE))
    out("form3/aus_up", placeholder(42, 41, "X", (220, 40, 40), ground=PAGE))
    out("form3/aus_down", placeholder(42, 41, "X", (170, 30, 30), ground=PAGE))
    for n, label in ((2, "i"), (3, "B"), (4, "v"), (5, "X"), (8, "S")):
        out(f"form3/Image{n}", placeholder(42, 41, label, PAGE, ground=PAGE))
    out("form3/Image6", placeholder(31, 17, "^", PAGE, ground=PAGE))
    out("form3/Image7", placeholder(31, 17, "v", PAGE, ground=PAGE))

    out("trombix", placeholder(64, 64, "T", (220, 170, 60), ground=(0, 100, 40)))

"""A mock-up of the main window at start-up, composed from the generated pictures the way the
game shows them (colour keys, pay-line band, palette background, bet blend), for judging the
artwork in place before the real window exists. Written to tools/art/mockup-main.png."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

KEYCOLOR = np.array([235, 210, 170], np.uint8)


def _key_paste(dst, src, x, y):
    key = src[-1, 0]
    mask = ~np.all(src == key, axis=2)
    h, w = src.shape[:2]
    region = dst[y:y + h, x:x + w]
    region[mask] = src[mask]


def _balken(cell):
    c = cell.copy()
    for i in range(37):
        row = c[42 + i]
        white = np.all(row == 255, axis=1)
        row[white] = (255, 240, 80) if (i < 10 or i > 26) else (255, 200, 120)
    return c


def _mach(cell):
    """Darkens the top and bottom of the reel window, as the turning drum would look."""
    out = cell.astype(np.float64)
    for y in range(120):
        d = min(y, 119 - y)
        f = 0.22 + 0.78 * min(1.0, d / 50.0) if d < 50 else 1.0
        out[y] *= f
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def _higru(pic):
    p = pic.copy()
    p[p.astype(np.int32).sum(axis=2) > 760] = KEYCOLOR
    return p


def mockup(pics):
    P = {name: arr for name, kind, arr in pics}
    W, H = 899, 650
    win = np.zeros((H, W, 3), np.uint8)
    tile = P["hig"]
    for y in range(0, H, 80):
        for x in range(0, W, 80):
            t = tile[: min(80, H - y), : min(80, W - x)]
            win[y:y + t.shape[0], x:x + t.shape[1]] = t
    img = Image.fromarray(win)
    d = ImageDraw.Draw(img)
    for i in range(4):
        d.line([(i, H - 1 - i), (i, i), (W - 1 - i, i)], fill=(0, 153, 0))
        d.line([(W - 1 - i, i), (W - 1 - i, H - 1 - i), (i, H - 1 - i)], fill=(0, 68, 0))
        j = i + 4
        d.line([(j, H - 1 - j), (j, j), (W - 1 - j, j)], fill=(0, 68, 0))
        d.line([(W - 1 - j, j), (W - 1 - j, H - 1 - j), (j, H - 1 - j)], fill=(0, 153, 0))
    d.rectangle([706, 116, 870, 600], outline=(180, 148, 0), width=4)
    win = np.array(img)

    def put(name, x, y, keyed=False, frame=None, fw=None):
        a = P[name]
        if frame is not None:
            a = a[:, frame * fw:(frame + 1) * fw]
        if keyed:
            _key_paste(win, a, x, y)
        else:
            win[y:y + a.shape[0], x:x + a.shape[1]] = a

    for x in (31, 228, 425):
        put("form1/rahmen1", x, 196)
    for x, sym in ((50, "o1"), (247, "o3"), (444, "o5")):
        win[221:343, x:x + 160] = 0
        win[222:342, x:x + 160] = _mach(_balken(P[sym]))
    put("form1/hebel", 622, 87, keyed=True)
    for x in (100, 297, 494):
        put("kno", x, 384, keyed=True)
    pal = np.concatenate([_higru(P[f"o{k}"]) for k in range(1, 5)], axis=0)
    win[118:598, 708:868] = pal
    for x in (48, 245, 442):
        put("fld", x, 460)
    # a bet on the first field, blended with the field as the game does it
    bet = _higru(P["o7"]).astype(np.int32)
    field = P["fld"].astype(np.int32)[2:122, 2:162]
    keyed = np.all(bet == KEYCOLOR, axis=2)
    bet[keyed] = (bet[keyed] + field[keyed]) // 2
    win[462:582, 50:210] = bet.astype(np.uint8)
    put("form1/frage1", 280, 472, keyed=True)
    put("form1/noben_up", 772, 89, frame=0, fw=32)
    put("form1/nunten_up", 772, 610, frame=1, fw=32)
    for name, x in (("info", 31), ("liste", 75), ("mini", 782), ("aus", 826)):
        put(f"form1/{name}_up", x, 20, frame=0, fw=42)
    put("form1/lsp_down", 119, 20)
    put("form1/fach", 423, 106)
    put("form1/fach2", 31, 106)
    put("form1/mille", 254, 27, keyed=True)
    put("form1/Image8", 198, 606, keyed=True)
    put("form1/grins", 292, 100, keyed=True)
    img = Image.fromarray(win)
    d = ImageDraw.Draw(img)
    big = ImageFont.truetype("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", 40)
    small = ImageFont.truetype("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 11)
    text = "500.000"
    tw = d.textlength(text, font=big)
    x = 423 + 199 - tw - 11
    d.text((x - 3, 106 + 3 + 3), text, font=big, fill=(0, 0, 0))
    d.text((x, 106 + 3), text, font=big, fill=(224, 224, 0))
    d.text((53, 112), "00:00:00", font=big, fill=(0, 0, 0))
    d.text((50, 109), "00:00:00", font=big, fill=(255, 187, 119))
    for i in range(4):
        d.line([(708, 118 + 120 * (i + 1)), (868, 118 + 120 * (i + 1))], fill=(212, 164, 64))
        d.text((710, 118 + 120 * i + 1), f"{i + 1} von 9", font=small, fill=(212, 164, 64))
    return img

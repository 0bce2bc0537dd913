#!/usr/bin/python3
"""Generates every picture and pointer shape of TROMBIX into assets/ and a contact sheet.

Run through tools/art/make-art, which installs the Debian packages this needs.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import save_palette, save_rgb, save_rgba  # noqa: E402

PICTURES = []  # (resource path without extension, kind, array)


def out(name, arr, kind="rgb"):
    PICTURES.append((name, kind, arr))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    args = ap.parse_args()
    import drawings
    drawings.draw_all(out)
    assets = os.path.join(args.root, "assets")
    for name, kind, arr in PICTURES:
        path = os.path.join(assets, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if kind == "rgba":
            save_rgba(path, arr)
        elif kind == "palette":
            save_palette(path, arr)
        else:
            save_rgb(path, arr)
    # The package's icons, every size the desktops ask for and the scalable one.
    import icons
    from artlib import save_rgba as save_icon
    folder = os.path.join(args.root, "packaging", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in icons.SIZES:
        save_icon(os.path.join(folder, f"trombix-{size}.png"), icons.icon(size))
    with open(os.path.join(folder, "trombix.svg"), "w", encoding="utf-8") as f:
        f.write(icons.svg())
    sheet = contact_sheet(PICTURES)
    sheet.save(os.path.join(args.root, "tools", "art", "contact-sheet.png"), optimize=True)
    import mockup
    mockup.mockup(PICTURES).save(os.path.join(args.root, "tools", "art", "mockup-main.png"),
                                 optimize=True)
    print(f"make-art: wrote {len(PICTURES)} pictures and the contact sheet")


def contact_sheet(pics):
    """Every picture at 1:1 on a neutral ground, labelled, in rows of limited width."""
    width = 1200
    pad = 10
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10)
    placed = []
    draw_probe = ImageDraw.Draw(Image.new("RGB", (1, 1)))
    x = y = pad
    row_h = 0
    for name, kind, arr in pics:
        h, w = arr.shape[:2]
        if x + w + pad > width and x > pad:
            x = pad
            y += row_h + 14 + pad
            row_h = 0
        placed.append((x, y, name, kind, arr))
        x += max(w, int(draw_probe.textlength(name, font=label_font)) + 4) + pad
        row_h = max(row_h, h)
    total_h = y + row_h + 14 + pad
    sheet = Image.new("RGB", (width, total_h), (128, 128, 128))
    draw = ImageDraw.Draw(sheet)
    for x, y, name, kind, arr in placed:
        if kind == "rgba":
            img = Image.fromarray(arr, "RGBA")
            checker = Image.new("RGB", img.size, (200, 200, 200))
            cd = ImageDraw.Draw(checker)
            for cy in range(0, img.size[1], 8):
                for cx in range(0, img.size[0], 8):
                    if (cx // 8 + cy // 8) % 2:
                        cd.rectangle([cx, cy, cx + 7, cy + 7], fill=(150, 150, 150))
            checker.paste(img, (0, 0), img)
            sheet.paste(checker, (x, y + 12))
        else:
            sheet.paste(Image.fromarray(arr, "RGB"), (x, y + 12))
        draw.text((x, y), name, fill=(255, 255, 255), font=label_font)
    return sheet


if __name__ == "__main__":
    main()

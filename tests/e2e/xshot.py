#!/usr/bin/env python3
"""Reads a rectangle of the X screen as the server holds it, at whatever depth, and writes it
as a binary PPM whose channels keep the top bits of the screen's (8, 8, 8 unless --bits asks
for fewer). ImageMagick's import reads only the depths it knows, and reads a 30-bit screen as
black; this reads the pixel words themselves, through the visual's masks.

Usage: xshot.py X Y WIDTH HEIGHT OUT.ppm [--bits R,G,B] [--window ID]

With --window the rectangle is the window's own (for a rootless X server such as XWayland,
whose root window holds no picture of what is shown).
"""
import ctypes
import sys

import xlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def channel(mask):
    """The shift and the number of bits of a contiguous mask."""
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    bits = 0
    while mask & 1:
        mask >>= 1
        bits += 1
    return shift, bits


def main():
    args = sys.argv[1:]
    want = (8, 8, 8)
    if "--bits" in args:
        at = args.index("--bits")
        want = tuple(int(b) for b in args[at + 1].split(","))
        del args[at:at + 2]
    window = None
    if "--window" in args:
        at = args.index("--window")
        window = int(args[at + 1], 0)
        del args[at:at + 2]
    x, y, w, h = (int(a) for a in args[:4])
    out = args[4]
    x11, display = xlib.open_display("xshot")
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    ZPixmap = 2
    drawable = window if window is not None else x11.XDefaultRootWindow(display)
    image_p = x11.XGetImage(display, drawable, x, y, w, h, 0xFFFFFFFF, ZPixmap)
    if not image_p:
        sys.exit("xshot: no image of the screen")
    image = image_p.contents
    if image.bits_per_pixel not in (16, 32) or image.byte_order != 0:
        sys.exit(f"xshot: a screen of {image.bits_per_pixel} bits per pixel, byte order {image.byte_order}")
    channels = [channel(m) for m in (image.red_mask, image.green_mask, image.blue_mask)]
    for (_, bits), b in zip(channels, want):
        if bits < b:
            sys.exit(f"xshot: the screen has {bits} bits of a channel, {b} were asked for")
    raw = ctypes.string_at(image.data, image.bytes_per_line * h)
    code = "H" if image.bits_per_pixel == 16 else "I"
    per_row = image.bytes_per_line // (image.bits_per_pixel // 8)
    words = memoryview(raw).cast(code)
    (rs, rb), (gs, gb), (bs, bb) = channels
    rmask, gmask, bmask = (1 << rb) - 1, (1 << gb) - 1, (1 << bb) - 1
    rd, gd, bd = rb - want[0], gb - want[1], bb - want[2]
    pixels = bytearray(w * h * 3)
    at = 0
    for row in range(h):
        for p in words[row * per_row:row * per_row + w]:
            pixels[at] = (p >> rs & rmask) >> rd
            pixels[at + 1] = (p >> gs & gmask) >> gd
            pixels[at + 2] = (p >> bs & bmask) >> bd
            at += 3
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(pixels)


if __name__ == "__main__":
    main()

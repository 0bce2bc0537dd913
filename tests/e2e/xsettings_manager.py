#!/usr/bin/env python3
"""An XSETTINGS manager of the display that holds one setting, Gdk/WindowScalingFactor, as a
desktop's settings daemon does; prints "ready" once it owns the selection and runs until it
is killed.

Usage: xsettings_manager.py FACTOR
"""
import ctypes
import signal
import struct
import sys
import time

import xlib


def settings(factor):
    name = b"Gdk/WindowScalingFactor"
    padded = name + b"\0" * (-len(name) % 4)
    one = struct.pack("<BBH", 0, 0, len(name)) + padded + struct.pack("<Ii", 1, factor)
    return struct.pack("<B3xII", 0, 1, 1) + one


def main():
    factor = int(sys.argv[1])
    x11, display = xlib.open_display("xsettings_manager")
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    atom = x11.XInternAtom(display, b"_XSETTINGS_SETTINGS", 0)
    data = settings(factor)
    PropModeReplace = 0
    x11.XChangeProperty(display, window, atom, atom, 8, PropModeReplace, data, len(data))
    x11.XSetSelectionOwner(display, x11.XInternAtom(display, b"_XSETTINGS_S0", 0), window, 0)
    x11.XSync(display, 0)
    print("ready", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        time.sleep(1)


if __name__ == "__main__":
    main()

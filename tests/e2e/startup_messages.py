#!/usr/bin/env python3
"""Prints the startup notification messages that reach the root window of the display, one a
line as they come (their pieces of 20 bytes joined), until a "remove" message has come or the
seconds given have passed; prints "ready" first, once it listens.

Usage: startup_messages.py SECONDS
"""
import ctypes
import sys
import time

import xlib


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                # The data are a union with longs in it, aligned as they are.
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


def main():
    seconds = float(sys.argv[1])
    x11, display = xlib.open_display("startup_messages")
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    PropertyChangeMask = 1 << 22
    ClientMessageType = 33
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), PropertyChangeMask)
    begin = x11.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = x11.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    x11.XSync(display, 0)
    print("ready", flush=True)
    # Messages of several senders may interleave; each is kept by its window.
    pending = {}
    event = (ctypes.c_long * 24)()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not x11.XPending(display):
            time.sleep(0.01)
            continue
        x11.XNextEvent(display, ctypes.byref(event))
        m = ctypes.cast(ctypes.byref(event), ctypes.POINTER(ClientMessage)).contents
        if m.type != ClientMessageType or m.message_type not in (begin, more):
            continue
        piece = ctypes.string_at(ctypes.addressof(m.data), 20)
        text = (b"" if m.message_type == begin else pending.get(m.window, b"")) + piece
        if b"\0" in text:
            pending.pop(m.window, None)
            line = text.split(b"\0", 1)[0].decode("utf-8", "replace")
            print(line, flush=True)
            if line.startswith("remove:"):
                return
        else:
            pending[m.window] = text


if __name__ == "__main__":
    main()

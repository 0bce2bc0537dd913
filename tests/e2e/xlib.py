"""The few libX11 calls the end-to-end helpers share, with their argument and result types
declared (ctypes would otherwise pass and return the displays and windows as 32-bit ints)."""
import ctypes
import sys


def open_display(tool):
    """libX11 and a connection to the display the environment names; ends the tool with its
    own message when there is none."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit(f"{tool}: no display")
    return x11, display

#!/usr/bin/env python3
"""Presses or lets go of one key, as the keyboard does: a single XTEST key
event for the key of that X key symbol, and nothing else. xdotool's keyup
of a modifier also lets go of the other keys of its modifier (the left Ctrl
with the right one), which a real keyboard never does.

Usage: x_key.py down|up KEYSYM   (e.g. "x_key.py down Control_R")
Uses DISPLAY. Exit code 1 when the display, the XTEST extension or the key
cannot be used.
"""

import ctypes
import ctypes.util
import sys


def library(name):
    path = ctypes.util.find_library(name)
    if not path:
        raise OSError(f"lib{name} not found")
    return ctypes.CDLL(path)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("down", "up"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        x11, xtst = library("X11"), library("Xtst")
    except OSError as error:
        print(f"x_key: {error}", file=sys.stderr)
        return 1
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        print("x_key: cannot open the display", file=sys.stderr)
        return 1
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(argv[2].encode()))
    sent = code != 0 and xtst.XTestFakeKeyEvent(display, code, argv[1] == "down", 0) != 0
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    if not sent:
        print(f"x_key: no key event for {argv[2]}", file=sys.stderr)
    return 0 if sent else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

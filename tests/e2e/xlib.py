"""Xlib through ctypes, for looks at the display that the command-line tools make too slow."""

import ctypes
import ctypes.util


def load():
    """A handle of its own on libX11 with the calls every user here needs declared; each
    caller declares the further calls it uses on its own handle."""
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    return lib

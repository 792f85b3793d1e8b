"""Fast looks at single screen pixels of a session's display, for colours that change every
few milliseconds: each look is one XGetImage of a 1 x 1 region of the root window (what xwd
and import read, without starting a process per picture). Python standard library only.
"""

import ctypes
import time

import xlib

_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
_Z_PIXMAP = 2


class PixelProbe:
    """One connection to the display, kept open while sampling; a context manager."""

    def __init__(self, display):
        lib = xlib.load()
        lib.XGetImage.restype = ctypes.c_void_p
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetPixel.restype = ctypes.c_ulong
        lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        self._lib = lib
        self._handle = lib.XOpenDisplay(display.encode())
        if not self._handle:
            raise OSError(f"cannot open display {display}")
        self._root = lib.XDefaultRootWindow(self._handle)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
        return False

    def close(self):
        if self._handle:
            self._lib.XCloseDisplay(self._handle)
            self._handle = None

    def pixel(self, x, y):
        """The (red, green, blue) that the screen shows at (x, y) now."""
        image = self._lib.XGetImage(self._handle, self._root, x, y, 1, 1, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise OSError(f"no picture of the screen at ({x}, {y})")
        try:
            value = self._lib.XGetPixel(image, 0, 0)
        finally:
            self._lib.XDestroyImage(image)
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    def samples(self, point, seconds):
        """Looks at one point as fast as the server answers, for the given time: a list of
        (seconds since the first look, colour)."""
        start = time.monotonic()
        seen = []
        while True:
            now = time.monotonic() - start
            if now >= seconds:
                return seen
            seen.append((now, self.pixel(*point)))

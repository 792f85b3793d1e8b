"""Fast looks at screen pixels of a session's display, for colours that change every few
milliseconds: each look is one GetImage of a small region of the root window, on a
connection of its own kept open while sampling.
"""

import time

from Xlib import X

from xsession import Image, PixelLayout, connect


class PixelProbe:
    """One connection to the display, kept open while sampling; a context manager."""

    def __init__(self, display):
        self._connection = connect(display)
        if self._connection is None:
            raise OSError(f"cannot open display {display}")
        self._root = self._connection.screen().root
        self._layout = PixelLayout(self._connection)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
        return False

    def close(self):
        if self._connection is not None:
            self._connection.close()
            self._connection = None

    def row(self, x, y, width):
        """The (red, green, blue) of width pixels from (x, y) rightwards, as the screen shows them now."""
        data = self._root.get_image(x, y, width, 1, X.ZPixmap, 0xFFFFFFFF).data
        rgb = Image.from_server(width, 1, data, self._layout).rgb
        return [tuple(rgb[i:i + 3]) for i in range(0, 3 * width, 3)]

    def pixel(self, x, y):
        """The (red, green, blue) that the screen shows at (x, y) now."""
        return self.row(x, y, 1)[0]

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

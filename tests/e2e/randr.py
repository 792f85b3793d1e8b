"""Screens that change under a running program, through the X server's RandR extension.

Xvfb offers one output, "screen", showing a mode of the size the server started at. A smaller
size is a mode of its own added to that output. Monitors are RandR 1.5 monitors laid over the
screen, which Qt takes for its screens, each by its name.
"""

from Xlib import display as xdisplay
from Xlib.protocol import rq


class _SetMonitor(rq.Request):
    """RRSetMonitor, which python3-xlib packs wrongly."""
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(43), rq.RequestLength(), rq.Window("window"),
        rq.Card32("name"), rq.Bool("primary"), rq.Bool("automatic"), rq.LengthOf("outputs", 2),
        rq.Int16("x"), rq.Int16("y"), rq.Card16("width"), rq.Card16("height"),
        rq.Card32("width_in_millimeters"), rq.Card32("height_in_millimeters"),
        rq.List("outputs", rq.Card32Obj))


class ScreenControl:
    """A connection of its own to a session's X server, for its screen and monitors."""

    def __init__(self, display_name):
        self._x = xdisplay.Display(display_name)
        self._root = self._x.screen().root

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._x.close()

    def resize(self, width, height):
        """The screen becomes width x height, as a user changes a display's resolution."""
        resources = self._root.xrandr_get_screen_resources()
        output, crtc = resources.outputs[0], resources.crtcs[0]
        mode = next((m.id for m in resources.modes if (m.width, m.height) == (width, height)), None)
        if mode is None:
            name = f"{width}x{height}"
            mode = self._root.xrandr_create_mode(
                {"id": 0, "width": width, "height": height, "dot_clock": 60 * width * height,
                 "h_sync_start": width, "h_sync_end": width, "h_total": width, "h_skew": 0,
                 "v_sync_start": height, "v_sync_end": height, "v_total": height,
                 "name_length": len(name), "flags": 0}, name).mode
            self._x.xrandr_add_output_mode(output, mode)
        self._x.xrandr_set_crtc_config(crtc, resources.config_timestamp, 0, 0, mode, 1, [output])
        self._root.xrandr_set_screen_size(width, height, width * 254 // 960, height * 254 // 960)
        self._x.sync()

    def output_off(self):
        """The server's one output switched off, as `xrandr --output screen --off`: no
        monitor then shows the screen."""
        resources = self._root.xrandr_get_screen_resources()
        self._x.xrandr_set_crtc_config(resources.crtcs[0], resources.config_timestamp, 0, 0, 0, 1, [])
        self._x.sync()

    def output_on(self):
        """The output back at the server's own size."""
        resources = self._root.xrandr_get_screen_resources()
        screen = self._x.screen()
        mode = next(m.id for m in resources.modes
                    if (m.width, m.height) == (screen.width_in_pixels, screen.height_in_pixels))
        self._x.xrandr_set_crtc_config(resources.crtcs[0], resources.config_timestamp, 0, 0, mode, 1,
                                       resources.outputs[:1])
        self._x.sync()

    def set_monitor(self, name, x, y, width, height, primary=False):
        """A monitor in screen pixels, new or in place of the one of that name. The primary
        one shows the server's output, which takes the place of the server's own monitor."""
        outputs = self._root.xrandr_get_screen_resources().outputs[:1] if primary else []
        _SetMonitor(display=self._x.display, opcode=self._x.display.get_extension_major("RANDR"),
                    window=self._root, name=self._x.intern_atom(name), primary=primary, automatic=False,
                    x=x, y=y, width=width, height=height, width_in_millimeters=width * 254 // 960,
                    height_in_millimeters=height * 254 // 960, outputs=outputs)
        self._x.sync()

    def remove_monitor(self, name):
        """The monitor goes, as when it is unplugged."""
        self._root.xrandr_delete_monitor(self._x.intern_atom(name))
        self._x.sync()

    def monitors(self):
        return [(self._x.get_atom_name(m.name), m.x, m.y, m.width_in_pixels, m.height_in_pixels)
                for m in self._root.xrandr_get_monitors().monitors]

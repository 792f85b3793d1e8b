"""Wayland for end-to-end journeys: Debian's weston beside or inside a private X session.

- HeadlessWeston(session): weston on its headless backend beside the X session, so the program
  finds a Wayland display and a working X server at once, as in a Wayland desktop session with
  Xwayland.
- WaylandOnlySession(journey): an X session whose only client is weston on its x11 backend,
  filling the screen. The program is given the Wayland display and no X display. The harness
  sees weston's output as the X screen (screenshots) and moves the X pointer over it (XTEST),
  which weston hands on to its clients as Wayland pointer input.

What weston itself knows of its windows (their roles, titles, owners, places and opacity) is
read from its scene graph through weston-debug, which weston offers when started with --debug.
Every process goes through the X session's own start and teardown.
"""

import os
import re
import shutil
import subprocess
from dataclasses import dataclass

from xsession import SCREEN_SIZE, TOOL_CALL, WM_START, JourneyFailure, JourneySkipped, Rect, XSession

SOCKET = "wayland-e2e"
# A plain desktop: no panel, no animations, a colour far from the window's red and maroon, so
# that a see-through window shows a blend.
DESKTOP = (32, 96, 160)
CONFIG = f"""[core]
idle-time=0

[shell]
background-color=0xff{DESKTOP[0]:02x}{DESKTOP[1]:02x}{DESKTOP[2]:02x}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


@dataclass(frozen=True)
class Toplevel:
    """A top-level window as weston's scene graph shows it."""
    pid: int
    title: str
    app_id: str
    rect: Rect
    # "fully opaque", "not opaque" or the opaque part, "opaque: (x, y) -> (x, y)".
    opacity: str


_VIEW = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), surface ID \d+, "
                   r"top-level window '(.*)' of (\S*), 0x[0-9a-f]+\):\n"
                   r"\s+position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\n"
                   r"\s+\[([^\]]*)\]")


def parse_toplevels(dump):
    return [Toplevel(int(pid), title, app_id, Rect(int(x0), int(y0), int(x1) - int(x0), int(y1) - int(y0)), opacity)
            for pid, title, app_id, x0, y0, x1, y1, opacity in _VIEW.findall(dump)]


class Weston:
    """weston on a given backend, its socket in the session's runtime folder, protocol logged."""

    def __init__(self, session, name, backend_args):
        if shutil.which("weston") is None:
            raise JourneySkipped("weston is not installed (Debian package weston)")
        self.session = session
        runtime = session.env()["XDG_RUNTIME_DIR"]
        self.socket = f"{SOCKET}-{name}"
        config = os.path.join(runtime, f"{name}.ini")
        with open(config, "w", encoding="utf-8") as out:
            out.write(CONFIG)
        self.log_path = session._log(f"{name}-protocol")
        # weston adds to its log; a rerun's must not hold the last run's messages.
        if os.path.exists(self.log_path):
            os.remove(self.log_path)
        self.process = session._spawn(name, ["weston", *backend_args, f"--socket={self.socket}", f"--config={config}",
                                             "--debug", f"--log={self.log_path}", "--logger-scopes=log,proto"])
        session.poll(self._answering, bool, WM_START, f"weston answering on {self.socket}")

    def env(self):
        return {**self.session.env(), "WAYLAND_DISPLAY": self.socket}

    def _answering(self):
        if self.process.poll() is not None:
            raise JourneyFailure(f"weston ended with code {self.process.returncode}; see {self.log_path}")
        if not os.path.exists(os.path.join(self.session.env()["XDG_RUNTIME_DIR"], self.socket)):
            return False
        return self._debug("-l").returncode == 0

    def _debug(self, *args):
        try:
            return subprocess.run(["weston-debug", *args], capture_output=True, text=True, env=self.env(),
                                  timeout=TOOL_CALL)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"weston-debug {' '.join(args)} did not answer within {TOOL_CALL} s") from None

    def toplevels(self, pid=None):
        """The top-level windows on the screen, of one process if pid is given."""
        done = self._debug("scene-graph")
        if done.returncode != 0:
            raise JourneyFailure(f"weston-debug scene-graph failed with code {done.returncode}: {done.stderr}")
        return [t for t in parse_toplevels(done.stdout) if pid is None or t.pid == pid]

    def protocol(self):
        """Every Wayland message weston has seen so far, as it logged them."""
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()


class HeadlessWeston(Weston):
    """A Wayland display beside an X session's display, drawing nowhere."""

    def __init__(self, session):
        super().__init__(session, "weston-headless",
                         ["--backend=headless-backend.so", f"--width={SCREEN_SIZE[0]}", f"--height={SCREEN_SIZE[1]}"])

    def program_env(self):
        """What the program gets on top of the X session's environment: both displays."""
        return {"WAYLAND_DISPLAY": self.socket}


class WaylandOnlySession(XSession):
    """An X screen that shows weston's output, and a program that sees only Wayland.

    The X screen is one pixel wider than weston's output: weston takes pointer motion only
    after the pointer has entered its window, and the pointer starts inside it.
    """

    def __init__(self, journey, output_size=SCREEN_SIZE, **kwargs):
        super().__init__(journey, screen_size=(output_size[0] + 1, output_size[1]), **kwargs)
        self.output_size = output_size
        self.weston = None

    def _start_window_manager(self):
        width, height = self.output_size
        self.weston = Weston(self, "weston-x11", ["--backend=x11-backend.so", "--use-pixman",
                                                  f"--width={width}", f"--height={height}"])
        self.mouse_move(width, height // 2)
        self.mouse_move(width // 2, height // 2)

    def start_program(self, path, args=(), extra_env=None):
        # An empty DISPLAY is no X display to Qt and to libxcb.
        env = {"WAYLAND_DISPLAY": self.weston.socket, "DISPLAY": ""}
        # In a sanitizer build: Mesa's EGL and Qt's Wayland client keep allocations for the
        # process's life, and LeakSanitizer names them (for its suppressions) only when it
        # unwinds through libraries built without frame pointers.
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":fast_unwind_on_malloc=0"
        return super().start_program(path, args, {**env, **(extra_env or {})})

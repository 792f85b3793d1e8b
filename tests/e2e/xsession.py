"""A private X session for end-to-end journeys of the real program.

Each session is its own Xvfb (the display number picked by the server, so parallel runs never
meet), openbox with the pinned configuration next to this file, optionally the xcompmgr
compositor, and the program under test with nothing of the caller's environment but PATH.
Everything the helpers wait for is a condition polled within a bound; teardown kills every
process the session started, also when a journey fails or the harness is killed.

X is read and driven in process through one connection of Debian's python3-xlib: window
properties, geometry, screenshots, client messages, and input through the XTEST extension,
the same synthetic input a user's xdotool sends.
"""

import os
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass

try:
    from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent
except ImportError as missing:
    raise SystemExit(f"{missing}: the journeys need Debian's python3-xlib, run by Debian's own /usr/bin/python3")

HERE = os.path.dirname(os.path.abspath(__file__))
OPENBOX_CONFIG = os.path.join(HERE, "openbox-rc.xml")
SCREEN_SIZE = (1280, 1024)

# Bounds, in seconds. Generous: a loaded machine running the whole suite in parallel must
# not turn them into false failures, and a passing journey never waits for them.
SERVER_START = 20
WM_START = 20
WINDOW_APPEAR = 20
SETTLE = 5
PROGRAM_EXIT = 5
TOOL_CALL = 15
# An event loop that answers at all answers a ping within milliseconds; a loaded machine
# may hold it up for a second or two.
PING = 5
# AddressSanitizer holds freed memory in quarantine and shadows the rest: there, resident
# memory says nothing of the program's own (scripts/test-sanitized sets ASAN_OPTIONS).
RESIDENT_MEMORY_TELLS = "ASAN_OPTIONS" not in os.environ

# A harness killed outright (a ctest timeout) must not leave servers behind: util-linux's
# setpriv starts each process with the parent-death signal set.
DIE_WITH_HARNESS = ["setpriv", "--pdeathsig", "KILL", "--"]
# The rhythm of the input, as the journeys had xdotool send it: a click holds the button
# 12 ms, the clicks of a double click come 80 ms apart, keys 50 ms and typed characters 30 ms.
# No two events share a millisecond: a key sent in the millisecond of the click before it can
# reach the widget that had the focus before the click.
# Faster clicks than these are not a test of the program: openbox's click-to-focus binding takes
# every press on a window through a synchronous grab and replays it, and of thirty clicks held
# 1 ms and 1 ms apart, in about half the runs one or two never reach the window (none without
# that binding, none with a 12 ms hold or an 80 ms gap).
EVENT_GAP_MS = 1
CLICK_HOLD_MS = 12
CLICK_GAP_MS = 80
KEY_GAP_MS = 50
TYPING_GAP_MS = 30
MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}


class JourneyFailure(AssertionError):
    """A journey saw something other than what it expected."""


class JourneySkipped(Exception):
    """A journey cannot run on this machine (an optional tool is missing)."""


SKIPPED = 77


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height


@dataclass(frozen=True)
class Extents:
    left: int
    right: int
    top: int
    bottom: int


class Image:
    """An RGB picture of the screen, as the X server holds it."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{len(rgb)} bytes for a {width}x{height} RGB picture")
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_server(cls, width, height, data, layout):
        """A ZPixmap picture as GetImage returns it, in the server's pixel layout."""
        return cls(width, height, layout.rgb(data, width, height))

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside the {self.width}x{self.height} picture")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, rect):
        x0, y0 = max(rect.x, 0), max(rect.y, 0)
        x1, y1 = min(rect.right, self.width), min(rect.bottom, self.height)
        rows = [self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1)]
        return Image(x1 - x0, y1 - y0, b"".join(rows))

    def png(self):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))

    def save_png(self, path):
        with open(path, "wb") as out:
            out.write(self.png())


class Expectations:
    """Collects what a journey found wrong, so that one failure reports every mismatch."""

    def __init__(self):
        self.failures = []

    def equal(self, what, seen, expected):
        if seen != expected:
            self.failures.append(f"{what}: expected {expected!r}, saw {seen!r}")

    def true(self, what, ok, seen):
        if not ok:
            self.failures.append(f"{what}: saw {seen!r}")

    def done(self):
        if self.failures:
            raise JourneyFailure("\n  " + "\n  ".join(self.failures))


class Program:
    """The program under test, started in a session."""

    def __init__(self, popen, log_path, started):
        self.popen = popen
        self.log_path = log_path
        self.started = started

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def resident_mib(self):
        """Resident memory (VmRSS) in MiB."""
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        raise JourneyFailure(f"no resident memory in /proc/{self.pid}/status")

    def log_tail(self, lines=20):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return "".join(log.readlines()[-lines:]).rstrip() or "(nothing)"
        except OSError:
            return "(no log)"

    def wait_exit(self, timeout=PROGRAM_EXIT, after=""):
        """The exit code, once the program has ended within the bound."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"the program was still running {timeout} s {after}".rstrip()) from None

    def wait_success(self, timeout=PROGRAM_EXIT, after=""):
        """Returns once the program has ended within the bound with exit code 0."""
        code = self.wait_exit(timeout, after)
        if code != 0:
            raise JourneyFailure(f"exit code {code} {after}".rstrip() + f"; output:\n{self.log_tail()}")

    def stop(self):
        """Ends the program, and whatever it started, if it still runs."""
        end_process_group(self.popen)


def end_process_group(process):
    """SIGTERM to the process group of a process started in a session of its own, SIGKILL
    to what is left after 3 s; returns once the process is gone."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=3)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(timeout=10)


class PixelLayout:
    """How the server packs the root window's pixels into a picture: bits per pixel, byte
    order, scan-line pad and the colour masks of the root visual."""

    def __init__(self, connection):
        screen = connection.screen()
        info = connection.display.info
        pixmap = next(f for f in info.pixmap_formats if f.depth == screen.root_depth)
        visual = next(v for d in screen.allowed_depths for v in d.visuals if v.visual_id == screen.root_visual)
        if visual.visual_class not in (X.TrueColor, X.DirectColor) or pixmap.bits_per_pixel % 8:
            raise JourneyFailure(f"a screen of depth {screen.root_depth} and visual class {visual.visual_class}: "
                                 "the journeys read true-colour screens only")
        self.bytes_per_pixel = pixmap.bits_per_pixel // 8
        self.pad = pixmap.scanline_pad
        self.byte_order = "little" if info.image_byte_order == X.LSBFirst else "big"
        self.masks = (visual.red_mask, visual.green_mask, visual.blue_mask)

    def colour(self, value):
        channels = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            top = mask >> shift
            channels.append(((value & mask) >> shift) * 255 // top)
        return tuple(channels)

    def rgb(self, data, width, height):
        """The picture's pixels as bytes of red, green and blue."""
        if self.bytes_per_pixel == 4 and self.byte_order == "little" and self.masks == (0xFF0000, 0xFF00, 0xFF):
            # The usual 24-bit screen, a channel a byte: copied by slices.
            out = bytearray(width * height * 3)
            for channel, offset in enumerate((2, 1, 0)):
                out[channel::3] = data[offset::4][:width * height]
            return bytes(out)
        stride = (width * self.bytes_per_pixel * 8 + self.pad - 1) // self.pad * self.pad // 8
        size = self.bytes_per_pixel
        out = bytearray()
        for y in range(height):
            row = data[y * stride:y * stride + width * size]
            for i in range(0, len(row), size):
                out += bytes(self.colour(int.from_bytes(row[i:i + size], self.byte_order)))
        return bytes(out)


def read_line(read_end, process, name, what, log):
    """The first line that a starting process writes to its end of a pipe, within SERVER_START."""
    line = b""
    deadline = time.monotonic() + SERVER_START
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or process.poll() is not None:
            raise JourneyFailure(f"{name} gave no {what} within {SERVER_START} s "
                                 f"(exit code {process.poll()}); see {log}")
        if select.select([read_end], [], [], left)[0]:
            piece = os.read(read_end, 256)
            if not piece:
                raise JourneyFailure(f"{name} closed its {what} pipe; see {log}")
            line += piece
    return line.decode().strip()


def connect(display):
    """A python-xlib connection to the display; None while nothing answers there."""
    try:
        return xdisplay.Display(display)
    except (xerror.DisplayError, xerror.ConnectionClosedError, OSError):
        return None


def server_pid(connection):
    """The process id of the X server at the other end of the connection."""
    with socket.socket(fileno=os.dup(connection.fileno())) as peer:
        credentials = peer.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    return struct.unpack("3i", credentials)[0]


class XSession:
    """One private X display with a window manager; a context manager."""

    def __init__(self, journey, compositor=False, workdir=None, screen_size=SCREEN_SIZE, depth=24):
        self.journey = journey
        self.compositor = compositor
        self.screen_size = screen_size
        self.depth = depth
        self.workdir = workdir or os.getcwd()
        self.display = None
        self.program = None
        self._processes = []
        self._private = None
        self._x = None
        self._atoms = {}

    # --- lifetime -------------------------------------------------------------------

    def __enter__(self):
        self._previous_handlers = {s: signal.signal(s, self._interrupted)
                                   for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)}
        try:
            self._private = tempfile.mkdtemp(prefix="zhutkomer-e2e-")
            for sub in ("home", "runtime"):
                os.mkdir(os.path.join(self._private, sub), 0o700)
            self._start_server()
            self._start_window_manager()
            if self.compositor:
                self._start_compositor()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, kind, value, traceback):
        try:
            if kind is not None and self._x is not None:
                self._keep_failure_picture()
        finally:
            self._stop()
        return False

    @staticmethod
    def _interrupted(signum, _frame):
        raise SystemExit(f"interrupted by signal {signum}")

    def _log(self, name):
        return os.path.join(self.workdir, f"{self.journey}.{name}.log")

    def env(self):
        """The whole environment of every process in the session."""
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self._private, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self._private, "runtime"),
            "LANG": "C.UTF-8",
        }
        # Sanitizer builds read their settings from the environment.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        if self.display is not None:
            env["DISPLAY"] = self.display
        return env

    def _spawn(self, name, args, extra_env=None, **kwargs):
        log = open(self._log(name), "wb")
        # A variable given as None is left out.
        env = {key: value for key, value in {**self.env(), **(extra_env or {})}.items() if value is not None}
        try:
            process = subprocess.Popen([*DIE_WITH_HARNESS, *args], stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, env=env,
                                       cwd=self.workdir, start_new_session=True, **kwargs)
        finally:
            log.close()
        self._processes.append((name, process))
        return process

    def _start_server(self):
        read_end, write_end = os.pipe()
        try:
            width, height = self.screen_size
            server = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                          f"{width}x{height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
                                 pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = read_line(read_end, server, "Xvfb", "display number", self._log("xvfb"))
            self.display = ":" + number
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

        # A server of another session that is just ending can still hold the number for a
        # moment; the display is ours once our own server answers on it.
        def own_server():
            connection = connect(self.display)
            if connection is not None and server_pid(connection) != server.pid:
                connection.close()
                return None
            return connection

        self._x = self.poll(own_server, bool, SERVER_START,
                            f"Xvfb (process {server.pid}) answering on display {self.display}",
                            describe=lambda _: "another server or none")
        self._root = self._x.screen().root
        # Read at the first picture: a journey may run a server of colours no picture is read of.
        self._layout = None

    def _start_window_manager(self):
        # Openbox names itself on the root window before it has loaded its theme and
        # fonts, and a window mapped meanwhile is never managed: it is ready once it has
        # run its start-up command, which it runs last.
        ready = os.path.join(self._private, "openbox-ready")
        wm = self._spawn("openbox", ["openbox", "--config-file", OPENBOX_CONFIG, "--startup", f"touch {shlex.quote(ready)}"])

        def supporting_wm():
            if wm.poll() is not None:
                raise JourneyFailure(f"openbox ended with code {wm.returncode}; see {self._log('openbox')}")
            if not os.path.exists(ready):
                return None
            check = self.root_property("_NET_SUPPORTING_WM_CHECK", "window")
            if not check:
                return None
            if self.property(check[0], "_NET_SUPPORTING_WM_CHECK", "window") != check:
                return None
            return self.property(check[0], "_NET_WM_NAME", "utf8")

        self.poll(supporting_wm, lambda name: name == "Openbox", WM_START, "openbox on the display, started")

    def _start_compositor(self):
        if shutil.which("xcompmgr") is None:
            raise JourneySkipped("xcompmgr is not installed (Debian package xcompmgr)")
        compositor = self._spawn("xcompmgr", ["xcompmgr"])

        def owner():
            if compositor.poll() is not None:
                raise JourneyFailure(f"xcompmgr ended with code {compositor.returncode}; "
                                     f"see {self._log('xcompmgr')}")
            return self._x.get_selection_owner(self._atom("_NET_WM_CM_S0"))

        self.poll(owner, bool, WM_START, "the compositor's selection _NET_WM_CM_S0")

    def _stop(self):
        if self._x is not None:
            try:
                self._x.close()
            except xerror.ConnectionClosedError:
                pass  # a journey killed the server
            self._x = None
        for _, process in reversed(self._processes):
            end_process_group(process)
        self._processes.clear()
        if self._private:
            shutil.rmtree(self._private, ignore_errors=True)
            self._private = None
        for signum, handler in getattr(self, "_previous_handlers", {}).items():
            signal.signal(signum, handler)
        self._previous_handlers = {}

    def _keep_failure_picture(self):
        path = os.path.join(self.workdir, f"{self.journey}-failure.png")
        try:
            self.screenshot().save_png(path)
            print(f"screenshot of the failure: {path}", file=sys.stderr)
        except Exception as error:  # the picture must never hide the failure itself
            print(f"no screenshot of the failure: {error}", file=sys.stderr)
        if self.program is not None:
            print(f"program output ({self.program.log_path}):\n{self.program.log_tail()}", file=sys.stderr)

    # --- waiting --------------------------------------------------------------------

    def poll(self, probe, accept, timeout, what, interval=0.05, program_may_exit=False, describe=repr):
        """probe() until accept(result); the accepted result, or a failure naming the last one."""
        deadline = time.monotonic() + timeout
        while True:
            seen = probe()
            if accept(seen):
                return seen
            if not program_may_exit and self.program is not None and not self.program.running():
                raise JourneyFailure(f"waiting for {what}, the program ended with code "
                                     f"{self.program.popen.returncode}; last seen: {describe(seen)}")
            if time.monotonic() >= deadline:
                raise JourneyFailure(f"{what}: after {timeout} s still {describe(seen)}")
            time.sleep(interval)

    # --- tools ----------------------------------------------------------------------

    def run(self, args, check=True, binary=False):
        try:
            done = subprocess.run([*DIE_WITH_HARNESS, *args], capture_output=True, env=self.env(),
                                  timeout=TOOL_CALL, text=not binary)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"{args[0]} did not answer within {TOOL_CALL} s: {args}") from None
        if check and done.returncode != 0:
            raise JourneyFailure(f"{' '.join(map(str, args))} failed with code {done.returncode}: "
                                 f"{done.stderr if not binary else done.stderr.decode(errors='replace')}")
        return done

    # --- the program ----------------------------------------------------------------

    def start_program(self, path, args=(), extra_env=None):
        """extra_env: variables for the program alone, on top of the session's. One program
        at a time: the benches start the next once the one before has ended."""
        if self.program is not None and self.program.running():
            raise RuntimeError("one program at a time in a session")
        if os.sep in path:
            # Named from the caller's folder; the session runs it in its working folder.
            path = os.path.abspath(path)
        started = time.monotonic()
        popen = self._spawn("program", [path, *args], extra_env)
        self.program = Program(popen, self._log("program"), started)
        return self.program

    def process(self, name):
        """A process the session started (e.g. "xvfb", "openbox")."""
        return next(process for started, process in self._processes if started == name)

    # --- windows and properties -----------------------------------------------------

    def _atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self._x.intern_atom(name)
        return self._atoms[name]

    def _window(self, window):
        return self._root if window == "root" else self._x.create_resource_object("window", window)

    def property(self, window, name, kind):
        """A window property as a list (a string for kind "utf8"), or None when it is not set
        or the window is gone.

        kind: "cardinal", "atom", "window" or "utf8".
        """
        try:
            found = self._window(window).get_full_property(self._atom(name), X.AnyPropertyType)
        except xerror.BadWindow:
            return None
        if found is None:
            return None
        if kind == "utf8":
            return bytes(found.value).decode("utf-8", errors="replace")
        values = list(found.value)
        if kind == "atom":
            return [self._x.get_atom_name(atom) for atom in values]
        return values

    def root_property(self, name, kind):
        return self.property("root", name, kind)

    def set_root_string(self, name, text):
        """A STRING property on the root window, as a desktop sets its X resources there."""
        self._root.change_property(self._atom(name), Xatom.STRING, 8, text.encode("latin-1"))
        self._x.sync()

    def title(self, window):
        return self.property(window, "_NET_WM_NAME", "utf8")

    def _geometry(self, window):
        """(outer x, outer y, width, height, border width) on the screen; None once it is gone."""
        try:
            handle = self._window(window)
            geometry = handle.get_geometry()
            corner = self._root.translate_coords(handle, -geometry.border_width, -geometry.border_width)
        except (xerror.BadDrawable, xerror.BadWindow):
            return None
        return corner.x, corner.y, geometry.width, geometry.height, geometry.border_width

    def windows_titled(self, title):
        """Every window on the display named so, in _NET_WM_NAME or else in WM_NAME."""
        found, pending = [], [self._root]
        while pending:
            try:
                children = pending.pop().query_tree().children
            except xerror.BadWindow:
                continue
            pending += children
            found += [child.id for child in children
                      if (self.title(child.id) or self.property(child.id, "WM_NAME", "utf8")) == title]
        return found

    def shown(self, window):
        """Whether the window is mapped and viewable; False once it is gone."""
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except xerror.BadWindow:
            return False

    def popups(self):
        """The rectangles of the viewable override-redirect top-levels on the screen, such as
        hints and menus (toolkits keep helper windows of their own off the screen)."""
        found = []
        for child in self._root.query_tree().children:
            try:
                attributes = child.get_attributes()
            except xerror.BadWindow:
                continue
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                geometry = self._geometry(child.id)
                if geometry and geometry[0] + geometry[2] > 0 and geometry[1] + geometry[3] > 0:
                    found.append(Rect(*geometry[:4]))
        return found

    def _managed_and_viewable(self, window):
        state = self.property(window, "WM_STATE", "cardinal")
        return bool(self.shown(window) and state and state[0] == 1
                    and self.property(window, "_NET_FRAME_EXTENTS", "cardinal"))

    def find_window(self, title, timeout=WINDOW_APPEAR):
        """The one client window with exactly this title, once the window manager shows it."""
        def probe():
            candidates = [w for w in self.windows_titled(title) if self.title(w) == title]
            return [w for w in candidates if self._managed_and_viewable(w)]
        return self.poll(probe, lambda found: len(found) == 1, timeout, f'one shown window titled "{title}"')[0]

    def client_geometry(self, window):
        """The client area in screen pixels (the area inside the frame, below the title bar)."""
        geometry = self._geometry(window)
        if geometry is None:
            raise JourneyFailure(f"window {window:#x} is gone")
        return Rect(*geometry[:4])

    def frame_geometry(self, window):
        """The outer rectangle of the window manager's frame around a client window."""
        current = self._window(window)
        while True:
            try:
                parent = current.query_tree().parent
            except xerror.BadWindow:
                raise JourneyFailure(f"window {window:#x} is gone") from None
            if parent == self._root:
                break
            current = parent
        geometry = self._geometry(current.id)
        if geometry is None:
            raise JourneyFailure(f"the frame of window {window:#x} is gone")
        x, y, width, height, border = geometry
        return Rect(x - border, y - border, width + 2 * border, height + 2 * border)

    def frame_extents(self, window):
        values = self.property(window, "_NET_FRAME_EXTENTS", "cardinal")
        if not values or len(values) != 4:
            raise JourneyFailure(f"window {window:#x} has no frame extents: {values!r}")
        return Extents(*values)

    def active_window(self):
        values = self.root_property("_NET_ACTIVE_WINDOW", "window")
        return values[0] if values else None

    def wait_active(self, window):
        """Until the window manager names the window active; the window."""
        return self.poll(self.active_window, lambda w: w == window, SETTLE, f"the window {window:#x} active",
                         describe=lambda w: w and hex(w))

    def close_box_point(self, window):
        """The centre of the close box: with the pinned theme the rightmost title-bar button, a
        square as high as the title bar less its padding."""
        frame = self.frame_geometry(window)
        top = self.frame_extents(window).top
        return frame.right - top // 2 - 1, frame.y + top // 2 - 1

    def title_bar_point(self, window):
        """A point on the title bar's label, clear of its buttons."""
        frame = self.frame_geometry(window)
        return frame.x + frame.width // 2, frame.y + self.frame_extents(window).top // 2

    # --- requests to the window manager and the program -----------------------------

    def _client_message(self, window, message_type, data, to_root):
        values = [self._atom(v) if isinstance(v, str) else v for v in data]
        message = xevent.ClientMessage(window=window, client_type=self._atom(message_type),
                                       data=(32, values + [0] * (5 - len(values))))
        if to_root:
            destination, mask = self._root, X.SubstructureNotifyMask | X.SubstructureRedirectMask
        else:
            destination, mask = self._window(window), X.NoEventMask
        refused = xerror.CatchError()
        destination.send_event(message, event_mask=mask, propagate=False, onerror=refused)
        self._x.sync()
        if refused.get_error():
            raise JourneyFailure(f"the X server refused the {message_type} message: {refused.get_error()}")

    def close_request(self, window):
        """The close request a taskbar or pager makes: _NET_CLOSE_WINDOW to the window manager,
        which asks the client with WM_DELETE_WINDOW."""
        self._client_message(window, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)

    def delete_window(self, window):
        """WM_DELETE_WINDOW sent straight to the client, as a window manager does."""
        self._client_message(window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0], to_root=False)

    def answers_ping(self, window, timeout=PING):
        """Seconds until the client of the window answers a _NET_WM_PING, as a window manager
        asks whether a program still answers; None without an answer within the bound."""
        connection = connect(self.display)
        if connection is None:
            raise JourneyFailure(f"cannot open display {self.display}")
        try:
            root = connection.screen().root
            # Qt answers to the root for clients that watch its structure (and for the window
            # manager, which redirects it); other toolkits answer for its substructure.
            root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
            protocols, ping = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("_NET_WM_PING")
            stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
            message = xevent.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [ping, stamp, window, 0, 0]))
            connection.create_resource_object("window", window).send_event(message, event_mask=X.NoEventMask)
            connection.flush()
            sent = time.monotonic()
            while True:
                while connection.pending_events():
                    reply = connection.next_event()
                    if (reply.type == X.ClientMessage and reply.client_type == protocols
                            and list(reply.data[1][:2]) == [ping, stamp]):
                        return time.monotonic() - sent
                left = sent + timeout - time.monotonic()
                if left <= 0:
                    return None
                select.select([connection.fileno()], [], [], left)
        finally:
            connection.close()

    def ping(self, window, timeout=PING):
        """Seconds the program of the window took to answer a ping; a failure without answer."""
        seconds = self.answers_ping(window, timeout)
        if seconds is None:
            raise JourneyFailure(f"window {window:#x} did not answer a ping within {timeout} s")
        return seconds

    def move_request(self, window, x, y):
        """The request a pager or a desktop's key to move a window makes
        (_NET_MOVERESIZE_WINDOW): the client's outer top-left corner to (x, y)."""
        static_gravity, x_given, y_given, from_pager = 10, 1 << 8, 1 << 9, 2 << 12
        self._client_message(window, "_NET_MOVERESIZE_WINDOW", [static_gravity | x_given | y_given | from_pager, x, y],
                             to_root=True)

    def activate(self, window):
        """The activation request a pager makes (_NET_ACTIVE_WINDOW), as xdotool's windowactivate."""
        self._client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0], to_root=True)

    # --- real input -----------------------------------------------------------------

    def _input(self, kind, detail=0, delay_ms=EVENT_GAP_MS, **where):
        """One XTEST event; the server handles it delay_ms after the one before, and has
        handled it on return."""
        xtest.fake_input(self._x, kind, detail, time=delay_ms, **where)
        self._x.sync()

    def mouse_move(self, x, y):
        self._input(X.MotionNotify, x=x, y=y)

    def pointer(self):
        """Where the pointer is on the screen."""
        where = self._root.query_pointer()
        return where.root_x, where.root_y

    def mouse_down(self, button=1):
        self._input(X.ButtonPress, button)

    def mouse_up(self, button=1):
        self._input(X.ButtonRelease, button)

    def click(self, button=1, repeat=1):
        for i in range(repeat):
            self._input(X.ButtonPress, button, CLICK_GAP_MS if i else EVENT_GAP_MS)
            self._input(X.ButtonRelease, button, CLICK_HOLD_MS)

    def drag(self, start, end, button=1, steps=8):
        """Press at start, move to end in steps, release there."""
        self.mouse_move(*start)
        self.mouse_down(button)
        self.drag_held(start, end, button, steps)

    def drag_held(self, start, end, button=1, steps=8):
        """With the button already held at start: move to end in steps, release there."""
        for i in range(1, steps + 1):
            self.mouse_move(start[0] + (end[0] - start[0]) * i // steps,
                            start[1] + (end[1] - start[1]) * i // steps)
        self.mouse_up(button)

    def _keycode(self, keysym, what):
        """The key that gives the keysym, and whether it needs shift."""
        for keycode, index in self._x.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return keycode, index == 1
        raise JourneyFailure(f"no key of the server's keyboard gives {what!r}")

    def _press(self, keysyms, what, delay_ms):
        codes = []
        for keysym in keysyms:
            keycode, shifted = self._keycode(keysym, what)
            if shifted:
                codes.append(self._keycode(XK.string_to_keysym("Shift_L"), "shift")[0])
            codes.append(keycode)
        for i, code in enumerate(codes):
            self._input(X.KeyPress, code, delay_ms if i == 0 else EVENT_GAP_MS)
        for code in reversed(codes):
            self._input(X.KeyRelease, code)

    def key(self, *keys):
        """Keys to the focused window, each named as xdotool names them ("alt+F4", "Return")."""
        for i, combination in enumerate(keys):
            names = combination.split("+")
            keysyms = [XK.string_to_keysym(MODIFIERS.get(name, name)) for name in names]
            if not all(keysyms):
                raise JourneyFailure(f"no keysym named in {combination!r}")
            self._press(keysyms, combination, KEY_GAP_MS if i else EVENT_GAP_MS)

    def key_down(self, name):
        """One key, named as xdotool names it, pressed and held; the server repeats it while it
        is held, as it repeats a user's key."""
        self._x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOn)
        self._input(X.KeyPress, self._keycode(XK.string_to_keysym(name), name)[0])

    def key_up(self, name):
        self._input(X.KeyRelease, self._keycode(XK.string_to_keysym(name), name)[0])

    def type_text(self, text):
        for i, char in enumerate(text):
            keysym = XK.string_to_keysym("Return") if char == "\n" else ord(char)
            self._press([keysym], char, TYPING_GAP_MS if i else EVENT_GAP_MS)

    # --- pictures -------------------------------------------------------------------

    def screenshot(self):
        """The whole screen as the X server holds it."""
        geometry = self._root.get_geometry()
        picture = self._root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        self._layout = self._layout or PixelLayout(self._x)
        return Image.from_server(geometry.width, geometry.height, picture.data, self._layout)


def run_journeys(journeys, usage_text):
    """The command line of a journey file: <program> <journey>. Exit code 0 when it passed."""
    if len(sys.argv) != 3 or sys.argv[2] not in journeys:
        print(f"usage: {os.path.basename(sys.argv[0])} PROGRAM JOURNEY\n{usage_text}\njourneys: "
              + ", ".join(journeys), file=sys.stderr)
        return 2
    program, journey = sys.argv[1], sys.argv[2]
    if not os.access(program, os.X_OK):
        print(f"{journey}: no program at {program}", file=sys.stderr)
        return 2
    try:
        journeys[journey](program, journey)
    except JourneyFailure as failure:
        print(f"journey {journey} FAILED: {failure}", file=sys.stderr)
        return 1
    except JourneySkipped as reason:
        print(f"journey {journey} skipped: {reason}")
        return SKIPPED
    print(f"journey {journey} passed")
    return 0

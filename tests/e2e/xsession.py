"""A private X session for end-to-end journeys of the real program.

Each session is its own Xvfb (the display number picked by the server, so parallel runs never
meet), openbox with the pinned configuration next to this file, optionally the xcompmgr
compositor, and the program under test with nothing of the caller's environment but PATH.
Everything the helpers wait for is a condition polled within a bound; teardown kills every
process the session started, also when a journey fails or the harness is killed.

Python standard library only: X is read through the usual command-line clients (xdotool,
xprop, xwininfo, import) and the two client messages that have no such client are sent
through libX11 with ctypes.
"""

import ctypes
import ctypes.util
import os
import re
import select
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

import xlib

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

_LIBC = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_harness():
    # A harness killed outright (a ctest timeout) must not leave servers behind.
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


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
    def from_ppm(cls, data):
        match = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not match:
            raise ValueError("not a binary PPM picture")
        width, height, maxval = (int(g) for g in match.groups())
        if maxval != 255:
            raise ValueError(f"PPM with {maxval} levels, 255 expected")
        return cls(width, height, data[match.end():match.end() + width * height * 3])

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


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class _Xlib:
    """The few libX11 calls that no command-line client offers."""

    CLIENT_MESSAGE = 33
    STRUCTURE_NOTIFY = 1 << 17
    SUBSTRUCTURE_NOTIFY = 1 << 19
    SUBSTRUCTURE_REDIRECT = 1 << 20

    def __init__(self):
        lib = xlib.load()
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib = lib

    def server_pid(self, display):
        """The process id of the X server that answers on the display, None while none does."""
        handle = self.lib.XOpenDisplay(display.encode())
        if not handle:
            return None
        try:
            with socket.socket(fileno=os.dup(self.lib.XConnectionNumber(handle))) as connection:
                credentials = connection.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
            return struct.unpack("3i", credentials)[0]
        finally:
            self.lib.XCloseDisplay(handle)

    def ping(self, display, window, timeout):
        """Seconds until the client of the window answers a _NET_WM_PING, as a window manager
        asks whether a program still answers; None when it gives no answer within the bound."""
        handle = self._open(display)
        try:
            root = self.lib.XDefaultRootWindow(handle)
            # Qt answers to the root window for clients that watch its structure (and for the
            # window manager, which redirects it); other clients answer for substructure.
            self.lib.XSelectInput(handle, root, self.STRUCTURE_NOTIFY | self.SUBSTRUCTURE_NOTIFY)
            protocols = self.lib.XInternAtom(handle, b"WM_PROTOCOLS", 0)
            ping = self.lib.XInternAtom(handle, b"_NET_WM_PING", 0)
            stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
            event = _XEvent()
            event.xclient.type = self.CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = protocols
            event.xclient.format = 32
            event.xclient.l[0], event.xclient.l[1], event.xclient.l[2] = ping, stamp, window
            if not self.lib.XSendEvent(handle, window, 0, 0, ctypes.byref(event)):
                raise JourneyFailure("the X server refused the ping")
            self.lib.XFlush(handle)
            sent = time.monotonic()
            reply = _XEvent()
            while True:
                while self.lib.XPending(handle):
                    self.lib.XNextEvent(handle, ctypes.byref(reply))
                    message = reply.xclient
                    if (message.type == self.CLIENT_MESSAGE and message.message_type == protocols
                            and message.l[0] == ping and message.l[1] == stamp):
                        return time.monotonic() - sent
                left = sent + timeout - time.monotonic()
                if left <= 0:
                    return None
                select.select([self.lib.XConnectionNumber(handle)], [], [], left)
        finally:
            self.lib.XCloseDisplay(handle)

    def _open(self, display):
        handle = self.lib.XOpenDisplay(display.encode())
        if not handle:
            raise JourneyFailure(f"cannot open display {display}")
        return handle

    def selection_owner(self, display, selection):
        handle = self._open(display)
        try:
            return self.lib.XGetSelectionOwner(handle, self.lib.XInternAtom(handle, selection.encode(), 0))
        finally:
            self.lib.XCloseDisplay(handle)

    def send_client_message(self, display, window, message_type, data, to_root):
        handle = self._open(display)
        try:
            event = _XEvent()
            event.xclient.type = self.CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = self.lib.XInternAtom(handle, message_type.encode(), 0)
            event.xclient.format = 32
            for i, value in enumerate(data):
                event.xclient.l[i] = self.lib.XInternAtom(handle, value.encode(), 0) if isinstance(value, str) else value
            if to_root:
                destination = self.lib.XDefaultRootWindow(handle)
                mask = self.SUBSTRUCTURE_NOTIFY | self.SUBSTRUCTURE_REDIRECT
            else:
                destination, mask = window, 0
            if not self.lib.XSendEvent(handle, destination, 0, mask, ctypes.byref(event)):
                raise JourneyFailure(f"the X server refused the {message_type} message")
            self.lib.XSync(handle, 0)
        finally:
            self.lib.XCloseDisplay(handle)


def _xprop_unquote(text):
    """The string inside xprop's quotes, with its backslash escapes undone."""
    out = bytearray()
    i = 0
    body = text.encode()
    while i < len(body):
        if body[i:i + 1] == b"\\" and i + 1 < len(body):
            octal = re.match(rb"[0-7]{3}", body[i + 1:i + 4])
            if octal:
                out.append(int(octal.group(), 8))
                i += 4
                continue
            out += {b"n": b"\n", b"t": b"\t"}.get(body[i + 1:i + 2], body[i + 1:i + 2])
            i += 2
            continue
        out += body[i:i + 1]
        i += 1
    return out.decode("utf-8", errors="replace")


def _ere_literal(text):
    return re.sub(r"([\\.^$|?*+()\[\]{}])", r"\\\1", text)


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


class XSession:
    """One private X display with a window manager; a context manager."""

    def __init__(self, journey, compositor=False, workdir=None):
        self.journey = journey
        self.compositor = compositor
        self.workdir = workdir or os.getcwd()
        self.display = None
        self.program = None
        self._processes = []
        self._private = None
        self._xlib = _Xlib()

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
            if kind is not None and self.display is not None:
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
        try:
            # A variable given as None is left out.
            env = {name: value for name, value in {**self.env(), **(extra_env or {})}.items() if value is not None}
            process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                       env=env, cwd=self.workdir,
                                       start_new_session=True,
                                       preexec_fn=_die_with_harness, **kwargs)
        finally:
            log.close()
        self._processes.append((name, process))
        return process

    def _start_server(self):
        read_end, write_end = os.pipe()
        try:
            server = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                          f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "-nolisten", "tcp", "-noreset"],
                                 pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + SERVER_START
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or server.poll() is not None:
                    raise JourneyFailure(f"Xvfb gave no display number within {SERVER_START} s "
                                         f"(exit code {server.poll()}); see {self._log('xvfb')}")
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    piece = os.read(read_end, 16)
                    if not piece:
                        raise JourneyFailure(f"Xvfb closed its display pipe; see {self._log('xvfb')}")
                    number += piece
            self.display = ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        # A server of another session that is just ending can still hold the number for a
        # moment; the display is ours once our own server answers on it.
        self.poll(lambda: self._xlib.server_pid(self.display), lambda pid: pid == server.pid, SERVER_START,
                  f"Xvfb (process {server.pid}) answering on display {self.display}")

    def _start_window_manager(self):
        wm = self._spawn("openbox", ["openbox", "--config-file", OPENBOX_CONFIG])

        def supporting_wm():
            if wm.poll() is not None:
                raise JourneyFailure(f"openbox ended with code {wm.returncode}; see {self._log('openbox')}")
            check = self.root_property("_NET_SUPPORTING_WM_CHECK", "window")
            if not check:
                return None
            if self.property(check[0], "_NET_SUPPORTING_WM_CHECK", "window") != check:
                return None
            return self.property(check[0], "_NET_WM_NAME", "utf8")

        self.poll(supporting_wm, lambda name: name == "Openbox", WM_START, "openbox on the display")

    def _start_compositor(self):
        if shutil.which("xcompmgr") is None:
            raise JourneySkipped("xcompmgr is not installed (Debian package xcompmgr)")
        compositor = self._spawn("xcompmgr", ["xcompmgr"])

        def owner():
            if compositor.poll() is not None:
                raise JourneyFailure(f"xcompmgr ended with code {compositor.returncode}; "
                                     f"see {self._log('xcompmgr')}")
            return self._xlib.selection_owner(self.display, "_NET_WM_CM_S0")

        self.poll(owner, bool, WM_START, "the compositor's selection _NET_WM_CM_S0")

    def _stop(self):
        for name, process in reversed(self._processes):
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
            done = subprocess.run(args, capture_output=True, env=self.env(), timeout=TOOL_CALL,
                                  text=not binary, preexec_fn=_die_with_harness)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"{args[0]} did not answer within {TOOL_CALL} s: {args}") from None
        if check and done.returncode != 0:
            raise JourneyFailure(f"{' '.join(map(str, args))} failed with code {done.returncode}: "
                                 f"{done.stderr if not binary else done.stderr.decode(errors='replace')}")
        return done

    # --- the program ----------------------------------------------------------------

    def start_program(self, path, args=(), extra_env=None):
        """extra_env: variables for the program alone, on top of the session's. A session may
        run several; `program` is the latest."""
        started = time.monotonic()
        name = "program" if self.program is None else f"program-{len(self._processes)}"
        popen = self._spawn(name, [path, *args], extra_env)
        self.program = Program(popen, self._log(name), started)
        return self.program

    def answers_ping(self, window, timeout=PING):
        """Seconds the program of the window took to answer a ping; None without an answer."""
        return self._xlib.ping(self.display, window, timeout)

    def ping(self, window, timeout=PING):
        """Seconds the program of the window took to answer a ping; a failure without answer."""
        seconds = self.answers_ping(window, timeout)
        if seconds is None:
            raise JourneyFailure(f"window {window:#x} did not answer a ping within {timeout} s")
        return seconds

    def process(self, name):
        """A process the session started (e.g. "xvfb", "openbox")."""
        return next(process for started, process in self._processes if started == name)

    # --- windows and properties -----------------------------------------------------

    def property(self, window, name, kind):
        """A window property as a list (a string for kind "utf8"), or None when it is not set.

        kind: "cardinal", "atom", "window" or "utf8".
        """
        formats = {"cardinal": "32c", "atom": "32a", "window": "32x", "utf8": "8u"}
        target = ["-root"] if window == "root" else ["-id", str(window)]
        done = self.run(["xprop", *target, "-notype", "-f", name, formats[kind], "=$0+\n", name], check=False)
        line = done.stdout.strip()
        if done.returncode != 0 or not line.startswith(name + "="):
            return None
        value = line[len(name) + 1:]
        if kind == "utf8":
            return _xprop_unquote(value[1:-1]) if value.startswith('"') else value
        items = [item.strip() for item in value.split(",") if item.strip()]
        if kind == "cardinal":
            return [int(item) for item in items]
        if kind == "window":
            return [int(item, 16) for item in items]
        return items

    def root_property(self, name, kind):
        return self.property("root", name, kind)

    def title(self, window):
        return self.property(window, "_NET_WM_NAME", "utf8")

    def _wininfo(self, window):
        done = self.run(["xwininfo", "-id", str(window)], check=False)
        if done.returncode != 0:
            return None
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s*(.*)$", done.stdout, re.M))
        return fields

    def _windows_titled(self, title):
        done = self.run(["xdotool", "search", "--name", f"^{_ere_literal(title)}$"], check=False)
        return [int(w) for w in done.stdout.split()]

    def shown(self, window):
        """Whether the window is mapped and viewable; False once it is gone."""
        info = self._wininfo(window)
        return bool(info and info.get("Map State") == "IsViewable")

    def _managed_and_viewable(self, window):
        state = self.property(window, "WM_STATE", "cardinal")
        return bool(self.shown(window) and state and state[0] == 1
                    and self.property(window, "_NET_FRAME_EXTENTS", "cardinal"))

    def find_window(self, title, timeout=WINDOW_APPEAR):
        """The one client window with exactly this title, once the window manager shows it."""
        def probe():
            candidates = [w for w in self._windows_titled(title) if self.title(w) == title]
            return [w for w in candidates if self._managed_and_viewable(w)]
        return self.poll(probe, lambda found: len(found) == 1, timeout, f'one shown window titled "{title}"')[0]

    def client_geometry(self, window):
        """The client area in screen pixels (the area inside the frame, below the title bar)."""
        info = self._wininfo(window)
        if info is None:
            raise JourneyFailure(f"window {window:#x} is gone")
        return Rect(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                    int(info["Width"]), int(info["Height"]))

    def frame_geometry(self, window):
        """The outer rectangle of the window manager's frame around a client window."""
        current = window
        while True:
            done = self.run(["xwininfo", "-tree", "-id", str(current)])
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", done.stdout).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", done.stdout).group(1), 16)
            if parent == root:
                break
            current = parent
        info = self._wininfo(current)
        border = int(info["Border width"])
        return Rect(int(info["Absolute upper-left X"]) - border, int(info["Absolute upper-left Y"]) - border,
                    int(info["Width"]) + 2 * border, int(info["Height"]) + 2 * border)

    def frame_extents(self, window):
        values = self.property(window, "_NET_FRAME_EXTENTS", "cardinal")
        if not values or len(values) != 4:
            raise JourneyFailure(f"window {window:#x} has no frame extents: {values!r}")
        return Extents(*values)

    def active_window(self):
        values = self.root_property("_NET_ACTIVE_WINDOW", "window")
        return values[0] if values else None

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

    def close_request(self, window):
        """The close request a taskbar or pager makes: _NET_CLOSE_WINDOW to the window manager,
        which asks the client with WM_DELETE_WINDOW."""
        self._xlib.send_client_message(self.display, window, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)

    def delete_window(self, window):
        """WM_DELETE_WINDOW sent straight to the client, as a window manager does."""
        self._xlib.send_client_message(self.display, window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0],
                                       to_root=False)

    # --- real input -----------------------------------------------------------------

    def mouse_move(self, x, y):
        # --sync waits for the pointer to move, which it never does when it is there already.
        if self.pointer() == (x, y):
            return
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def pointer(self):
        """Where the pointer is on the screen."""
        fields = dict(re.findall(r"^(\w+)=(\d+)$", self.run(["xdotool", "getmouselocation", "--shell"]).stdout, re.M))
        return int(fields["X"]), int(fields["Y"])

    def mouse_down(self, button=1):
        self.run(["xdotool", "mousedown", str(button)])

    def mouse_up(self, button=1):
        self.run(["xdotool", "mouseup", str(button)])

    def click(self, button=1, repeat=1):
        self.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)])

    def drag(self, start, end, button=1, steps=8):
        """Press at start, move to end in steps, release there."""
        self.mouse_move(*start)
        self.mouse_down(button)
        for i in range(1, steps + 1):
            self.mouse_move(start[0] + (end[0] - start[0]) * i // steps,
                            start[1] + (end[1] - start[1]) * i // steps)
        self.mouse_up(button)

    def key(self, *keys):
        """Keys (xdotool names, e.g. "alt+F4") to the focused window."""
        self.run(["xdotool", "key", "--delay", "50", *keys])

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "30", text])

    # --- pictures -------------------------------------------------------------------

    def screenshot(self):
        done = self.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], binary=True)
        return Image.from_ppm(done.stdout)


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

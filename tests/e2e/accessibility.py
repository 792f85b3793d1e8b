"""What a screen reader hears: the program's texts read through the accessibility bus (AT-SPI).

A session of this kind also runs what a desktop runs for assistive technology: a private
session bus (dbus-daemon) and the accessibility bus on it (at-spi-bus-launcher). The program
gets QT_LINUX_ACCESSIBILITY_ALWAYS_ON, Qt's own switch that exposes its widgets without a
screen reader asking first. Objects are read with gdbus (Debian package libglib2.0-bin), one
call each, so nothing beyond the Python standard library is needed.
"""

import os
import re
import select
import shutil
import time

from xsession import SERVER_START, JourneyFailure, XSession

# AT-SPI state numbers (atspi-constants.h).
CHECKED = 4
SHOWING = 25

ROOT = "/org/a11y/atspi/accessible/root"
REGISTRY = "org.a11y.atspi.Registry"
ACCESSIBLE = "org.a11y.atspi.Accessible"
BUS_READY = 20

TOOLS = {"dbus-daemon": "dbus-daemon", "/usr/libexec/at-spi-bus-launcher": "at-spi2-core", "gdbus": "libglib2.0-bin"}


class GVariantText:
    """A reader of the values gdbus prints (GVariant's text form): tuples, arrays, strings,
    numbers, booleans, object paths and variants; type annotations are skipped."""

    _TOKEN = re.compile(r"\s*(?:(@[^\s]+)|(uint32|int32|uint64|int64|uint16|int16|byte|double|objectpath|"
                        r"signature|boolean)\b)")
    _NUMBER = re.compile(r"true|false|-?\d+(\.\d+)?([eE][+-]?\d+)?")

    def __init__(self, text):
        self.text = text
        self.i = 0

    @classmethod
    def parse(cls, text):
        reader = cls(text.strip())
        value = reader.value()
        if reader.text[reader.i:].strip():
            raise ValueError(f"trailing text in {text!r}")
        return value

    def _skip(self):
        while True:
            match = self._TOKEN.match(self.text, self.i)
            if not match:
                break
            self.i = match.end()
        while self.i < len(self.text) and self.text[self.i].isspace():
            self.i += 1

    def value(self):
        self._skip()
        c = self.text[self.i]
        if c in "([<":
            close = {"(": ")", "[": "]", "<": ">"}[c]
            self.i += 1
            items = []
            while True:
                self._skip()
                if self.text[self.i] == close:
                    self.i += 1
                    break
                items.append(self.value())
                self._skip()
                if self.text[self.i] == ",":
                    self.i += 1
            if c == "<":
                return items[0]
            return tuple(items) if c == "(" else items
        if c in "'\"":
            return self._string(c)
        match = self._NUMBER.match(self.text, self.i)
        if not match:
            raise ValueError(f"unreadable value at {self.text[self.i:self.i + 30]!r}")
        self.i = match.end()
        word = match.group()
        if word in ("true", "false"):
            return word == "true"
        return float(word) if match.group(1) or match.group(2) else int(word)

    def _string(self, quote):
        out = []
        self.i += 1
        escapes = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", "'": "'", '"': '"', "a": "\a", "b": "\b",
                   "f": "\f", "v": "\v"}
        while True:
            c = self.text[self.i]
            if c == quote:
                self.i += 1
                return "".join(out)
            if c == "\\":
                nxt = self.text[self.i + 1]
                if nxt == "u":
                    out.append(chr(int(self.text[self.i + 2:self.i + 6], 16)))
                    self.i += 6
                    continue
                if nxt == "U":
                    out.append(chr(int(self.text[self.i + 2:self.i + 10], 16)))
                    self.i += 10
                    continue
                out.append(escapes.get(nxt, nxt))
                self.i += 2
                continue
            out.append(c)
            self.i += 1


def missing_tools():
    return [f"{tool} (Debian package {package})" for tool, package in TOOLS.items() if shutil.which(tool) is None]


class AccessibleSession(XSession):
    """An X session with a session bus and the accessibility bus; the program started in it
    exposes its widgets there."""

    def __init__(self, journey, **kwargs):
        super().__init__(journey, **kwargs)
        self.bus_address = None
        self.accessibility_address = None

    def __enter__(self):
        missing = missing_tools()
        if missing:
            raise JourneyFailure("reading the window's texts needs " + ", ".join(missing))
        super().__enter__()
        try:
            self._start_buses()
        except BaseException:
            self._stop()
            raise
        return self

    def env(self):
        env = super().env()
        if self.bus_address is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def start_program(self, path, args=(), extra_env=None):
        return super().start_program(path, args, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", **(extra_env or {})})

    def _start_buses(self):
        read_end, write_end = os.pipe()
        try:
            daemon = self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                          f"--print-address={write_end}"], pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            line = b""
            deadline = time.monotonic() + SERVER_START
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or daemon.poll() is not None:
                    raise JourneyFailure(f"dbus-daemon gave no address within {SERVER_START} s "
                                         f"(exit code {daemon.poll()}); see {self._log('dbus')}")
                if select.select([read_end], [], [], left)[0]:
                    piece = os.read(read_end, 256)
                    if not piece:
                        raise JourneyFailure(f"dbus-daemon closed its address pipe; see {self._log('dbus')}")
                    line += piece
            self.bus_address = line.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        launcher = self._spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def address():
            if launcher.poll() is not None:
                raise JourneyFailure(f"at-spi-bus-launcher ended with code {launcher.returncode}; "
                                     f"see {self._log('at-spi')}")
            done = self.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                             "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"], check=False)
            return GVariantText.parse(done.stdout)[0] if done.returncode == 0 else None

        self.accessibility_address = self.poll(address, bool, BUS_READY, "the accessibility bus's address")


class Control:
    """One accessible object of the program: the bus name of its application and its path."""

    def __init__(self, reader, bus, path):
        self.reader = reader
        self.bus = bus
        self.path = path

    def call(self, method, *args):
        return self.reader.call(self.bus, self.path, method, *args)

    def children(self):
        return [Control(self.reader, bus, path) for bus, path in self.call(f"{ACCESSIBLE}.GetChildren")[0]]

    def role(self):
        return self.call(f"{ACCESSIBLE}.GetRoleName")[0]

    def name(self):
        return self.call("org.freedesktop.DBus.Properties.Get", ACCESSIBLE, "Name")[0]

    def text(self):
        return self.call("org.a11y.atspi.Text.GetText", "0", "int32 -1")[0]

    def states(self):
        low, high = self.call(f"{ACCESSIBLE}.GetState")[0]
        bits = low | high << 32
        return {n for n in range(64) if bits >> n & 1}

    def showing(self):
        return SHOWING in self.states()

    def extents(self):
        """(x, y, width, height) on the screen."""
        return self.call("org.a11y.atspi.Component.GetExtents", "uint32 0")[0]


class Reader:
    """Reads the accessible objects of the one program in an AccessibleSession."""

    def __init__(self, session):
        self.session = session

    def call(self, bus, path, method, *args):
        done = self.session.run(["gdbus", "call", "--address", self.session.accessibility_address, "--dest", bus,
                                 "--object-path", path, "--method", method, *args], check=False)
        if done.returncode != 0:
            raise JourneyFailure(f"AT-SPI call {method} on {path} failed: {done.stderr.strip()}")
        return GVariantText.parse(done.stdout)

    def window(self, title, timeout=BUS_READY):
        """The accessible object of the program's top-level window with this title, once the
        program has registered on the accessibility bus."""
        def probe():
            try:
                applications = Control(self, REGISTRY, ROOT).children()
                found = [w for a in applications for w in Control(self, a.bus, ROOT).children() if w.name() == title]
            except JourneyFailure:
                return []
            return found
        return self.session.poll(probe, lambda found: len(found) == 1, timeout,
                                 f'one accessible window named "{title}"', interval=0.2,
                                 describe=lambda found: f"{len(found)} such windows")[0]

"""What a screen reader hears: the program's texts read through the accessibility bus (AT-SPI).

A session of this kind also runs what a desktop runs for assistive technology: a private
session bus (dbus-daemon) and the accessibility bus on it (at-spi-bus-launcher). The program
gets QT_LINUX_ACCESSIBILITY_ALWAYS_ON, Qt's own switch that exposes its widgets without a
screen reader asking first. Objects are read in process with pyatspi, the library screen
readers use, pointed at the session's accessibility bus.
"""

import os
import shutil

from xsession import TOOL_CALL, JourneyFailure, XSession, read_line

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    raise SystemExit(f"{missing}: reading the window's texts needs Debian's python3-pyatspi and "
                     "gir1.2-atspi-2.0, run by Debian's own /usr/bin/python3")

CHECKED = int(pyatspi.STATE_CHECKED)
SHOWING = int(pyatspi.STATE_SHOWING)

BUS_READY = 20

TOOLS = {"dbus-daemon": "dbus-daemon", "/usr/libexec/at-spi-bus-launcher": "at-spi2-core"}


def missing_tools():
    return [f"{tool} (Debian package {package})" for tool, package in TOOLS.items() if shutil.which(tool) is None]


class AccessibleSession(XSession):
    """An X session with a session bus and the accessibility bus; the program started in it
    exposes its widgets there."""

    def __init__(self, journey, **kwargs):
        super().__init__(journey, **kwargs)
        self.bus_address = None
        self.accessibility_address = None
        self._bus = None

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
            self.bus_address = read_line(read_end, daemon, "dbus-daemon", "address", self._log("dbus"))
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        launcher = self._spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._bus = Gio.DBusConnection.new_for_address_sync(
            self.bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def address():
            if launcher.poll() is not None:
                raise JourneyFailure(f"at-spi-bus-launcher ended with code {launcher.returncode}; "
                                     f"see {self._log('at-spi')}")
            reply = self.session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")
            return reply and reply[0]

        self.accessibility_address = self.poll(address, bool, BUS_READY, "the accessibility bus's address")
        # libatspi connects on its first call, to the bus this variable names before any other.
        os.environ["AT_SPI_BUS_ADDRESS"] = self.accessibility_address
        pyatspi.setTimeout(TOOL_CALL * 1000, TOOL_CALL * 1000)


    def session_bus_call(self, destination, path, interface, method, arguments, reply_type):
        """The unpacked reply of a method call on the session bus, None while nothing answers
        it. Nothing is started on demand: the services of this session are the ones to answer."""
        try:
            reply = self._bus.call_sync(destination, path, interface, method, arguments, GLib.VariantType(reply_type),
                                        Gio.DBusCallFlags.NO_AUTO_START, TOOL_CALL * 1000, None)
        except GLib.Error:
            return None
        return reply.unpack()

    def _stop(self):
        if getattr(self, "_bus", None) is not None:
            self._bus.close_sync(None)
            self._bus = None
        super()._stop()


class Control:
    """One accessible object of the program, every property read afresh from it."""

    def __init__(self, accessible):
        self.accessible = accessible

    def _ask(self, what, question):
        try:
            return question()
        except GLib.Error as error:
            raise JourneyFailure(f"AT-SPI {what} failed: {error.message}") from None

    def children(self):
        return [Control(child) for child in self._ask("GetChildren", lambda: [
            self.accessible.getChildAtIndex(i) for i in range(self.accessible.childCount)])]

    def role(self):
        return self._ask("GetRoleName", self.accessible.getRoleName)

    def name(self):
        return self._ask("Name", lambda: self.accessible.name)

    def text(self):
        return self._ask("GetText", lambda: self.accessible.queryText().getText(0, -1))

    def states(self):
        return self._ask("GetState", lambda: {int(state) for state in self.accessible.getState().getStates()})

    def showing(self):
        return SHOWING in self.states()

    def insert_text(self, position, text):
        """Inserts through the editable-text interface, as assistive technology edits."""
        return self._ask("InsertText", lambda: self.accessible.queryEditableText().insertText(position, text, len(text)))

    def extents(self):
        """(x, y, width, height) on the screen."""
        return tuple(self._ask("GetExtents", lambda: self.accessible.queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)))


class Reader:
    """Reads the accessible objects of the one program in an AccessibleSession."""

    def __init__(self, session):
        self.session = session

    def window(self, title, timeout=BUS_READY):
        """The accessible object of the program's top-level window with this title, once the
        program has registered on the accessibility bus."""
        def probe():
            try:
                applications = Control(pyatspi.Registry.getDesktop(0)).children()
                return [w for a in applications for w in a.children() if w.name() == title]
            except JourneyFailure:
                return []
        return self.session.poll(probe, lambda found: len(found) == 1, timeout,
                                 f'one accessible window named "{title}"', interval=0.2,
                                 describe=lambda found: f"{len(found)} such windows")[0]

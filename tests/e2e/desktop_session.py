"""An X session with what a desktop session runs beside its programs: a private session bus
(dbus-daemon), the accessibility bus on it (at-spi-bus-launcher, started at once as GNOME
and KDE start it, which also names the bus on the root window) and the desktop's
screen-reader setting off, in a private dconf.

Needs Debian's dbus-daemon, at-spi2-core, libglib2.0-bin (gsettings), dconf-service and
dconf-gsettings-backend, and python3-gi.
"""

import os
import shutil

from xsession import TOOL_CALL, JourneyFailure, XSession, read_line

try:
    from gi.repository import Gio, GLib
except ImportError as missing:
    raise SystemExit(f"{missing}: the session bus is read with Debian's python3-gi, run by Debian's own /usr/bin/python3")

BUS_READY = 20

TOOLS = {"dbus-daemon": "dbus-daemon", "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
         "gsettings": "libglib2.0-bin", "/usr/libexec/dconf-service": "dconf-service"}
# A session bus that anyone who reaches it may use, as over TCP, where no credentials pass.
BUS_CONFIGURATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{listen}</listen>
  <auth>ANONYMOUS</auth>
  <allow_anonymous/>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
SCREEN_READER_SETTING = ("org.gnome.desktop.a11y.applications", "screen-reader-enabled")


def missing_tools():
    return [f"{tool} (Debian package {package})" for tool, package in TOOLS.items()
            if shutil.which(tool) is None and not os.path.exists(tool)]


class DesktopSession(XSession):
    """An X session with the session bus, the accessibility bus and the screen-reader setting
    (off unless screen_reader); a context manager."""

    def __init__(self, journey, screen_reader=False, bus_listens=None, **kwargs):
        """bus_listens: an address for the session bus other than a Unix socket (TCP, where
        only ANONYMOUS authentication works)."""
        super().__init__(journey, **kwargs)
        self.screen_reader = screen_reader
        self.bus_listens = bus_listens
        self.bus_address = None
        self.accessibility_address = None
        self._bus = None

    def __enter__(self):
        missing = missing_tools()
        if missing:
            raise JourneyFailure("a desktop session needs " + ", ".join(missing))
        super().__enter__()
        try:
            self._start_buses()
        except BaseException:
            self._stop()
            raise
        return self

    def env(self):
        env = super().env()
        # The desktop's settings are read and written through dconf, as on GNOME.
        env["GSETTINGS_BACKEND"] = "dconf"
        if self.bus_address is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def _start_buses(self):
        read_end, write_end = os.pipe()
        try:
            daemon = self._spawn("dbus", ["dbus-daemon", *self._bus_configuration(), "--nofork", "--nopidfile",
                                          f"--print-address={write_end}"], pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            self.bus_address = read_line(read_end, daemon, "dbus-daemon", "address", self._log("dbus"))
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        # Written before the launcher starts, which reads it once and then follows it.
        self.run(["gsettings", "set", *SCREEN_READER_SETTING, "true" if self.screen_reader else "false"])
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
        self.poll(self.screen_reader_enabled, lambda enabled: enabled == self.screen_reader, BUS_READY,
                  f"the accessibility bus's ScreenReaderEnabled {self.screen_reader}")

    def _bus_configuration(self):
        if self.bus_listens is None:
            return ["--session"]
        path = os.path.join(self.workdir, f"{self.journey}.session-bus.conf")
        with open(path, "w", encoding="utf-8") as configuration:
            configuration.write(BUS_CONFIGURATION.format(listen=self.bus_listens))
        return [f"--config-file={path}"]

    def screen_reader_enabled(self):
        """The accessibility bus's ScreenReaderEnabled, None while nothing answers."""
        reply = self.session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                      GLib.Variant("(ss)", ("org.a11y.Status", "ScreenReaderEnabled")), "(v)")
        return None if reply is None else bool(reply[0])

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

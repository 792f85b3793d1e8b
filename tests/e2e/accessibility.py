"""What a screen reader hears: the program's texts read through the accessibility bus (AT-SPI).

A session of this kind is a desktop session (desktop_session.py): a private session bus, the
accessibility bus on it and the screen-reader setting off. The program gets
QT_LINUX_ACCESSIBILITY_ALWAYS_ON, Qt's own switch that exposes its widgets without a screen
reader asking first. Objects are read in process with pyatspi, the library screen
readers use, pointed at the session's accessibility bus.
"""

import os

from desktop_session import BUS_READY, DesktopSession
from xsession import TOOL_CALL, JourneyFailure

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    raise SystemExit(f"{missing}: reading the window's texts needs Debian's python3-pyatspi and "
                     "gir1.2-atspi-2.0, run by Debian's own /usr/bin/python3")

CHECKED = int(pyatspi.STATE_CHECKED)
SHOWING = int(pyatspi.STATE_SHOWING)
FOCUSED = int(pyatspi.STATE_FOCUSED)

class AccessibleSession(DesktopSession):
    """A desktop session in which the program started exposes its widgets on the accessibility
    bus, read in this process."""

    def start_program(self, path, args=(), extra_env=None):
        return super().start_program(path, args, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", **(extra_env or {})})

    def _start_buses(self):
        super()._start_buses()
        # libatspi connects on its first call, to the bus this variable names before any other.
        os.environ["AT_SPI_BUS_ADDRESS"] = self.accessibility_address
        pyatspi.setTimeout(TOOL_CALL * 1000, TOOL_CALL * 1000)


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

    def focused(self):
        return FOCUSED in self.states()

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

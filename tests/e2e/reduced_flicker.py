#!/usr/bin/python3
"""The flicker for a desktop that asks for reduced animation: under xsettingsd publishing
Gtk/EnableAnimations 0 the window changes colour at most three times a second; set back to 1
while the program runs, it flickers at full speed again. The same when the settings manager
starts after the program (slowed from then on) and when it goes away (full speed again).
Colours are read at one background point as fast as the X server hands out pictures of it.

Usage: reduced_flicker.py PROGRAM JOURNEY
"""

import os
import shutil
import signal
import sys

from Xlib import X, display as xdisplay

from flicker import RED, FlickerWindow
from pixel_probe import PixelProbe
from xsession import SETTLE, WM_START, Expectations, JourneySkipped, XSession, run_journeys

WATCHED_SECONDS = 2.0
# At most three colour changes a second while animation is reduced.
MOST_CHANGES_REDUCED = 6
# Two 100 ms timers make about twenty changes a second; half of that is plainly full speed.
FEWEST_CHANGES_FULL = 20


def colour_changes(samples):
    return sum(1 for (_, before), (_, after) in zip(samples, samples[1:]) if before != after)


class SettingsManager:
    """xsettingsd in the session, publishing Gtk/EnableAnimations."""

    def __init__(self, session, enabled):
        if shutil.which("xsettingsd") is None:
            raise JourneySkipped("xsettingsd is not installed (Debian package xsettingsd)")
        self.session = session
        self.config = os.path.join(session.workdir, "xsettingsd.conf")
        self.write(enabled)
        self.process = session._spawn("xsettingsd", ["xsettingsd", "-c", self.config])
        display = xdisplay.Display(session.display)
        try:
            selection = display.intern_atom("_XSETTINGS_S0")
            session.poll(lambda: display.get_selection_owner(selection), lambda owner: owner != X.NONE, WM_START,
                         "xsettingsd owning _XSETTINGS_S0")
        finally:
            display.close()

    def write(self, enabled):
        with open(self.config, "w", encoding="utf-8") as config:
            config.write(f"Gtk/EnableAnimations {1 if enabled else 0}\n")

    def publish(self, enabled):
        """Rewrites the configuration and has xsettingsd read it again, as a desktop does."""
        self.write(enabled)
        os.kill(self.process.pid, signal.SIGHUP)

    def stop(self):
        """Ends xsettingsd, as a desktop session that ends its manager does; the X server
        destroys its window."""
        self.process.terminate()
        self.process.wait(timeout=SETTLE)


# How long a change of the setting may take to show in the flicker: a look that began
# before it, and one after.
FOLLOW = 2 * SETTLE + WATCHED_SECONDS


def describe_changes(seen):
    return f"{colour_changes(seen)} colour changes in {WATCHED_SECONDS:g} s"


def wait_slow(session, probe, window, what):
    """Waits for the slow flicker; returns its colour changes in the watched time."""
    # Red shows at least once a second while the slow flicker runs.
    session.poll(lambda: probe.samples(window.background, 1.2), lambda seen: any(c == RED for _, c in seen),
                 SETTLE, f"red {what}", describe=lambda seen: f"{len(seen)} samples")
    slow = session.poll(lambda: probe.samples(window.background, WATCHED_SECONDS),
                        lambda seen: colour_changes(seen) <= MOST_CHANGES_REDUCED, FOLLOW,
                        f"at most {MOST_CHANGES_REDUCED} colour changes in {WATCHED_SECONDS:g} s {what}",
                        describe=describe_changes)
    changes = colour_changes(slow)
    print(f"reduced animation {what}: {changes} colour changes in {WATCHED_SECONDS:g} s "
          f"({changes / WATCHED_SECONDS:.1f} a second, {len(slow)} samples)")
    return changes


def wait_full(session, probe, window, what):
    """Waits for the full flicker; returns its colour changes in the watched time."""
    full = session.poll(lambda: probe.samples(window.background, WATCHED_SECONDS),
                        lambda seen: colour_changes(seen) >= FEWEST_CHANGES_FULL, FOLLOW,
                        f"the full flicker {what}", describe=describe_changes)
    changes = colour_changes(full)
    print(f"full flicker {what}: {changes} colour changes in {WATCHED_SECONDS:g} s "
          f"({changes / WATCHED_SECONDS:.1f} a second)")
    return changes


def reduced_then_full(program, journey):
    with XSession(journey) as session:
        manager = SettingsManager(session, enabled=False)
        window = FlickerWindow(session, program)
        expect = Expectations()
        window.answer()
        with PixelProbe(session.display) as probe:
            # The setting holds from the start: the very first look is slow.
            session.poll(lambda: probe.samples(window.background, 1.2), lambda seen: any(c == RED for _, c in seen),
                         SETTLE, "red once question 1 is answered", describe=lambda seen: f"{len(seen)} samples")
            reduced = probe.samples(window.background, WATCHED_SECONDS)
            slow = colour_changes(reduced)
            print(f"reduced animation: {slow} colour changes in {WATCHED_SECONDS:g} s "
                  f"({slow / WATCHED_SECONDS:.1f} a second, {len(reduced)} samples)")
            expect.true(f"at most {MOST_CHANGES_REDUCED} colour changes in {WATCHED_SECONDS:g} s", slow <= MOST_CHANGES_REDUCED,
                        slow)

            manager.publish(enabled=True)
            wait_full(session, probe, window, "once animation is enabled again")
        expect.done()


def manager_starts_later(program, journey):
    """A desktop whose settings manager comes up after the program: the program follows the
    manager that comes."""
    with XSession(journey) as session:
        window = FlickerWindow(session, program)
        window.answer()
        with PixelProbe(session.display) as probe:
            wait_full(session, probe, window, "without a settings manager")
            SettingsManager(session, enabled=False)
            wait_slow(session, probe, window, "once a manager asking for it has started")


def manager_goes_away(program, journey):
    """The settings manager ends while the program runs: without one, animation is not
    reduced."""
    with XSession(journey) as session:
        manager = SettingsManager(session, enabled=False)
        window = FlickerWindow(session, program)
        window.answer()
        with PixelProbe(session.display) as probe:
            wait_slow(session, probe, window, "under the manager")
            manager.stop()
            wait_full(session, probe, window, "once the manager has gone")


JOURNEYS = {
    "reduced_then_full": reduced_then_full,
    "manager_starts_later": manager_starts_later,
    "manager_goes_away": manager_goes_away,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

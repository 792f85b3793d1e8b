#!/usr/bin/python3
"""DISPLAY names an X server that accepts the connection and never answers: a stopped Xvfb, a
dead forwarded display's socket. Here it is a socket in the journey's private /tmp on which
nobody answers.

- silent_x_alone: no other display; the program says so in one line and ends with status 1,
  after a bounded wait.
- silent_x_beside_wayland: a working Wayland display beside it (weston); the window comes up
  there.

Usage: silent_display.py PROGRAM JOURNEY
"""

import socket
import sys
import time

import private_namespace
import program_window as pw
from wayland_session import HeadlessWeston
from xsession import PROGRAM_EXIT, WINDOW_APPEAR, JourneyFailure, XSession, run_journeys

SILENT = 5


def silent_server():
    """A listening socket for display :5 that accepts and never answers."""
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(f"/tmp/.X11-unix/X{SILENT}")
    listener.listen(8)
    return listener


def silent_x_alone(program, journey):
    private_namespace.enter()
    with silent_server(), XSession(journey) as session:
        running = session.start_program(program, extra_env={"DISPLAY": f":{SILENT}"})
        code = running.wait_exit(PROGRAM_EXIT, after=f"with DISPLAY :{SILENT} silent")
        print(f"ended {1000 * (time.monotonic() - running.started):.0f} ms after the start")
        output = running.log_tail()
        expected = f"zhutkomer: the X display :{SILENT} does not answer"
        if code != 1 or output != expected:
            raise JourneyFailure(f"exit code {code} and output {output!r}; expected 1 and {expected!r}")


def silent_x_beside_wayland(program, journey):
    private_namespace.enter()
    with silent_server(), XSession(journey) as session:
        weston = HeadlessWeston(session)
        running = session.start_program(program, extra_env={"DISPLAY": f":{SILENT}", **weston.program_env()})
        session.poll(lambda: [t for t in weston.toplevels(running.pid) if t.title == pw.TITLE], bool, WINDOW_APPEAR,
                     "the test window on Wayland")
        print(f"the window on Wayland {1000 * (time.monotonic() - running.started):.0f} ms after the start")


JOURNEYS = {
    "silent_x_alone": silent_x_alone,
    "silent_x_beside_wayland": silent_x_beside_wayland,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

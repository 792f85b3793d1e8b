#!/usr/bin/env python3
"""Screens that change under the running window: the screen made smaller, a panel that takes
the bottom of the screen, the monitor that holds the window unplugged, the window moved to a
monitor of another scale and back, and the session's one output off at the start and then on.

Each time the window must be whole on its screen within a second, at the size the rule of the
start gives it there: the size its layout describes where that fits, else laid out smaller.

Usage: changing_screens.py PROGRAM JOURNEY
"""

import sys
import time

from Xlib import X, Xatom, display as xdisplay

import program_window as pw
from questionnaire import FACE
from randr import ScreenControl
from screens import (answer_whole_test_by_mouse, differing_share, laid_out_rect, on_screen, placed_frame,
                     settled_picture)
from xsession import Expectations, JourneyFailure, Rect, XSession, run_journeys

WHOLE_WITHIN = 1.0
# Two monitors side by side, the left one primary.
MONITOR_A = Rect(0, 0, 1280, 1024)
MONITOR_B = Rect(1280, 0, 1280, 1024)
# Where the window is moved on B: far enough right that at 1.5 times the size it runs off.
ON_B = (1600, 300)
BACK_ON_A = (300, 300)
# What the caret blinking in the question text changes of the window, in per cent.
CARET_SHARE = 0.5
# A stored point in the client area that the bottom address label covers.
LABEL2_TEXT = (560, 490)


def within(rect, area):
    return (rect.x >= area.x and rect.y >= area.y and rect.right <= area.right and rect.bottom <= area.bottom)


def wait_whole(session, form, area, client_size, what):
    """Seconds from now until the window's frame lies within the area with a client area of
    the size; a failure naming what was seen after the bound."""
    started = time.monotonic()

    def probe():
        return session.frame_geometry(form), session.client_geometry(form)

    def accept(seen):
        frame, client = seen
        return within(frame, area) and (client.width, client.height) == client_size

    frame, client = session.poll(probe, accept, WHOLE_WITHIN, f"{what}: the window whole in {area} with a "
                                 f"{client_size[0]}x{client_size[1]} client area",
                                 describe=lambda seen: f"frame {seen[0]}, client {seen[1]}")
    seconds = time.monotonic() - started
    print(f"{what}: whole after {seconds:.3f} s, frame {frame}, client {client.width}x{client.height}")
    return seconds


def settled_client_picture(session, form):
    return settled_picture(session, session.client_geometry(form), CARET_SHARE)


def drawn_to_its_size(session, form):
    """Why the contents do not fill the client area as the layout lays them out; empty when
    they do: the background where no control lies, the face where it lies, the bottom label's
    text near the bottom right corner."""
    client = session.client_geometry(form)
    height = pw.window_font_text_height(session)
    picture = session.screenshot()
    problems = []
    described = pw.expected_client_size(session)
    x_scale, y_scale = client.width / described[0], client.height / described[1]
    for x, y in pw.BACKGROUND_POINTS:
        point = (client.x + round(pw.scaled(x, height) * x_scale), client.y + round(pw.scaled(y, height) * y_scale))
        if picture.pixel(*point) != pw.MAROON:
            problems.append(f"the background at {point} is {picture.pixel(*point)}")
    face = laid_out_rect(client, FACE)
    centre = (face.x + face.width // 2, face.y + face.height // 2)
    if picture.pixel(*centre) == pw.MAROON:
        problems.append(f"no face at {centre}")
    label = laid_out_rect(client, (*LABEL2_TEXT, 100, 12))
    dark = [(x, y) for y in range(label.y, label.bottom) for x in range(label.x, label.right)
            if max(picture.pixel(x, y)) < 64]
    if not dark:
        problems.append(f"no text of the bottom label in {label}")
    return problems


def screen_shrinks(program, journey):
    with XSession(journey, screen_size=(1280, 1024)) as session:
        session.start_program(program)
        form = session.find_window(pw.TITLE)
        described = pw.expected_client_size(session)
        wait_whole(session, form, Rect(0, 0, 1280, 1024), described, "at the start")
        with ScreenControl(session.display) as screen:
            screen.resize(800, 600)
            wait_whole(session, form, Rect(0, 0, 800, 600), described, "the screen made 800x600")
            extents = session.frame_extents(form)
            screen.resize(640, 480)
            # As large as 640x480 holds it: 480 rows less the frame, and the width that goes with them.
            rows = 480 - extents.top - extents.bottom
            stored_width, stored_height = pw.DESIGN_CLIENT_SIZE
            smaller = (round(stored_width * rows / stored_height), rows)
            wait_whole(session, form, Rect(0, 0, 640, 480), smaller, "the screen made 640x480")
        expect = Expectations()
        for problem in drawn_to_its_size(session, form):
            expect.true(problem, False, None)
        expect.done()
        answer_whole_test_by_mouse(session, form)


class Panel:
    """A panel along the bottom of the screen, as a desktop's taskbar: a dock window that
    reserves its height there (_NET_WM_STRUT_PARTIAL), which the window manager takes off the
    work area."""

    def __init__(self, display_name, screen_size, height):
        self._x = xdisplay.Display(display_name)
        width, screen_height = screen_size
        root = self._x.screen().root
        self._window = root.create_window(0, screen_height - height, width, height, 0, X.CopyFromParent,
                                          background_pixel=self._x.screen().white_pixel)
        atom = self._x.intern_atom
        self._window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        # left, right, top, bottom, then the start and end of each along its edge.
        self._window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                                     [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
        self._window.map()
        self._x.sync()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._x.close()


def panel_appears(program, journey):
    screen_size = (1280, 1024)
    with XSession(journey, screen_size=screen_size) as session:
        session.start_program(program)
        form = session.find_window(pw.TITLE)
        wait_whole(session, form, Rect(0, 0, *screen_size), pw.expected_client_size(session), "at the start")
        extents = session.frame_extents(form)
        # Leaves 544 rows, fewer than the window with its frame takes.
        height = 480
        with Panel(session.display, screen_size, height):
            rows = screen_size[1] - height - extents.top - extents.bottom
            stored_width, stored_height = pw.DESIGN_CLIENT_SIZE
            smaller = (round(stored_width * rows / stored_height), rows)
            wait_whole(session, form, Rect(0, 0, screen_size[0], screen_size[1] - height), smaller,
                       f"a panel of {height} rows at the bottom")
            answer_whole_test_by_mouse(session, form)


def two_monitors(session):
    with ScreenControl(session.display) as screen:
        screen.set_monitor("A", *vars(MONITOR_A).values(), primary=True)
        screen.set_monitor("B", *vars(MONITOR_B).values())


def monitor_unplugged(program, journey):
    with XSession(journey, screen_size=(2560, 1024)) as session:
        two_monitors(session)
        session.start_program(program)
        form = session.find_window(pw.TITLE)
        described = pw.expected_client_size(session)
        session.move_request(form, *ON_B)
        wait_whole(session, form, MONITOR_B, described, "moved to monitor B")
        # The window manager moved it; the program learns of it from the event before the
        # ping. A monitor gone before that leaves the window on the screen it knew, A.
        session.ping(form)
        with ScreenControl(session.display) as screen:
            # Unplugged, as a desktop leaves it: the monitor gone and the screen as large as A.
            screen.remove_monitor("B")
            screen.resize(MONITOR_A.width, MONITOR_A.height)
        wait_whole(session, form, MONITOR_A, described, "monitor B unplugged")
        answer_whole_test_by_mouse(session, form)


def monitor_of_another_scale(program, journey):
    with XSession(journey, screen_size=(2560, 1024)) as session:
        two_monitors(session)
        session.start_program(program, extra_env={"QT_SCREEN_SCALE_FACTORS": "A=1;B=1.5"})
        form = session.find_window(pw.TITLE)
        described = pw.expected_client_size(session)
        wait_whole(session, form, MONITOR_A, described, "at the start on A")
        at_start = settled_client_picture(session, form)
        expect = Expectations()
        session.move_request(form, *ON_B)
        wait_whole(session, form, MONITOR_B, tuple(round(1.5 * v) for v in described), "moved to B at 1.5")
        settled_client_picture(session, form)
        for problem in drawn_to_its_size(session, form):
            expect.true(f"on B: {problem}", False, None)
        session.move_request(form, *BACK_ON_A)
        wait_whole(session, form, MONITOR_A, described, "moved back to A")
        share = differing_share(at_start, settled_client_picture(session, form))
        print(f"back on A, {share:.2f} % of the window differs from its picture at the start")
        expect.true("back on A, drawn as at the start", share <= CARET_SHARE, f"{share:.2f} % differing")
        expect.done()


def output_off_at_start(program, journey):
    """The X session starts with its one output off, and then it comes on: while no screen has
    a size, the window has the size its layout describes; once one has, it stands where it
    stands at any start."""
    with XSession(journey, screen_size=(1280, 1024)) as session:
        with ScreenControl(session.display) as screen:
            screen.output_off()
            session.start_program(program)
            form = session.find_window(pw.TITLE)
            described = pw.expected_client_size(session)
            session.poll(lambda: session.client_geometry(form), lambda client: (client.width, client.height) == described,
                         WHOLE_WITHIN, f"a {described[0]}x{described[1]} client area with no output on")
            screen.output_on()
            wait_whole(session, form, Rect(0, 0, 1280, 1024), described, "the output on")
        expect = Expectations()
        placed_frame(session, form, (1280, 1024), expect)
        expect.done()
        answer_whole_test_by_mouse(session, form)


JOURNEYS = {
    "screen_shrinks": screen_shrinks,
    "panel_appears": panel_appears,
    "monitor_unplugged": monitor_unplugged,
    "monitor_of_another_scale": monitor_of_another_scale,
    "output_off_at_start": output_off_at_start,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

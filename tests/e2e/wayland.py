#!/usr/bin/env python3
"""The program in Wayland sessions, with Debian's weston as the compositor.

- x_at_hand: a Wayland display and a working X server at once (WAYLAND_DISPLAY and DISPLAY
  set, as with Xwayland): the window goes to X, see-through under the X compositor and at its
  place, and nothing of it to Wayland.
- wayland_alone: only a Wayland display: one window and no other, painted see-through over the
  desktop, moved by its title bar, neither maximised nor ended by clicks all along its title
  bar, and the whole test taken with the mouse to the final screen and out by the exit face.

Usage: wayland.py PROGRAM JOURNEY
"""

import re
import sys

import program_window as pw
from questionnaire import LAST, MEMO2
from wayland_session import DESKTOP, HeadlessWeston, WaylandOnlySession
from xsession import SETTLE, WINDOW_APPEAR, Expectations, JourneyFailure, Rect, XSession, run_journeys

ANSWER_SHOWN = 10
# A left press (BTN_LEFT) as weston sends it, with its serial.
_PRESS = re.compile(r"wl_pointer@\d+\.button\((\d+), \d+, 272, 1\)")


def x_at_hand(program, journey):
    with XSession(journey, compositor=True) as session:
        weston = HeadlessWeston(session)
        running = session.start_program(program, extra_env=weston.program_env())
        form = session.find_window(pw.TITLE)
        frame = session.poll(lambda: session.frame_geometry(form), lambda r: (r.x, r.y) == pw.OUTER_TOP_LEFT, SETTLE,
                             "the outer top-left corner of the window on X")
        expected, tolerance = pw.expected_background(session, form)
        pw.wait_background(session, pw.background_screen_points(session, form), expected, tolerance)
        print(f"on X at {frame}, background {expected} (±{tolerance}): see-through under the X compositor")
        on_wayland = weston.toplevels(running.pid)
        if on_wayland:
            raise JourneyFailure(f"the program also has windows on Wayland: {on_wayland}")


class WaylandWindow:
    """The program's one top-level window on weston, and where its parts lie on the screen."""

    def __init__(self, session, program):
        self.session = session
        self.weston = session.weston
        self.program = session.start_program(program)
        self.text_height = pw.window_font_text_height(session)
        self.client_size = pw.expected_client_size(session)
        self.toplevel = self.wait_toplevel(lambda t: True, "the test window on Wayland")

    def wait_toplevel(self, accept, what, timeout=WINDOW_APPEAR):
        def probe():
            return [t for t in self.weston.toplevels(self.program.pid) if t.title == pw.TITLE]

        return self.session.poll(probe, lambda found: len(found) == 1 and accept(found[0]), timeout, what)[0]

    @property
    def client(self):
        """The client area: the bottom of the window, below the title bar the program draws."""
        rect = self.toplevel.rect
        width, height = self.client_size
        return Rect(rect.x + (rect.width - width) // 2, rect.bottom - height - (rect.width - width) // 2, width, height)

    def places(self):
        return pw.Places(self.client, self.text_height)

    def screen(self, x, y):
        return self.places().point(x, y)

    def rect(self, control):
        return self.places().rect(control)

    def title_bar(self):
        rect = self.toplevel.rect
        return Rect(rect.x, rect.y, rect.width, self.client.y - rect.y)

    def face_point(self):
        return self.places().face_point()

    def drag_title_bar(self, start, end):
        """A drag by the title bar the program draws, the button held until the program has asked
        weston to move the window for this press: weston grants a move only while the press that
        it names is still held, and a busy program may ask after a quick hand has let go."""
        self.session.mouse_move(*start)
        seen = len(self.weston.protocol())
        self.session.mouse_down(1)

        def move_asked():
            log = self.weston.protocol()[seen:]
            presses = _PRESS.findall(log)
            return bool(presses) and re.search(rf"xdg_toplevel@\d+\.move\(wl_seat@\d+, {presses[-1]}\)", log)

        # A loaded machine may keep the program from its press for seconds; it answers at once otherwise.
        self.session.poll(move_asked, bool, WINDOW_APPEAR, "the program's move request for the press on its title bar",
                          describe=lambda _: "none")
        self.session.drag_held(start, end)

    def click(self, point, repeat=1):
        self.session.mouse_move(*point)
        self.session.click(1, repeat=repeat)


def wait_changed(session, rect, before, what):
    return session.poll(lambda: session.screenshot().crop(rect), lambda p: p.rgb != before.rgb, ANSWER_SHOWN, what,
                        interval=0.1, describe=lambda _: "the same picture")


def wayland_alone(program, journey):
    with WaylandOnlySession(journey) as session:
        window = WaylandWindow(session, program)
        expect = Expectations()

        # See-through: the background is maroon at 235/255 over weston's desktop.
        blended = pw.blend(pw.MAROON, DESKTOP, 235 / 255)
        points = [window.screen(x, y) for x, y in pw.BACKGROUND_POINTS]
        try:
            pw.wait_background(session, points, blended, 2)
        except JourneyFailure as failure:
            expect.true("see-through over the desktop", False, str(failure))
        others = [t for t in window.weston.toplevels(window.program.pid) if t.title != pw.TITLE]
        expect.equal("the program's other top-level windows", others, [])
        print(f"one window on Wayland at {window.toplevel.rect}, background {blended} over the desktop {DESKTOP}")

        # The window says it cannot be resized, so no compositor offers to maximise it; clicks all
        # along its title bar and a double click there neither maximise it nor end the program.
        protocol = window.weston.protocol()
        minimum = re.findall(r"xdg_toplevel@\d+\.set_min_size\((\d+), (\d+)\)", protocol)
        maximum = re.findall(r"xdg_toplevel@\d+\.set_max_size\((\d+), (\d+)\)", protocol)
        expect.true("the window's last minimum and maximum sizes are equal and set",
                    minimum and maximum and minimum[-1] == maximum[-1] and minimum[-1] != ("0", "0"),
                    (minimum[-1:], maximum[-1:]))
        bar = window.title_bar()
        size = (window.toplevel.rect.width, window.toplevel.rect.height)
        for x in range(bar.right - 28, bar.right - 120, -8):
            window.click((x, bar.y + bar.height // 2))
        window.click((bar.x + bar.width // 3, bar.y + bar.height // 2), repeat=2)
        asked = [line for line in window.weston.protocol().splitlines()
                 if "set_maximized" in line or "set_minimized" in line]
        expect.equal("maximise and minimise requests", asked, [])

        # Moved by its title bar; weston takes input in order, so the move also shows that the
        # clicks before it have been handled.
        start = window.toplevel.rect
        grip = (bar.x + bar.width // 3, bar.y + bar.height // 2)
        try:
            window.drag_title_bar(grip, (grip[0] + 40, grip[1] + 30))
            window.toplevel = window.wait_toplevel(lambda t: (t.rect.x, t.rect.y) == (start.x + 40, start.y + 30),
                                                   f"the window moved from {start} by 40, 30 with its title bar",
                                                   SETTLE)
            expect.equal("the window's size after the clicks and the move",
                         (window.toplevel.rect.width, window.toplevel.rect.height), size)
        except JourneyFailure as failure:
            expect.true("the window after the clicks along its title bar and a drag of it", False, str(failure))
            expect.true("the program runs on", window.program.running(), window.program.log_tail())
        expect.done()

        # The whole test with the mouse: every release of the answer face puts up the next
        # question number, the last one the final screen; the exit face then ends the program.
        number_line = window.rect(MEMO2)
        for number in range(1, LAST + 1):
            before = session.screenshot().crop(number_line)
            window.click(window.face_point())
            wait_changed(session, number_line, before, f"the question line after answering question {number}")
        window.click(window.face_point())
        window.program.wait_success(after="after the click on the exit face")


def wayland_close_box(program, journey):
    with WaylandOnlySession(journey) as session:
        window = WaylandWindow(session, program)
        # Drawn: maroon, see-through or not.
        point = window.screen(*pw.BACKGROUND_POINTS[0])
        session.poll(lambda: session.screenshot().pixel(*point), lambda c: c[0] > 100 and max(c[1:]) < 30, SETTLE,
                     f"the window's background at {point}")
        bar = window.title_bar()
        window.click((bar.right - bar.height // 2, bar.y + bar.height // 2))
        window.program.wait_success(after="after a click on the close box")


JOURNEYS = {
    "x_at_hand": x_at_hand,
    "wayland_alone": wayland_alone,
    "wayland_close_box": wayland_close_box,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

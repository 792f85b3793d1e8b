#!/usr/bin/python3
"""Flicker journeys: the window's background turns red and maroon once question 1 is answered,
and "2) Нет" to question 2 leaves it maroon for good. The background is read at one point
where no control lies, as fast as the X server hands out pictures of it.

Usage: flicker.py PROGRAM JOURNEY
"""

import sys

import program_window as pw
import stored_layout
from pixel_probe import PixelProbe
from xsession import SETTLE, Expectations, JourneyFailure, XSession, run_journeys

RED = (255, 0, 0)
# What the colour's share is measured over.
SHARE_SECONDS = 3.0


class FlickerWindow(pw.ProgramWindow):
    """The running program's window and the points the journeys use, on the screen."""

    def __init__(self, session, program):
        super().__init__(session, program)
        self.background = self.background_points()[0]

    def click(self, point):
        self.session.mouse_move(*point)
        self.session.click(1)

    def answer(self):
        left, top, width, height = stored_layout.rect("SpeedButton2")
        self.click(self.point(left + width // 2, top + height // 2))

    def rb2_caption(self):
        left, top, _, height = stored_layout.rect("rb2")
        return self.point(left + 60, top + height // 2)

    def rb2_mark(self):
        """The centre of rb2's round mark: dark while it is chosen."""
        left, top = self.point(*stored_layout.rect("rb2")[:2])
        return left + 5, top + 8


def colours(samples):
    return sorted({colour for _, colour in samples})


def shares(samples):
    counts = {}
    for _, colour in samples:
        counts[colour] = counts.get(colour, 0) + 1
    return {colour: 100 * n / len(samples) for colour, n in counts.items()}


def dark(colour):
    return max(colour) < 64


def flicker_starts(program, journey):
    with XSession(journey) as session:
        window = FlickerWindow(session, program)
        expect = Expectations()
        with PixelProbe(session.display) as probe:
            before = probe.samples(window.background, 0.5)
            expect.equal("colours before question 1 is answered", colours(before), [pw.MAROON])
            window.answer()
            first_second = probe.samples(window.background, 1.0)
            seen = colours(first_second)
            expect.equal("colours within a second after question 1 is answered", seen, sorted([RED, pw.MAROON]))
            measured = probe.samples(window.background, SHARE_SECONDS)
        share = shares(measured)
        print(f"{len(measured)} samples in {SHARE_SECONDS:g} s ({len(measured) / SHARE_SECONDS:.0f} per second): "
              f"{share.get(RED, 0):.1f} % red, {share.get(pw.MAROON, 0):.1f} % maroon")
        expect.equal("colours while it flickers", colours(measured), sorted([RED, pw.MAROON]))
        # Timer1 makes it red and Timer2, close behind, maroon: maroon holds most of each period.
        expect.true("red shows for less than half of the time", 0 < share.get(RED, 0) < 50, share)
        expect.done()


def no_stops_it(program, journey):
    with XSession(journey) as session:
        window = FlickerWindow(session, program)
        window.answer()
        with PixelProbe(session.display) as probe:
            session.poll(lambda: colours(probe.samples(window.background, 0.3)), lambda seen: RED in seen, SETTLE,
                         "red once question 1 is answered")
            window.click(window.rb2_caption())
            session.poll(lambda: probe.pixel(*window.rb2_mark()), dark, SETTLE,
                         '"2) Нет" chosen (its mark dark)')
            window.answer()
            # The step clears the options: once the mark is light the step has been made.
            session.poll(lambda: probe.pixel(*window.rb2_mark()), lambda colour: not dark(colour), SETTLE,
                         "the options cleared by the answer to question 2")
            after = probe.samples(window.background, 1.0)
        print(f"{len(after)} samples in the second after the answer: {shares(after)}")
        if colours(after) != [pw.MAROON]:
            first = next(t for t, colour in after if colour != pw.MAROON)
            raise JourneyFailure(f"after \"2) Нет\" the background showed {colours(after)}, the first "
                                 f"non-maroon {1000 * first:.0f} ms after the step")


JOURNEYS = {
    "flicker_starts": flicker_starts,
    "flicker_no_stops_it": no_stops_it,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

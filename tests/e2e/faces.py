#!/usr/bin/python3
"""Face journeys: the answer face held and dragged out of the window, dropped by a right click,
the exit face that ends the program after the last answer, and the hint of a face that the
pointer enters straight onto.

Which face shows is told by its picture: the screen's pixels in the faces' rectangle are
compared with the two pictures of the resources folder.

Usage: faces.py PROGRAM JOURNEY
"""

import os
import struct
import sys
import time

import program_window as pw
from xsession import SETTLE, Image, JourneyFailure, Rect, XSession, run_journeys

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "resources")

RED = (255, 0, 0)
BACKGROUND = {pw.MAROON, RED}
# The classic round mark lies at the option's left, this wide.
MARK_WIDTH = 13
# How far the picture may lie from where the journeys look for it.
PICTURE_SLACK = 6
# 34 answers with clicks a double click's gap apart take a few seconds.
ANSWERS_SETTLE = 20


def read_picture(name):
    """A face picture of the resources folder: a 24-bit bottom-up Windows bitmap."""
    with open(os.path.join(RESOURCES, name), "rb") as bitmap:
        data = bitmap.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        raise JourneyFailure(f"{name}: a {bits}-bit picture of height {height}, a bottom-up 24-bit one expected")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:offset + (height - 1 - y) * stride + width * 3]
        rows.append(bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))
    return Image(width, height, b"".join(rows))


ANSWER_FACE = read_picture("AnswerFace.bmp")
EXIT_FACE = read_picture("ExitFace.bmp")


class FacesWindow(pw.ProgramWindow):
    """The running program's window, with the faces, rb3 and the question number on the screen."""

    def __init__(self, session, program):
        super().__init__(session, program)
        self.faces = self.rect("SpeedButton2")
        self.rb3 = self.rect("rb3")
        self.memo2 = self.rect("Memo2")
        # Low on the face, so that a hint below the pointer leaves the upper part in sight.
        self.press_point = (self.faces.x + self.faces.width // 2, self.faces.y + 3 * self.faces.height // 4)

    def look(self):
        return Look(self, self.session.screenshot())

    def wait(self, what, accept, timeout=SETTLE):
        """Screenshots until accept(look); that look."""
        return self.session.poll(self.look, accept, timeout, what, interval=0.1, describe=lambda look: look.describe())


class Look:
    """What one screenshot shows of the window."""

    def __init__(self, window, picture):
        self.window = window
        self.picture = picture

    def face(self):
        """"answer", "exit" or None: the picture seen in the upper part of the faces' rectangle."""
        faces = self.window.faces
        seen = self.picture.crop(Rect(faces.x, faces.y, faces.width, faces.height // 2))
        for name, face in (("answer", ANSWER_FACE), ("exit", EXIT_FACE)):
            if shows(seen, face):
                return name
        return None

    def rb3_mark_shown(self):
        """Whether anything but the window's colour lies where rb3's mark is."""
        rb3 = self.window.rb3
        mark = self.picture.crop(Rect(rb3.x, rb3.y, MARK_WIDTH, rb3.height))
        return any(pixel not in BACKGROUND for pixel in pixels(mark))

    def memo2(self):
        """The inside of the question-number box, or None while only the window's colour is there."""
        memo2 = self.window.memo2
        inside = self.picture.crop(Rect(memo2.x + 3, memo2.y + 3, memo2.width - 6, memo2.height - 6))
        return None if all(pixel in BACKGROUND for pixel in pixels(inside)) else inside.rgb

    def describe(self):
        return (f"face: {self.face()}, rb3 mark {'shown' if self.rb3_mark_shown() else 'gone'}, "
                f"question number {'shown' if self.memo2() is not None else 'gone'}")


def pixels(image):
    return {image.pixel(x, y) for y in range(image.height) for x in range(image.width)}


def shows(seen, face):
    """Whether the face's picture, placed near the centre of the seen rectangle, covers it
    (the 3D frame around the picture's edges aside)."""
    dx0 = (seen.width - face.width) // 2
    dy0 = (2 * seen.height - face.height) // 2
    samples = [(x, y) for y in range(4, seen.height, 3) for x in range(4, seen.width - 4, 3)]
    for dy in range(dy0 - PICTURE_SLACK, dy0 + PICTURE_SLACK + 1):
        for dx in range(dx0 - PICTURE_SLACK, dx0 + PICTURE_SLACK + 1):
            if all(0 <= x - dx < face.width and 0 <= y - dy < face.height
                   and seen.pixel(x, y) == face.pixel(x - dx, y - dy) for x, y in samples):
                return True
    return False


def ready(window):
    """Question 1 on screen with the answer face on top."""
    return window.wait("the answer face on top and question 1's five options",
                       lambda look: look.face() == "answer" and look.rb3_mark_shown())


def answer_and_wait(window, before):
    """A left click on the answer face, and the look once the question number has changed."""
    window.session.mouse_move(*window.press_point)
    window.session.click(1)
    return window.wait("the next question number after an answer",
                       lambda look: look.memo2() not in (None, before.memo2()) and look.face() == "answer")


def drag_out(program, journey):
    """A left press dragged out of the window and released there: one step, the face back."""
    with XSession(journey) as session:
        window = FacesWindow(session, program)
        ready(window)
        session.mouse_move(*window.press_point)
        session.mouse_down(1)
        window.wait("the exit face uncovered while the answer face is held", lambda look: look.face() == "exit")
        frame = session.frame_geometry(window.form)
        outside = (window.press_point[0], frame.bottom + 60)
        steps = 6
        for i in range(1, steps + 1):
            session.mouse_move(window.press_point[0],
                               window.press_point[1] + (outside[1] - window.press_point[1]) * i // steps)
        session.mouse_up(1)
        # Question 2 has two options, and so has question 3; question 4 has five.
        second = window.wait("the answer face back and question 2's two options after the release outside",
                             lambda look: look.face() == "answer" and not look.rb3_mark_shown())
        third = answer_and_wait(window, second)
        if third.rb3_mark_shown():
            raise JourneyFailure("one answer after the release outside shows five options: the release "
                                 "outside made more than one step")
        fourth = answer_and_wait(window, third)
        if not fourth.rb3_mark_shown():
            raise JourneyFailure("two answers after the release outside do not show question 4's five options")


def right_click_drops(program, journey):
    """A right click hides the answer face for good; the uncovered exit face then ends the program."""
    with XSession(journey) as session:
        window = FacesWindow(session, program)
        before = ready(window)
        session.mouse_move(*window.press_point)
        session.click(3)
        dropped = window.wait("the exit face uncovered by a right click", lambda look: look.face() == "exit")
        if not dropped.rb3_mark_shown() or dropped.memo2() != before.memo2():
            raise JourneyFailure(f"the right click made an answer step: {dropped.describe()}")
        # Had the right release made a step, the answer face would lie on top again and take
        # this click as an answer.
        session.click(1)
        window.running.wait_success(after="after a left click on the exit face uncovered by a right click")


def exit_after_last_answer(program, journey):
    """34 answers, the final screen with the exit face uncovered, and out by its click."""
    with XSession(journey) as session:
        window = FacesWindow(session, program)
        ready(window)
        session.mouse_move(*window.press_point)
        started = time.monotonic()
        session.click(1, repeat=34)
        # Step 35 hides the question number and the answer face.
        window.wait("the final screen: no question number, the exit face",
                    lambda look: look.memo2() is None and look.face() == "exit", ANSWERS_SETTLE)
        print(f"final screen {1000 * (time.monotonic() - started):.0f} ms after the first of 34 clicks")
        session.click(1)
        asked = time.monotonic()
        window.running.wait_success(after="after the click on the exit face")
        print(f"program ended {1000 * (time.monotonic() - asked):.0f} ms after the click on the exit face")


def hint_after_entering(program, journey):
    """The pointer put at one go from outside the window onto the answer face, where it
    rests with no move after it entered: the face's hint below it, every time."""
    with XSession(journey) as session:
        window = FacesWindow(session, program)
        ready(window)
        frame = session.frame_geometry(window.form)
        x, y = window.press_point
        starts = [(x, frame.bottom + 40), (frame.x - 40, y), (x, frame.y - 40)] * 2
        for number, start in enumerate(starts, 1):
            session.mouse_move(*start)
            session.poll(session.popups, lambda popups: popups == [], SETTLE,
                         f"no hint with the pointer outside, try {number}")
            session.mouse_move(x, y)
            hint = session.poll(session.popups,
                                lambda popups: any(0 < p.y - y <= 40 and abs(p.x - x) <= 40 for p in popups),
                                SETTLE, f"the hint below the pointer after entering from {start}, try {number}")
            print(f"try {number}, entered from {start}: a hint at {hint}")


JOURNEYS = {
    "faces_drag_out": drag_out,
    "faces_hint_after_entering": hint_after_entering,
    "faces_right_click_drops": right_click_drops,
    "faces_exit_after_last_answer": exit_after_last_answer,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

#!/usr/bin/python3
"""Whole test runs as a user makes them: options clicked, the answer face pressed, texts read
as a screen reader reads them, colours and the gauge from screenshots.

Usage: journeys.py PROGRAM JOURNEY
"""

import sys
import time

import program_window as pw
from accessibility import AccessibleSession
from pixel_probe import PixelProbe
from questionnaire import (CLOSING_MESSAGE, FACE, GAUGE, LAST, MAXIMUM, MEMO1, MEMO2, MEMO3, QUESTIONS, TestWindow,
                           final_score_line, is_red, question_line)
from xsession import SETTLE, Expectations, JourneyFailure, run_journeys

# Each look at the background watches one point for three flicker periods of 100 ms (red
# shows for part of each while the flicker runs) and takes one screenshot of all the points.
PERIODS = 0.3
LOOKS_AT_THE_END = 10


class Run:
    """The program started in an accessible session, its window shown and question 1 up."""

    def __init__(self, program, journey):
        self.session = AccessibleSession(journey)
        self.program_path = program
        self.expect = Expectations()

    def __enter__(self):
        session = self.session.__enter__()
        try:
            self.program = session.start_program(self.program_path)
            self.form = session.find_window(pw.TITLE)
            self.window = TestWindow(session, self.form)
            self.window.check_question(self.expect, 1)
        except BaseException as error:
            self.session.__exit__(type(error), error, error.__traceback__)
            raise
        return self

    def __exit__(self, *details):
        return self.session.__exit__(*details)

    def answer_through(self, last, choices=None):
        """Answers from the question on screen up to `last`, choosing choices[number] where
        given; checks every question shown on the way."""
        choices = choices or {}
        number = self.current()
        while number <= last:
            self.window.check_question(self.expect, number)
            if number in choices:
                self.window.choose(choices[number])
            self.window.answer_and_wait(number + 1)
            number += 1

    def current(self):
        text = self.window.memo2.text()
        if not text.startswith("Вопрос:"):
            raise JourneyFailure(f'the question-number line reads "{text}"')
        return int(text[len("Вопрос:"):])

    def check_gauge(self, score):
        """Waits for the gauge of this score on screen; the picture it was seen on."""
        seen = []

        def probe():
            seen[:] = [self.session.screenshot()]
            return self.window.gauge_report(seen[0], score)

        try:
            self.session.poll(probe, lambda problems: not problems, SETTLE, f"the gauge at score {score}",
                              interval=0.1, describe=lambda problems: "; ".join(problems))
        except JourneyFailure as failure:
            self.expect.true("the gauge", False, str(failure))
        return seen[0]

    def wait_text(self, memo, expected, what):
        """The text of a text box once it reads as expected, or what it read at the bound."""
        last = []

        def probe():
            last[:] = [memo.text()]
            return last[0]

        try:
            return self.session.poll(probe, lambda text: text == expected, SETTLE, what)
        except JourneyFailure:
            return last[0]

    def leave_by_exit_face(self):
        asked = time.monotonic()
        self.window.answer()
        code = self.program.wait_exit(after="after a click on the exit face")
        print(f"ended {1000 * (time.monotonic() - asked):.0f} ms after the click on the exit face")
        self.expect.equal("exit code after the exit face", code, 0)

    def close_and_expect_exit(self, what, close):
        asked = time.monotonic()
        close()
        code = self.program.wait_exit(after=f"after {what}")
        print(f"ended {1000 * (time.monotonic() - asked):.0f} ms after {what}")
        self.expect.equal(f"exit code after {what}", code, 0)


def highest_everywhere(program, journey):
    with Run(program, journey) as run:
        window = run.window
        for number, question in enumerate(QUESTIONS, 1):
            shown = window.check_question(run.expect, number)
            run.expect.equal(f"question {number}: the caption of option {question.highest}",
                             shown[question.highest - 1] if len(shown) >= question.highest else None,
                             question.highest_caption)
            window.choose(question.highest)
            window.answer_and_wait(number + 1)
        window.check_final_screen(run.expect, MAXIMUM)
        run.check_gauge(MAXIMUM)
        run.leave_by_exit_face()
        run.expect.done()


def no_option_ever(program, journey):
    with Run(program, journey) as run:
        run.answer_through(LAST)
        # Question 2 left open adds its 1; nothing else scores.
        run.window.check_final_screen(run.expect, 1)
        run.check_gauge(1)
        run.leave_by_exit_face()
        run.expect.done()


def background_colours(run):
    picture = run.session.screenshot()
    return [picture.pixel(*p) for p in run.window.background_points()]


def no_at_question_2(program, journey):
    """"2) Нет" to "А так лучше ?" stops the flicker for good: maroon to the end."""
    with Run(program, journey) as run:
        window, session = run.window, run.session
        run.answer_through(1)
        window.check_question(run.expect, 2)
        points = window.background_points()
        with PixelProbe(session.display) as probe:
            session.poll(lambda: probe.samples(points[0], PERIODS), lambda seen: any(is_red(c) for _, c in seen),
                         SETTLE, "red on the background while question 2 is up (the flicker running)",
                         describe=lambda seen: sorted({c for _, c in seen}))
            window.choose(2)
            window.answer_and_wait(3)
            looks = 0

            def look(where):
                nonlocal looks
                seen = {c for _, c in probe.samples(points[looks % len(points)], PERIODS)}
                seen |= set(background_colours(run))
                looks += 1
                run.expect.true(f"the background {where}: maroon", seen == {pw.MAROON}, sorted(seen))

            for number in range(3, LAST + 1):
                window.check_question(run.expect, number)
                look(f"at question {number}")
                window.answer_and_wait(number + 1)
            window.check_final_screen(run.expect, 0)
            for _ in range(LOOKS_AT_THE_END):
                look("on the final screen")
        run.check_gauge(0)
        print(f"{looks} looks of {PERIODS} s each after the flicker stopped")
        run.leave_by_exit_face()
        run.expect.done()


def face_picture(run):
    return run.session.screenshot().crop(run.window.rect(FACE))


def chord_at_last_question(program, journey):
    """Left press on the answer face held, a right click, the left release: step 35 at the
    right release, step 36 at the left one."""
    with Run(program, journey) as run:
        window, session, expect = run.window, run.session, run.expect
        answer_face = face_picture(run)
        run.answer_through(LAST - 1)
        window.check_question(expect, LAST)
        window.choose(2)
        session.mouse_move(*window.face_point())
        session.mouse_down(1)
        exit_face = session.poll(lambda: face_picture(run), lambda p: p.rgb != answer_face.rgb, SETTLE,
                                 "the exit face in the faces' place while the left button holds the answer face",
                                 describe=lambda _: "the answer face")
        session.click(3)
        # "2) Нет" to the last question adds 2 to the 1 of question 2.
        expect.equal("the score line after the right release", window.wait_final_screen(), final_score_line(3))
        gauge_at_end = run.check_gauge(3).crop(window.rect(GAUGE))
        expect.true("the exit face in the faces' place after step 35", face_picture(run).rgb == exit_face.rgb,
                    "another picture")
        session.mouse_up(1)
        expect.equal("the score line after the left release",
                     session.poll(window.memo3.text, lambda text: text == "3", SETTLE, "the bare score in Memo3"), "3")
        session.poll(lambda: face_picture(run), lambda p: p.rgb == answer_face.rgb, SETTLE,
                     "the answer face back over the exit face", describe=lambda _: "another picture")
        expect.equal("the text above the gauge after step 36", window.memo1.text(), CLOSING_MESSAGE)
        expect.true("Memo3 still shown after step 36", window.memo3.showing(), "hidden")
        expect.equal("options shown after step 36", window.shown_options(), [])
        expect.equal("the hidden question-number line after step 36", window.memo2.text(), question_line(LAST + 2))
        expect.true("the gauge unchanged by step 36",
                    session.screenshot().crop(window.rect(GAUGE)).rgb == gauge_at_end.rgb,
                    "another picture")
        run.check_gauge(3)
        run.close_and_expect_exit("a close request", lambda: session.close_request(run.form))
        expect.done()


def double_click_at_last_question(program, journey):
    """The first click ends the test; the second press lands on the uncovered exit face."""
    with Run(program, journey) as run:
        run.answer_through(LAST - 1)
        run.window.check_question(run.expect, LAST)
        run.session.mouse_move(*run.window.face_point())
        run.close_and_expect_exit("a double click on the answer face", lambda: run.session.click(1, repeat=2))
        run.expect.done()


MIDDLE = LAST // 2


def close_box_midway(program, journey):
    with Run(program, journey) as run:
        run.answer_through(MIDDLE - 1)
        run.window.check_question(run.expect, MIDDLE)
        point = run.session.close_box_point(run.form)

        def close():
            run.session.mouse_move(*point)
            run.session.click(1)
        run.close_and_expect_exit(f"the close box at question {MIDDLE}", close)
        run.expect.done()


def close_request_midway(program, journey):
    """The close that a taskbar makes of the application's entry."""
    with Run(program, journey) as run:
        run.answer_through(MIDDLE - 1)
        run.window.check_question(run.expect, MIDDLE)
        owner = run.session.property(run.form, "WM_TRANSIENT_FOR", "window")
        if not owner:
            raise JourneyFailure("the window has no WM_TRANSIENT_FOR, so no application window to close")
        run.close_and_expect_exit(f"the application window's close request at question {MIDDLE}",
                                  lambda: run.session.close_request(owner[0]))
        run.expect.done()


def click_into(run, memo, memo_rect):
    """Clicks into a text box and waits for it to hold the focus. Keys sent at once can
    overtake the click: openbox holds every press on a window until it has raised it, and the
    keyboard is not held meanwhile."""
    box = run.window.rect(memo_rect)
    run.session.mouse_move(box.x + box.width // 2, box.y + box.height // 2)
    run.session.click(1)
    run.session.poll(memo.focused, bool, SETTLE, "the focus in the text box clicked into")


def type_into(run, memo, memo_rect, keys_and_text):
    """Clicks into a text box, goes to its end and types."""
    click_into(run, memo, memo_rect)
    run.session.key("ctrl+End")
    for item in keys_and_text:
        if item.startswith("key:"):
            run.session.key(item[4:])
        else:
            run.session.type_text(item)


def typing_changes_only_the_screen(program, journey):
    """Text typed into the boxes shows until the next answer replaces it, and never scores."""
    with Run(program, journey) as run:
        window, expect = run.window, run.expect
        first, fifth_option = QUESTIONS[0], 5
        window.choose(fifth_option)
        # Return breaks the line, as Shift+Return does.
        type_into(run, window.memo1, MEMO1, [" 110 maniac", "key:Return", "99"])
        type_into(run, window.memo2, MEMO2, ["7"])
        typed = first.text + " 110 maniac\n99"
        expect.equal("question 1 with typed text", run.wait_text(window.memo1, typed, "typed text"), typed)
        expect.equal("the question-number line with a typed digit",
                     run.wait_text(window.memo2, question_line(1) + "7", "a typed digit"), question_line(1) + "7")
        expect.equal("options selected after typing", window.checked_options(), [fifth_option])
        window.answer_and_wait(2)
        expect.equal("question 2 replaces the typed text", window.memo1.text(), QUESTIONS[1].text)
        run.answer_through(16)
        window.check_question(expect, 17)
        window.choose(1)
        type_into(run, window.memo1, MEMO1, ["key:BackSpace", "key:BackSpace", "55"])
        typed = QUESTIONS[16].text[:-2] + "55"
        expect.equal("question 17 with typed text", run.wait_text(window.memo1, typed, "typed text"), typed)
        window.answer_and_wait(18)
        expect.equal("question 18 replaces the typed text", window.memo1.text(), QUESTIONS[17].text)
        run.answer_through(LAST)
        # "5) Всё", the 1 of question 2 left open, "1) Да" to question 17.
        score = first.highest_points + 1 + QUESTIONS[16].highest_points
        window.check_final_screen(expect, score)
        # With the exit face on screen, Return in the score's box is a line break too.
        type_into(run, window.memo3, MEMO3, ["key:Return", "key:KP_Enter", "ok"])
        typed = final_score_line(score) + "\n\nok"
        expect.equal("the score line with typed lines", run.wait_text(window.memo3, typed, "typed lines"), typed)
        expect.true("the program runs after Return in the score's box", run.program.running(), "ended")
        run.leave_by_exit_face()
        expect.done()


def paste_with_nothing_to_paste(program, journey):
    """A middle click into a text box pastes the selection, Ctrl+V the clipboard; with neither
    owned by any program there is nothing to paste, and nothing happens."""
    with Run(program, journey) as run:
        window, session, expect = run.window, run.session, run.expect
        for memo, design, how, paste in [(window.memo1, MEMO1, "a middle click", lambda: session.click(2)),
                                         (window.memo2, MEMO2, "Ctrl+V", lambda: session.key("ctrl+v"))]:
            before = memo.text()
            click_into(run, memo, design)
            paste()
            # Typed after the paste, so once it shows the paste has been handled.
            session.type_text("!")

            def probe(memo=memo):
                try:
                    return memo.text()
                except JourneyFailure:
                    if run.program.running():
                        raise
                    return None

            seen = session.poll(probe, lambda text, before=before: not run.program.running() or text != before,
                                SETTLE, f"the text typed after {how}", program_may_exit=True)
            if not run.program.running():
                raise JourneyFailure(f"the program ended with code {run.program.popen.returncode} at {how} "
                                     f"into a text box with nothing to paste")
            expect.equal(f"the text box after {how} and a typed \"!\"", seen.replace("!", ""), before)
        run.close_and_expect_exit("a close request", lambda: session.close_request(run.form))
        expect.done()


JOURNEYS = {
    "highest_everywhere": highest_everywhere,
    "no_option_ever": no_option_ever,
    "no_at_question_2": no_at_question_2,
    "chord_at_last_question": chord_at_last_question,
    "double_click_at_last_question": double_click_at_last_question,
    "close_box_midway": close_box_midway,
    "close_request_midway": close_request_midway,
    "typing_changes_only_the_screen": typing_changes_only_the_screen,
    "paste_with_nothing_to_paste": paste_with_nothing_to_paste,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

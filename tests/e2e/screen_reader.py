#!/usr/bin/python3
"""The whole test as a screen reader's user takes it: through AT-SPI actions alone, and the
events a screen reader needs as they arrive. The accessibility bus is read in this process
with pyatspi (Debian's python3-pyatspi), connected to the session's own bus.

Usage: screen_reader.py PROGRAM JOURNEY
"""

import sys
import time

import program_window as pw
from accessibility import AccessibleSession
from questionnaire import CLOSING_MESSAGE, LAST, MAXIMUM, QUESTIONS, final_score_line, question_line
from xsession import SETTLE, Expectations, JourneyFailure, run_journeys

APPLICATION = "Жуткомер!"
ANSWER_FACE = "Ответить"
EXIT_FACE = "Выход"
GAUGE = "Шкала маньячества"
HINTS = {ANSWER_FACE: "Нажать для ответа", EXIT_FACE: "Нажмите для выхода"}
BUS_READY = 20

# Options chosen (question: option); every other question is left unanswered. Question 1's
# third option scores 2, "2) Нет" at question 2 scores nothing and stops the flicker.
CHOICES = {1: 3, 2: 2, 4: 5, 10: 3, 29: 5, 34: 2}


def expected_score(choices):
    score = 0
    for number, question in enumerate(QUESTIONS, 1):
        chosen = choices.get(number)
        if number == 1 and chosen == 3:
            score += 2
        elif number == 2:
            score += 0 if chosen == 2 else 1
        elif chosen == question.highest:
            score += question.highest_points
        elif chosen is not None:
            raise ValueError(f"no points known for option {chosen} of question {number}")
    return score


class ScreenReader:
    """pyatspi in this process, on the accessibility bus of an AccessibleSession."""

    def __init__(self, session):
        # The session has pointed libatspi at its accessibility bus.
        import pyatspi
        from gi.repository import Atspi, GLib
        self.pyatspi = pyatspi
        self.atspi = Atspi
        self.context = GLib.MainContext.default()
        self.session = session
        self.events = []

    def application(self, timeout=BUS_READY):
        def probe():
            self.pump()
            desktop = self.pyatspi.Registry.getDesktop(0)
            return [app for app in desktop if app is not None and app.name == APPLICATION]

        found = self.session.poll(probe, lambda apps: len(apps) == 1, timeout,
                                  f'one application named "{APPLICATION}" on the accessibility bus', interval=0.2,
                                  describe=lambda apps: f"{len(apps)} of them")[0]
        # What the journeys read must be what the program says now, not a cached copy.
        found.set_cache_mask(self.atspi.Cache.NONE)
        return found

    def listen(self, *kinds):
        self.pyatspi.Registry.registerEventListener(self.events.append, *kinds)

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait_event(self, what, accept, timeout=SETTLE):
        """The first event since the last wait that accept() takes; earlier ones are dropped."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            while self.events:
                event = self.events.pop(0)
                if accept(event):
                    return event
            if time.monotonic() >= deadline:
                raise JourneyFailure(f"no {what} within {timeout} s")
            time.sleep(0.01)


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def role(obj):
    return obj.getRoleName()


def showing(obj, pyatspi):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


class Window:
    """The test window's accessible objects."""

    def __init__(self, reader, application):
        self.reader = reader
        self.pyatspi = reader.pyatspi
        windows = children(application)
        titles = [w.name for w in windows]
        if titles != [pw.TITLE]:
            raise JourneyFailure(f"the application's windows: {titles}, expected only [{pw.TITLE!r}]")
        self.form = windows[0]

    def controls(self):
        return children(self.form)

    def texts(self):
        return [c for c in self.controls() if role(c) == "text"]

    def memo1(self):
        return self.texts()[0]

    def text_of(self, obj):
        text = obj.queryText()
        return text.getText(0, text.characterCount)

    def options(self):
        return [c for c in self.controls() if role(c) == "radio button" and showing(c, self.pyatspi)]

    def face(self):
        faces = [c for c in self.controls() if role(c) == "push button"]
        if len(faces) != 1:
            raise JourneyFailure(f"{len(faces)} faces listed: {[f.name for f in faces]}")
        return faces[0]

    def question_line(self):
        texts = self.texts()
        return self.text_of(texts[-3]) if len(texts) >= 3 else None

    def wait_question(self, number):
        line = question_line(number)
        shown = self.reader.session.poll(lambda: [self.text_of(t) for t in self.texts()], lambda texts: line in texts,
                                         SETTLE, f'"{line}" in a text box')
        return shown

    def act(self, obj, name):
        action = obj.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if name not in names:
            raise JourneyFailure(f'"{obj.name}" offers {names}, not "{name}"')
        return action.doAction(names.index(name))


def check_face(expect, face, name):
    expect.equal("the face's name", face.name, name)
    expect.equal(f'the description of "{name}"', face.description, HINTS[name])
    action = face.queryAction()
    expect.equal(f'the actions of "{name}"', [action.getName(i) for i in range(action.nActions)], ["Press"])


def actions_whole_test(program, journey):
    """Every question answered through AT-SPI actions alone: an option's Toggle, the answer
    face's Press; the final screen read, and the exit face's Press ends the program."""
    expect = Expectations()
    with AccessibleSession(journey) as session:
        session.start_program(program)
        reader = ScreenReader(session)
        application = reader.application()
        window = Window(reader, application)
        check_face(expect, window.face(), ANSWER_FACE)
        for number, question in enumerate(QUESTIONS, 1):
            window.wait_question(number)
            expect.equal(f"question {number}", window.text_of(window.memo1()), question.text)
            options = window.options()
            expect.equal(f"question {number}: options listed", len(options), question.options)
            if number in CHOICES:
                option = options[CHOICES[number] - 1]
                window.act(option, "Toggle")
                session.poll(lambda: option.getState().contains(reader.pyatspi.STATE_CHECKED), bool, SETTLE,
                             f"option {CHOICES[number]} of question {number} checked")
            expect.true(f"question {number}: Press on the answer face succeeds", window.act(window.face(), "Press"),
                        False)
        score = expected_score(CHOICES)
        session.poll(lambda: window.text_of(window.texts()[-1]), lambda text: text == final_score_line(score),
                     SETTLE, "the final score line")
        expect.equal("the text above the gauge", window.text_of(window.memo1()), CLOSING_MESSAGE)
        expect.equal("options on the final screen", window.options(), [])
        exit_face = window.face()
        check_face(expect, exit_face, EXIT_FACE)
        gauges = [c for c in window.controls() if role(c) == "progress bar"]
        expect.equal("gauges on the final screen", [g.name for g in gauges], [GAUGE])
        if gauges:
            gauge = gauges[0]
            value = gauge.queryValue()
            expect.equal("the gauge's value", (value.minimumValue, value.currentValue, value.maximumValue),
                         (0.0, float(score), float(MAXIMUM)))
            expect.true("the gauge is read-only", gauge.getState().contains(reader.pyatspi.STATE_READ_ONLY),
                        gauge.getState().getStates())
            action = gauge.queryAction()
            offered = [action.getName(i) for i in range(action.nActions)]
            print(f"the gauge's actions over AT-SPI: {offered}, each refused")
            for index in range(action.nActions):
                expect.true(f'the gauge refuses "{action.getName(index)}"', not action.doAction(index), "done")
            value.currentValue = 3.0
            expect.equal("the gauge's value after attempts to change it", gauge.queryValue().currentValue,
                         float(score))
        print(f"score {score} of {MAXIMUM} through actions alone, choices {CHOICES}")
        window.act(exit_face, "Press")
        expect.equal("exit code after Press on the exit face", session.program.wait_exit(after="after Press"), 0)
    expect.done()


JOURNEYS = {
    "actions_whole_test": actions_whole_test,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

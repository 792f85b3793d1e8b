#!/usr/bin/python3
"""The whole test as a screen reader's user takes it: through AT-SPI actions alone, and the
events a screen reader needs as they arrive. The accessibility bus is read in this process
with pyatspi (Debian's python3-pyatspi), connected to the session's own bus.

Usage: screen_reader.py PROGRAM JOURNEY
"""

import errno
import os
import re
import shutil
import socket
import subprocess
import sys
import time

import program_window as pw
from accessibility import AccessibleSession
from questionnaire import CLOSING_MESSAGE, LAST, MAXIMUM, QUESTIONS, final_score_line, question_line
from xsession import SETTLE, XSession, Expectations, JourneyFailure, JourneySkipped, run_journeys

APPLICATION = "Жуткомер!"
ANSWER_FACE = "Ответить"
EXIT_FACE = "Выход"
GAUGE = "Шкала маньячества"
HINTS = {ANSWER_FACE: "Нажать для ответа", EXIT_FACE: "Нажмите для выхода"}
BUS_READY = 20

# Options chosen (question: option); every other question is left unanswered. Question 1's
# third option scores 2, "2) Нет" at question 2 scores nothing and stops the flicker.
CHOICES = {1: 3, 2: 2, 4: 5, 10: 3, 29: 5, 34: 2}


# The captions of the options chosen.
CAPTIONS = {(1, 3): "3) Морда, на которую нужно нажимать", (2, 2): "2) Нет",
            **{(n, c): QUESTIONS[n - 1].highest_caption for n, c in CHOICES.items() if n > 2}}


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


def focused(window):
    """What holds the focus among the window's controls: a text box by its text, anything
    else by its name."""
    held = [c for c in window.controls() if c.getState().contains(window.pyatspi.STATE_FOCUSED)]
    return [window.text_of(c) if role(c) == "text" else c.name for c in held]


def wait_focus(session, window, expected, what):
    return session.poll(lambda: focused(window), lambda seen: seen == [expected], SETTLE, what)


def keyboard_keys(choice, number):
    """The keys that answer a question from the keyboard, the focus on the question: an
    option chosen with Tab and the arrows, then Return; with no option, Tab to the first
    option and Return there at even questions, and Shift+Tab round to the answer face, then
    Space, at odd ones."""
    if choice:
        return ["Tab"] + ["Down"] * (choice - 1) + ["Return"]
    if number % 2 == 0:
        return ["Tab", "Return"]
    return ["shift+Tab", "space"]


def keyboard_move(session, window, choice, number):
    keys = keyboard_keys(choice, number)
    if len(keys) > 1:
        session.key(*keys[:-1])
    if choice:
        caption = window.options()[choice - 1].name
        session.poll(lambda: [o.name for o in window.options() if o.getState().contains(window.pyatspi.STATE_CHECKED)],
                     lambda checked: checked == [caption], SETTLE, f"option {choice} of question {number} checked")
    elif keys[-1] == "space":
        wait_focus(session, window, ANSWER_FACE, f"the answer face focused by Shift+Tab at question {number}")
    else:
        wait_focus(session, window, window.options()[0].name, f"the first option focused by Tab at question {number}")
    session.key(keys[-1])


def started_at_first_question(session, program):
    """Starts the program; the screen reader and the window as it hears it, once the first
    question has the focus."""
    session.start_program(program)
    reader = ScreenReader(session)
    window = Window(reader, reader.application())
    session.find_window(pw.TITLE)
    wait_focus(session, window, QUESTIONS[0].text, "the first question focused at the start")
    return reader, window


def keyboard_whole_test(program, journey):
    """Every question answered from the keyboard alone (xdotool keys); after each answer the
    focus is on the new question, at the end on the score; Tab reaches the exit face and
    Space on it ends the program."""
    expect = Expectations()
    with AccessibleSession(journey) as session:
        _, window = started_at_first_question(session, program)
        round_trip = [QUESTIONS[0].text, "1) Цвет", "2) Прозрачность", "3) Морда, на которую нужно нажимать",
                      "4) Шрифт", "5) Всё", question_line(1), ANSWER_FACE, QUESTIONS[0].text]
        for forward, keys in ((True, "Tab"), (False, "shift+Tab")):
            stops = [focused(window)[0]]
            for _ in range(len(round_trip) - 1):
                session.key(keys)
                expected = (round_trip if forward else round_trip[::-1])[len(stops)]
                stops.append(session.poll(lambda: focused(window), lambda seen: seen == [expected], SETTLE,
                                          f"{keys} to {expected!r}", describe=repr)[0])
            print(f"{keys}: " + " → ".join(stops))
        for number, question in enumerate(QUESTIONS, 1):
            window.wait_question(number)
            keyboard_move(session, window, CHOICES.get(number), number)
            if number < LAST:
                wait_focus(session, window, QUESTIONS[number].text, f"question {number + 1} focused after the answer")
        score = expected_score(CHOICES)
        wait_focus(session, window, final_score_line(score), "the score line focused on the final screen")
        session.key("Tab")
        wait_focus(session, window, EXIT_FACE, "the exit face focused by Tab on the final screen")
        print(f"score {score} of {MAXIMUM} from the keyboard alone, choices {CHOICES}")
        session.key("space")
        expect.equal("exit code after Space on the exit face", session.program.wait_exit(after="after Space"), 0)
    expect.done()


# Longer than the X server's delay before it repeats a held key (660 ms in Xvfb), and long
# enough for a few dozen repeats after it.
SPACE_HELD = 2.0


def space_held(program, journey):
    """Space held down on the answer face while the server repeats it, each repeat a release
    and a press: the face stays pressed (the exit face shows) and the answer comes once, at
    the real release."""
    expect = Expectations()
    with AccessibleSession(journey) as session:
        _, window = started_at_first_question(session, program)
        session.key("shift+Tab")
        wait_focus(session, window, ANSWER_FACE, "the answer face focused by Shift+Tab")
        session.key_down("space")
        session.poll(lambda: window.face().name, lambda name: name == EXIT_FACE, SETTLE,
                     "the exit face while Space holds the answer face")
        held = time.monotonic()
        while time.monotonic() - held < SPACE_HELD:
            expect.true("question 1 while Space is held", question_line(1) in shown_texts(window), shown_texts(window))
            expect.equal("the face while Space is held", window.face().name, EXIT_FACE)
            if expect.failures:
                break
        session.key_up("space")
        window.wait_question(2)
    expect.done()


def shown_texts(window):
    return [window.text_of(t) for t in window.texts()]


def describe(event, window):
    source = event.source
    what = window.text_of(source) if role(source) == "text" else source.name
    return f"{event.type} {role(source)} {what!r} {event.detail1}"


def events_as_they_arrive(program, journey):
    """The events a screen reader hears, checked as they arrive: a face's focus as the face's
    own (not the window's), a new question's text and the focus on it after an answer from
    the keyboard or by Press, the score's focus at the end, and no cursor moves from the text
    boxes that do not have the focus."""
    expect = Expectations()
    with AccessibleSession(journey) as session:
        reader, window = started_at_first_question(session, program)
        reader.listen("object:state-changed:focused", "object:text-changed:insert", "object:text-caret-moved")
        seen = []

        def arrives(what, accept):
            def take(event):
                seen.append(describe(event, window))
                return accept(event)
            return reader.wait_event(what, take)

        def focused_on(kind, what):
            return lambda e: (e.type == "object:state-changed:focused" and e.detail1 == 1 and role(e.source) == kind
                              and (window.text_of(e.source) if kind == "text" else e.source.name) == what)

        def inserted(text):
            return lambda e: e.type.startswith("object:text-changed:insert") and e.any_data == text

        session.key("shift+Tab")
        arrives("the answer face's focus", focused_on("push button", ANSWER_FACE))
        session.key("space")
        arrives("question 2's text", inserted(QUESTIONS[1].text))
        arrives("the focus on question 2", focused_on("text", QUESTIONS[1].text))
        session.key("Tab")
        arrives("the first option's focus", focused_on("radio button", "1) Да"))
        window.act(window.face(), "Press")
        arrives("the answer face's focus by Press", focused_on("push button", ANSWER_FACE))
        arrives("question 3's text", inserted(QUESTIONS[2].text))
        arrives("the focus on question 3", focused_on("text", QUESTIONS[2].text))
        for number in range(3, LAST + 1):
            window.wait_question(number)
            session.key("Tab", "Return")
        score = final_score_line(expected_score({}))
        arrives("the score's text", inserted(score))
        arrives("the focus on the score", focused_on("text", score))
        reader.pump()
        seen.extend(describe(e, window) for e in reader.events)
        frames = [e for e in seen if " frame " in e and "focused" in e]
        expect.equal("focus events for the window itself", frames, [])
        carets = [e for e in seen if "caret-moved" in e and question_line(1)[:-1] in e]
        expect.equal("cursor moves told for the question-number line", carets, [])
        # Texts as they read when the event was taken, which may be later than it came.
        told = [line for line in seen if "focused" in line and line.endswith(" 1") or "insert" in line]
        print(f"{len(seen)} events; the first and last focus and text events:")
        for line in told[:12] + ["..."] + told[-3:]:
            print("  " + line)
    expect.done()


# A text box's context menu in Debian's Russian translation of Qt.
RUSSIAN_MENU = ["Отменить действие", "Вырезать", "Копировать", "Вставить", "Удалить", "Выделить всё"]


def context_menu_in_the_users_language(program, journey):
    """Under a Russian locale a text box's context menu, which Qt draws, reads in Russian as a
    screen reader hears it, and its Undo takes back what was typed."""
    expect = Expectations()
    with AccessibleSession(journey) as session:
        session.start_program(program, extra_env={"LANG": "ru_RU.UTF-8"})
        reader = ScreenReader(session)
        window = Window(reader, reader.application())
        session.find_window(pw.TITLE)
        question = QUESTIONS[0].text
        wait_focus(session, window, question, "the first question focused at the start")
        session.key("ctrl+End")
        session.type_text(" ab")
        session.poll(lambda: focused(window), lambda seen: seen == [question + " ab"], SETTLE, "the typed text")
        reader.listen("object:state-changed:focused")
        session.key("Menu", "Down")
        item = reader.wait_event("a menu item's focus", lambda e: e.detail1 == 1 and role(e.source) == "menu item").source
        items = [child for child in children(item.parent) if role(child) == "menu item"]
        print(f"the context menu as a screen reader hears it: {[child.name for child in items]}, "
              f"{item.name!r} focused")
        # Each name with its shortcut after a tab.
        expect.equal("the context menu's items", [child.name.split("\t")[0] for child in items], RUSSIAN_MENU)
        expect.equal("the item focused first", item.name.split("\t")[0], RUSSIAN_MENU[0])
        session.key("Return")
        wait_focus(session, window, question, "the question as it was after the menu's Undo")
        session.key("Tab", "Return")
        window.wait_question(2)
    expect.done()


ORCA_START = 30
# How long a journey with Orca waits for one of another build to end.
ORCA_TURN = 150
# Debian's /usr/bin/orca with speech on but no speech server, so that every phrase it would
# say goes to its debug file only (with speech off it keeps some phrases back, and it needs
# no sound in the session); the debug file written line by line, where Orca leaves it to
# Python's block buffering, which would hold back what it says for kilobytes.
ORCA_LAUNCHER = """
import builtins, runpy, sys
import orca.settings
orca.settings.speechServerFactory = None
orca.settings.speechFactoryModules = []
log = sys.argv[sys.argv.index("--debug-file") + 1]
opened = builtins.open
def line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    return opened(file, mode, 1 if file == log else buffering, *args, **kwargs)
builtins.open = line_by_line
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""
# Orca logs what it does as it does it: silent this long, it has nothing left to say.
SPOKEN = 10
# Orca at work on a loaded machine may take this long in all before it says the phrase.
ORCA_AT_WORK = 120


class OrcaSession(AccessibleSession):
    """An accessible session in which the desktop's screen-reader setting is on, through a
    private dconf (its database in the session's own home), and Debian's Orca runs without
    speech, logging every phrase it would say. The program starts as on such a desktop: it
    finds the screen reader through the accessibility bus, without Qt's switch."""

    def __init__(self, journey, **kwargs):
        super().__init__(journey, screen_reader=True, **kwargs)
        self.orca_log = None
        self._read = 0

    def __enter__(self):
        # Orca runs once per user: journeys of other builds on this machine take turns,
        # holding a name in the abstract socket namespace, which leaves no file behind and
        # is let go when the holder ends, however it ends.
        self._turn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        deadline = time.monotonic() + ORCA_TURN
        while True:
            try:
                self._turn.bind(f"\0zhutkomer-orca-{os.getuid()}")
                break
            except OSError as error:
                if error.errno != errno.EADDRINUSE:
                    raise
                if time.monotonic() >= deadline:
                    self._turn.close()
                    raise JourneySkipped(f"another journey with Orca ran for more than {ORCA_TURN} s") from None
                time.sleep(0.2)
        if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True).returncode == 0:
            self._turn.close()
            raise JourneySkipped("an Orca of this user runs already, and Orca runs once per user")
        for tool, package in (("/usr/bin/orca", "orca"), ("gsettings", "libglib2.0-bin"),
                              ("/usr/libexec/dconf-service", "dconf-service")):
            if shutil.which(tool) is None and not os.path.exists(tool):
                raise JourneySkipped(f"{tool} is not installed (Debian package {package})")
        super().__enter__()
        try:
            self.orca_log = os.path.join(self.workdir, f"{self.journey}.orca-debug.log")
            if os.path.exists(self.orca_log):
                os.remove(self.orca_log)
            self._spawn("orca", [sys.executable, "-c", ORCA_LAUNCHER, "--disable", "braille", "--debug-file",
                                 self.orca_log])
            self.poll(lambda: "ORCA: Startup complete" in self._log_text(), bool, ORCA_START, "Orca started",
                      describe=lambda _: "not yet")
        except BaseException:
            self._stop()
            raise
        return self

    def _stop(self):
        try:
            super()._stop()
        finally:
            if getattr(self, "_turn", None):
                self._turn.close()
                self._turn = None

    def start_program(self, path, args=(), extra_env=None):
        return XSession.start_program(self, path, args, extra_env)

    def _log_text(self):
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def spoken(self):
        """The phrases Orca said since the last call."""
        text = self._log_text()
        new, self._read = text[self._read:], len(text)
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?(?:[{\[\s]|$)", new, re.M)

    def wait_said(self, what, accept, said):
        """Collects what Orca says into said until accept(said) holds. Bounded by Orca's
        work, not by a guess at the machine's speed: it fails once Orca has logged nothing
        for SPOKEN s (it has nothing left to do), or after ORCA_AT_WORK s in all."""
        started = quiet_since = time.monotonic()
        while True:
            logged = self._read
            said.extend(self.spoken())
            if accept(said):
                return said
            now = time.monotonic()
            if self._read != logged:
                quiet_since = now
            if not self.program.running():
                raise JourneyFailure(f"waiting for {what}, the program ended with code "
                                     f"{self.program.popen.returncode}; Orca said {said[-12:]}")
            if now - quiet_since >= SPOKEN or now - started >= ORCA_AT_WORK:
                raise JourneyFailure(f"{what}: after {now - started:.1f} s, {now - quiet_since:.1f} s of them with "
                                     f"nothing in Orca's log, still {said[-12:]}")
            time.sleep(0.1)


def contains(phrase):
    return lambda said: any(phrase in p for p in said)


def orca_whole_test(program, journey):
    """The whole test with Orca and the keyboard: what Orca says is checked for every
    question, every option chosen and the final score."""
    expect = Expectations()
    transcript = []
    with OrcaSession(journey) as session:
        session.start_program(program)
        said = []
        session.wait_said("Orca reading the window and question 1", contains(QUESTIONS[0].text), said)
        transcript.append(("start", list(said)))
        for number, question in enumerate(QUESTIONS, 1):
            choice = CHOICES.get(number)
            said = []
            keys = keyboard_keys(choice, number)
            if len(keys) > 1:
                session.key(*keys[:-1])
            if choice:
                session.wait_said(f"Orca saying option {choice} of question {number}",
                                  contains(CAPTIONS[(number, choice)]), said)
            elif keys[-1] == "space":
                session.wait_said(f"Orca saying the answer face at question {number}", contains(ANSWER_FACE), said)
            else:
                session.wait_said(f"Orca saying the first option of question {number}", contains("1) "), said)
            session.key(keys[-1])
            if number < LAST:
                session.wait_said(f"Orca saying question {number + 1}", contains(QUESTIONS[number].text), said)
            else:
                session.wait_said("Orca saying the score", contains(final_score_line(expected_score(CHOICES))), said)
            transcript.append((f"question {number}", said))
        said = []
        session.key("Tab")
        session.wait_said("Orca saying the exit face", contains(EXIT_FACE), said)
        transcript.append(("final screen, Tab", said))
        session.key("space")
        expect.equal("exit code after Space on the exit face", session.program.wait_exit(after="after Space"), 0)
    with open(os.path.join(os.getcwd(), f"{journey}.transcript.txt"), "w", encoding="utf-8") as out:
        for step, phrases in transcript:
            out.write(f"{step}: " + " | ".join(phrases) + "\n")
    for step, phrases in transcript[:4] + transcript[-2:]:
        print(f"{step}: " + " | ".join(phrases))
    expect.done()


JOURNEYS = {
    "actions_whole_test": actions_whole_test,
    "events_as_they_arrive": events_as_they_arrive,
    "orca_whole_test": orca_whole_test,
    "keyboard_whole_test": keyboard_whole_test,
    "context_menu_in_the_users_language": context_menu_in_the_users_language,
    "space_held": space_held,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

#!/usr/bin/python3
"""Thousands of random real events against the program: presses, releases, clicks, double
clicks, drags and chords of all three buttons in and outside the window, keys and typing into
the text boxes, the focus taken away by another window and given back.

The program must live through all of it: at the end it is still running, answers a ping
within a bound, holds under 100 MiB and ends with code 0 on a close request, or it has already
ended with code 0 (the exit face or the close box). A
program that ends within the time starts again in a fresh session, until the time is spent.

Usage: monkey.py PROGRAM [--seed N] [--seconds S]
"""

import argparse
import os
import random
import signal
import sys
import time

import program_window as pw
from questionnaire import FACE, MEMO1, MEMO2, MEMO3, OPTIONS, WindowPlaces
from xsession import PING, RESIDENT_MEMORY_TELLS, SCREEN_SIZE, SETTLE, JourneyFailure, Rect, XSession

DEFAULT_SEED = 20240611
DEFAULT_SECONDS = 60
# Events of one xdotool call; a batch takes a second or two.
BATCH_EVENTS = 150
OTHER_WINDOW = "monkey-other-window"
OTHER_GEOMETRY = (980, 200, 260, 300)
KEYS = ["Tab", "shift+Tab", "Return", "space", "BackSpace", "Delete", "Escape", "Up", "Down", "Left", "Right",
        "Home", "End", "ctrl+a", "ctrl+z", "ctrl+c", "ctrl+x", "ctrl+v", "a", "z", "q", "1", "0", "Cyrillic_zhe", "Cyrillic_a"]
WORDS = ["maniac", "110", "da", "net", "xyz"]
# What a program that pasted its memos full may hold at the end of a life.
MEMORY_BOUND_MIB = 100


class MonkeySession(XSession):
    """A session with a second, passive client window to give the focus to."""

    def start_other_window(self):
        x, y, width, height = OTHER_GEOMETRY
        self._spawn("xev", ["xev", "-name", OTHER_WINDOW, "-geometry", f"{width}x{height}+{x}+{y}",
                            "-event", "focus"])

        def shown():
            return [w for w in self.windows_titled(OTHER_WINDOW) if self.shown(w)]

        return self.poll(shown, lambda found: len(found) == 1, SETTLE, "the other window shown")[0]


class Monkey:
    """Writes random xdotool commands, keeping track of the buttons it holds."""

    def __init__(self, rng, places, other):
        self.rng = rng
        self.client = places.client
        self.scale_rect = places.rect
        self.other = other
        self.held = set()
        self.events = 0

    def target(self):
        r = self.rng.random()
        if r < 0.06:
            area = self.scale_rect(FACE)
        elif r < 0.3:
            area = self.scale_rect(self.rng.choice(OPTIONS))
        elif r < 0.5:
            area = self.scale_rect(self.rng.choice([MEMO1, MEMO2, MEMO3]))
        elif r < 0.85:
            area = self.client
        elif r < 0.93:
            area = self.other_rect()
        else:
            # The bare screen below the window.
            area = Rect(0, self.client.bottom + 20, SCREEN_SIZE[0], SCREEN_SIZE[1] - self.client.bottom - 20)
        return (self.rng.randrange(area.x, area.right), self.rng.randrange(area.y, area.bottom))

    def other_rect(self):
        x, y, width, height = OTHER_GEOMETRY
        return Rect(x, y, width, height)

    def button(self):
        return self.rng.choices([1, 3, 2], weights=[6, 3, 1])[0]

    def move(self, point):
        self.events += 1
        return ["mousemove", str(point[0]), str(point[1])]

    def down(self, button):
        self.held.add(button)
        self.events += 1
        return ["mousedown", str(button)]

    def up(self, button):
        self.held.discard(button)
        self.events += 1
        return ["mouseup", str(button)]

    def pause(self):
        return ["sleep", f"{self.rng.choice([0.002, 0.01, 0.03]):.3f}"]

    def step(self, form):
        """One random action: a short list of xdotool commands."""
        kind = self.rng.choices(
            ["move", "click", "press", "release", "drag", "double", "chord", "key", "word", "away", "back"],
            weights=[10, 25, 8, 8, 8, 6, 2, 12, 5, 2, 2])[0]
        if kind == "move":
            return self.move(self.target())
        if kind == "click":
            button = self.button()
            return self.move(self.target()) + self.down(button) + self.pause() + self.up(button)
        if kind == "press":
            return self.move(self.target()) + self.down(self.button())
        if kind == "release":
            if not self.held:
                return self.pause()
            return self.move(self.target()) + self.up(self.rng.choice(sorted(self.held)))
        if kind == "drag":
            button = self.button()
            commands = self.move(self.target()) + self.down(button)
            for _ in range(self.rng.randrange(1, 6)):
                commands += self.move(self.target()) + self.pause()
            return commands + self.up(button)
        if kind == "double":
            button = self.rng.choices([1, 3], weights=[4, 1])[0]
            commands = self.move(self.target())
            delay = self.rng.choice(["0.04", "0.08", "0.15"])
            return commands + self.down(button) + self.up(button) + ["sleep", delay] + self.down(button) + self.up(button)
        if kind == "chord":
            face = self.scale_rect(FACE)
            other = self.rng.choice([2, 3])
            commands = self.move((self.rng.randrange(face.x, face.right), self.rng.randrange(face.y, face.bottom)))
            commands += self.down(1) + self.pause() + self.down(other) + self.pause() + self.up(other)
            if self.rng.random() < 0.5:
                commands += self.move(self.target())
            return commands + self.pause() + self.up(1)
        if kind == "key":
            self.events += 1
            return ["key", self.rng.choice(KEYS)]
        if kind == "word":
            word = self.rng.choice(WORDS)
            self.events += len(word)
            return ["key", "--delay", "5", *word]
        if kind == "away":
            self.events += 1
            return ["windowactivate", str(self.other)]
        self.events += 1
        return ["windowactivate", str(form)]

    def batch(self, form):
        commands = []
        start = self.events
        while self.events - start < BATCH_EVENTS:
            commands += self.step(form)
        return commands

    def release_all(self):
        return [c for button in sorted(self.held) for c in self.up(button)]


def still_well(session, form, running, number):
    """At the end of a life: the program answers a ping within the bound and stays small."""
    answered = session.answers_ping(form, PING)
    resident = running.resident_mib()
    if answered is None or RESIDENT_MEMORY_TELLS and resident >= MEMORY_BOUND_MIB:
        answer = "no answer to a ping" if answered is None else f"a ping answered in {1000 * answered:.0f} ms"
        raise JourneyFailure(f"life {number}: at the end {answer} within {PING} s, {resident:.0f} MiB resident "
                             f"(bound {MEMORY_BOUND_MIB} MiB); program output:\n{running.log_tail()}")
    return answered, resident


def life(program, number, rng, deadline, workdir):
    """One run of the program under random events until it ends or the time is up; a summary."""
    with MonkeySession(f"monkey-{number}", workdir=workdir) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        other = session.start_other_window()
        session.activate(form)
        monkey = Monkey(rng, WindowPlaces(session, form), other)
        batches = 0
        started = time.monotonic()
        log_path = os.path.join(workdir, f"monkey-{number}.events.log")
        with open(log_path, "w") as log:
            while time.monotonic() < deadline and running.running():
                commands = monkey.batch(form)
                log.write(" ".join(commands) + "\n")
                log.flush()
                session.run(["xdotool", *commands], check=False)
                batches += 1
            how = "ended during the events"
            if running.running() and monkey.held:
                session.run(["xdotool", *monkey.release_all()], check=False)
                how = "ended at the last releases"
            if running.running():
                answered, resident = still_well(session, form, running, number)
                session.close_request(form)
                how = (f"alive (a ping answered in {1000 * answered:.0f} ms, {resident:.0f} MiB resident), "
                       "closed by a close request")
                running.wait_exit(after=f"after the close request that ended life {number}")
        code = running.popen.returncode
        seconds = time.monotonic() - started
        if code != 0:
            ended = f"signal {signal.Signals(-code).name}" if code < 0 else f"exit code {code}"
            raise JourneyFailure(f"life {number}: {ended} ({how}) after {monkey.events} events in "
                                 f"{batches} batches; the events are in {log_path}; program output:\n"
                                 f"{running.log_tail()}")
        return monkey.events, seconds, how


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--seconds", type=float, default=DEFAULT_SECONDS)
    options = parser.parse_args()
    if not os.access(options.program, os.X_OK):
        print(f"monkey: no program at {options.program}", file=sys.stderr)
        return 2
    rng = random.Random(options.seed)
    deadline = time.monotonic() + options.seconds
    workdir = os.getcwd()
    total, lives = 0, 0
    print(f"monkey: seed {options.seed}, {options.seconds:.0f} s")
    try:
        while time.monotonic() < deadline - 5 or lives == 0:
            lives += 1
            events, seconds, how = life(options.program, lives, rng, deadline, workdir)
            total += events
            print(f"life {lives}: {events} events in {seconds:.1f} s, {how}")
    except JourneyFailure as failure:
        print(f"monkey FAILED with seed {options.seed} (rerun: monkey.py PROGRAM --seed {options.seed}): {failure}",
              file=sys.stderr)
        return 1
    print(f"monkey passed: {total} events in {lives} lives, seed {options.seed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

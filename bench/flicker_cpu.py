#!/usr/bin/python3
"""CPU time of the program's colour flicker beside two floors that change their colour at the
same rate: the least Qt program that shows question 1's first screen (floor_screen
--flicker), and a plain Qt window of the same client size (floor_flicker).

Usage: flicker_cpu.py BIN_DIR [--seconds N] [--rounds N] [--no-bus]

All three run at the same time, each in a private X session (Xvfb and openbox, as the
end-to-end journeys have it) with a session bus, the accessibility bus on it and the
screen-reader setting off, as a desktop session runs them, or with --no-bus without any bus, so that whatever else the machine does weighs on them alike. The program's
flicker is started by answering the first question with a real click on the answer face; once
every window shows red, the CPU time of each process over the same N seconds (10 by default)
is read from its threads' /proc/<pid>/task/<tid>/schedstat, in rounds (3 by default) one
after the other. Then the program is answered to its final screen, where the gauge is drawn
at every change of colour too, and all are measured again. Prints the medians of the rounds
and the program's ratios to each floor."""

import argparse
import contextlib
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "e2e"))

import program_window as pw  # noqa: E402
from pixel_probe import PixelProbe  # noqa: E402
from desktop_session import DesktopSession  # noqa: E402
from xsession import SETTLE, JourneyFailure, XSession  # noqa: E402

RED = (255, 0, 0)
# Each floor: its program, its arguments and the title of its window.
FLOORS = [("floor_screen", ["--flicker"], "Floor screen"), ("floor_flicker", [], "Floor flicker")]
QUESTIONS = 34


def cpu_seconds(pid):
    """The time on a CPU of all the process's threads, to the nanosecond: the clock ticks of
    /proc/<pid>/stat are 10 ms, a tenth of what a flicker of 10 s uses."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def rounds(pids, options):
    """The CPU seconds of each process over each of the rounds, one after the other."""
    measured = [cpu_over(pids, options.seconds) for _ in range(options.rounds)]
    for used in measured:
        print("  " + ", ".join(f"{seconds:.3f} s" for seconds in used), file=sys.stderr)
    return measured


def wait_red(session, point):
    with PixelProbe(session.display) as probe:
        session.poll(lambda: probe.samples(point, 0.3), lambda seen: any(c == RED for _, c in seen), SETTLE,
                     f"red at {point}", describe=lambda seen: sorted({c for _, c in seen}))


def cpu_over(pids, seconds):
    """CPU seconds of each process over the same stretch of time."""
    before = [cpu_seconds(pid) for pid in pids]
    time.sleep(seconds)
    return [cpu_seconds(pid) - b for pid, b in zip(pids, before)]


class ProgramRun:
    """The program in its session, flickering after its first answer."""

    def __init__(self, session, program):
        self.session = session
        self.pid = session.start_program(program).pid
        form = session.find_window(pw.TITLE)
        self.places = pw.Places.of(session, form)
        self.point = self.places.background_points()[0]
        face = self.places.rect("SpeedButton2")
        session.mouse_move(face.x + face.width // 2, face.y + face.height // 2)
        session.click(1)
        wait_red(session, self.point)

    def finish(self):
        """Answers the other questions: the final screen with its gauge, still flickering."""
        for _ in range(QUESTIONS - 1):
            self.session.click(1)
        # On the gauge's black frame, which shows on the final screen only.
        gauge = self.places.rect("Gauge1")
        frame = (gauge.x, gauge.y + gauge.height // 2)
        with PixelProbe(self.session.display) as probe:
            self.session.poll(lambda: probe.pixel(*frame), lambda colour: colour == (0, 0, 0), SETTLE,
                              f"the final screen's gauge at {frame}")
        wait_red(self.session, self.point)


class FloorRun:
    """A floor in its session, flickering from its start."""

    def __init__(self, session, path, args, title):
        self.pid = session.start_program(path, args).pid
        client = session.client_geometry(session.find_window(title))
        wait_red(session, (client.x + 2, client.y + 2))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir", type=os.path.abspath)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--no-bus", action="store_true")
    options = parser.parse_args()
    Session = XSession if options.no_bus else DesktopSession
    workdir = tempfile.mkdtemp(prefix="zhutkomer-flicker-cpu-")
    try:
        # Side by side, each on its own display, measured over the same seconds: whatever
        # else the machine does weighs on all alike.
        with contextlib.ExitStack() as stack:
            ours = stack.enter_context(Session("flicker_cpu_program", workdir=workdir))
            program = ProgramRun(ours, os.path.join(options.bin_dir, "zhutkomer"))
            floors = [FloorRun(stack.enter_context(Session(f"flicker_cpu_{name}", workdir=workdir)),
                               os.path.join(options.bin_dir, name), args, title) for name, args, title in FLOORS]
            pids = [program.pid] + [floor.pid for floor in floors]
            questions = rounds(pids, options)
            program.finish()
            final = rounds(pids, options)
    except JourneyFailure as failure:
        print(f"flicker_cpu: {failure}\nlogs: {workdir}", file=sys.stderr)
        return 1
    shutil.rmtree(workdir, ignore_errors=True)
    for name, measured in (("questions", questions), ("final screen", final)):
        used, *floors_used = (statistics.median(figures) for figures in zip(*measured))
        beside = ", ".join(f"{floor} {floor_used:6.3f} s (ratio {used / floor_used:.2f})" if floor_used > 0
                           else f"{floor} {floor_used:6.3f} s" for (floor, _, _), floor_used in zip(FLOORS, floors_used))
        print(f"{name:13} program {used:6.3f} s, {beside}; CPU in {options.seconds:g} s of flicker, "
              f"medians of {options.rounds}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""CPU time of the program's colour flicker beside the floor: a plain Qt window of the same
client size that changes its background at the same rate.

Usage: flicker_cpu.py PROGRAM FLOOR [--seconds N]

Each runs in a private X session (Xvfb and openbox, as the end-to-end journeys have it). The
program's flicker is started by answering the first question with a real click on the answer
face; once the window shows red, the user and system CPU time of the process over N seconds
(10 by default) is read from /proc/<pid>/stat. Prints both figures and their ratio.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "e2e"))

import program_window as pw  # noqa: E402
from pixel_probe import PixelProbe  # noqa: E402
from xsession import SETTLE, JourneyFailure, XSession  # noqa: E402

RED = (255, 0, 0)
FLOOR_TITLE = "Floor flicker"
# The answer face of the stored layout, before scaling: left, top, width, height.
ANSWER_FACE = (304, 400, 73, 81)
# On the gauge's black frame, which shows on the final screen only.
GAUGE_FRAME = (32, 286)
QUESTIONS = 34


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; the first two are cut off above.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_red(session, point):
    with PixelProbe(session.display) as probe:
        session.poll(lambda: probe.samples(point, 0.3), lambda seen: any(c == RED for _, c in seen), SETTLE,
                     f"red at {point}", describe=lambda seen: sorted({c for _, c in seen}))


def measure(session, pid, point, seconds):
    """CPU seconds over the window; the flicker must still run at its end. Nothing else
    talks to the X server meanwhile, so the figure is the window's own."""
    before = cpu_seconds(pid)
    time.sleep(seconds)
    used = cpu_seconds(pid) - before
    wait_red(session, point)
    return used


def program_run(program, seconds, workdir):
    with XSession("flicker_cpu_program", workdir=workdir) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        height = pw.window_font_text_height(session)
        client = session.client_geometry(form)
        left, top, width, face_height = ANSWER_FACE
        face = (client.x + pw.scaled(left + width // 2, height), client.y + pw.scaled(top + face_height // 2, height))
        point = pw.background_screen_points(session, form)[0]
        session.mouse_move(*face)
        session.click(1)
        wait_red(session, point)
        questions = measure(session, running.pid, point, seconds)
        for _ in range(QUESTIONS - 1):
            session.click(1)
        frame = (client.x + pw.scaled(GAUGE_FRAME[0], height), client.y + pw.scaled(GAUGE_FRAME[1], height))
        with PixelProbe(session.display) as probe:
            session.poll(lambda: probe.pixel(*frame), lambda colour: colour == (0, 0, 0), SETTLE,
                         f"the final screen's gauge at {frame}")
        return questions, measure(session, running.pid, point, seconds)


def floor_run(floor, seconds, workdir):
    with XSession("flicker_cpu_floor", workdir=workdir) as session:
        running = session.start_program(floor)
        window = session.find_window(FLOOR_TITLE)
        client = session.client_geometry(window)
        point = (client.x + 10, client.y + 10)
        wait_red(session, point)
        return measure(session, running.pid, point, seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("--seconds", type=float, default=10.0)
    options = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="zhutkomer-flicker-cpu-")
    try:
        questions, final = program_run(options.program, options.seconds, workdir)
        floor = floor_run(options.floor, options.seconds, workdir)
    except JourneyFailure as failure:
        print(f"flicker_cpu: {failure}\nlogs: {workdir}", file=sys.stderr)
        return 1
    shutil.rmtree(workdir, ignore_errors=True)
    for name, used in (("program, questions", questions), ("program, final screen", final), ("floor", floor)):
        ratio = f"{used / floor:.2f} x the floor" if floor > 0 else "-"
        print(f"{name:22} {used:6.2f} s CPU in {options.seconds:g} s of flicker "
              f"({100 * used / options.seconds:4.1f} %)  {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Start-up time and memory of the program beside a floor: a plain Qt window of the same size.

Usage: measure_startup.py PROGRAM FLOOR_WINDOW [--runs N]

One private X display (Xvfb with openbox) holds every run. The programs start in turn,
N times each. A run's time goes from the start of the process to the first screen picture
that shows the finished window: for the floor its background at the centre and the corners,
for the program question 1 in Memo1 (the row of Memo1 with the most ink as it looks once
settled, the blinking caret left out) and Memo1's colour below it. For the program the
time to its first background near the top-left corner is given too. One second later the
resident memory (VmRSS) is read from /proc. Prints every run, the medians and the ratios.
The X session is the end-to-end journeys' (tests/e2e/xsession.py); needs Xvfb, openbox and
Debian's python3-xlib.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e"))
from pixel_probe import PixelProbe  # noqa: E402
from xsession import XSession  # noqa: E402

PROGRAM_TITLE = "Тест: маньяк ли ты?"
FLOOR_TITLE = "Floor window"
MAROON = (128, 0, 0)
STORED_CLIENT_WIDTH = 691
STORED_MEMO1 = (32, 48, 625, 169)  # left, top, width, height before scaling
APPEAR_TIMEOUT = 20.0
SETTLED = 1.0


def memory(pid):
    """VmRSS, RssAnon, RssFile and the proportional set size Pss, in KiB."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                fields[key] = int(value.split()[0])
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                fields["Pss"] = int(line.split()[1])
    return fields


def scale(value, measured):
    return (2 * value * measured + 12) // 24


class FloorLook:
    """The floor is finished when its background shows at the centre and near the corners."""

    title = FLOOR_TITLE

    def calibrate(self, session, screen, rect):
        x, y, width, height = rect.x, rect.y, rect.width, rect.height
        self.points = [(x + width // 2, y + height // 2), (x + 2, y + 2), (x + width - 3, y + height - 3)]

    def finished(self, screen):
        return all(screen.pixel(*point) == MAROON for point in self.points)

    painted = finished


class ProgramLook:
    """The program is finished when Memo1 shows question 1 as it does once settled."""

    title = PROGRAM_TITLE

    def calibrate(self, session, screen, rect):
        x, y, width = rect.x, rect.y, rect.width
        measured = round(width * 12 / STORED_CLIENT_WIDTH)
        left, top, memo_width, memo_height = STORED_MEMO1
        self.left = x + scale(left, measured) + 3
        self.width = scale(left + memo_width, measured) - scale(left, measured) - 6
        memo_top = y + scale(top, measured)
        memo_bottom = y + scale(top + memo_height, measured)
        self.background_point = (self.left + 2, memo_bottom - 6)
        self.window_point = (x + 3, y + 3)
        text_rows = range(memo_top + 3, memo_top + 40)
        looks = []

        def drawn_and_still():
            looks.append({row: screen.row(self.left, row, self.width) for row in text_rows})
            return (screen.pixel(*self.background_point) != MAROON and len(looks) > 1
                    and looks[-1] == looks[-2])

        session.poll(drawn_and_still, bool, APPEAR_TIMEOUT, "Memo1 drawn, and the same in two looks in a row",
                     interval=0.1, describe=lambda _: "not yet")
        self.memo_colour = screen.pixel(*self.background_point)
        # The row with the most ink, and the columns that the blinking caret changes.
        rows = looks[-1]
        self.row = max(rows, key=lambda r: sum(1 for p in rows[r] if p != self.memo_colour))
        pictures = []
        for _ in range(12):
            pictures.append(screen.row(self.left, self.row, self.width))
            time.sleep(0.1)
        self.columns = [i for i in range(self.width) if len({picture[i] for picture in pictures}) == 1]
        self.reference = [pictures[0][i] for i in self.columns]
        if sum(1 for p in self.reference if p != self.memo_colour) < 20:
            raise RuntimeError("no text found in Memo1 to wait for")

    def painted(self, screen):
        return screen.pixel(*self.window_point) == MAROON

    def finished(self, screen):
        if screen.pixel(*self.background_point) != self.memo_colour:
            return False
        row = screen.row(self.left, self.row, self.width)
        return [row[i] for i in self.columns] == self.reference


def timed_run(session, screen, program, look, calibrating=False):
    process = session.start_program(program)
    started = process.started
    try:
        if calibrating:
            look.calibrate(session, screen, session.client_geometry(session.find_window(look.title)))
        deadline = started + APPEAR_TIMEOUT
        painted = None
        while not look.finished(screen):
            if painted is None and look.painted(screen):
                painted = time.monotonic() - started
            if not process.running():
                raise RuntimeError(f"{program} ended with code {process.popen.returncode}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program}: not finished on screen within {APPEAR_TIMEOUT} s")
            time.sleep(0.001)
        elapsed = time.monotonic() - started
        if painted is None:
            painted = elapsed
        time.sleep(SETTLED)
        used = memory(process.pid)
    finally:
        process.stop()
    # The next run starts on an empty screen.
    session.poll(lambda: not look.finished(screen), bool, 5, "the window gone", program_may_exit=True)
    return painted, elapsed, used


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    contenders = [("program", options.program, ProgramLook()), ("floor", options.floor, FloorLook())]
    results = {name: [] for name, _, _ in contenders}
    workdir = tempfile.mkdtemp(prefix="zhutkomer-bench-")
    with XSession("measure_startup", workdir=workdir) as session, PixelProbe(session.display) as screen:
        for _, path, look in contenders:
            timed_run(session, screen, path, look, calibrating=True)
        for run in range(options.runs):
            for name, path, look in contenders:
                painted, elapsed, used = timed_run(session, screen, path, look)
                results[name].append((painted, elapsed, used))
                print(f"run {run + 1:2} {name:7} {1000 * painted:6.1f} ms painted, {1000 * elapsed:6.1f} ms finished, "
                      f"VmRSS {used['VmRSS']} KiB (anon {used['RssAnon']}, file {used['RssFile']}, Pss {used['Pss']})")
    shutil.rmtree(workdir, ignore_errors=True)

    def median(name, pick):
        return statistics.median(pick(sample) for sample in results[name])

    print()
    rows = [("start to first background, ms", lambda s: 1000 * s[0]),
            ("start to finished window, ms", lambda s: 1000 * s[1])]
    rows += [(f"{key} after {SETTLED:g} s, KiB", lambda s, key=key: s[2][key])
             for key in ("VmRSS", "RssAnon", "RssFile", "Pss")]
    print(f"{'median of ' + str(options.runs) + ' runs':32} {'program':>9} {'floor':>9} {'ratio':>7}")
    for label, pick in rows:
        ours, floor = median("program", pick), median("floor", pick)
        print(f"{label:32} {ours:9.1f} {floor:9.1f} {ours / floor:7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Start-up time and memory of the program beside a floor: a plain Qt window of the same size.

Usage: measure_startup.py PROGRAM FLOOR_WINDOW [--runs N]

One private X display (Xvfb with openbox) holds every run. The programs start in turn,
N times each. A run's time goes from the start of the process to the first screen picture
that shows the finished window: for the floor its background at the centre and the corners,
for the program question 1 in Memo1 (the row of Memo1 with the most ink as it looks once
settled, the blinking caret left out) and Memo1's colour below it. For the program the
time to its first background near the top-left corner is given too. One second later the
resident memory (VmRSS) is read from /proc. Prints every run, the medians and the ratios.
Python standard library only; needs Xvfb, openbox, xdotool, xwininfo and xprop.
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests", "e2e"))
import xlib  # noqa: E402

PROGRAM_TITLE = "Тест: маньяк ли ты?"
FLOOR_TITLE = "Floor window"
MAROON = (128, 0, 0)
STORED_CLIENT_WIDTH = 691
STORED_MEMO1 = (32, 48, 625, 169)  # left, top, width, height before scaling
APPEAR_TIMEOUT = 20.0
SETTLED = 1.0


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Rows of the root window's pixels, read with XGetImage on one open connection."""

    def __init__(self, display):
        lib = xlib.load()
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self._lib = lib
        self._handle = lib.XOpenDisplay(display.encode())
        if not self._handle:
            raise OSError(f"cannot open display {display}")
        self._root = lib.XDefaultRootWindow(self._handle)

    def close(self):
        self._lib.XCloseDisplay(self._handle)

    def row(self, x, y, width):
        """The (red, green, blue) of width pixels from (x, y) rightwards."""
        image = self._lib.XGetImage(self._handle, self._root, x, y, width, 1, ctypes.c_ulong(0xFFFFFFFF), 2)
        if not image:
            raise OSError(f"no picture of the screen at ({x}, {y})")
        try:
            if image.contents.bits_per_pixel != 32:
                raise OSError("the screen is not 32 bits a pixel")
            data = ctypes.string_at(image.contents.data, 4 * width)
        finally:
            self._lib.XDestroyImage(image)
        return [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]

    def pixel(self, x, y):
        return self.row(x, y, 1)[0]


class Session:
    """Xvfb and openbox on a display of their own, with a scratch home."""

    def __init__(self):
        self.scratch = tempfile.mkdtemp(prefix="zhutkomer-bench-")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.scratch,
                    "XDG_RUNTIME_DIR": self.scratch, "LANG": "C.UTF-8"}
        self.processes = []
        self.screen = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        read_end, write_end = os.pipe()
        self.processes.append(self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                           "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,)))
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 10)
            if not ready:
                raise RuntimeError("Xvfb gave no display number")
            number += os.read(read_end, 16)
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.processes.append(self._spawn(["openbox"]))
        wait_for(lambda: self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).startswith(
            "_NET_SUPPORTING_WM_CHECK(WINDOW)"), 10, "openbox")
        self.screen = Screen(self.env["DISPLAY"])

    def _spawn(self, args, **kwargs):
        return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=self.env, start_new_session=True, **kwargs)

    def tool(self, args):
        return subprocess.run(args, capture_output=True, text=True, env=self.env).stdout

    def start(self, program):
        return self._spawn([program])

    def client_rect(self, title):
        """(x, y, width, height) of the one window with this title, once it is shown."""
        def found():
            pattern = "".join("\\" + c if c in ".[]()*+?{}|^$\\" else c for c in title)
            ids = self.tool(["xdotool", "search", "--onlyvisible", "--name", f"^{pattern}$"]).split()
            return ids[0] if len(ids) == 1 else None
        window = wait_for(found, APPEAR_TIMEOUT, f'the window "{title}"')
        info = dict(line.strip().split(":", 1) for line in self.tool(["xwininfo", "-id", window]).splitlines()
                    if ":" in line)
        return tuple(int(info[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def close(self):
        if self.screen:
            self.screen.close()
        for process in reversed(self.processes):
            stop(process)
        shutil.rmtree(self.scratch, ignore_errors=True)


def wait_for(probe, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        seen = probe()
        if seen:
            return seen
        if time.monotonic() > deadline:
            raise RuntimeError(f"no {what} within {timeout} s")
        time.sleep(0.01)


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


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

    def calibrate(self, session, rect):
        x, y, width, height = rect
        self.points = [(x + width // 2, y + height // 2), (x + 2, y + 2), (x + width - 3, y + height - 3)]

    def finished(self, screen):
        return all(screen.pixel(*point) == MAROON for point in self.points)

    painted = finished


class ProgramLook:
    """The program is finished when Memo1 shows question 1 as it does once settled."""

    title = PROGRAM_TITLE

    def calibrate(self, session, rect):
        x, y, width, _ = rect
        measured = round(width * 12 / STORED_CLIENT_WIDTH)
        left, top, memo_width, memo_height = STORED_MEMO1
        self.left = x + scale(left, measured) + 3
        self.width = scale(left + memo_width, measured) - scale(left, measured) - 6
        memo_top = y + scale(top, measured)
        memo_bottom = y + scale(top + memo_height, measured)
        self.background_point = (self.left + 2, memo_bottom - 6)
        self.window_point = (x + 3, y + 3)
        time.sleep(SETTLED)
        self.memo_colour = session.screen.pixel(*self.background_point)
        # The row with the most ink, and the columns that the blinking caret changes.
        rows = {row: session.screen.row(self.left, row, self.width) for row in range(memo_top + 3, memo_top + 40)}
        self.row = max(rows, key=lambda r: sum(1 for p in rows[r] if p != self.memo_colour))
        pictures = []
        for _ in range(12):
            pictures.append(session.screen.row(self.left, self.row, self.width))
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


def timed_run(session, program, look, calibrating=False):
    started = time.monotonic()
    process = session.start(program)
    try:
        if calibrating:
            look.calibrate(session, session.client_rect(look.title))
        deadline = started + APPEAR_TIMEOUT
        painted = None
        while not look.finished(session.screen):
            if painted is None and look.painted(session.screen):
                painted = time.monotonic() - started
            if process.poll() is not None:
                raise RuntimeError(f"{program} ended with code {process.returncode}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program}: not finished on screen within {APPEAR_TIMEOUT} s")
            time.sleep(0.001)
        elapsed = time.monotonic() - started
        if painted is None:
            painted = elapsed
        time.sleep(SETTLED)
        used = memory(process.pid)
    finally:
        stop(process)
    # The next run starts on an empty screen.
    wait_for(lambda: not look.finished(session.screen), 5, "the window gone")
    return painted, elapsed, used


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    contenders = [("program", options.program, ProgramLook()), ("floor", options.floor, FloorLook())]
    results = {name: [] for name, _, _ in contenders}
    session = Session()
    try:
        for _, path, look in contenders:
            timed_run(session, path, look, calibrating=True)
        for run in range(options.runs):
            for name, path, look in contenders:
                painted, elapsed, used = timed_run(session, path, look)
                results[name].append((painted, elapsed, used))
                print(f"run {run + 1:2} {name:7} {1000 * painted:6.1f} ms painted, {1000 * elapsed:6.1f} ms finished, "
                      f"VmRSS {used['VmRSS']} KiB (anon {used['RssAnon']}, file {used['RssFile']}, Pss {used['Pss']})")
    finally:
        session.close()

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

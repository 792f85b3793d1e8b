#!/usr/bin/python3
"""Soak: the colour flicker for a long time, with the program's resident memory watched.

Usage: soak.py PROGRAM [--minutes 10] [--warm-up 30] [--limit-kib 256] [--csv FILE]

In a private X session (Xvfb and openbox, as the end-to-end journeys have it) the test is
answered to its end with real clicks on the answer face and no option chosen, so the window
flickers behind the final screen with the gauge, the way it does until the user leaves.
VmRSS is read from /proc/<pid>/status every second; every minute the flicker is seen to still
run (red on the background). Passes when the resident memory at the end exceeds the one at the
end of the warm-up by no more than the limit, and the program then closes with code 0.
Not part of CI: it takes the full time.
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
from questionnaire import LAST, RED, WindowPlaces  # noqa: E402
from xsession import SETTLE, JourneyFailure, XSession  # noqa: E402

SAMPLE_EVERY = 1.0
FLICKER_CHECK_EVERY = 60.0


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise JourneyFailure(f"no VmRSS for process {pid}")


def wait_red(session, point):
    with PixelProbe(session.display) as probe:
        session.poll(lambda: probe.samples(point, 0.3), lambda seen: any(c == RED for _, c in seen), SETTLE,
                     f"red at {point} (the flicker running)", describe=lambda seen: sorted({c for _, c in seen}))


def to_final_screen(session, form):
    session.wait_active(form)
    places = WindowPlaces(session, form)
    session.mouse_move(*places.face_point())
    for _ in range(LAST):
        session.click(1)
    # No option chosen: the 1 of question 2 left open, 0% on the gauge.
    session.poll(lambda: places.gauge_report(session.screenshot(), 1), lambda problems: not problems,
                 SETTLE * 4, "the final screen's gauge", interval=0.2)
    # Off the faces, so that no hint comes and goes over the background.
    point = places.background_points()[0]
    session.mouse_move(point[0], point[1])
    return point


def soak(program, minutes, warm_up, csv_path, workdir):
    with XSession("soak", workdir=workdir) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        point = to_final_screen(session, form)
        wait_red(session, point)
        start = time.monotonic()
        samples = []
        next_check = start + FLICKER_CHECK_EVERY
        end = start + minutes * 60
        while time.monotonic() < end:
            if not running.running():
                raise JourneyFailure(f"the program ended with code {running.popen.returncode} "
                                     f"after {time.monotonic() - start:.0f} s")
            samples.append((time.monotonic() - start, resident_kib(running.pid)))
            if time.monotonic() >= next_check:
                wait_red(session, point)
                next_check += FLICKER_CHECK_EVERY
                print(f"{samples[-1][0]:5.0f} s: VmRSS {samples[-1][1]} KiB", flush=True)
            time.sleep(SAMPLE_EVERY)
        session.close_request(form)
        code = running.wait_exit(after="after the close request that ended the soak")
    if csv_path:
        with open(csv_path, "w") as out:
            out.write("seconds,vmrss_kib\n")
            out.writelines(f"{t:.1f},{kib}\n" for t, kib in samples)
    return samples, code


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--warm-up", type=float, default=30, help="seconds")
    parser.add_argument("--limit-kib", type=int, default=256)
    parser.add_argument("--csv", help="write the samples here")
    options = parser.parse_args()
    workdir = tempfile.mkdtemp(prefix="zhutkomer-soak-")
    try:
        samples, code = soak(options.program, options.minutes, options.warm_up, options.csv, workdir)
    except JourneyFailure as failure:
        print(f"soak FAILED: {failure}\nlogs: {workdir}", file=sys.stderr)
        return 1
    after = [kib for t, kib in samples if t >= options.warm_up]
    if not after:
        print("soak FAILED: no sample after the warm-up", file=sys.stderr)
        return 1
    baseline, final = after[0], after[-1]
    growth = final - baseline
    print(f"VmRSS: {samples[0][1]} KiB at the start of the flicker, {baseline} KiB after the {options.warm_up:.0f} s "
          f"warm-up, {final} KiB at the end ({samples[-1][0]:.0f} s), highest {max(after)} KiB, lowest {min(after)} KiB")
    print(f"growth after the warm-up: {growth} KiB (limit {options.limit_kib} KiB); exit code {code}")
    if growth > options.limit_kib or code != 0:
        print(f"soak FAILED (logs: {workdir})", file=sys.stderr)
        return 1
    print("soak passed")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

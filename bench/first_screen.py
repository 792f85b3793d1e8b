#!/usr/bin/python3
"""Start-up, memory and instructions of the program's first screen beside its floors.

Usage: first_screen.py BIN_DIR [--runs N] [--callgrind DIR] [--no-bus] [--cold]

BIN_DIR holds zhutkomer, floor_screen (the same first screen painted by the least Qt
program), floor_window (the bare window) and settle_watch. One private X session (Xvfb with
openbox, tests/e2e/xsession.py) holds every run, as a desktop session runs it: with a session
bus, the accessibility bus on it and the screen-reader setting off
(tests/e2e/desktop_session.py), or with --no-bus without any bus. The three programs take turns, N times
each (15 by default). A run's time goes from the start of the process until the screen
shows the picture the window then keeps, apart from a blinking caret (settle_watch). Once
that picture has been kept for 1.5 s the resident memory is read from
/proc/PID/smaps_rollup: all of it, the anonymous pages and the rest, which is file-backed;
then the program is ended and the CPU time of all its threads until then is read.
With --callgrind, each program also runs once under callgrind until its first screen is
finished and kept, its instructions are counted and its profile is left in DIR.
With --cold, the page cache is dropped before each run (/proc/sys/vm/drop_caches, as root),
as a program that is started once a day starts; where that cannot be written, the pages of
every file the program mapped in a first run are evicted instead (posix_fadvise). Either way a
page that another running program maps stays.
Prints every run, then the medians and the ratios to each floor.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "e2e"))
sys.dont_write_bytecode = True

from desktop_session import DesktopSession  # noqa: E402
from xsession import SETTLE, XSession  # noqa: E402

# Each with the title of its window.
PROGRAMS = {"zhutkomer": "Тест: маньяк ли ты?", "floor_screen": "Floor screen", "floor_window": "Floor window"}
FLOORS = ("floor_screen", "floor_window")


def client_area(session, path, title):
    """The client rectangle of the program's window on this session's screen, and the files
    the program has mapped."""
    program = session.start_program(path)
    try:
        area = session.client_geometry(session.find_window(title))
        files = mapped_files(program.pid)
    finally:
        program.stop()
    # The next run starts on a screen without the window.
    session.poll(lambda: session.windows_titled(title), lambda found: not found, SETTLE, f'no window "{title}"',
                 program_may_exit=True)
    return area, files


def mapped_files(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({line.split(maxsplit=5)[5].strip() for line in maps
                       if len(line.split(maxsplit=5)) == 6 and line.split(maxsplit=5)[5].startswith("/")})


DROP_CACHES = "/proc/sys/vm/drop_caches"


def cold_start_method():
    """How the page cache is emptied before a cold run: "drop_caches" or "posix_fadvise"."""
    try:
        with open(DROP_CACHES, "w") as drop:
            drop.write("3\n")
        return "drop_caches"
    except OSError:
        return "posix_fadvise"


def empty_page_cache(method, files):
    os.sync()
    if method == "drop_caches":
        with open(DROP_CACHES, "w") as drop:
            drop.write("3\n")
        return
    for path in files:
        try:
            descriptor = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(descriptor)


def watched_run(session, bin_dir, area, command):
    """Starts the command under settle_watch; the times it prints and, once settled, the memory."""
    watch = subprocess.Popen([os.path.join(bin_dir, "settle_watch"), str(area.x), str(area.y), str(area.width),
                              str(area.height), *command], env=session.env(), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        pid = int(watch.stdout.readline().split()[1])
        result = watch.stdout.readline().split()
        if len(result) < 5:
            raise SystemExit(f"first_screen: {os.path.basename(command[-1])} did not settle on screen")
        used = memory(pid)
    finally:
        watch.stdin.close()
        cpu = watch.stdout.readline().split()
        watch.wait()
    used["cpu"] = float(cpu[1])
    return float(result[1]), float(result[4]), used


def memory(pid):
    """Resident, anonymous and file-backed memory in KiB."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, value = line.partition(":")
            if key in ("Rss", "Anonymous"):
                fields[key] = int(value.split()[0])
    return {"resident": fields["Rss"], "anonymous": fields["Anonymous"], "file": fields["Rss"] - fields["Anonymous"]}


def instructions(out_file):
    with open(out_file) as profile:
        for line in profile:
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise SystemExit(f"first_screen: no totals in {out_file}")


def measure(bin_dir, runs, callgrind_dir=None, bus=True, cold=False):
    """{program: {"appeared": [...], "finished": [...], "resident": [...], ..., "instructions": n}},
    in a desktop session with its buses, or without any bus; with cold, each run after the page
    cache is emptied ("cold" then names how)."""
    results = {name: {key: [] for key in ("appeared", "finished", "cpu", "resident", "anonymous", "file")}
               for name in PROGRAMS}
    method = cold_start_method() if cold else None
    with tempfile.TemporaryDirectory(prefix="zhutkomer-first-screen-") as workdir, \
            (DesktopSession if bus else XSession)("first_screen", workdir=workdir) as session:
        started = {name: client_area(session, os.path.join(bin_dir, name), title) for name, title in PROGRAMS.items()}
        areas = {name: area for name, (area, _) in started.items()}
        for run in range(runs):
            for name in PROGRAMS:
                if method:
                    empty_page_cache(method, started[name][1])
                appeared, finished, used = watched_run(session, bin_dir, areas[name], [os.path.join(bin_dir, name)])
                sample = {"appeared": appeared, "finished": finished, **used}
                for key, value in sample.items():
                    results[name][key].append(value)
                print(f"run {run + 1:2} {name:12} appeared {appeared:6.1f} ms, finished {finished:6.1f} ms, "
                      f"CPU {used['cpu']:6.1f} ms, resident {used['resident']} KiB (anonymous {used['anonymous']}, file {used['file']})",
                      file=sys.stderr, flush=True)
        if callgrind_dir:
            for name in PROGRAMS:
                out_file = os.path.join(callgrind_dir, f"callgrind.{name}{'' if bus else '.no-bus'}.out")
                watched_run(session, bin_dir, areas[name],
                            ["/usr/bin/valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
                             os.path.join(bin_dir, name)])
                results[name]["instructions"] = instructions(out_file)
    if method:
        results["cold"] = method
    return results


def medians(results):
    return {name: {key: statistics.median(values) if isinstance(values, list) else values
                   for key, values in figures.items()} for name, figures in results.items() if name in PROGRAMS}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin_dir", type=os.path.abspath)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--callgrind", metavar="DIR")
    parser.add_argument("--no-bus", action="store_true")
    parser.add_argument("--cold", action="store_true")
    options = parser.parse_args()
    results = measure(options.bin_dir, options.runs, options.callgrind, not options.no_bus, options.cold)
    if options.cold:
        print(f"cold starts: the page cache emptied by {results['cold']}")
    figures = medians(results)
    keys = [key for key in ("appeared", "finished", "cpu", "resident", "anonymous", "file", "instructions")
            if key in figures["zhutkomer"]]
    print(f"{'median of ' + str(options.runs) + ' runs':24}" + "".join(f"{name:>14}" for name in PROGRAMS)
          + "".join(f"{'÷ ' + floor:>16}" for floor in FLOORS))
    for key in keys:
        ours = figures["zhutkomer"][key]
        print(f"{key:24}" + "".join(f"{figures[name][key]:14.1f}" for name in PROGRAMS)
              + "".join(f"{ours / figures[floor][key]:16.3f}" for floor in FLOORS))
    return 0


if __name__ == "__main__":
    sys.exit(main())

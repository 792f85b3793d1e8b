#!/usr/bin/python3
"""A whole test run under strace: the program writes no file and opens no network socket.

Every call on paths and sockets of the program and its threads is traced (strace -f: %file
and %network). It may read what it likes (libraries, fonts, fontconfig's caches); it may not
open a file for writing, create, remove, rename or change one, except under /dev; its sockets
are Unix sockets to the X server and, on a desktop, to the session and accessibility buses.

Usage: no_files_no_network.py PROGRAM JOURNEY
  bare     the session holds only the X server and the window manager; the run is driven
           blind and checked on the final screen's gauge
  desktop  a session bus and the accessibility bus as well; texts read through the latter
"""

import glob
import os
import re
import shutil
import sys
from urllib.parse import unquote

import program_window as pw
from accessibility import AccessibleSession
from pixel_probe import PixelProbe
from questionnaire import MAXIMUM, QUESTIONS, TestWindow, WindowPlaces
from xsession import SETTLE, Expectations, JourneySkipped, XSession, run_journeys

TRACED = "%file,%network"
WRITING_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b")
# Calls that change the file system whatever their flags.
CHANGING = {"creat", "mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat", "renameat2", "link",
            "linkat", "symlink", "symlinkat", "truncate", "chmod", "fchmodat", "chown", "lchown", "fchownat", "utime",
            "utimes", "utimensat", "futimesat", "mknod", "mknodat", "setxattr", "lsetxattr", "removexattr",
            "lremovexattr"}
OPENING = {"open", "openat", "openat2"}
CALL = re.compile(r"^(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")
FIRST_PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')


def traced_program(session, program, trace_prefix):
    if shutil.which("strace") is None:
        raise JourneySkipped("strace is not installed (Debian package strace)")
    # LeakSanitizer cannot work under ptrace; a sanitizer build keeps its other checks.
    sanitizer = {"ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))}
    return session.start_program(shutil.which("strace"), ["-f", "-ff", "-qq", "-e", f"trace={TRACED}",
                                                          "-o", trace_prefix, "--", program], sanitizer)


def unix_socket_paths(address):
    """The socket paths of a D-Bus address ("unix:path=...,guid=...;unix:abstract=...")."""
    paths = []
    for part in address.split(";"):
        fields = dict(item.split("=", 1) for item in part.partition(":")[2].split(",") if "=" in item)
        if "path" in fields:
            paths.append(unquote(fields["path"]))
        if "abstract" in fields:
            paths.append("@" + unquote(fields["abstract"]))
    return paths


def trace_report(trace_prefix, allowed_sockets):
    """(failures, notes) found in the per-process trace files."""
    failures, notes = [], []
    files = sorted(glob.glob(trace_prefix + ".*"))
    if not files:
        return [f"no trace written at {trace_prefix}.*"], notes
    calls = 0
    for name in files:
        with open(name, encoding="utf-8", errors="replace") as trace:
            for line in trace:
                match = CALL.match(line.strip())
                if not match:
                    continue
                calls += 1
                call, args, result, rest = match.groups()
                ok = result != "?" and int(result) >= 0
                found = FIRST_PATH.search(args)
                path = found.group(1) if found else ""
                where = f"{os.path.basename(name)}: {line.strip()}"
                if call in OPENING and WRITING_FLAGS.search(args) or call in CHANGING:
                    if path.startswith("/dev/"):
                        continue
                    (failures if ok else notes).append(where)
                elif call == "socket" and not args.startswith("AF_UNIX"):
                    failures.append(where)
                elif call in ("connect", "bind", "sendto", "sendmsg") and "sa_family=" in args:
                    family = re.search(r"sa_family=(\w+)", args).group(1)
                    socket_path = re.search(r'sun_path=(@?"[^"]*")', args)
                    target = socket_path.group(1).replace('"', "") if socket_path else None
                    if family != "AF_UNIX" or call == "bind" or target not in allowed_sockets:
                        failures.append(where)
    notes.insert(0, f"{calls} traced calls in {len(files)} threads and processes")
    return failures, notes


def dark(colour):
    return max(colour) < 64


def x_sockets(session):
    number = session.display.lstrip(":").split(".")[0]
    return {f"/tmp/.X11-unix/X{number}", f"@/tmp/.X11-unix/X{number}"}


def check_trace(expect, trace_prefix, allowed):
    failures, notes = trace_report(trace_prefix, allowed)
    for note in notes:
        print(f"note: {note}")
    for failure in failures:
        expect.true("a file written or a network socket used", False, failure)


def bare(program, journey):
    with XSession(journey) as session:
        prefix = os.path.join(session.workdir, f"{journey}.strace")
        for old in glob.glob(prefix + ".*"):
            os.remove(old)
        running = traced_program(session, program, prefix)
        form = session.find_window(pw.TITLE)
        session.wait_active(form)
        places = WindowPlaces(session, form)
        # Without the accessibility bus the screen tells each step: the chosen option's mark
        # turns dark, and the answer clears it (the last answer puts the gauge there).
        with PixelProbe(session.display) as probe:
            for number, question in enumerate(QUESTIONS, 1):
                mark = places.option_point(question.highest)
                session.mouse_move(*mark)
                session.click(1)
                session.poll(lambda: probe.pixel(*mark), dark, SETTLE, f"option {question.highest} chosen at "
                             f"question {number} (its mark dark)")
                session.mouse_move(*places.face_point())
                session.click(1)
                if number < len(QUESTIONS):
                    session.poll(lambda: probe.pixel(*mark), lambda colour: not dark(colour), SETTLE,
                                 f"the options cleared by the answer to question {number}")
        expect = Expectations()
        session.poll(lambda: places.gauge_report(session.screenshot(), MAXIMUM), lambda problems: not problems,
                     SETTLE * 4, "the full gauge of the highest score on the final screen", interval=0.2)
        session.mouse_move(*places.face_point())
        session.click(1)
        expect.equal("exit code after the exit face", running.wait_exit(after="after the exit face"), 0)
        check_trace(expect, prefix, x_sockets(session))
        expect.done()


def desktop(program, journey):
    with AccessibleSession(journey) as session:
        prefix = os.path.join(session.workdir, f"{journey}.strace")
        for old in glob.glob(prefix + ".*"):
            os.remove(old)
        running = traced_program(session, program, prefix)
        form = session.find_window(pw.TITLE)
        window = TestWindow(session, form)
        expect = Expectations()
        for number, question in enumerate(QUESTIONS, 1):
            window.check_question(expect, number)
            window.choose(question.highest)
            window.answer_and_wait(number + 1)
        window.check_final_screen(expect, MAXIMUM)
        window.answer()
        expect.equal("exit code after the exit face", running.wait_exit(after="after the exit face"), 0)
        allowed = x_sockets(session) | set(unix_socket_paths(session.bus_address)) \
            | set(unix_socket_paths(session.accessibility_address))
        check_trace(expect, prefix, allowed)
        expect.done()


JOURNEYS = {"bare": bare, "desktop": desktop}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

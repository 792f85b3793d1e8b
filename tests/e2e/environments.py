#!/usr/bin/env python3
"""The program in the environments a desktop program meets: no display, no session bus with
dbus-x11 installed, no runtime folder, closed standard streams, few open files, a memo
flooded with pastes, the X server or the window manager killed, signals, twenty copies, odd
homes and languages, a dead bus, a stopped bus at every kind of address, a bus at TCP, an
address that would start a program, an 8-bit X server, a busy machine.

Each case is a journey in a private X session. A start that cannot work must end at once with
status 1 and one line saying why; every other must show a window that answers (a ping as a
window manager sends it, the flicker after the first answer) and, traced by strace, write no
file, start no program and open no network socket.

Usage: environments.py PROGRAM JOURNEY
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

import private_namespace
import program_window as pw
from accessibility import AccessibleSession
from no_files_no_network import TRACED, trace_report, unix_socket_paths, x_sockets
from pixel_probe import PixelProbe
from questionnaire import MEMO1, RED, TestWindow, WindowPlaces
from xsession import (PING, RESIDENT_MEMORY_TELLS, SETTLE, WINDOW_APPEAR, Expectations, JourneyFailure, JourneySkipped,
                      Program, XSession, run_journeys)

# A start that fails says so at once; a loaded machine may take a second or two to load Qt.
FAILED_START = 10
MEMO_LIMIT = 30000
MEMORY_BOUND_MIB = 100


class EnvironmentSession(XSession):
    """An X session that can hand out private folders, keep the machine busy and run many
    copies of the program at once."""

    def start_copy(self, path, args=(), extra_env=None):
        """A program beside those already running, with a log of its own."""
        number = sum(1 for name, _ in self._processes if name.startswith("copy-"))
        started = time.monotonic()
        popen = self._spawn(f"copy-{number}", [path, *args], extra_env)
        return Program(popen, self._log(f"copy-{number}"), started)

    def shown_windows(self, title):
        """The windows of this title that the window manager shows."""
        return [w for w in self.windows_titled(title) if self.title(w) == title and self._managed_and_viewable(w)]

    def private_path(self, name):
        return os.path.join(self._private, name)

    def private_folder(self, name, mode=0o700):
        path = self.private_path(name)
        os.mkdir(path)
        os.chmod(path, mode)
        return path

    def start_stopped_bus(self, address):
        """A session bus on the address that takes connections and never answers: a
        dbus-daemon stopped by SIGSTOP once it listens. Its address as it prints it (a TCP
        port it picked, a nonce file it wrote)."""
        bus = self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", f"--address={address}",
                                          "--print-address"], extra_env={"TMPDIR": self.private_path("")})
        printed = self.poll(lambda: open(self._log("dbus-daemon"), encoding="utf-8").read(),
                            lambda text: text.startswith(address.partition(":")[0] + ":") and "\n" in text, SETTLE,
                            "the session bus listening")
        bus.send_signal(signal.SIGSTOP)
        return printed.partition("\n")[0]

    def start_busy_loops(self, count):
        for n in range(count):
            self._spawn(f"busy-{n}", ["sh", "-c", "while :; do :; done"])


# --- what every working start must show ------------------------------------------------

def flickers(session, form, timeout=SETTLE):
    """Both colours of the flicker seen on the window's background within the bound."""
    point = pw.background_screen_points(session, form)[0]
    with PixelProbe(session.display) as probe:
        seen = set()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and seen != {RED, pw.MAROON}:
            seen |= {colour for _, colour in probe.samples(point, 0.2)}
    if seen != {RED, pw.MAROON}:
        raise JourneyFailure(f"the background showed {sorted(seen)} within {timeout} s, not the flicker")


def works(session, form):
    """The window answers a ping, and the first answer starts the flicker."""
    session.ping(form)
    session.wait_active(form)
    places = WindowPlaces(session, form)
    session.mouse_move(*places.face_point())
    session.click(1)
    flickers(session, form)
    return session.ping(form)


def close(session, form, running, request=None):
    (request or session.close_request)(form)
    running.wait_success(after="after a close request")


def start_traced(session, program, prefix, extra_env=None, wrapper=(), start=None):
    if shutil.which("strace") is None:
        raise JourneySkipped("strace is not installed (Debian package strace)")
    for old in glob.glob(prefix + ".*"):
        os.remove(old)
    # LeakSanitizer cannot work under ptrace; a sanitizer build keeps its other checks.
    env = {"ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])),
           **(extra_env or {})}
    command = [*wrapper, shutil.which("strace"), "-f", "-ff", "-qq", "-e", f"trace={TRACED}", "-o", prefix, "--",
               program]
    return (start or session.start_program)(command[0], command[1:], env)


def started_programs(prefix, program):
    """The programs the traced program started: every execve but its own first one."""
    started = []
    for name in glob.glob(prefix + ".*"):
        with open(name, encoding="utf-8", errors="replace") as trace:
            started += [line.strip() for line in trace
                        if re.match(r'execve\("(?!' + re.escape(program) + r'")', line)]
    return started


# Where glibc asks the name service cache for the user's entry (without HOME, Qt asks), and
# the user's own session bus, which a machine with a login's runtime folder has.
NAME_SERVICE = "/var/run/nscd/socket"
USER_BUS = f"/run/user/{os.geteuid()}/bus"


def check_trace(expect, session, prefix, program, bus_address=None):
    allowed = x_sockets(session) | {NAME_SERVICE, USER_BUS} | set(unix_socket_paths(bus_address or ""))
    failures, notes = trace_report(prefix, allowed)
    for note in notes[:5]:
        print(f"note: {note}")
    for failure in failures:
        expect.true("a file written or a network socket used", False, failure)
    for line in started_programs(prefix, program):
        expect.true("a program started", False, line)


def output_lines(running):
    with open(running.log_path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log]


# --- starts that cannot work -----------------------------------------------------------

@dataclass(frozen=True)
class FailingStart:
    env: dict
    # What the one line must say.
    says: str
    # Of the X server's screen.
    depth: int = 24


# No server of any session takes a number this high: Xvfb -displayfd takes the lowest free.
MISSING_DISPLAY = ":64999"

FAILING_STARTS = {
    "no_display_unset": FailingStart({"DISPLAY": None}, "no display: DISPLAY is not set"),
    "no_display_missing": FailingStart({"DISPLAY": MISSING_DISPLAY}, f"cannot open display {MISSING_DISPLAY}"),
    "no_display_no_plugin": FailingStart({"QT_QPA_PLATFORM": "nonesuch"},
                                         'no window system called "nonesuch" (QT_QPA_PLATFORM)'),
    # Qt connects to a server of 256 colours, and its text painting crashes there.
    "eight_bit_display": FailingStart({}, "the display shows 8 bits a pixel; the window needs at least 15", depth=8),
}


def failing_start(program, journey):
    case = FAILING_STARTS[journey]
    with EnvironmentSession(journey, depth=case.depth) as session:
        running = session.start_program(program, extra_env=case.env)
        started = time.monotonic()
        code = running.wait_exit(FAILED_START, after="after it was started without a display")
        seconds = time.monotonic() - started
        lines = output_lines(running)
        print(f"status {code} after {seconds:.2f} s: {lines}")
        expect = Expectations()
        expect.equal("exit status", code, 1)
        expect.equal("what it says", lines, [f"zhutkomer: {case.says}"])
        expect.done()


# --- environments where it must work, write nothing and start nothing ------------------

@dataclass(frozen=True)
class WorkingEnvironment:
    # Variables for the program (None: left out); "{private}/..." names a private path.
    env: dict = field(default_factory=dict)
    # Folders made before the start: name -> mode.
    folders: dict = field(default_factory=dict)
    wrapper: tuple = ()
    busy_loops: int = 0


WORKING_ENVIRONMENTS = {
    # Debian's dbus-x11 autolaunches a bus for a program that asks for one without an address.
    "no_session_bus": WorkingEnvironment(),
    "runtime_dir_unset": WorkingEnvironment({"XDG_RUNTIME_DIR": None}),
    "runtime_dir_missing": WorkingEnvironment({"XDG_RUNTIME_DIR": "{private}/missing"}),
    # A home that others may read, as `useradd -m` makes it on many systems, is no runtime
    # folder; where the login has none either, Qt must neither warn nor make one.
    "runtime_dir_unset_home_shared": WorkingEnvironment({"XDG_RUNTIME_DIR": None, "HOME": "{private}/shared"},
                                                        {"shared": 0o755}),
    "runtime_dir_missing_home_shared": WorkingEnvironment({"XDG_RUNTIME_DIR": "{private}/missing",
                                                          "HOME": "{private}/shared"}, {"shared": 0o755}),
    "home_unset": WorkingEnvironment({"HOME": None}),
    "home_read_only": WorkingEnvironment({"HOME": "{private}/read-only"}, {"read-only": 0o555}),
    "home_missing": WorkingEnvironment({"HOME": "{private}/missing"}),
    "lang_c": WorkingEnvironment({"LANG": "C"}),
    "dead_session_bus": WorkingEnvironment({"DBUS_SESSION_BUS_ADDRESS": "unix:path={private}/no-bus"}),
    "nice_beside_busy_loops": WorkingEnvironment(wrapper=("nice", "-n", "19"), busy_loops=2),
}


def working_environment(program, journey):
    case = WORKING_ENVIRONMENTS[journey]
    with EnvironmentSession(journey) as session:
        for name, mode in case.folders.items():
            session.private_folder(name, mode)
        # Qt falls back on the temporary folder for a runtime folder: an empty one shows it.
        env = {"TMPDIR": session.private_folder("tmp")}
        env.update({name: value and value.format(private=session.private_path("").rstrip("/"))
                    for name, value in case.env.items()})
        session.start_busy_loops(case.busy_loops)
        prefix = os.path.join(session.workdir, f"{journey}.strace")
        running = start_traced(session, program, prefix, env, case.wrapper)
        form = session.find_window(pw.TITLE)
        answered = works(session, form)
        close(session, form, running)
        print(f"answered a ping in {1000 * answered:.1f} ms; dbus-launch "
              f"{'is' if shutil.which('dbus-launch') else 'is not'} installed")
        expect = Expectations()
        expect.equal("what it printed", output_lines(running), [])
        check_trace(expect, session, prefix, program, env.get("DBUS_SESSION_BUS_ADDRESS"))
        expect.equal("files left in the temporary folder", os.listdir(env["TMPDIR"]), [])
        expect.done()


# A window that waits on nothing shows within a second; a loaded machine may take longer.
SHOWN_WITHOUT_WAITING = 3


@dataclass(frozen=True)
class StoppedBus:
    # Where the stopped dbus-daemon listens ("{private}/..." names a private path).
    listens: str
    # The program's DBUS_SESSION_BUS_ADDRESS, "{bus}" standing for the address the daemon
    # printed.
    given: str = "{bus}"


# Nothing listens on TCP port 1 of the loopback: the connection is refused at once.
REFUSED_TCP = "tcp:host=127.0.0.1,port=1"
STOPPED_BUSES = {
    "stopped_session_bus_path": StoppedBus("unix:path={private}/bus"),
    "stopped_session_bus_abstract": StoppedBus("unix:abstract={private}/bus"),
    "stopped_session_bus_tcp": StoppedBus("tcp:host=127.0.0.1,port=0"),
    "stopped_session_bus_nonce_tcp": StoppedBus("nonce-tcp:host=127.0.0.1,port=0"),
    # libdbus passes over the addresses it cannot connect to (those to listen on among them)
    # and waits at the first it can.
    "stopped_session_bus_list": StoppedBus(
        "unix:path={private}/runtime/bus",
        "unix:tmpdir={private};unix:dir={private};unix:runtime=yes;unix:path={private}/no-bus;" + REFUSED_TCP + ";{bus};"
        "unix:path=/run/dbus/system_bus_socket"),
}


def stopped_session_bus(program, journey):
    """A session bus that takes the connection and never answers counts as none: the window
    shows at once, without accessibility, and nothing is printed."""
    case = STOPPED_BUSES[journey]
    with EnvironmentSession(journey) as session:
        private = session.private_path("").rstrip("/")
        printed = session.start_stopped_bus(case.listens.format(private=private))
        address = case.given.format(private=private, bus=printed)
        running = session.start_program(program, extra_env={"DBUS_SESSION_BUS_ADDRESS": address})
        form = session.find_window(pw.TITLE, timeout=SHOWN_WITHOUT_WAITING)
        print(f"shown after {time.monotonic() - running.started:.2f} s beside the stopped bus at {address}")
        works(session, form)
        close(session, form, running)
        expect = Expectations()
        expect.equal("what it printed", output_lines(running), [])
        expect.done()


def live_tcp_session_bus(program, journey):
    """A session bus that answers at a TCP address is the program's bus: its texts are read
    through the accessibility bus found there."""
    with AccessibleSession(journey, bus_listens="tcp:host=127.0.0.1,port=0") as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE, timeout=SHOWN_WITHOUT_WAITING)
        window = TestWindow(session, form)
        expect = Expectations()
        window.check_question(expect, 1)
        window.answer_and_wait(2)
        print(f"question 2 read through the accessibility bus found at {session.bus_address}")
        close(session, form, running)
        expect.equal("what it printed", output_lines(running), [])
        expect.done()


def login_runtime_folder(program, journey):
    """Without XDG_RUNTIME_DIR, the login's runtime folder /run/user/UID is the program's
    before a private home: the session bus that listens there is found, and the texts are
    read through the accessibility bus on it. /run is one of the journey's own, in a private
    mount namespace."""
    private_namespace.enter()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=755", "tmpfs", "/run"], check=True)
    login_folder = f"/run/user/{os.geteuid()}"
    os.makedirs(login_folder, 0o700)
    with AccessibleSession(journey, bus_listens=f"unix:path={login_folder}/bus") as session:
        running = session.start_program(program, extra_env={"XDG_RUNTIME_DIR": None, "DBUS_SESSION_BUS_ADDRESS": None})
        form = session.find_window(pw.TITLE, timeout=SHOWN_WITHOUT_WAITING)
        window = TestWindow(session, form)
        expect = Expectations()
        window.check_question(expect, 1)
        print(f"question 1 read through the accessibility bus found at {login_folder}/bus, beside a private home")
        close(session, form, running)
        expect.equal("what it printed", output_lines(running), [])
        expect.done()


# Addresses at which libdbus would start a program: the command of "unixexec:", here one
# that would leave a mark and then keep the connection silent, and dbus-launch.
PROGRAM_ADDRESSES = {
    "session_bus_unixexec": "unixexec:path=/bin/sh,argv0=sh,argv1=-c,argv2=touch%20{private}/ran%3B%20exec%20sleep%20600",
    "session_bus_autolaunch": "autolaunch:",
    "session_bus_unixexec_after_refused": REFUSED_TCP + ";unixexec:path=/bin/sh,argv0=sh,argv1=-c,"
                                          "argv2=touch%20{private}/ran%3B%20exec%20sleep%20600",
}


def session_bus_starting_program(program, journey):
    """An address that libdbus would reach by starting a program counts as no bus: the program
    starts none."""
    with EnvironmentSession(journey) as session:
        private = session.private_path("").rstrip("/")
        address = PROGRAM_ADDRESSES[journey].format(private=private)
        prefix = os.path.join(session.workdir, f"{journey}.strace")
        running = start_traced(session, program, prefix, {"DBUS_SESSION_BUS_ADDRESS": address})
        form = session.find_window(pw.TITLE)
        works(session, form)
        close(session, form, running)
        expect = Expectations()
        expect.equal("what it printed", output_lines(running), [])
        expect.equal("programs started", started_programs(prefix, program), [])
        expect.true("the command of the address not run", not os.path.exists(os.path.join(private, "ran")),
                    os.listdir(private))
        expect.done()


# --- standard streams and open files ---------------------------------------------------

STARTS_WITH_CLOSED_STREAMS = 3


def streams_closed(program, journey):
    """Started as some launchers start programs: `zhutkomer >&- 2>&-`."""
    with EnvironmentSession(journey) as session:
        for start in range(1, STARTS_WITH_CLOSED_STREAMS + 1):
            running = session.start_program("sh", ["-c", 'exec "$0" >&- 2>&-', program])
            form = session.find_window(pw.TITLE)
            streams = {n: os.readlink(f"/proc/{running.pid}/fd/{n}") for n in (1, 2)}
            if set(streams.values()) != {"/dev/null"}:
                raise JourneyFailure(f"start {start}: standard output and error are {streams}, not /dev/null")
            works(session, form)
            close(session, form, running)
        print(f"{STARTS_WITH_CLOSED_STREAMS} starts with standard output and error closed worked")


def works_or_names_the_limit(session, running, limit, what, ulimit):
    """Under a limit the program either shows a window that works or, where it cannot start,
    ends with status 1 and one line that names the limit (`ulimit` OPTION)."""
    def probe():
        return running.popen.poll(), session.shown_windows(pw.TITLE)

    code, _ = session.poll(probe, lambda seen: seen[0] is not None or seen[1], WINDOW_APPEAR,
                           "an exit or a window", program_may_exit=True)
    if code is None:
        works(session, session.find_window(pw.TITLE))
        close(session, session.find_window(pw.TITLE), running)
        print(f"with {limit} {what} the window works")
        return
    lines = output_lines(running)
    print(f"with {limit} {what}: status {code}, {lines}")
    expect = Expectations()
    expect.equal("exit status", code, 1)
    expect.true("one line that names the limit", len(lines) == 1 and f"ulimit {ulimit}" in lines[0], lines)
    expect.done()


def few_descriptors(program, journey):
    """`ulimit -n N`: a clear line and status 1 before the toolkit starts, or a window that works."""
    limit = int(journey.rsplit("_", 1)[1])
    with EnvironmentSession(journey) as session:
        running = session.start_program("sh", ["-c", f'ulimit -n {limit} && exec "$0"', program])
        works_or_names_the_limit(session, running, limit, "open files", "-n")


def lone_user(limit):
    """A user of no other process, so that the limit on the user's processes and threads
    counts the program's alone: each journey its own, from its limit and this process's
    number, since journeys run side by side, in one suite and in several. Root is held to no
    such limit."""
    return 1_000_000 + os.getpid() * 4 + limit


def few_threads(program, journey):
    """`prlimit --nproc N` at the user's count: the program's helper threads do their work on
    the main thread; where Qt's own cannot start either, one line and status 1, never an
    abort. One thread is the main thread alone; two leave room for Qt's event thread but not
    for its accessibility bus's thread; three leave room for both, and for the program's
    helpers one at a time."""
    limit = int(journey.rsplit("_", 1)[1])
    if os.geteuid() != 0:
        raise JourneySkipped("running the program as a user of no other process needs root")
    # A build in root's home is out of that user's reach: it runs a copy any user may run.
    with EnvironmentSession(journey) as session, tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        reachable = shutil.copy(program, folder)
        user = lone_user(limit)
        running = session.start_program("setpriv", [f"--reuid={user}", f"--regid={user}", "--clear-groups",
                                                    "prlimit", f"--nproc={limit}", "--", reachable])
        works_or_names_the_limit(session, running, limit, "threads", "-u")


# Qt's platforms that draw the window themselves, with no window system to shape, raise or
# size it; minimal and vkkhrdisplay activate a window inside its show. Qt's own word on the
# vnc server it starts, and vkkhrdisplay's on a window it cannot draw, are Qt's, as for any
# program; so is vkkhrdisplay's end at SIGTERM, with status 1, by its terminal's handler.
WINDOWLESS_PLATFORMS = {"platform_offscreen": "offscreen", "platform_minimal": "minimal",
                        "platform_vnc": "vnc:port=0", "platform_vkkhrdisplay": "vkkhrdisplay"}
QT_OWN_LINES = re.compile(r"QVncServer created on port \d+$"
                          r"|vkkhrdisplay platform plugin only supports QWindow with surfaceType == VulkanSurface$")
STATUS_AT_SIGTERM = {"platform_vkkhrdisplay": 1}


def event_loop_waiting(pid):
    """Whether the program's main thread sleeps in poll: its event loop waits for events."""
    try:
        with open(f"/proc/{pid}/wchan", encoding="ascii") as wchan:
            return "poll" in wchan.read()
    except OSError:
        return False


def windowless_platform(program, journey):
    """The window on a platform without a window system: the program asks it only for what
    it does, and so prints nothing."""
    with EnvironmentSession(journey) as session:
        running = session.start_program(program, extra_env={"QT_QPA_PLATFORM": WINDOWLESS_PLATFORMS[journey]})
        session.poll(lambda: event_loop_waiting(running.pid), bool, WINDOW_APPEAR, "the event loop waiting",
                     interval=0.02)
        os.kill(running.pid, signal.SIGTERM)
        code = running.wait_exit(after="after SIGTERM")
        lines = [line for line in output_lines(running) if not QT_OWN_LINES.match(line)]
        expect = Expectations()
        expect.equal("ended by SIGTERM", code, STATUS_AT_SIGTERM.get(journey, -signal.SIGTERM))
        expect.equal("what it printed", lines, [])
        expect.done()


# --- the memos -------------------------------------------------------------------------

# Select all and copy, then paste by the middle button and by Ctrl+V, again and again: each
# paste doubles what the memo holds. 20 rounds of 60 make some 5,000 key and button events.
FLOOD_ROUNDS = 20
# The events still queued when the flood ends: under a second on an idle machine.
FLOOD_DIGESTED = 15
PASTES_A_ROUND = 60
FLOOD_ROUND = ["key", "--delay", "0", "ctrl+a", "ctrl+c", "mousedown", "2", "mouseup", "2",
               "key", "--delay", "0", "ctrl+v"] * (PASTES_A_ROUND // 2)


def memo_flood(program, journey):
    with AccessibleSession(journey) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        window = TestWindow(session, form)
        window.answer_and_wait(2)
        expect = Expectations()
        words = ("maniac " * MEMO_LIMIT)[:MEMO_LIMIT + 10000]
        inserted = window.memo1.insert_text(0, words)
        expect.equal("characters after assistive technology inserted 40,000", len(window.memo1.text()), MEMO_LIMIT)
        print(f"insert through the accessibility interface: {inserted}")
        memo = window.rect(MEMO1)
        session.mouse_move(memo.x + memo.width // 2, memo.y + memo.height // 2)
        session.click(1)
        started = time.monotonic()
        for round_number in range(FLOOD_ROUNDS):
            session.run(["xdotool", *FLOOD_ROUND])
            resident = running.resident_mib()
            if RESIDENT_MEMORY_TELLS and resident > MEMORY_BOUND_MIB:
                raise JourneyFailure(f"{resident:.0f} MiB resident after {round_number + 1} rounds of pastes")
        sent = time.monotonic() - started
        answered = session.ping(form, FLOOD_DIGESTED)
        resident = running.resident_mib()
        characters = len(window.memo1.text())
        print(f"{FLOOD_ROUNDS * PASTES_A_ROUND} pastes sent in {sent:.1f} s; then a ping answered in "
              f"{1000 * answered:.0f} ms, {resident:.1f} MiB resident, {characters} characters in the memo")
        expect.true("characters in the memo after the flood", characters <= MEMO_LIMIT, characters)
        expect.true(f"resident memory under {MEMORY_BOUND_MIB} MiB",
                    resident < MEMORY_BOUND_MIB or not RESIDENT_MEMORY_TELLS, resident)
        flickers(session, form)
        window.answer_and_wait(3)
        close(session, form, running)
        expect.done()


# --- the X server, the window manager and signals --------------------------------------

# What "at once" means on a loaded machine; an idle one takes a few milliseconds.
AT_ONCE = 1.0


def x_server_killed(program, journey):
    with EnvironmentSession(journey) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        works(session, form)
        killed = time.monotonic()
        session.process("xvfb").kill()
        code = running.wait_exit(FAILED_START, after="after the X server was killed")
        seconds = time.monotonic() - killed
        lines = output_lines(running)
        print(f"status {code} {1000 * seconds:.0f} ms after the X server was killed: {lines}")
        expect = Expectations()
        expect.equal("exit status", code, 1)
        expect.true(f"ended within {AT_ONCE} s", seconds <= AT_ONCE, seconds)
        expect.equal("lines printed", len(lines), 1)
        expect.done()


def window_manager_killed(program, journey):
    with EnvironmentSession(journey) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        works(session, form)
        openbox = session.process("openbox")
        openbox.kill()
        openbox.wait(timeout=SETTLE)
        answered = session.ping(form)
        flickers(session, form)
        print(f"without a window manager: a ping answered in {1000 * answered:.1f} ms, the flicker goes on")
        close(session, form, running, request=session.delete_window)


SIGNALS = {"sigterm": signal.SIGTERM, "sigint": signal.SIGINT, "sighup": signal.SIGHUP}


def ended_by_signal(program, journey):
    signum = SIGNALS[journey]
    with EnvironmentSession(journey) as session:
        running = session.start_program(program)
        works(session, session.find_window(pw.TITLE))
        sent = time.monotonic()
        os.kill(running.pid, signum)
        code = running.wait_exit(after=f"after {signum.name}")
        seconds = time.monotonic() - sent
        print(f"{signum.name}: status {code} after {1000 * seconds:.0f} ms")
        expect = Expectations()
        expect.equal(f"status after {signum.name}", code, -signum)
        expect.true(f"ended within {AT_ONCE} s", seconds <= AT_ONCE, seconds)
        expect.done()


def stopped_and_continued(program, journey):
    with EnvironmentSession(journey) as session:
        running = session.start_program(program)
        form = session.find_window(pw.TITLE)
        works(session, form)
        os.kill(running.pid, signal.SIGSTOP)
        unanswered = session.answers_ping(form, 1.0)
        os.kill(running.pid, signal.SIGCONT)
        if unanswered is not None:
            raise JourneyFailure(f"a stopped program answered a ping in {unanswered:.3f} s")
        answered = session.ping(form)
        flickers(session, form)
        print(f"after SIGCONT: a ping answered in {1000 * answered:.1f} ms, the flicker goes on")
        close(session, form, running)


COPIES = 20


def twenty_copies(program, journey):
    with EnvironmentSession(journey) as session:
        prefixes = [os.path.join(session.workdir, f"{journey}-{n}.strace") for n in range(COPIES)]
        copies = [(start_traced(session, program, prefix, start=session.start_copy), prefix) for prefix in prefixes]

        windows = session.poll(lambda: session.shown_windows(pw.TITLE), lambda found: len(found) == COPIES,
                               WINDOW_APPEAR * 2, f"{COPIES} windows shown", describe=len)
        slowest = max(session.ping(window) for window in windows)
        for window in windows:
            session.close_request(window)
        expect = Expectations()
        for n, (running, prefix) in enumerate(copies):
            code = running.wait_exit(after="after a close request")
            expect.equal(f"copy {n}: exit code after a close request", code, 0)
            check_trace(expect, session, prefix, program)
        print(f"{COPIES} copies shown; the slowest answered a ping in {1000 * slowest:.0f} ms")
        expect.done()


JOURNEYS = {
    **{name: failing_start for name in FAILING_STARTS},
    **{name: working_environment for name in WORKING_ENVIRONMENTS},
    **{name: stopped_session_bus for name in STOPPED_BUSES},
    **{name: session_bus_starting_program for name in PROGRAM_ADDRESSES},
    "live_tcp_session_bus": live_tcp_session_bus,
    "runtime_dir_unset_login_folder": login_runtime_folder,
    "streams_closed": streams_closed,
    "descriptors_7": few_descriptors,
    "descriptors_5": few_descriptors,
    "threads_1": few_threads,
    "threads_2": few_threads,
    "threads_3": few_threads,
    **{name: windowless_platform for name in WINDOWLESS_PLATFORMS},
    "memo_flood": memo_flood,
    "x_server_killed": x_server_killed,
    "window_manager_killed": window_manager_killed,
    **{name: ended_by_signal for name in SIGNALS},
    "sigstop_sigcont": stopped_and_continued,
    "twenty_copies": twenty_copies,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

#!/usr/bin/env python3
"""The tests leave nothing in the home of the user who runs them.

Every test of the test programs (with the environment the suite gives it) and a few
journeys run as a user whose login has no session bus, no runtime folder and no display:
a home of their own that must be empty afterwards, and, traced, no program that libdbus
starts to find a bus (dbus-launch, which Debian's dbus-x11 installs on most desktops: it
writes ~/.dbus/session-bus/ and leaves a dbus-daemon behind). Without dbus-x11 the attempt
fails, and only the trace shows it.

Usage: check_home.py BUILD_DIR SCRATCH
"""

import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Journeys of the three kinds of session: X alone, the desktop's buses with the harness
# reading the accessibility bus, and a Wayland compositor.
JOURNEYS = ["e2e_background", "e2e_screen_reader_actions_whole_test", "e2e_x_at_hand"]
BOUND = 300


def suite(build):
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                            check=True)
    return json.loads(listed.stdout)["tests"]


def chosen(tests):
    """(test, traced): every test of the test programs, and the journeys."""
    for test in tests:
        command = test.get("command") or []
        if command and command[0].endswith("_tests"):
            yield test, True
        elif test["name"] in JOURNEYS:
            yield test, False


def environment(test, home):
    """A login's environment with nothing of the desktop, then what the suite sets."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LANG": "C.UTF-8",
           "USER": os.environ.get("USER", "user"), "LOGNAME": os.environ.get("USER", "user")}
    for item in next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), []):
        name, _, value = item.partition("=")
        env[name] = value
    return env


def left_in(home):
    return sorted(os.path.relpath(os.path.join(folder, name), home)
                  for folder, folders, files in os.walk(home) for name in folders + files)


def run(number, test, traced, scratch, build):
    """What is wrong after the test ran in a home of its own."""
    home = os.path.join(scratch, f"home-{number}")
    os.makedirs(home)
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), build)
    trace = os.path.join(scratch, f"trace-{number}.txt")
    wrapper = ["strace", "-f", "-qq", "-e", "trace=execve", "-o", trace] if traced else []
    ran = subprocess.run([*wrapper, *test["command"]], env=environment(test, home), cwd=folder,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=BOUND)
    problems = []
    if ran.returncode not in (0, 77):
        problems.append(f"failed with status {ran.returncode}: {ran.stdout[-600:]}{ran.stderr[-600:]}")
    if left := left_in(home):
        problems.append(f"left in the home: {left[:10]}")
    if traced:
        with open(trace, encoding="utf-8", errors="replace") as lines:
            if started := [line.strip() for line in lines if "dbus-launch" in line]:
                problems.append(f"started dbus-launch: {started[0]}")
    return test["name"], problems


def main():
    build, scratch = sys.argv[1:3]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    # As many at once as the cores this may run on (taskset and containers allow fewer).
    with ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        results = list(pool.map(lambda numbered: run(numbered[0], *numbered[1], scratch, build),
                                enumerate(chosen(suite(build)))))
    failures = [(name, problem) for name, problems in results for problem in problems]
    print(f"{len(results)} tests run, each in a home of its own; {len(failures)} problems")
    for name, problem in failures:
        print(f"FAILED: {name}: {problem}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

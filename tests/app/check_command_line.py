#!/usr/bin/env python3
"""--help and --version from the real program without any display: each prints its text in
the locale's language and ends with 0, without starting the window; output that cannot be
written ends it with 1.

Usage: check_command_line.py PROGRAM VERSION [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = VERSION = None
ENGLISH, RUSSIAN = "C.UTF-8", "ru_RU.UTF-8"


def run(args, lang, stdout=subprocess.PIPE):
    """The program with nothing of this machine's session: no display, no bus, no runtime
    folder; its exit code, output and errors."""
    with tempfile.TemporaryDirectory() as home:
        env = {"PATH": "/usr/bin:/bin", "HOME": home, "LANG": lang}
        # Sanitizer builds read their settings from the environment.
        env.update({name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
                    if name in os.environ})
        done = subprocess.run([PROGRAM, *args], env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=subprocess.PIPE, timeout=30, cwd=home)
    return done.returncode, (done.stdout or b"").decode(), done.stderr.decode()


class CommandLineTest(unittest.TestCase):
    def test_version_in_each_language(self):
        for lang, name in ((ENGLISH, "Zhutkomer!"), (RUSSIAN, "Жуткомер!")):
            with self.subTest(lang=lang):
                self.assertEqual(run(["--version"], lang), (0, f"zhutkomer ({name}) {VERSION}\n", ""))

    def test_help_in_each_language(self):
        for lang, usage in ((ENGLISH, "Usage: zhutkomer [--help | --version]"),
                            (RUSSIAN, "Использование: zhutkomer [--help | --version]")):
            with self.subTest(lang=lang):
                code, out, err = run(["ignored", "--help"], lang)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out.splitlines()[0], usage)
                self.assertIn("Ctrl+Q", out)

    def test_without_the_options_the_window_is_what_fails_here(self):
        # What the options spare: the same start without them needs a display.
        for args in ([], ["--", "--help"], ["-h"]):
            with self.subTest(args=args):
                code, out, err = run(args, ENGLISH)
                self.assertEqual((code, out), (1, ""))
                self.assertIn("display", err)

    def test_output_that_cannot_be_written_fails(self):
        for option in ("--help", "--version"):
            with self.subTest(option=option), open("/dev/full", "wb") as full:
                self.assertEqual(run([option], ENGLISH, stdout=full)[0], 1)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]])

#!/usr/bin/python3
"""Writes a PNG of the program's window, frame included, as it first shows.

Usage: screenshot.py PROGRAM OUTPUT.png [--compositor]

--compositor runs xcompmgr, so the window's translucency shows against the desktop.
"""

import argparse
import shutil
import sys
import tempfile

import program_window as pw
from xsession import SETTLE, JourneyFailure, JourneySkipped, XSession


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("output")
    parser.add_argument("--compositor", action="store_true")
    options = parser.parse_args()
    # The session's logs go to a scratch folder, kept only when something went wrong.
    workdir = tempfile.mkdtemp(prefix="zhutkomer-screenshot-")
    try:
        with XSession("screenshot", compositor=options.compositor, workdir=workdir) as session:
            session.start_program(options.program)
            form = session.find_window(pw.TITLE)
            expected, tolerance = pw.expected_background(session, form)
            pw.wait_background(session, pw.background_screen_points(session, form), expected, tolerance)
            frame = session.frame_geometry(form)
            # The caret blinks; two equal pictures in a row mean the rest is drawn.
            pictures = [session.screenshot().crop(frame)]

            def settled():
                pictures.append(session.screenshot().crop(frame))
                return pictures[-1].rgb == pictures[-2].rgb

            session.poll(settled, bool, SETTLE, "two equal pictures of the window in a row", interval=0.15,
                         describe=lambda _: "a changing picture")
            pictures[-1].save_png(options.output)
            print(f"{options.output}: {frame.width} x {frame.height} pixels of the window at ({frame.x}, {frame.y})")
    except (JourneyFailure, JourneySkipped) as failure:
        print(f"screenshot: {failure}\nlogs: {workdir}", file=sys.stderr)
        return 1
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

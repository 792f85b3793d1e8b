#!/usr/bin/env python3
"""The window on screens of every size, at twice the resolution, and on a 16-bit X server.

Where the window fits the work area at its place (200, 129), in screen pixels at every scale
(Xft.dpi, QT_SCALE_FACTOR), it stands there exactly; where it does not,
it is moved just enough to fit. Where it does not fit the screen at all (640x480, or 1024x600
at 1.5 times the resolution), it is laid out smaller, as large as the screen holds it. The whole
window is on the screen, the first question can be read, and the whole test can be answered
with the mouse. Twice the resolution, asked of Qt by QT_SCALE_FACTOR=2 or of X by
"Xft.dpi: 192", makes the same window, twice as large. On 15- and 16-bit X servers the window
shows; at a scale that leaves a control less than a pixel it prints nothing.

Usage: screens.py PROGRAM JOURNEY
"""

import sys

import program_window as pw
import stored_layout
from questionnaire import FACE, MEMO1, QUESTIONS
from xsession import SETTLE, Expectations, JourneyFailure, Rect, XSession, run_journeys

# Channels of a 16-bit server keep 5 or 6 bits: a colour read back differs by up to 255/31.
SIXTEEN_BIT_TOLERANCE = 9
# What the blinking caret changes of the window between two pictures, at most.
CARET_SHARE = 0.1
# The first line of the question text, counted from the text box's top: the box's frame and
# margin above it, one line of the font below.
FIRST_LINE = (2, 26)
# A window laid out smaller fills the screen's width or height but for the rounding of a
# layout scaled by a fraction.
FILLING_SLACK = 3


def fitted(start, length, area_length):
    if length >= area_length:
        return 0
    return min(max(start, 0), area_length - length)


def expected_top_left(frame, screen):
    """The place (200, 129) in screen pixels, at every scale, moved just enough to fit."""
    return (fitted(pw.OUTER_TOP_LEFT[0], frame.width, screen[0]), fitted(pw.OUTER_TOP_LEFT[1], frame.height, screen[1]))


def fits_at_its_place(frame, screen):
    return (pw.OUTER_TOP_LEFT[0] + frame.width <= screen[0]) and (pw.OUTER_TOP_LEFT[1] + frame.height <= screen[1])


def on_screen(rect, screen):
    return rect.x >= 0 and rect.y >= 0 and rect.right <= screen[0] and rect.bottom <= screen[1]


def laid_out_rect(client, design):
    """A rectangle of the stored layout, or a control's by name, in the client area at the
    scale the client area has."""
    x_scale = client.width / pw.DESIGN_CLIENT_SIZE[0]
    y_scale = client.height / pw.DESIGN_CLIENT_SIZE[1]
    x, y, width, height = stored_layout.rect(design) if isinstance(design, str) else design
    left, top = round(x * x_scale), round(y * y_scale)
    return Rect(client.x + left, client.y + top, round((x + width) * x_scale) - left,
                round((y + height) * y_scale) - top)


def described_client_size(session, ratio):
    """The client area in screen pixels at the size the layout describes for the screen."""
    return tuple(round(size * ratio) for size in pw.expected_client_size(session))


def first_line_report(picture, memo, screen):
    """Why the question's first line cannot be read whole on the picture; empty when it can.

    The text is dark on the box's light ground and centred in it: its dark pixels must lie on
    the screen, clear of the screen's edges, which would cut it.
    """
    top, bottom = memo.y + FIRST_LINE[0], memo.y + FIRST_LINE[1]
    if top < 0 or bottom > screen[1]:
        return [f"the first line of the question, rows {top} to {bottom}, is not on the {screen} screen"]
    left, right = max(memo.x + 2, 0), min(memo.right - 2, screen[0])
    dark = [x for y in range(top, bottom) for x in range(left, right) if max(picture.pixel(x, y)) < 64]
    if not dark:
        return [f"no text in the first line of the question (columns {left} to {right}, rows {top} to {bottom})"]
    if min(dark) <= 0 or max(dark) >= screen[0] - 1:
        return [f"the first line of the question runs from column {min(dark)} to {max(dark)}, "
                f"off the {screen[0]} pixels of the screen"]
    return []


def placed_frame(session, form, screen, expect, slack=0):
    """The frame once the window manager has framed it and the program has placed it: exactly at
    its place where it fits there, else within slack pixels of where it is moved to fit."""
    def probe():
        return session.frame_geometry(form)

    session.poll(probe, lambda r: r.width > session.client_geometry(form).width, SETTLE, "the window framed")

    def placed(rect):
        # Framed before the program has fitted it with its frame, a window laid out smaller
        # is briefly as large as the screen, frame and all: its place goes by its last size.
        wanted = expected_top_left(rect, screen)
        allowed = 0 if fits_at_its_place(rect, screen) else slack
        return on_screen(rect, screen) and abs(rect.x - wanted[0]) <= allowed and abs(rect.y - wanted[1]) <= allowed
    try:
        return session.poll(probe, placed, SETTLE,
                            f"the frame whole on the {screen} screen, at the place its size gives (±{slack})")
    except JourneyFailure as failure:
        expect.true("the window's place", False, str(failure))
        return probe()


def answer_whole_test_by_mouse(session, form):
    """Every question answered on the answer face, then the exit face clicked: the program
    ends well only when every click reached a face. The clicks alternate between two points
    of the face, so that no two make a double click."""
    session.wait_active(form)
    face = laid_out_rect(session.client_geometry(form), FACE)
    points = [(face.x + face.width * side // 4, face.y + face.height // 2) for side in (1, 3)]
    for number in range(len(QUESTIONS) + 1):
        session.mouse_move(*points[number % 2])
        session.click(1)
    session.program.wait_success(after=f"the whole test answered by the mouse on the face at {face}")


def screen_size(width, height, ratio=1, extra_env=None, dpi=None):
    """ratio: screen pixels to one of Qt's, asked by extra_env or by dpi."""
    def journey_body(program, journey):
        screen = (width, height)
        with XSession(journey, screen_size=screen) as session:
            if dpi:
                set_x_resolution(session, dpi)
            session.start_program(program, extra_env=extra_env)
            form = session.find_window(pw.TITLE)
            expect = Expectations()
            # Qt places in its own pixels, each ratio screen pixels, and rounds a fraction of one.
            slack = 0 if ratio == 1 else 1 if ratio == int(ratio) else FILLING_SLACK
            frame = placed_frame(session, form, screen, expect, slack)
            client = session.client_geometry(form)
            described = described_client_size(session, ratio)
            extents = session.frame_extents(form)
            face = laid_out_rect(client, FACE)
            memo = laid_out_rect(client, MEMO1)
            print(f"frame {frame} on the {width}x{height} screen, client {client.width}x{client.height} "
                  f"(described {described[0]}x{described[1]}), answer face {face}")
            if described[0] + extents.left + extents.right <= width and described[1] + extents.top + extents.bottom <= height:
                expect.equal("the client size where the window fits", (client.width, client.height), described)
            else:
                expect.true("laid out smaller where the window does not fit",
                            client.width < described[0] and client.height < described[1], client)
                expect.true("as large as the screen holds it", frame.width >= width - FILLING_SLACK
                            or frame.height >= height - FILLING_SLACK, frame)
            expect.true("the whole window is on the screen", on_screen(frame, screen), frame)
            expect.true("the whole answer face is on the screen", on_screen(face, screen), face)
            # Left of the question text, on the screen whatever became of the window.
            point = (max(client.x, 0) + 4, min(client.y + client.height // 2, height - 1))
            picture = pw.wait_background(session, [point], pw.MAROON)
            for problem in first_line_report(picture, memo, screen):
                expect.true(problem, False, memo)
            expect.done()
            answer_whole_test_by_mouse(session, form)
    return journey_body


def set_x_resolution(session, dpi):
    """What a desktop's settings do for a high-resolution screen: Xft.dpi on the root window."""
    session.set_root_string("RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")


def client_picture(session, program, extra_env=None, dpi=None):
    """The client area and its picture with question 1 up, in device pixels."""
    if dpi:
        set_x_resolution(session, dpi)
    session.start_program(program, extra_env=extra_env)
    form = session.find_window(pw.TITLE)
    expect = Expectations()
    placed_frame(session, form, session.screen_size, expect, slack=1)
    expect.done()
    client = session.client_geometry(form)
    height = pw.window_font_text_height(session)
    x, y = pw.BACKGROUND_POINTS[0]
    point = (client.x + 2 * pw.scaled(x, height), client.y + 2 * pw.scaled(y, height))
    pw.wait_background(session, [point], pw.MAROON)
    # The background comes first; on a busy machine the rest of the first paint may follow later.
    return client, settled_picture(session, client)


def settled_picture(session, client, caret_share=CARET_SHARE):
    """The client area's picture once two in a row differ in no more than the caret's share."""
    previous = session.screenshot().crop(client)

    def settled():
        nonlocal previous
        picture = session.screenshot().crop(client)
        share, previous = differing_share(previous, picture), picture
        return share, picture

    return session.poll(settled, lambda seen: seen[0] <= caret_share, SETTLE, "the window painted",
                        interval=0.1, describe=lambda seen: f"{seen[0]:.2f} % changing")[1]


def differing_share(first, second):
    differing = sum(1 for i in range(0, len(first.rgb), 3) if first.rgb[i:i + 3] != second.rgb[i:i + 3])
    return 100 * differing / (first.width * first.height)


def twice_the_resolution(program, journey):
    pictures = []
    for name, extra_env, dpi in (("scale_factor", {"QT_SCALE_FACTOR": "2"}, None), ("xft_dpi", None, 192)):
        # A screen that holds the window at its place at twice the size.
        with XSession(f"{journey}-{name}", screen_size=(1920, 1440)) as session:
            client, picture = client_picture(session, program, extra_env, dpi)
            expected = tuple(2 * pw.scaled(v, pw.window_font_text_height(session)) for v in pw.DESIGN_CLIENT_SIZE)
            print(f"{name}: client area {client}")
            if (client.width, client.height) != expected:
                raise JourneyFailure(f"client size {client.width}x{client.height} by {name}, expected {expected}")
            pictures.append(picture)
    share = differing_share(*pictures)
    print(f"{share:.2f} % of the pixels differ between the two windows")
    # The caret blinks in the question text; everything else is drawn alike.
    if share > 0.5:
        raise JourneyFailure(f"{share:.2f} % of the pixels differ between QT_SCALE_FACTOR=2 and Xft.dpi: 192")


def depth_bits(depth, compositor):
    def journey_body(program, journey):
        with XSession(journey, compositor=compositor, depth=depth) as session:
            session.start_program(program)
            form = session.find_window(pw.TITLE)
            expected, tolerance = pw.expected_background(session, form)
            picture = pw.wait_background(session, pw.background_screen_points(session, form), expected,
                                         tolerance + SIXTEEN_BIT_TOLERANCE)
            print(f"background {expected} (±{tolerance + SIXTEEN_BIT_TOLERANCE}) on a {depth}-bit server")
            expect = Expectations()
            memo = laid_out_rect(session.client_geometry(form), MEMO1)
            for problem in first_line_report(picture, memo, session.screen_size):
                expect.true(problem, False, None)
            expect.done()
    return journey_body


def scale_leaving_no_pixel(factor):
    """A factor at which a control is less than a pixel (or one Qt cannot take): as a plain
    Qt program, the window shows and answers, and nothing is printed."""
    def journey_body(program, journey):
        with XSession(journey) as session:
            running = session.start_program(program, extra_env={"QT_SCALE_FACTOR": factor})
            form = session.find_window(pw.TITLE)
            # The window has been painted by the time the event loop answers after its
            # exposure, and again after the first answer, which the default button gives.
            session.ping(form)
            session.key("Tab")
            session.key("Return")
            session.ping(form)
            geometry = session.client_geometry(form)
            session.close_request(form)
            running.wait_success(after="after a close request")
            with open(running.log_path, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
            print(f"QT_SCALE_FACTOR={factor}: a window of {geometry.width}x{geometry.height}, {len(lines)} lines printed")
            expect = Expectations()
            expect.equal("what it printed", lines[:5], [])
            expect.done()
    return journey_body


JOURNEYS = {
    "screen_1280x1024": screen_size(1280, 1024),
    "screen_1024x600": screen_size(1024, 600),
    "screen_800x600": screen_size(800, 600),
    "screen_640x480": screen_size(640, 480),
    "screen_1024x600_scale_factor_1_5": screen_size(1024, 600, 1.5, extra_env={"QT_SCALE_FACTOR": "1.5"}),
    "screen_1024x600_xft_dpi_120": screen_size(1024, 600, 1.25, dpi=120),
    # As MATE's settings set it from a monitor's size, and as desktops offer it.
    "screen_1280x1024_xft_dpi_100": screen_size(1280, 1024, 100 / 96, dpi=100),
    "screen_1920x1200_xft_dpi_120": screen_size(1920, 1200, 1.25, dpi=120),
    "screen_1920x1440_scale_factor_13_12": screen_size(1920, 1440, 13 / 12, extra_env={"QT_SCALE_FACTOR": "1.0833333"}),
    "screen_640x480_scale_factor_1_5": screen_size(640, 480, 1.5, extra_env={"QT_SCALE_FACTOR": "1.5"}),
    "screen_640x480_scale_factor_2": screen_size(640, 480, 2, extra_env={"QT_SCALE_FACTOR": "2"}),
    "twice_the_resolution": twice_the_resolution,
    "sixteen_bit": depth_bits(16, compositor=False),
    "sixteen_bit_composited": depth_bits(16, compositor=True),
    # The fewest bits a pixel that Qt's text painting takes.
    "fifteen_bit": depth_bits(15, compositor=False),
    "scale_factor_0_01": scale_leaving_no_pixel("0.01"),
    "scale_factor_minus_1": scale_leaving_no_pixel("-1"),
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

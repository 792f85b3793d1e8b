"""What the journeys know of the program's window: titles, stored settings, the scale rule, and
where the stored layout's controls lie on the screen."""

import stored_layout
from xsession import JourneyFailure, Rect, SETTLE

TITLE = "Тест: маньяк ли ты?"
APP_TITLE = "Жуткомер!"

OUTER_TOP_LEFT = stored_layout.position()
DESIGN_CLIENT_SIZE = stored_layout.client_size()
MAROON = (128, 0, 0)
# Qt writes round(opacity * 0xFFFFFFFF); 235/255 of it is a whole number.
OPACITY = 235 * 0x01010101

# Client points of the stored layout (before scaling) where no control lies: left of the
# question text, above it beside the question number, right of the options, right of the
# faces. The window's own colour shows there.
BACKGROUND_POINTS = [(10, 200), (100, 30), (680, 250), (670, 420)]

# Text heights of "0" in the window font at its 11 pixels, as Qt's font metrics measure them.
# The program ships no "DS Zombie Cyr"; fontconfig's stand-in sets the layout's scale.
TEXT_HEIGHTS = {"DS Zombie Cyr": 12, "DejaVu Sans": 13}


def window_font_text_height(session):
    family = session.run(["fc-match", "-f", "%{family[0]}", "DS Zombie Cyr"]).stdout.strip()
    if family not in TEXT_HEIGHTS:
        raise JourneyFailure(f'fontconfig stands "{family}" in for "DS Zombie Cyr"; the journeys '
                             f"know the text height of {sorted(TEXT_HEIGHTS)} only")
    return TEXT_HEIGHTS[family]


def scaled(value, text_height):
    """A stored coordinate scaled by text height / 12, a half rounded up."""
    return (2 * value * text_height + 12) // 24


def expected_client_size(session):
    height = window_font_text_height(session)
    return tuple(scaled(v, height) for v in DESIGN_CLIENT_SIZE)


class Places:
    """Where the stored layout's points and controls lie on the screen, for a window's client
    area and the text height it is scaled by."""

    def __init__(self, client, text_height):
        self.client = client
        self.text_height = text_height

    @classmethod
    def of(cls, session, form):
        return cls(session.client_geometry(form), window_font_text_height(session))

    def point(self, x, y):
        """A stored client point on the screen."""
        return self.client.x + scaled(x, self.text_height), self.client.y + scaled(y, self.text_height)

    def rect(self, control):
        """A control's stored rectangle on the screen, its edges scaled as the window scales them."""
        x, y, width, height = stored_layout.rect(control)
        left, top = self.point(x, y)
        right, bottom = self.point(x + width, y + height)
        return Rect(left, top, right - left, bottom - top)

    def background_points(self):
        return [self.point(x, y) for x, y in BACKGROUND_POINTS]

    def face_point(self):
        """Low on the faces, so that the hint under the pointer falls below them."""
        face = self.rect("SpeedButton2")
        return face.x + face.width // 2, face.bottom - 6


def background_screen_points(session, form):
    return Places.of(session, form).background_points()


class ProgramWindow(Places):
    """The program started in a session, its window found, active, and maroon with question 1
    put up by the first activation."""

    def __init__(self, session, program, extra_env=None):
        self.session = session
        self.running = session.start_program(program, extra_env=extra_env)
        self.form = session.find_window(TITLE)
        super().__init__(session.client_geometry(self.form), window_font_text_height(session))
        session.wait_active(self.form)
        wait_background(session, self.background_points(), MAROON)


def blend(colour, under, alpha):
    return tuple(int(alpha * c + (1 - alpha) * u + 0.5) for c, u in zip(colour, under))


def expected_background(session, form):
    """The colour the window's background shows on screen, and the tolerance of its channels.

    Without a compositor the opacity has nothing to blend with: opaque maroon. Under one,
    maroon at 235/255 over the desktop, read where no window lies.
    """
    if not session.compositor:
        return MAROON, 0
    frame = session.frame_geometry(form)
    desktop_point = (1270, 1014)
    if frame.x <= desktop_point[0] < frame.right and frame.y <= desktop_point[1] < frame.bottom:
        raise JourneyFailure(f"the window {frame} covers the desktop point {desktop_point}")
    desktop = session.screenshot().pixel(*desktop_point)
    if max(abs(a - b) for a, b in zip(desktop, MAROON)) < 40:
        raise JourneyFailure(f"the desktop colour {desktop} is too near maroon to show a blend")
    return blend(MAROON, desktop, 235 / 255), 2


def wait_background(session, points, expected, tolerance=0, timeout=SETTLE):
    """Screenshots until every point shows the expected colour; the last picture."""
    def probe():
        picture = session.screenshot()
        return picture, {p: picture.pixel(*p) for p in points}

    def accept(seen):
        return all(max(abs(a - b) for a, b in zip(colour, expected)) <= tolerance
                   for colour in seen[1].values())

    return session.poll(probe, accept, timeout, f"the window's background {expected} (±{tolerance}) at {points}",
                        interval=0.1, describe=lambda seen: seen[1])[0]

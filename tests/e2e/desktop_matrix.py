#!/usr/bin/python3
"""The program on the desktops of Debian 12, each a whole private session (desktops.py).

On each: the window system the program chose, the window's place, a pixel of its background
blended over the desktop's known colour, the buttons the desktop gives it (no minimise box, or
one that minimises the application), the clear icon its title bar is given, whether any window
of the program asks for attention (at the start and on the final screen), a maximise and a fullscreen request of the window manager
(the window stays at its size), what the desktop's task list shows of the program (one entry,
with its icon, not highlighted, and no trace of the hidden application window on the screen),
and on GNOME, sway, MATE, Cinnamon, LXQt and Plasma's kwin the whole test taken with the mouse.

Usage: desktop_matrix.py PROGRAM JOURNEY
"""

import sys
from dataclasses import dataclass

import private_namespace
import program_window as pw
from desktops import (Cinnamon, GnomeShell, KWinWayland, PlasmaWayland, PlasmaX11, ShellScripting, Sway, X11Desktop,
                      client_of)
from questionnaire import LAST, MEMO2
from xsession import SETTLE, WINDOW_APPEAR, Expectations, JourneyFailure, XSession, run_journeys

ALPHA = 235 / 255
# Blends are read off the compositors' output: within a step of rounding either way.
BLEND_TOLERANCE = 3
ANSWER_SHOWN = 10
# Where the window is moved to uncover the screen's centre, where the application window lies.
AWAY = (200, 600)
# The application window's place: the middle pixel of the screen.
SCREEN_CENTRE = (639, 511)
POINTER_AWAY = (5, 1000)
# Where no window and no pointer lies: the desktop's own colour.
DESKTOP_POINT = (1270, 1014)
# The same, clear of the panels along the screen's top and bottom edges.
DESKTOP_POINT_BESIDE_PANELS = (1270, 900)


@dataclass(frozen=True)
class Expected:
    """What the program gives on a desktop, as the table of docs/desktops.md says."""
    on_x11: bool
    # The outer top-left corner, where the desktop lets the program place its window.
    place: tuple = None
    # The names and titles the task list shows of the program, in order.
    task_entries: tuple = ()
    whole_test: bool = False
    see_through: bool = True
    # Whether the desktop gives the window a close box (sway's title bars have no buttons).
    close_box: bool = True
    # What the user set for the program, where the row is of a choice of the user's.
    program_env: tuple = ()
    # Whether the window manager still draws a minimise box on the test window, which must then
    # minimise the application as its taskbar entry does; None where it is not asked.
    minimise_box: bool = None
    # Whether the test window gives its title bar a clear icon, where the window manager would
    # draw a stock one for a window that gives none; None where it is not asked (GNOME draws no
    # icon there and lists the window itself, with the program's).
    clear_title_bar_icon: bool = None


def x11_window_manager(minimise_box, whole_test=False):
    """What the program gives on an X11 window manager other than GNOME's: the window at its
    place, one task-list entry under the application's title, and a clear title-bar icon."""
    return Expected(True, pw.OUTER_TOP_LEFT, (("task list", pw.APP_TITLE),), whole_test=whole_test,
                    minimise_box=minimise_box, clear_title_bar_icon=True)


# The desktop as a user has it: Xwayland's X server beside the Wayland display (GNOME,
# sway), only the Wayland display (GNOME without X), or X alone.
DESKTOPS = {
    "gnome_wayland": (lambda journey, program: GnomeShell(journey, program),
                      Expected(True, pw.OUTER_TOP_LEFT, (("overview", pw.TITLE, pw.APP_TITLE),
                                                         ("switcher", pw.APP_TITLE)), whole_test=True)),
    "gnome_wayland_alone": (lambda journey, program: GnomeShell(journey, program, xwayland=False),
                            Expected(False, None, (("overview", pw.TITLE, pw.APP_TITLE), ("switcher", pw.APP_TITLE)))),
    "gnome_x11": (lambda journey, program: X11Desktop(journey, program, "gnome_x11"),
                  Expected(True, pw.OUTER_TOP_LEFT, (("overview", pw.TITLE, pw.APP_TITLE), ("switcher", pw.APP_TITLE)))),
    "xfwm4": (lambda journey, program: X11Desktop(journey, program, "xfwm4"),
              x11_window_manager(minimise_box=False)),
    # Xfce as Debian installs it: xfwm4 with xfce4-panel.
    "xfce": (lambda journey, program: X11Desktop(journey, program, "xfwm4", panel="xfce4_panel"),
             x11_window_manager(minimise_box=False)),
    "kwin_x11": (lambda journey, program: X11Desktop(journey, program, "kwin_x11"),
                 x11_window_manager(minimise_box=False, whole_test=True)),
    "kwin_wayland": (lambda journey, program: KWinWayland(journey, program),
                     x11_window_manager(minimise_box=False)),
    # KDE Plasma on X11: kwin_x11 with Breeze and plasmashell.
    "plasma_x11": (lambda journey, program: PlasmaX11(journey, program),
                   x11_window_manager(minimise_box=False, whole_test=True)),
    # KDE Plasma on Wayland: kwin_wayland with Xwayland, and plasmashell on Wayland.
    "plasma_wayland": (lambda journey, program: PlasmaWayland(journey, program),
                       x11_window_manager(minimise_box=False, whole_test=True)),
    # MATE: marco with mate-panel.
    "mate": (lambda journey, program: X11Desktop(journey, program, "marco", panel="mate_panel"),
             x11_window_manager(minimise_box=False, whole_test=True)),
    # Cinnamon's window manager.
    "muffin": (lambda journey, program: X11Desktop(journey, program, "muffin"),
               x11_window_manager(minimise_box=False)),
    # Cinnamon: its shell with its own panel, muffin as its library.
    "cinnamon": (lambda journey, program: Cinnamon(journey, program),
                 x11_window_manager(minimise_box=False, whole_test=True)),
    # LXDE's and LXQt's window manager: it draws the minimise box whatever a program asks.
    "openbox": (lambda journey, program: X11Desktop(journey, program, "openbox"),
                x11_window_manager(minimise_box=True)),
    # LXDE: openbox with lxpanel.
    "lxde": (lambda journey, program: X11Desktop(journey, program, "openbox", panel="lxpanel"),
             x11_window_manager(minimise_box=True)),
    # LXQt: openbox with lxqt-panel.
    "lxqt": (lambda journey, program: X11Desktop(journey, program, "openbox", panel="lxqt_panel"),
             x11_window_manager(minimise_box=True, whole_test=True)),
    "sway": (lambda journey, program: Sway(journey, program), Expected(False, None, (), whole_test=True)),
    # The user's choice of X11 on sway: centred and opaque, but no stray window.
    "sway_x11_chosen": (lambda journey, program: Sway(journey, program),
                        Expected(True, None, (), see_through=False, close_box=False,
                                 program_env=(("QT_QPA_PLATFORM", "xcb"),))),
}


def the_window(desktop, program):
    """The test window, once the desktop shows it, and every window of the program."""
    def probe():
        return desktop.windows(program.pid)

    def placed(windows):
        forms = [w for w in windows if w.title == pw.TITLE]
        return (len(forms) == 1 and forms[0].shown and forms[0].rect.x >= 0 and forms[0].rect.y >= 0
                and forms[0].rect.width > 1)

    found = desktop.poll(probe, placed, WINDOW_APPEAR, "the test window placed on the desktop")
    return next(w for w in found if w.title == pw.TITLE), found


def wait_window(desktop, program, accept, what):
    return desktop.poll(lambda: the_window(desktop, program)[0], accept, SETTLE, what)


def move_to(desktop, program, place):
    """The window moved to a place, asked again while it is not there: a compositor that is still
    carrying out the window's way back from a request before can put it back where it was."""
    def probe():
        window = the_window(desktop, program)[0]
        if (window.rect.x, window.rect.y) != place:
            desktop.move(pw.TITLE, *place)
        return window

    return desktop.poll(probe, lambda w: (w.rect.x, w.rect.y) == place, SETTLE, f"the window moved to {place}",
                        interval=0.5)


def places_of(desktop, window, text_height):
    if window.on_x11 and desktop._x is not None:
        forms = desktop.windows_titled(pw.TITLE)
        if forms:
            return pw.Places(desktop.client_geometry(forms[0]), text_height)
    return pw.Places(client_of(window, text_height), text_height)


def blend_at(desktop, points):
    picture = desktop.screenshot()
    return [picture.pixel(*p) for p in points]


def near(colour, expected, tolerance):
    return max(abs(a - b) for a, b in zip(colour, expected)) <= tolerance


def task_entries(desktop, window):
    if isinstance(desktop, ShellScripting) and desktop.scripted:
        overview = desktop.overview_entries()
        switcher = desktop.switcher_entries()
        # Alt released on the switcher's entry brings the test window forward.
        desktop.poll(desktop.focused_title, lambda title: title == pw.TITLE, SETTLE,
                     "the test window focused by the switcher's entry")
        return [("overview", title, app) for title, app, _, _ in overview] + [("switcher", *switcher)]
    if isinstance(desktop, X11Desktop):
        return [("task list", *[name for name, _, _ in task_buttons(desktop, desktop.program.pid)])]
    return []


def task_buttons(desktop, pid):
    """The program's entries on an X11 desktop's task list, once it shows any (a panel adds a
    window once it has seen it mapped and matched it to its application)."""
    try:
        return desktop.poll(lambda: desktop.task_buttons(pid), bool, SETTLE, "the program's entry on the task list")
    except JourneyFailure:
        return []


def stays_at_size(desktop, program, request, size, expect):
    """A window manager's request, then the window at its size again and in no such state, back
    where it was: GNOME drops the state before it has put the window back, and takes the next
    request from the place the window is passing through."""
    before = the_window(desktop, program)[0].rect
    place = (before.x, before.y)

    def back(window):
        rect = window.rect
        return (rect.width, rect.height) == size and (rect.x, rect.y) == place and not window.state

    try:
        request(pw.TITLE)
        window = wait_window(desktop, program, back,
                             f"the window at {size} again at {place}, in no maximised or fullscreen state")
        return f"{window.rect.width}x{window.rect.height}"
    except JourneyFailure as failure:
        expect.true(f"the window after the window manager's {request.__name__} request", False, str(failure))
        return "changed"


def asking_attention(desktop, program):
    """The titles of the program's windows that the desktop marks as asking for attention."""
    return [w.title for w in desktop.windows(program.pid) if w.attention]


def minimised_with_the_application(desktop, program, expect):
    """The test window's own minimise box (the window manager's iconify, which WM_CHANGE_STATE asks
    for as the box does) takes the application window with it, and the taskbar entry, activated,
    brings both back with the test window active."""
    windows = {w.title: w for w in desktop.windows(program.pid)}
    form, application = windows[pw.TITLE], windows[pw.APP_TITLE]

    def hidden(window):
        return "_NET_WM_STATE_HIDDEN" in (desktop.property(window.id, "_NET_WM_STATE", "atom") or [])

    desktop._client_message(form.id, "WM_CHANGE_STATE", [3], to_root=True)
    try:
        desktop.poll(lambda: (hidden(form), hidden(application)), lambda seen: seen == (True, True), SETTLE,
                     "the test window and the application window minimised (hidden)",
                     describe=lambda seen: f"hidden: test window {seen[0]}, application window {seen[1]}")
    except JourneyFailure as failure:
        expect.true("the minimise box minimises the application", False, str(failure))
        return "minimises the test window alone"
    # As a taskbar activates its entry.
    desktop._client_message(application.id, "_NET_ACTIVE_WINDOW", [2, 0, 0], to_root=True)
    try:
        desktop.poll(lambda: (hidden(form), desktop.active_window()), lambda seen: seen == (False, form.id), SETTLE,
                     "the test window shown and active again through the taskbar entry")
    except JourneyFailure as failure:
        expect.true("the taskbar entry brings the minimised program back", False, str(failure))
        return "minimises the application; the entry does not bring it back"
    return "minimises the application; the entry brings it back"


def press_face(desktop, face):
    # The pointer comes to the face moving, as a hand brings it.
    desktop.mouse_move(face[0] - 1, face[1])
    desktop.mouse_move(*face)
    desktop.click(1)


def whole_test(desktop, places):
    number_line = places.rect(MEMO2)
    face = places.face_point()
    for number in range(1, LAST + 1):
        before = desktop.screenshot().crop(number_line)
        press_face(desktop, face)
        desktop.poll(lambda: desktop.screenshot().crop(number_line), lambda p: p.rgb != before.rgb, ANSWER_SHOWN,
                     f"the question line after answering question {number}", interval=0.1,
                     describe=lambda _: "the same picture")
    if isinstance(desktop, X11Desktop):
        asking = asking_attention(desktop, desktop.program)
        if asking:
            raise JourneyFailure(f"on the final screen these windows ask for attention: {asking}")
        if not desktop.scripted:
            highlighted = [b for b in desktop.task_buttons(desktop.program.pid) if b[2]]
            if highlighted:
                raise JourneyFailure(f"on the final screen these task-list entries are highlighted: {highlighted}")
    press_face(desktop, face)
    desktop.program.wait_success(after="after the click on the exit face")


def on_desktop(name):
    make, expected = DESKTOPS[name]

    def journey(program, journey_name):
        private_namespace.enter()
        with make(journey_name, program) as desktop:
            measure(desktop, program, expected)

    return journey


def measure(desktop, program, expected):
    expect = Expectations()
    desktop.mouse_move(*POINTER_AWAY)
    painted = desktop.desktop_colour
    point = DESKTOP_POINT_BESIDE_PANELS if getattr(desktop, "panel", None) else DESKTOP_POINT
    under = desktop.poll(lambda: desktop.screenshot().pixel(*point),
                         lambda c: near(c, painted, 2) if painted else not near(c, pw.MAROON, 40), WINDOW_APPEAR,
                         f"the desktop's colour at {point}: {painted or 'far from maroon'}", interval=0.2)
    running = desktop.start_program(program, extra_env=dict(expected.program_env))
    window, windows = the_window(desktop, running)
    text_height = pw.window_font_text_height(desktop)
    size = (window.rect.width, window.rect.height)
    row = {"path": "X11" if window.on_x11 else "Wayland", "place": (window.rect.x, window.rect.y),
           "buttons": window.buttons}
    expect.equal("the window system of the test window (X11?)", window.on_x11, expected.on_x11)
    if expected.place:
        try:
            window = wait_window(desktop, running, lambda w: (w.rect.x, w.rect.y) == expected.place,
                                 f"the window at {expected.place}")
        except JourneyFailure as failure:
            expect.true("the window's place", False, str(failure))
        row["place"] = (window.rect.x, window.rect.y)
    expect.true("the desktop gives a close box (where it gives any) and no maximise box",
                ("close" in window.buttons) == expected.close_box and "maximise" not in window.buttons, window.buttons)
    if expected.clear_title_bar_icon:
        icon = desktop.window_icon(window.id)
        row["title bar icon"] = icon
        expect.equal("the icon the test window gives its title bar", icon, "clear")
    others = [w for w in windows if w.title != pw.TITLE and w.rect.width > 1]
    expect.equal("the program's other windows the desktop shows", others, [])
    if expected.minimise_box is False:
        # kwin judges the test window's actions again once the application window, mapped after
        # the window's first paint, is managed.
        try:
            window = wait_window(desktop, running, lambda w: "minimise" not in w.buttons,
                                 "the test window without a minimise box")
        except JourneyFailure as failure:
            expect.true("the window manager offers the test window no minimise box", False, str(failure))
        row["buttons"] = window.buttons

    places = places_of(desktop, window, text_height)
    points = places.background_points()
    print(f"client area {places.client}, background points {points}")
    blended = pw.blend(pw.MAROON, under, ALPHA) if expected.see_through else pw.MAROON
    try:
        seen = desktop.poll(lambda: blend_at(desktop, points), lambda cs: all(near(c, blended, BLEND_TOLERANCE)
                                                                              for c in cs),
                            SETTLE, f"the background {blended}, maroon at 235/255 over {under}", interval=0.2)
    except JourneyFailure as failure:
        seen = blend_at(desktop, points)
        expect.true("see-through", False, str(failure))
    row["background"] = seen[0]

    if expected.task_entries is not None and not isinstance(desktop, Sway):
        entries = task_entries(desktop, window)
        row["task list"] = entries
        expect.equal("what the desktop's task list shows of the program", entries, list(expected.task_entries))
    if isinstance(desktop, X11Desktop) and not desktop.scripted:
        buttons = task_buttons(desktop, running.pid)
        row["task buttons"] = buttons
        expect.true("the program's task-list entries with its icon, none highlighted",
                    all(icon and not highlighted for _, icon, highlighted in buttons), buttons)
    row["attention"] = asking_attention(desktop, running)
    expect.equal("the program's windows asking for attention", row["attention"], [])
    if expected.minimise_box:
        row["minimise box"] = minimised_with_the_application(desktop, running, expect)
    if desktop.maximise:
        row["maximise"] = stays_at_size(desktop, running, desktop.maximise, size, expect)
    row["fullscreen"] = stays_at_size(desktop, running, desktop.fullscreen, size, expect)

    # Nothing of the application window on the screen once the test window is moved off it.
    # The pointer, which some compositors draw into their output, out of the way too.
    desktop.mouse_move(*POINTER_AWAY)
    try:
        move_to(desktop, running, AWAY)
        desktop.mouse_move(*POINTER_AWAY)
        centre = desktop.poll(lambda: desktop.screenshot().pixel(*SCREEN_CENTRE), lambda c: near(c, under, 2),
                              SETTLE, f"the screen's centre showing the desktop {under}", interval=0.2)
        row["screen centre"] = centre
    except JourneyFailure as failure:
        expect.true("the screen's centre, where the application window stands, once the window is moved off it",
                    False, str(failure))
    print("measured:", row)
    expect.done()
    if expected.whole_test:
        window = move_to(desktop, running, (AWAY[0], AWAY[1] - 300))
        places = desktop.poll(lambda: places_of(desktop, window, text_height),
                              lambda p: window.rect.y < p.client.y < window.rect.bottom, SETTLE,
                              "the client area inside the moved frame")
        whole_test(desktop, places)


def openbox_application_window(program, journey):
    """Without a compositor too, the application window leaves no pixel where it stands."""
    with XSession(journey) as session:
        under = session.screenshot().pixel(*SCREEN_CENTRE)
        window = pw.ProgramWindow(session, program)
        application = session.find_window(pw.APP_TITLE)
        frame = session.frame_geometry(application)
        session.drag(session.title_bar_point(window.form), (640, 800))
        session.poll(lambda: session.frame_geometry(window.form), lambda r: r.y > frame.bottom, SETTLE,
                     "the test window dragged below the application window")
        seen = session.screenshot().pixel(frame.x, frame.y)
        if not near(seen, under, 0):
            raise JourneyFailure(f"the application window at {frame} shows {seen}, not the desktop's {under}")
        clients = session.root_property("_NET_CLIENT_LIST", "window") or []
        if application not in clients:
            raise JourneyFailure("the application window is no longer managed, so no taskbar lists it")


JOURNEYS = {
    **{name: on_desktop(name) for name in DESKTOPS},
    "openbox_application_window": openbox_application_window,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

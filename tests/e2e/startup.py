#!/usr/bin/python3
"""Start-up and shutdown journeys: the window as it first shows, every way of closing it, and
the two options, which show no window.

Usage: startup.py PROGRAM JOURNEY
"""

import sys
import threading
import time

import program_window as pw
from xsession import SETTLE, Expectations, JourneyFailure, XSession, run_journeys

from Xlib import X, display
from Xlib import error as xerror
from Xlib.protocol import event as xevent

UTILITY = "_NET_WM_WINDOW_TYPE_UTILITY"
ALLOWED = ["_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"]
# A fixed-size tool window can be neither resized nor made larger by the window manager.
REFUSED = ["_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
           "_NET_WM_ACTION_FULLSCREEN"]


def started(session, program):
    """The running program and its shown test window."""
    running = session.start_program(program)
    form = session.find_window(pw.TITLE)
    print(f"window shown {1000 * (time.monotonic() - running.started):.0f} ms after start")
    return running, form


def wait_managed(session, application):
    """Until the window manager lists the application window, which is mapped once the test
    window has painted; the windows it lists."""
    return session.poll(lambda: session.root_property("_NET_CLIENT_LIST", "window") or [],
                        lambda listed: application in listed, SETTLE, "the application window managed",
                        describe=lambda listed: [hex(c) for c in listed])


def icon_images(values):
    """The (width, height, pixels) images of a _NET_WM_ICON value; None if it is malformed."""
    images, i = [], 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        end = i + 2 + width * height
        if width == 0 or height == 0 or end > len(values):
            return None
        images.append((width, height, values[i + 2:end]))
        i = end
    return images if i == len(values) and images else None


def image_plugins(pid):
    """The image format plugins mapped into the process."""
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({line.split()[-1] for line in maps if "/imageformats/" in line})


class WindowWatch:
    """Watches, on a connection of its own, which top-level windows get the focus, each from
    its creation on. The watch reacts to the server's word of a window; it knows which windows
    it watched while they were still unmapped, and so before any focus could come to them."""

    def __init__(self, session):
        self._session = session
        self._display = display.Display(session.display)
        self._display.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self._display.sync()
        self._lock = threading.Lock()
        self._watched_unmapped = set()
        self._focused = set()
        self._destroyed = set()
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop:
            event = self._display.next_event()
            if event.type == X.CreateNotify:
                self._watch(event.window)
            with self._lock:
                if event.type == X.FocusIn:
                    self._focused.add(event.window.id)
                elif event.type == X.DestroyNotify:
                    self._destroyed.add(event.window.id)

    def _watch(self, window):
        # A window gone meanwhile (a window manager's passing frame) is no matter.
        gone = xerror.CatchError()
        window.change_attributes(event_mask=X.StructureNotifyMask | X.FocusChangeMask, onerror=gone)
        try:
            unmapped = window.get_attributes().map_state == X.IsUnmapped
        except xerror.XError:
            return
        if unmapped:
            with self._lock:
                self._watched_unmapped.add(window.id)

    def watched_from_before_its_map(self, window):
        with self._lock:
            return window in self._watched_unmapped

    def focused(self):
        with self._lock:
            return set(self._focused)

    def settle(self):
        """Until the window manager has handled what came before, and this watch has read the
        events made meanwhile: it answers a window's request for its frame extents in turn,
        and the events of the window's destruction come after all of those."""
        probe = display.Display(self._session.display)
        try:
            root = probe.screen().root
            window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            request = xevent.ClientMessage(window=window, client_type=probe.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                                           data=(32, [0] * 5))
            root.send_event(request, event_mask=X.SubstructureNotifyMask | X.SubstructureRedirectMask)
            extents = probe.intern_atom("_NET_FRAME_EXTENTS")
            self._session.poll(lambda: window.get_full_property(extents, X.AnyPropertyType) is not None, bool, SETTLE,
                               "the window manager's frame extents for a new window")
            window.destroy()
            probe.sync()
            self._session.poll(lambda: window.id in self._destroyed, bool, SETTLE, "the watch up to date")
        finally:
            probe.close()

    def close(self):
        self._stop = True
        self.settle()
        self._thread.join(SETTLE)
        self._display.close()


# The watch reacts to a new window in far less time than the program takes from creating the
# application window to mapping it; on a machine too busy for that, the start is watched again.
WATCH_TRIES = 5


def application_window_after_the_form(program, journey):
    """The application window is mapped after the test window and takes no focus from it."""
    for attempt in range(1, WATCH_TRIES + 1):
        with XSession(journey) as session:
            watch = WindowWatch(session)
            try:
                _, form = started(session, program)
                owner = session.property(form, "WM_TRANSIENT_FOR", "window")
                if not owner:
                    raise JourneyFailure("the window has no WM_TRANSIENT_FOR, so no application window")
                application = owner[0]
                clients = wait_managed(session, application)
                # The window manager gives a window the focus as it maps it, if it does.
                watch.settle()
                if not watch.watched_from_before_its_map(application):
                    print(f"try {attempt}: the application window was mapped before the watch took it up")
                    continue
                expect = Expectations()
                # The window manager lists its windows in the order they were first mapped.
                expect.true("the test window is mapped before the application window",
                            form in clients and clients.index(form) < clients.index(application),
                            [hex(w) for w in clients])
                expect.true("the application window never had the focus", application not in watch.focused(),
                            [hex(w) for w in watch.focused()])
                expect.equal("the active window", session.active_window(), form)
                expect.done()
                return
            finally:
                watch.close()
    raise JourneyFailure(f"in {WATCH_TRIES} starts the application window was mapped before the watch took it up")


def window_settings(program, journey):
    with XSession(journey) as session:
        _, form = started(session, program)
        expect = Expectations()

        frame = session.poll(lambda: session.frame_geometry(form),
                             lambda r: (r.x, r.y) == pw.OUTER_TOP_LEFT, SETTLE,
                             "the outer top-left corner of the window")
        client = session.client_geometry(form)
        print(f"frame {frame}, client {client}, extents {session.frame_extents(form)}")
        # 691 x 514 scaled by the stand-in font's text height (13 for DejaVu Sans: 749 x 557).
        expect.equal("client size", (client.width, client.height), pw.expected_client_size(session))
        expect.equal("_NET_WM_NAME", session.title(form), pw.TITLE)
        expect.equal("_NET_WM_WINDOW_OPACITY", session.property(form, "_NET_WM_WINDOW_OPACITY", "cardinal"),
                     [pw.OPACITY])

        types = session.property(form, "_NET_WM_WINDOW_TYPE", "atom") or []
        expect.true("the window manager's type of the window (the first it knows) is utility",
                    types[:1] == [UTILITY], types)
        actions = session.property(form, "_NET_WM_ALLOWED_ACTIONS", "atom") or []
        expect.true(f"allowed actions include {ALLOWED}", all(a in actions for a in ALLOWED), actions)
        expect.true(f"allowed actions exclude {REFUSED}", not any(a in actions for a in REFUSED), actions)
        active = session.wait_active(form)
        expect.equal("active window", active, form)

        owner = session.property(form, "WM_TRANSIENT_FOR", "window")
        if not owner:
            expect.true("WM_TRANSIENT_FOR set on the window", False, owner)
        else:
            application = owner[0]
            expect.equal("title of the WM_TRANSIENT_FOR window", session.title(application), pw.APP_TITLE)
            clients = wait_managed(session, application)
            expect.true("the application window is managed (in _NET_CLIENT_LIST, so a taskbar lists it)",
                        application in clients, [hex(c) for c in clients])
            app_types = session.property(application, "_NET_WM_WINDOW_TYPE", "atom") or []
            expect.true("the application window is a normal window", "_NET_WM_WINDOW_TYPE_NORMAL" in app_types
                        and UTILITY not in app_types, app_types)
            states = session.property(application, "_NET_WM_STATE", "atom") or []
            expect.true("the application window is not kept off the taskbar",
                        "_NET_WM_STATE_SKIP_TASKBAR" not in states, states)
            icon = session.property(application, "_NET_WM_ICON", "cardinal")
            images = icon_images(icon or [])
            expect.true("_NET_WM_ICON of the application window holds well-formed images",
                        images is not None, icon and icon[:2])
            if images:
                sizes = [(w, h) for w, h, _ in images]
                expect.true("the icon has a 32 x 32 image", (32, 32) in sizes, sizes)
                translucent = [(w, h) for w, h, pixels in images if any(p >> 24 != 0xFF for p in pixels)]
                expect.true("every icon pixel is opaque", not translucent, translucent)
        # The icon is a PNG and the faces are our own bitmaps: every plugin would cost memory.
        plugins = image_plugins(session.program.popen.pid)
        expect.true("no image format plugin is loaded", not plugins, plugins)
        expect.true("the program runs on", session.program.running(), session.program.popen.returncode)
        expect.done()


def window_frame(program, journey):
    """Moved by its title bar; neither a double click there nor a corner drag changes its size."""
    with XSession(journey) as session:
        _, form = started(session, program)
        frame = session.poll(lambda: session.frame_geometry(form),
                             lambda r: (r.x, r.y) == pw.OUTER_TOP_LEFT, SETTLE,
                             "the outer top-left corner of the window")
        size = session.client_geometry(form)
        title = session.title_bar_point(form)

        session.mouse_move(*title)
        session.click(1, repeat=2)
        session.drag((frame.right - 1, frame.bottom - 1), (frame.right + 80, frame.bottom + 60))
        # The window manager takes input in order: once this move shows, it has handled the
        # double click and the corner drag before it.
        session.drag(title, (title[0] + 60, title[1] + 40))
        moved = session.poll(lambda: session.frame_geometry(form),
                             lambda r: (r.x, r.y) == (frame.x + 60, frame.y + 40), SETTLE,
                             f"the frame moved from {frame} by 60, 40 with its title bar")
        after = session.client_geometry(form)
        expect = Expectations()
        expect.equal("client size after a title-bar double click and a corner drag",
                     (after.width, after.height), (size.width, size.height))
        expect.equal("frame size", (moved.width, moved.height), (frame.width, frame.height))
        expect.done()


def background(compositor):
    def journey_body(program, journey):
        with XSession(journey, compositor=compositor) as session:
            running, form = started(session, program)
            expected, tolerance = pw.expected_background(session, form)
            pw.wait_background(session, pw.background_screen_points(session, form), expected, tolerance)
            print(f"background {expected} painted {1000 * (time.monotonic() - running.started):.0f} ms after start")
    return journey_body


def close_box(session, form, _application):
    session.mouse_move(*session.close_box_point(form))
    session.click(1)


def alt_f4(session, form, _application):
    session.wait_active(form)
    session.key("alt+F4")


def ctrl_q(session, form, _application):
    session.wait_active(form)
    session.key("ctrl+q")


def ctrl_q_cyrillic(session, form, _application):
    """Ctrl and the Q key while the keyboard writes Cyrillic: the key of «Й» on a Russian
    keyboard, where the Latin layout comes second."""
    session.run(["setxkbmap", "-layout", "ru,us"])
    session.wait_active(form)
    session.run(["xdotool", "key", "ctrl+Cyrillic_shorti"])


def close_request_window(session, form, _application):
    session.close_request(form)


def close_request_application(session, _form, application):
    session.close_request(application)


def closing(how):
    def journey_body(program, journey):
        with XSession(journey) as session:
            running, form = started(session, program)
            owner = session.property(form, "WM_TRANSIENT_FOR", "window")
            if not owner:
                raise JourneyFailure("the window has no WM_TRANSIENT_FOR, so no application window to close")
            # A taskbar offers to close the application once it lists it.
            wait_managed(session, owner[0])
            asked = time.monotonic()
            how(session, form, owner[0])
            try:
                code = running.wait_exit(after=f"after the close request ({how.__name__})")
            except JourneyFailure as failure:
                raise JourneyFailure(f"{failure}; the window is {'still' if session.shown(form) else 'no longer'} "
                                     f"shown, the application window is "
                                     f"{'still' if session.shown(owner[0]) else 'no longer'} shown") from None
            print(f"program ended {1000 * (time.monotonic() - asked):.0f} ms after the close request")
            if code != 0:
                raise JourneyFailure(f"exit code {code} after the close request ({how.__name__}); "
                                     f"output:\n{running.log_tail()}")
    return journey_body


# Each option in each language: the first line it prints.
OPTION_FIRST_LINES = (
    ("--help", "C.UTF-8", "Usage: zhutkomer [--help | --version]"),
    ("--help", "ru_RU.UTF-8", "Использование: zhutkomer [--help | --version]"),
    ("--version", "C.UTF-8", "zhutkomer (Zhutkomer!) "),
    ("--version", "ru_RU.UTF-8", "zhutkomer (Жуткомер!) "),
)


def options_on_a_display(program, journey):
    """With a display at hand, --help and --version still only print their text and end."""
    with XSession(journey) as session:
        expect = Expectations()
        for option, lang, first in OPTION_FIRST_LINES:
            running = session.start_program(program, args=[option], extra_env={"LANG": lang})
            running.wait_success(after=f"after {option} with LANG={lang}")
            with open(running.log_path, encoding="utf-8") as log:
                lines = log.read().splitlines()
            expect.true(f"{option} with LANG={lang} prints {first!r} first", lines[:1] != []
                        and lines[0].startswith(first), lines[:1])
        expect.done()


JOURNEYS = {
    "window_settings": window_settings,
    "window_frame": window_frame,
    "application_window_after_the_form": application_window_after_the_form,
    "background": background(compositor=False),
    "background_composited": background(compositor=True),
    # The close box, Alt+F4, Ctrl+Q (on a Latin and on a Cyrillic keyboard), a taskbar's
    # close of the window, a taskbar's close of the application entry.
    "close_box": closing(close_box),
    "close_alt_f4": closing(alt_f4),
    "close_ctrl_q": closing(ctrl_q),
    "close_ctrl_q_cyrillic": closing(ctrl_q_cyrillic),
    "close_request_window": closing(close_request_window),
    "close_request_application": closing(close_request_application),
    "options_on_a_display": options_on_a_display,
}

if __name__ == "__main__":
    sys.exit(run_journeys(JOURNEYS, __doc__))

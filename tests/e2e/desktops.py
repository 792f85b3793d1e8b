"""The desktops people use, each as a private session for end-to-end journeys.

Each runs in a private mount and network namespace (private_namespace.enter()), so that its
Xwayland takes display :0 and its sockets meet nobody else's. Every desktop answers the same
questions, each in its own way:

- windows(): the program's top-level windows as the desktop knows them (title, place, size,
  whether a task list shows it, the buttons it allows), read from the desktop itself;
- screenshot(): what the screen shows, the compositor's own output;
- mouse_move(), click(), key(): real input through the compositor's input path;
- maximise(), fullscreen(): the requests the window manager makes of a window;
- task_entries(): what the desktop's task list shows (GNOME: overview and window switcher).

- GnomeShell: gnome-shell --headless --wayland with a virtual monitor, with Xwayland or
  without (--no-x11). It is read and driven through its own scripting (Shell.Eval), which a
  small extension of the session's home switches on; input goes through virtual devices of
  the compositor's seat, screenshots through its screenshot service.
- Sway: sway on wlroots' Wayland backend with the pixman renderer, nested in weston's kiosk
  shell on Xvfb, read through its IPC (swaymsg); Xvfb's screen shows its output and XTEST's
  pointer reaches it through weston (wlroots' headless backend has no input device).
- X11Desktop: an X window manager with its compositor on Xvfb (xfwm4, kwin_x11, GNOME Shell
  on X11), read and driven as the openbox sessions are.
"""

import json
import os
import pwd
import shutil
import subprocess
import time

import private_namespace
import program_window as pw
from Xlib import X, Xutil
from Xlib.ext import xtest
from wayland_session import Weston
from xsession import (SETTLE, TOOL_CALL, WM_START, Extents, Image, JourneyFailure, JourneySkipped, PixelLayout, Program,
                      Rect, XSession, connect)

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGING = os.path.join(HERE, os.pardir, os.pardir, "packaging")
RESOURCES = os.path.join(HERE, os.pardir, os.pardir, "resources")
APP_ID = "org.example.zhutkomer"
# A plain desktop far from the window's maroon and red.
DESKTOP = (32, 96, 160)
DESKTOP_HEX = "#{:02x}{:02x}{:02x}".format(*DESKTOP)


def require(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise JourneySkipped(f"{tool} is not installed")


def install_menu_entry(home):
    """The menu entry and icon as the package installs them, in the session's own data folder:
    desktops name a program's windows after its entry. The entry names its command, which
    must be found on the PATH (session_path()) for the desktop to take the entry."""
    os.makedirs(os.path.join(home, "bin"), exist_ok=True)
    data = os.path.join(home, ".local", "share")
    os.makedirs(os.path.join(data, "applications"), exist_ok=True)
    shutil.copy(os.path.join(PACKAGING, f"{APP_ID}.desktop"), os.path.join(data, "applications"))
    icons = os.path.join(data, "icons", "hicolor", "32x32", "apps")
    os.makedirs(icons, exist_ok=True)
    shutil.copy(os.path.join(RESOURCES, "MainIcon.png"), os.path.join(icons, f"{APP_ID}.png"))


def session_path(home):
    return os.path.join(home, "bin") + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")


def install_command(home, program):
    """The program under the name its menu entry gives, in the session's PATH."""
    link = os.path.join(home, "bin", "zhutkomer")
    if not os.path.lexists(link):
        os.symlink(os.path.abspath(program), link)


EXTENSION = "e2e@zhutkomer.test"


class Window:
    """A top-level window as a desktop knows it."""

    def __init__(self, title, rect, listed, buttons, on_x11, state=(), shown=True, attention=False):
        self.title = title
        # Whether the desktop marks it as asking for the user's attention (a highlighted entry).
        self.attention = attention
        # Until the desktop shows the window its place is not yet chosen (GNOME reports the
        # top-left corner of the work area meanwhile).
        self.shown = shown
        self.rect = rect
        # Whether the desktop's task list (taskbar, overview, switcher) shows it.
        self.listed = listed
        self.buttons = buttons
        self.on_x11 = on_x11
        self.state = tuple(state)

    def __repr__(self):
        return (f"Window({self.title!r}, {self.rect}, listed={self.listed}, buttons={self.buttons}, "
                f"{'X11' if self.on_x11 else 'Wayland'}, state={self.state}, attention={self.attention})")


def client_of(window, text_height):
    """The client area of a window: its frame's bottom middle, as large as the layout scales."""
    width, height = (pw.scaled(v, text_height) for v in pw.DESIGN_CLIENT_SIZE)
    rect = window.rect
    side = (rect.width - width) // 2
    return Rect(rect.x + side, rect.bottom - height - side, width, height)


class PrivateDesktop(XSession):
    """What every desktop session shares with the X session: private home and runtime folder,
    processes started and ended with the session, the program, bounded waits."""

    # The colour the desktop paints behind the windows, once it is up.
    desktop_colour = DESKTOP

    def _start_window_manager(self):
        pass

    def _start_compositor(self):
        pass

    def _keep_failure_picture(self):
        try:
            path = os.path.join(self.workdir, f"{self.journey}-failure.png")
            self.screenshot().save_png(path)
            print(f"screenshot of the failure: {path}")
        except Exception as error:  # the picture must never hide the failure itself
            print(f"no screenshot of the failure: {error}")
        if self.program is not None:
            print(f"program output ({self.program.log_path}):\n{self.program.log_tail()}")

    def __exit__(self, kind, value, traceback):
        try:
            if kind is not None:
                self._keep_failure_picture()
        finally:
            self._stop()
        return False

    def _spawn_as(self, user, name, args, extra_env=None):
        """A process run as another user (sway refuses to run as root)."""
        return self._spawn(name, ["setpriv", f"--reuid={user}", f"--regid={pwd.getpwnam(user).pw_gid}", "--clear-groups",
                                  *args], extra_env)

    def session_bus(self):
        address = f"unix:path={self.env()['XDG_RUNTIME_DIR']}/bus"
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}"])
        socket_path = address.split("=", 1)[1]
        self.poll(lambda: os.path.exists(socket_path), bool, WM_START, "the session bus")
        return address


def write_gnome_home(home):
    """A home where GNOME Shell starts plain: a one-colour desktop, no animations, no welcome, and
    its scripting switched on by a small extension; the program's menu entry installed."""
    extension = os.path.join(home, ".local", "share", "gnome-shell", "extensions", EXTENSION)
    os.makedirs(extension)
    with open(os.path.join(extension, "metadata.json"), "w") as out:
        json.dump({"uuid": EXTENSION, "name": "end-to-end", "description": "scripting for the journeys",
                   "shell-version": ["43"]}, out)
    with open(os.path.join(extension, "extension.js"), "w") as out:
        out.write("function init() {}\nfunction enable() { global.context.unsafe_mode = true; }\n"
                  "function disable() {}\n")
    settings = os.path.join(home, ".config", "glib-2.0", "settings")
    os.makedirs(settings)
    with open(os.path.join(settings, "keyfile"), "w") as out:
        out.write(f"[org/gnome/shell]\nenabled-extensions=['{EXTENSION}']\n"
                  "welcome-dialog-last-shown-version='43'\n"
                  "[org/gnome/desktop/interface]\nenable-animations=false\n"
                  f"[org/gnome/desktop/background]\npicture-uri=''\npicture-uri-dark=''\n"
                  f"primary-color='{DESKTOP_HEX}'\ncolor-shading-type='solid'\n")
    install_menu_entry(home)


class ShellScripting:
    """GNOME Shell read and driven through its own scripting (Shell.Eval on the session bus), which
    write_gnome_home() switches on."""

    scripted = True

    def connect_shell(self, address, shell):
        from gi.repository import Gio
        self._bus = self.poll(lambda: self._connect_bus(Gio, address, shell), bool, WM_START, "the session bus")
        self.poll(lambda: self._eval_or_none("global.context.unsafe_mode"), lambda ok: ok is True, WM_START,
                  "GNOME Shell answering its scripting")
        # It starts in the overview once its start-up is through.
        self.poll(lambda: self.eval("Main.layoutManager._startingUp"), lambda starting: starting is False, WM_START,
                  "GNOME Shell through its start-up")
        self.eval("Main.overview.hide()")
        self.poll(lambda: self.eval("Main.overview.visible || Main.overview.animationInProgress"),
                  lambda shown: shown is False, WM_START, "the overview that GNOME Shell starts with, closed")

    @staticmethod
    def _connect_bus(gio, address, shell):
        if shell.poll() is not None:
            raise JourneyFailure(f"gnome-shell ended with code {shell.returncode}")
        try:
            return gio.DBusConnection.new_for_address_sync(
                address, gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
        except Exception:
            return None

    def _call(self, path, interface, method, signature, args, reply):
        from gi.repository import GLib
        result = self._bus.call_sync("org.gnome.Shell", path, interface, method, GLib.Variant(signature, args),
                                     GLib.VariantType(reply), 0, TOOL_CALL * 1000, None)
        return result.unpack()

    def _eval_or_none(self, code):
        try:
            return self.eval(code)
        except Exception:
            return None

    def eval(self, code):
        ok, out = self._call("/org/gnome/Shell", "org.gnome.Shell", "Eval", "(s)", (code,), "(bs)")
        if not ok:
            raise JourneyFailure(f"GNOME Shell could not run {code[:80]!r}: {out}")
        return json.loads(out) if out else None

    _DEVICES = """(() => {
        if (!global._e2eInput) {
            const Clutter = imports.gi.Clutter;
            const seat = Clutter.get_default_backend().get_default_seat();
            global._e2eInput = {
                pointer: seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE),
                keyboard: seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE)};
        }
        return global._e2eInput;
    })()"""

    def _shell_input(self, action):
        self.eval(f"(() => {{ const input = {self._DEVICES}; const now = imports.gi.GLib.get_monotonic_time();"
                  f" {action}; return true; }})()")

    def key_down(self, keysym_name):
        self._shell_input(f"input.keyboard.notify_keyval(now, imports.gi.Clutter.KEY_{keysym_name}, 1)")

    def key_up(self, keysym_name):
        self._shell_input(f"input.keyboard.notify_keyval(now, imports.gi.Clutter.KEY_{keysym_name}, 0)")

    def overview_entries(self):
        """(title, application name, width, height) of every window the Activities overview shows."""
        self.eval("Main.overview.show()")
        self.poll(lambda: self.eval("Main.overview.visible && !Main.overview.animationInProgress"), bool, WM_START,
                  "the overview shown")
        try:
            return self.poll(lambda: self.eval("""(() => {
                const found = [];
                const tracker = imports.gi.Shell.WindowTracker.get_default();
                const walk = actor => {
                    if (actor.constructor.name === 'WindowPreview' && actor.metaWindow) {
                        const [width, height] = actor.get_transformed_size();
                        const app = tracker.get_window_app(actor.metaWindow);
                        found.push([actor.metaWindow.title, app ? app.get_name() : null,
                                    Math.round(width), Math.round(height)]);
                    }
                    actor.get_children().forEach(walk);
                };
                walk(global.stage);
                return found;
            })()"""), lambda found: found is not None, WM_START, "the overview's windows")
        finally:
            self.eval("Main.overview.hide()")
            self.poll(lambda: self.eval("Main.overview.visible"), lambda shown: shown is False, WM_START,
                      "the overview closed")

    def switcher_entries(self):
        """The names the Alt+Tab switcher shows, as a user holds Alt and presses Tab; Alt is then
        released, which activates the first entry."""
        self.key_down("Alt_L")
        try:
            self.key_down("Tab")
            self.key_up("Tab")
            return self.poll(lambda: self.eval("""(() => {
                const found = [];
                const walk = actor => {
                    if (actor.constructor.name === 'AppSwitcherPopup' && actor._items)
                        found.push(...actor._items.map(item => item.app.get_name()));
                    actor.get_children().forEach(walk);
                };
                walk(global.stage);
                return found;
            })()"""), bool, WM_START, "the window switcher")
        finally:
            self.key_up("Alt_L")

    def focused_title(self):
        return self.eval("global.display.focus_window ? global.display.focus_window.title : null")


class GnomeShell(ShellScripting, PrivateDesktop):
    """GNOME Shell as Debian's default session runs it: a Wayland compositor with Xwayland on
    display :0, or with no X at all."""

    def __init__(self, journey, program, xwayland=True, **kwargs):
        super().__init__(journey, compositor=True, **kwargs)
        self.program_path = program
        self.xwayland = xwayland
        self._bus = None
        self._extra = {}

    def env(self):
        env = super().env()
        env.update(self._extra)
        # The menu entry's Russian name, the name GNOME shows for the program.
        env["LANGUAGE"] = "ru"
        env["PATH"] = session_path(env["HOME"])
        return env



    def _start_server(self):
        require("gnome-shell", "dbus-daemon", "convert")
        home = self.env()["HOME"]
        write_gnome_home(home)
        install_command(home, self.program_path)
        address = self.session_bus()
        # GNOME Shell asks logind on the system bus for the session; the session's bus
        # stands in for it, as no other service is needed.
        self._extra = {"DBUS_SESSION_BUS_ADDRESS": address, "DBUS_SYSTEM_BUS_ADDRESS": address,
                       "GSETTINGS_BACKEND": "keyfile", "WAYLAND_DISPLAY": "wayland-0"}
        args = ["gnome-shell", "--headless", "--wayland", "--virtual-monitor", "{}x{}".format(*self.screen_size)]
        if not self.xwayland:
            args.append("--no-x11")
        self.connect_shell(address, self._spawn("gnome-shell", args))
        if self.xwayland:
            runtime = self.env()["XDG_RUNTIME_DIR"]
            auth = self.poll(lambda: [f for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth")],
                             bool, WM_START, "Xwayland's authority file")
            self._extra["XAUTHORITY"] = os.path.join(runtime, auth[0])
            os.environ["XAUTHORITY"] = self._extra["XAUTHORITY"]
            self.display = ":0"
            self._x = self.poll(lambda: connect(self.display), bool, WM_START, "Xwayland on :0")
            self._root = self._x.screen().root
            self._layout = PixelLayout(self._x)

    # --- what the desktop knows ---------------------------------------------------

    def windows(self, pid=None):
        found = self.eval("""(() => {
            const tracker = imports.gi.Shell.WindowTracker.get_default();
            return global.get_window_actors().map(a => {
                const w = a.meta_window;
                const r = w.get_frame_rect();
                const app = tracker.get_window_app(w);
                return {title: w.title, pid: w.get_pid(), x: r.x, y: r.y, width: r.width, height: r.height,
                        listed: !w.skip_taskbar, x11: w.get_client_type() === 1,
                        close: w.can_close(), maximise: w.can_maximize(), minimise: w.can_minimize(),
                        fullscreen: w.is_fullscreen(), maximised: w.get_maximized() !== 0,
                        app: app ? app.get_name() : null, shown: a.visible, attention: w.demands_attention};
            });
        })()""")
        windows = []
        for w in found:
            if pid is not None and w["pid"] != pid:
                continue
            buttons = [name for name in ("close", "maximise", "minimise") if w[name]]
            state = [name for name in ("fullscreen", "maximised") if w[name]]
            window = Window(w["title"], Rect(w["x"], w["y"], w["width"], w["height"]), w["listed"], buttons,
                            w["x11"], state, w["shown"], w["attention"])
            window.app = w["app"]
            windows.append(window)
        return windows

    def screenshot(self):
        path = os.path.join(self.env()["XDG_RUNTIME_DIR"], "screen.png")
        ok, _ = self._call("/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot", "Screenshot", "(bbs)",
                           (False, False, path), "(bs)")
        if not ok:
            raise JourneyFailure("GNOME Shell took no screenshot")
        done = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, timeout=TOOL_CALL)
        width, height = self.screen_size
        return Image(width, height, done.stdout)

    # --- input through the compositor's seat ----------------------------------------

    def mouse_move(self, x, y):
        self._shell_input(f"input.pointer.notify_absolute_motion(now, {x}, {y})")

    def _button(self, button, pressed):
        # Clutter numbers the buttons as X does.
        self._shell_input(f"input.pointer.notify_button(now, {button}, {1 if pressed else 0})")

    def mouse_down(self, button=1):
        self._button(button, True)

    def mouse_up(self, button=1):
        self._button(button, False)

    def click(self, button=1, repeat=1):
        for _ in range(repeat):
            self.mouse_down(button)
            self.mouse_up(button)

    # --- the window manager's requests and the task list ---------------------------

    def _window_call(self, title, call):
        self.eval(f"global.get_window_actors().map(a => a.meta_window).filter(w => w.title === {json.dumps(title)})"
                  f".forEach(w => w.{call})")

    def maximise(self, title):
        self._window_call(title, "maximize(imports.gi.Meta.MaximizeFlags.BOTH)")

    def move(self, title, x, y):
        self._window_call(title, f"move_frame(true, {x}, {y})")

    def fullscreen(self, title):
        self._window_call(title, "make_fullscreen()")

class Sway(XSession):
    """sway 1.7 with Xwayland, nested on weston's kiosk shell, which fills the Xvfb screen with
    it: the pointer moved over Xvfb by XTEST reaches sway as real pointer input through weston,
    and Xvfb's screen shows sway's output (wlroots' headless backend has no input device)."""

    USER = "nobody"
    desktop_colour = DESKTOP

    def __init__(self, journey, program, **kwargs):
        super().__init__(journey, **kwargs)
        self.compositor = True
        self._program_env = {}

    def _start_window_manager(self):
        require("sway", "swaymsg", "weston")
        if private_namespace.holds_one_user():
            raise JourneySkipped(f"sway runs as {self.USER}, whom a user namespace of one user does not hold")
        runtime, home = self.env()["XDG_RUNTIME_DIR"], self.env()["HOME"]
        # sway will not run as root; it and its clients run as its user, whose folders these are.
        for folder in (runtime, home):
            shutil.chown(folder, self.USER, None)
        os.chmod(os.path.dirname(runtime), 0o755)
        width, height = self.screen_size
        self.weston = Weston(self, "weston-kiosk", ["--backend=x11-backend.so", "--shell=kiosk-shell.so",
                                                    "--use-pixman", f"--width={width}", f"--height={height}"])
        os.chmod(os.path.join(runtime, self.weston.socket), 0o777)
        config = os.path.join(home, "sway.conf")
        with open(config, "w") as out:
            out.write("output WL-1 resolution {}x{} position 0 0 bg {} solid_color\n"
                      .format(width, height, DESKTOP_HEX) + "focus_follows_mouse no\n")
        x_before = set(os.listdir("/tmp/.X11-unix"))
        sway = self._spawn_as(self.USER, "sway", ["sway", "-c", config],
                              {"WAYLAND_DISPLAY": self.weston.socket, "WLR_BACKENDS": "wayland",
                               "WLR_RENDERER": "pixman", "DISPLAY": None})

        def sockets():
            if sway.poll() is not None:
                raise JourneyFailure(f"sway ended with code {sway.returncode}; see {self._log('sway')}")
            names = os.listdir(runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            xwayland = sorted(set(os.listdir("/tmp/.X11-unix")) - x_before)
            return (ipc[0], wayland[0], xwayland[0]) if ipc and wayland and xwayland else None

        ipc, wayland, xwayland = self.poll(sockets, bool, WM_START, "sway's sockets")
        self.swaysock = os.path.join(runtime, ipc)
        self._program_env = {"WAYLAND_DISPLAY": wayland, "DISPLAY": ":" + xwayland.lstrip("X")}
        self.poll(lambda: self.swaymsg("-t", "get_outputs", check=False), bool, WM_START, "sway answering")
        # The pointer enters weston's window from its edge, as WaylandOnlySession's does.
        self.mouse_move(width - 1, height // 2)
        self.mouse_move(width // 2, height // 2)

    def _spawn_as(self, user, name, args, extra_env=None):
        return PrivateDesktop._spawn_as(self, user, name, args, extra_env)

    def start_program(self, path, args=(), extra_env=None):
        # sway's user may not reach the build's folder: the program (one file) and the leak
        # suppressions of a sanitizer build are copied to the session's own.
        private = os.path.dirname(self.env()["XDG_RUNTIME_DIR"])
        copy = os.path.join(private, "zhutkomer")
        shutil.copy(shutil.which(path) if os.sep not in path else path, copy)
        path = copy
        started = time.monotonic()
        env = {**self._program_env, **(extra_env or {})}
        lsan = os.environ.get("LSAN_OPTIONS", "")
        for option in lsan.split(":"):
            if option.startswith("suppressions="):
                shutil.copy(option.split("=", 1)[1], os.path.join(private, "lsan.supp"))
                env["LSAN_OPTIONS"] = lsan.replace(option, "suppressions=" + os.path.join(private, "lsan.supp"))
        # As on weston: LeakSanitizer names the allocations Mesa's EGL and Qt's Wayland client
        # keep for the process's life (for its suppressions) only when it unwinds slowly.
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":fast_unwind_on_malloc=0"
        popen = self._spawn_as(self.USER, "program", [path, *args], env)
        self.program = Program(popen, self._log("program"), started)
        return self.program

    def swaymsg(self, *args, check=True):
        done = subprocess.run(["swaymsg", "-s", self.swaysock, *args], capture_output=True, text=True,
                              env=self.env(), timeout=TOOL_CALL)
        if done.returncode != 0:
            if check:
                raise JourneyFailure(f"swaymsg {' '.join(args)}: {done.stdout}{done.stderr}")
            return None
        return json.loads(done.stdout) if done.stdout.strip().startswith(("{", "[")) else done.stdout

    def windows(self, pid=None):
        found = []

        def walk(node):
            if node.get("pid") and (pid is None or node["pid"] == pid):
                rect = node["rect"]
                # sway's own title bar, over windows that draw none of their own.
                bar = (node.get("deco_rect") or {}).get("height", 0)
                x11 = node.get("shell") == "xwayland"
                window = Window(node.get("name") or "",
                                Rect(rect["x"], rect["y"] - bar, rect["width"], rect["height"] + bar),
                                True, ["close"] if not x11 else [], x11,
                                ["fullscreen"] if node.get("fullscreen_mode") else [])
                found.append(window)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree"))
        return found

    def fullscreen(self, title):
        self.swaymsg(f'[title="{title}"]', "fullscreen", "enable")

    def move(self, title, x, y):
        self.swaymsg(f'[title="{title}"]', "move", "position", str(x), str(y))

    # sway has no maximised state, and no window manager request that asks for one.
    maximise = None


X11_WINDOW_MANAGERS = {
    # name: (command, the name it gives itself, whether it composites)
    "xfwm4": (["xfwm4", "--compositor=on", "--sm-client-disable"], "Xfwm4", True),
    "kwin_x11": (["kwin_x11", "--replace"], "KWin", True),
    "gnome_x11": (["gnome-shell", "--x11", "--replace"], "GNOME Shell", True),
    # MATE's, with its own compositor.
    "marco": (["marco", "--replace", "--composite", "--no-force-fullscreen"], "Metacity (Marco)", True),
    # Cinnamon's window manager on its own.
    "muffin": (["muffin", "--replace"], "Mutter (Muffin)", True),
    # The whole Cinnamon shell, muffin as its library (Cinnamon below).
    "cinnamon": (["cinnamon", "--replace", "--sm-disable"], "Mutter (Muffin)", True),
    # LXDE's and LXQt's: it composites nothing, xcompmgr does.
    "openbox": (["openbox", "--config-file", os.path.join(HERE, "openbox-rc.xml")], "Openbox", False),
}

# The panels of the desktops that Debian installs with these window managers, each with the
# Debian package that has it: the program's place and see-through are measured beside them.
PANELS = {
    "mate_panel": (["mate-panel"], "mate-panel"),
    "xfce4_panel": (["xfce4-panel"], "xfce4-panel"),
    # LXDE's panel with the layout Debian's lxpanel brings.
    "lxpanel": (["lxpanel", "--profile", "default"], "lxpanel"),
    # LXQt's, with the layout Debian's lxqt-panel brings.
    "lxqt_panel": (["lxqt-panel"], "lxqt-panel"),
    # KDE Plasma's desktop and panel, laid out as at a new user's first login.
    "plasmashell": (["plasmashell", "--no-respawn"], "plasma-desktop"),
}

# What a desktop's start script exports to the whole session, where its panel depends on it.
# startlxqt adds /usr/share to the configuration folders: LXQt's packages install their defaults
# there (the panel's layout: without it lxqt-panel shows an empty bar). Only those are read here,
# no configuration of the machine's own.
SESSION_ENV = {
    "lxqt_panel": {"XDG_CONFIG_DIRS": "/usr/share", "XDG_CURRENT_DESKTOP": "LXQt", "QT_QPA_PLATFORMTHEME": "lxqt",
                   "XDG_MENU_PREFIX": "lxqt-"},
    # startplasma's: Qt programs take the desktop's look from its settings (kdeglobals) then.
    "plasmashell": {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5"},
}


class X11Desktop(ShellScripting, XSession):
    """An X window manager with its own compositor on Xvfb."""

    def __init__(self, journey, program, window_manager, panel=None, **kwargs):
        super().__init__(journey, **kwargs)
        self.panel = panel
        self.program_path = program
        # GNOME Shell paints the desktop of its settings, muffin alone white, xcompmgr (beside
        # openbox) grey where no picture is set; the others leave Xvfb's black.
        self.scripted = window_manager == "gnome_x11"
        self.desktop_colour = {"gnome_x11": DESKTOP, "muffin": (255, 255, 255),
                               "openbox": (128, 128, 128)}.get(window_manager)
        self.compositor = True
        self.window_manager = window_manager
        self._extra = {}

    def env(self):
        env = super().env()
        env.update(self._extra)
        return env

    def _start_window_manager(self):
        command, name, composites = X11_WINDOW_MANAGERS[self.window_manager]
        require(command[0], "dbus-daemon")
        address = f"unix:path={super().env()['XDG_RUNTIME_DIR']}/bus"
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}"])
        self._extra = {"DBUS_SESSION_BUS_ADDRESS": address, "DBUS_SYSTEM_BUS_ADDRESS": address,
                       "GSETTINGS_BACKEND": "keyfile", "LIBGL_ALWAYS_SOFTWARE": "1", "KWIN_COMPOSE": "O2"}
        self._extra.update(SESSION_ENV.get(self.panel, {}))
        if self.window_manager == "gnome_x11":
            write_gnome_home(self.env()["HOME"])
            install_command(self.env()["HOME"], self.program_path)
            self._extra["PATH"] = session_path(self.env()["HOME"])
            self._extra["LANGUAGE"] = "ru"
        wm = self._spawn(self.window_manager, command)

        def supporting_wm():
            if wm.poll() is not None:
                raise JourneyFailure(f"{command[0]} ended with code {wm.returncode}; see {self._log(self.window_manager)}")
            check = self.root_property("_NET_SUPPORTING_WM_CHECK", "window")
            if not check:
                return None
            return self.property(check[0], "_NET_WM_NAME", "utf8")

        self.poll(supporting_wm, lambda found: found == name, WM_START, f"{name} on the display")
        if self.scripted:
            self.connect_shell(address, wm)
        if not composites:
            self._spawn("xcompmgr", ["xcompmgr"])
        self.poll(lambda: self._x.get_selection_owner(self._atom("_NET_WM_CM_S0")), bool, WM_START,
                  f"{name}'s compositor")
        if self.panel:
            self._start_panel()

    def _start_panel(self):
        """The desktop's panel, once it has reserved its edge of the screen (the work area shrinks)."""
        command, package = PANELS[self.panel]
        require(command[0])
        whole = self.root_property("_NET_WORKAREA", "cardinal")
        panel = self._spawn(self.panel, command, self.panel_env())

        def work_area():
            if panel.poll() is not None:
                raise JourneyFailure(f"{command[0]} (Debian package {package}) ended with code {panel.returncode}; "
                                     f"see {self._log(self.panel)}")
            return self.root_property("_NET_WORKAREA", "cardinal")

        self.poll(work_area, lambda area: area and area[:4] != (whole or [])[:4], WM_START,
                  f"{command[0]}'s edge reserved in the work area")

    def panel_env(self):
        return {}

    def _start_compositor(self):
        pass

    def windows(self, pid=None):
        found = []
        for window in self.root_property("_NET_CLIENT_LIST", "window") or []:
            if pid is not None and (self.property(window, "_NET_WM_PID", "cardinal") or [None])[0] != pid:
                continue
            states = self.property(window, "_NET_WM_STATE", "atom") or []
            actions = self.property(window, "_NET_WM_ALLOWED_ACTIONS", "atom") or []
            buttons = [name for name, action in (("close", "CLOSE"), ("maximise", "MAXIMIZE_HORZ"),
                                                 ("minimise", "MINIMIZE"), ("fullscreen", "FULLSCREEN"))
                       if f"_NET_WM_ACTION_{action}" in actions]
            state = [name for name, atom in (("fullscreen", "FULLSCREEN"), ("maximised", "MAXIMIZED_VERT"))
                     if f"_NET_WM_STATE_{atom}" in states]
            listed = self.listed(window, states)
            # The frame as it shows, without the invisible borders some window managers grip by.
            client = self.client_geometry(window)
            published = self.property(window, "_NET_FRAME_EXTENTS", "cardinal")
            extents = Extents(*published) if published and len(published) == 4 else Extents(0, 0, 0, 0)
            frame = Rect(client.x - extents.left, client.y - extents.top, client.width + extents.left + extents.right,
                         client.height + extents.top + extents.bottom)
            x = Window(self.title(window) or "", frame, listed, buttons, True, state,
                       attention="_NET_WM_STATE_DEMANDS_ATTENTION" in states)
            x.id = window
            found.append(x)
        return found

    def listed(self, window, states):
        """Whether the desktop's task list shows the window. X11's taskbars leave out windows kept
        off them, and tool windows and others owned by a window."""
        types = self.property(window, "_NET_WM_WINDOW_TYPE", "atom") or []
        return ("_NET_WM_STATE_SKIP_TASKBAR" not in states and "_NET_WM_WINDOW_TYPE_NORMAL" in types
                and "_NET_WM_WINDOW_TYPE_UTILITY" not in types and not self.property(window, "WM_TRANSIENT_FOR", "window"))

    def task_buttons(self, pid):
        """The entries the desktop's task list shows of a program: (name, icon, highlighted). X11's
        taskbars show each window that they list under its title, with the icon it gives
        (_NET_WM_ICON), highlighted while it asks for attention, in its state or its urgency hint."""
        buttons = []
        for window in self.windows(pid):
            if window.listed:
                hints = self.property(window.id, "WM_HINTS", "cardinal") or [0]
                buttons.append((window.title, "the window's" if self.property(window.id, "_NET_WM_ICON", "cardinal")
                                else None, window.attention or bool(hints[0] & Xutil.UrgencyHint)))
        return buttons

    def window_icon(self, window):
        """What a window gives window managers as its icon (_NET_WM_ICON, a list of ARGB pictures):
        None, "clear" (every pixel transparent, which they draw as nothing) or "drawn"."""
        icon = self.property(window, "_NET_WM_ICON", "cardinal")
        if not icon:
            return None
        pixels, start = [], 0
        while start + 2 <= len(icon):
            width, height = icon[start], icon[start + 1]
            pixels += icon[start + 2:start + 2 + width * height]
            start += 2 + width * height
        return "clear" if all(pixel >> 24 == 0 for pixel in pixels) else "drawn"

    def move(self, title, x, y):
        """The window dragged by its title bar until its frame's top-left corner is at (x, y), as a
        user moves it (window managers keep windows that programs and pagers move on the screen);
        where the window manager draws no title bar, moved as a pager asks."""
        for window in self.windows():
            if window.title != title:
                continue
            bar = window.rect.height - self.client_geometry(window.id).height
            if bar > 0:
                grip = (window.rect.x + window.rect.width // 3, window.rect.y + bar // 2)
                self.drag(grip, (grip[0] + x - window.rect.x, grip[1] + y - window.rect.y))
            else:
                self._client_message(window.id, "_NET_MOVERESIZE_WINDOW", [1 | 1 << 8 | 1 << 9 | 2 << 12, x, y, 0, 0],
                                     to_root=True)

    def _net_wm_state(self, title, *atoms):
        """A state added as a pager asks for it; returns once the window manager has handled the
        request: it handles them in order, and the one after it, a window kept above the others, shows."""
        for window in self.windows():
            if window.title == title:
                self._client_message(window.id, "_NET_WM_STATE", [1, *atoms, 1], to_root=True)
                for action, shown in ((1, True), (0, False)):
                    self._client_message(window.id, "_NET_WM_STATE", [action, "_NET_WM_STATE_ABOVE", 0, 1],
                                         to_root=True)
                    self.poll(lambda: "_NET_WM_STATE_ABOVE" in (self.property(window.id, "_NET_WM_STATE", "atom")
                                                                or []),
                              lambda above: above == shown, WM_START,
                              "the window manager through the requests before a window kept above")

    def maximise(self, title):
        self._net_wm_state(title, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")

    def fullscreen(self, title):
        self._net_wm_state(title, "_NET_WM_STATE_FULLSCREEN", 0)


def write_cinnamon_home(home):
    """A home where Cinnamon starts as Debian sets it up, less its start-up animation; the
    program's menu entry installed, by which its window list names and draws the program."""
    settings = os.path.join(home, ".config", "glib-2.0", "settings")
    os.makedirs(settings)
    with open(os.path.join(settings, "keyfile"), "w") as out:
        out.write("[org/cinnamon]\nstartup-animation=false\n")
    install_menu_entry(home)


# Cinnamon's window list as Debian's default panel has it, the program's buttons on it: the name
# each gives (its application's, from the menu entry), the icon it draws (the menu entry's, or
# the window's own where no entry matches), and whether it flashes for attention.
CINNAMON_BUTTONS = """(() => imports.ui.appletManager.getRunningInstancesForUuid('grouped-window-list@cinnamon.org')
    .flatMap(applet => applet.appLists.flatMap(list => list.appList))
    .filter(group => group.groupState.metaWindows.some(w => w.get_pid() === %d))
    .map(group => {
        const app = group.groupState.app;
        const info = app && !app.is_window_backed() ? app.get_app_info() : null;
        return [app ? app.get_name() : null,
                group.iconBox.get_child() ? (info ? info.get_icon().to_string() : "the window's") : null,
                group._needsAttention || group.actor.has_style_class_name('grouped-window-list-item-demands-attention')];
    }))()"""


class Cinnamon(X11Desktop):
    """Cinnamon's whole shell on Xvfb, its own panel included, read through its scripting
    (org.Cinnamon.Eval, which it answers on the session bus)."""

    def __init__(self, journey, program, **kwargs):
        super().__init__(journey, program, "cinnamon", panel="cinnamon", **kwargs)
        self._bus = None

    def env(self):
        env = super().env()
        # The menu entry's Russian name, the name Cinnamon's window list gives the program.
        env["LANGUAGE"] = "ru"
        env["PATH"] = session_path(env["HOME"])
        return env

    def _start_window_manager(self):
        home = self.env()["HOME"]
        write_cinnamon_home(home)
        install_command(home, self.program_path)
        super()._start_window_manager()
        # The X resources its session's settings daemon sets (the resolution, Xft.dpi, from
        # Cinnamon's scaling), which Qt reads.
        require("csd-xsettings")
        self._spawn("csd-xsettings", ["csd-xsettings"])
        self.poll(lambda: self.root_property("RESOURCE_MANAGER", "utf8") or "", lambda found: "Xft.dpi" in found,
                  WM_START, "the resolution that csd-xsettings sets")

    def _start_panel(self):
        """Once its panel's window list is loaded."""
        from gi.repository import Gio
        shell = self.process(self.window_manager)

        def connected():
            if shell.poll() is not None:
                raise JourneyFailure(f"cinnamon ended with code {shell.returncode}; see {self._log(self.window_manager)}")
            return self._connect_bus(Gio, self.env()["DBUS_SESSION_BUS_ADDRESS"], shell)

        self._bus = self.poll(connected, bool, WM_START, "the session bus")
        self.poll(lambda: self._eval_or_none("imports.ui.appletManager.getRunningInstancesForUuid("
                                             "'grouped-window-list@cinnamon.org').length"),
                  lambda count: count == 1, WM_START, "Cinnamon's panel with its window list")

    def eval(self, code):
        from gi.repository import GLib
        ok, out = self._bus.call_sync("org.Cinnamon", "/org/Cinnamon", "org.Cinnamon", "Eval",
                                      GLib.Variant("(s)", (code,)), GLib.VariantType("(bs)"), 0, TOOL_CALL * 1000,
                                      None).unpack()
        if not ok:
            raise JourneyFailure(f"Cinnamon could not run {code[:80]!r}: {out}")
        return json.loads(out) if out else None

    def task_buttons(self, pid):
        return [tuple(button) for button in self.eval(CINNAMON_BUTTONS % pid)]


def tolerate_shared_event_codes():
    """python-xlib files an extension's events that share one event code (XInput's, Present's) under
    the code, and fails where the core table already holds a class there, as with kwin's Xwayland:
    a class in the way is replaced by the extension's table."""
    from Xlib.protocol import display as protocol

    def add_extension_event(self, code, evt, subcode=None):
        if subcode is None:
            self.event_classes[code] = evt
            return
        if not isinstance(self.event_classes.get(code), dict):
            self.event_classes[code] = {}
        self.event_classes[code][subcode] = evt

    protocol.Display.add_extension_event = add_extension_event


class KWinWayland(X11Desktop):
    """KDE's kwin_wayland with Xwayland, in a window of its own on Xvfb: Xvfb's screen shows its
    output, and XTEST's pointer reaches it as real input. The program and the window manager's
    properties are on kwin's Xwayland."""

    def __init__(self, journey, program, **kwargs):
        super().__init__(journey, program, "kwin_x11", **kwargs)

    def _start_window_manager(self):
        require("kwin_wayland", "dbus-daemon")
        runtime = super(X11Desktop, self).env()["XDG_RUNTIME_DIR"]
        address = f"unix:path={runtime}/bus"
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}"])
        self.poll(lambda: os.path.exists(address.split("=", 1)[1]), bool, WM_START, "the session bus")
        # Debian gives kwin_wayland a file capability, which a container may refuse to grant at
        # its start; a copy without it runs anywhere.
        copy = os.path.join(os.path.dirname(runtime), "kwin", "kwin_wayland")
        os.makedirs(os.path.dirname(copy))
        shutil.copy(shutil.which("kwin_wayland"), copy)
        self._extra = {"DBUS_SESSION_BUS_ADDRESS": address, "KWIN_COMPOSE": "Q", **SESSION_ENV.get(self.panel, {})}
        x_before = set(os.listdir("/tmp/.X11-unix"))
        width, height = self.screen_size
        kwin = self._spawn("kwin_wayland", [copy, "--x11-display", self.display, "--width", str(width),
                                            "--height", str(height), "--xwayland", "--socket", "wayland-kwin",
                                            "--no-lockscreen", "--no-global-shortcuts"])

        def xwayland():
            if kwin.poll() is not None:
                raise JourneyFailure(f"kwin_wayland ended with code {kwin.returncode}; see {self._log('kwin_wayland')}")
            return sorted(set(os.listdir("/tmp/.X11-unix")) - x_before)

        display = ":" + self.poll(xwayland, bool, WM_START, "kwin's Xwayland")[0].lstrip("X")
        self._screen = (self._x, self._root, PixelLayout(self._x))
        tolerate_shared_event_codes()
        self._x = self.poll(lambda: connect(display), bool, WM_START, f"Xwayland on {display}")
        self._root = self._x.screen().root
        self._atoms = {}
        self._program_env = {"DISPLAY": display, "WAYLAND_DISPLAY": "wayland-kwin"}

        def supporting_wm():
            check = self.root_property("_NET_SUPPORTING_WM_CHECK", "window")
            return check and self.property(check[0], "_NET_WM_NAME", "utf8")

        self.poll(supporting_wm, lambda name: name == "KWin", WM_START, "KWin managing Xwayland")
        # The pointer enters kwin's window from its edge.
        self.mouse_move(width - 1, height // 2)
        self.mouse_move(width // 2, height // 2)

    def start_program(self, path, args=(), extra_env=None):
        return super().start_program(path, args, {**self._program_env, **(extra_env or {})})

    def listed(self, window, states):
        """Plasma's task list on Wayland lists every window that kwin_wayland does not mark as
        skipping it, owned and tool windows too; for an X11 window kwin takes the mark from
        _NET_WM_STATE_SKIP_TASKBAR."""
        return "_NET_WM_STATE_SKIP_TASKBAR" not in states

    def screenshot(self):
        connection, root, layout = self._screen
        geometry = root.get_geometry()
        picture = root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        return Image.from_server(geometry.width, geometry.height, picture.data, layout)

    def _input(self, kind, detail=0, delay_ms=1, **where):
        connection = self._screen[0]
        xtest.fake_input(connection, kind, detail, time=delay_ms, **where)
        connection.sync()


class Plasma:
    """KDE Plasma's shell (plasmashell) beside kwin, in the session's own home: its desktop painted
    one plain colour through the shell's own scripting, and its task manager read as a screen
    reader reads it, through the accessibility bus of the session."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.panel = "plasmashell"
        self.desktop_colour = DESKTOP

    def _start_panel(self):
        from gi.repository import Gio
        require("plasmashell", "/usr/libexec/at-spi-bus-launcher")
        address = self.env()["DBUS_SESSION_BUS_ADDRESS"]
        self._plasma_bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        launcher = self._spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def accessibility_bus():
            if launcher.poll() is not None:
                raise JourneyFailure(f"at-spi-bus-launcher ended with code {launcher.returncode}; "
                                     f"see {self._log('at-spi')}")
            return self._plasma_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")

        # libatspi connects on its first call, to the bus this variable names before any other.
        os.environ["AT_SPI_BUS_ADDRESS"] = self.poll(accessibility_bus, bool, WM_START, "the accessibility bus")[0]
        install_menu_entry(self.env()["HOME"])
        super()._start_panel()
        shell = self.process(self.panel)

        def painted():
            if shell.poll() is not None:
                raise JourneyFailure(f"plasmashell ended with code {shell.returncode}; see {self._log(self.panel)}")
            return self._plasma_call("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                                     self._variant("(s)", (PLAIN_DESKTOP,)), "(s)")

        self.poll(painted, lambda reply: reply is not None, WM_START, "plasmashell's scripting")

    @staticmethod
    def _variant(signature, value):
        from gi.repository import GLib
        return GLib.Variant(signature, value)

    def _plasma_call(self, destination, path, interface, method, arguments, reply):
        from gi.repository import Gio, GLib
        try:
            return self._plasma_bus.call_sync(destination, path, interface, method, arguments,
                                              GLib.VariantType(reply), Gio.DBusCallFlags.NO_AUTO_START,
                                              TOOL_CALL * 1000, None).unpack()
        except GLib.Error:
            return None

    def panel_env(self):
        return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def task_buttons(self, pid):
        """The entries of open windows in plasmashell's task manager, as the desktop shows them:
        (name, icon, highlighted). They are the program's, the one program of the session. Its
        buttons tell a screen reader their names (a pinned launcher's says "Launch ...", a
        window's "Activate ..."): an entry of one window is named by its title, one that groups
        several by the application's menu entry, here in the session's C locale. The icon is the
        program's where its picture is found in the entry's pixels; highlighted, where Breeze
        draws the entry in its orange of a window asking for attention. An entry is added a
        moment after the window shows and its icon drawn once loaded: read again until each
        entry shows the icon, within a bound."""
        icon = self.program_icon()

        def shown():
            return [(entry.name, "the program's" if entry.icon_difference(icon) <= ICON_TOLERANCE else None,
                     entry.attention) for entry in self.task_entries() or []]

        try:
            return self.poll(shown, lambda buttons: buttons and all(b[1] for b in buttons), SETTLE,
                             "plasmashell's task-list entries, each with the program's icon")
        except JourneyFailure:
            return shown()

    def task_entries(self):
        """None while plasmashell's accessible objects change under the walk."""
        import pyatspi
        from gi.repository import GLib
        found = []

        def walk(accessible):
            if accessible.getRoleName() == "push button" and accessible.description.startswith("Activate "):
                box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                found.append((accessible.name, Rect(box.x, box.y, box.width, box.height)))
            for index in range(accessible.childCount):
                child = accessible.getChildAtIndex(index)
                if child is not None:
                    walk(child)

        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.name == "plasmashell":
                    walk(application)
        except GLib.Error:
            return None
        picture = self.screenshot()
        return [TaskEntry(name, picture.crop(rect)) for name, rect in found]

    def program_icon(self):
        """The program's icon as its menu entry gives it, (width, height, rgb bytes)."""
        path = os.path.join(RESOURCES, "MainIcon.png")
        size = self.run(["identify", "-format", "%w %h", path]).stdout.split()
        return int(size[0]), int(size[1]), self.run(["convert", path, "rgb:-"], binary=True).stdout


# Plasma's task list draws the program's own picture at its size.
ICON_TOLERANCE = 8


class TaskEntry:
    """An entry of Plasma's task manager, as Breeze draws it: the application's icon in a frame,
    orange while the entry asks for attention."""

    def __init__(self, name, picture):
        self.name = name
        self.picture = picture

    @property
    def attention(self):
        red, _, blue = self.picture.pixel(2, self.picture.height // 2)
        return red - blue > 40

    def icon_difference(self, icon):
        """The least mean difference of a colour value between the icon, (width, height, rgb bytes),
        and the entry's pixels under it, over every place of the icon in the entry."""
        width, height, rgb = icon
        best = None
        for top in range(self.picture.height - height + 1):
            for left in range(self.picture.width - width + 1):
                seen = self.picture.crop(Rect(left, top, width, height)).rgb
                difference = sum(abs(a - b) for a, b in zip(seen, rgb)) / len(rgb)
                best = difference if best is None else min(best, difference)
        return float("inf") if best is None else best


# Plasma's own script language: every desktop a plain colour, as the Colour wallpaper paints it.
PLAIN_DESKTOP = """desktops().forEach(function (desktop) {
    desktop.wallpaperPlugin = 'org.kde.color';
    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];
    desktop.writeConfig('Color', '%s');
});""" % DESKTOP_HEX


class PlasmaX11(Plasma, X11Desktop):
    """KDE Plasma on X11 as Debian installs it: kwin_x11 with Breeze, and plasmashell."""

    def __init__(self, journey, program, **kwargs):
        super().__init__(journey, program, "kwin_x11", **kwargs)


class PlasmaWayland(Plasma, KWinWayland):
    """KDE Plasma on Wayland as Debian installs it: kwin_wayland with Xwayland, and plasmashell
    on Wayland."""

    def _start_window_manager(self):
        super()._start_window_manager()
        self._start_panel()

    def panel_env(self):
        return {**super().panel_env(), **self._program_env, "QT_QPA_PLATFORM": "wayland",
                "XDG_SESSION_TYPE": "wayland"}

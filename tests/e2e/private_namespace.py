"""A journey in a mount and network namespace of its own, with a /tmp of its own.

Desktop compositors take the first free X display (Xwayland's :0) and listen on abstract
sockets, which a network namespace keeps apart, and on files in /tmp, which a private mount of
it keeps apart: in such a namespace a whole desktop runs beside every other test and touches
no display of the machine. A checkout or a build that lives in /tmp is bound into the private
one at its place. A user who is not root makes it inside a user namespace of their own, where
the kernel allows one. Neither works in a chroot.
"""

import os
import shlex
import shutil
import subprocess
import sys

from xsession import JourneySkipped

# Set in the namespace, so that the journey enters it once.
INSIDE = "ZHUTKOMER_E2E_PRIVATE_NAMESPACE"


def enter():
    """Runs this script again inside a private namespace, unless it already runs in one."""
    if os.environ.get(INSIDE) == "1":
        return
    if shutil.which("unshare") is None:
        raise JourneySkipped("unshare is not installed (Debian package util-linux)")
    as_user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    namespace = ["unshare", *as_user, "--mount", "--net", "--propagation", "private"]
    # In a chroot the kernel makes no user namespace, and its root is no mount to make private.
    if subprocess.run([*namespace, "true"], stderr=subprocess.DEVNULL).returncode != 0:
        raise JourneySkipped("no private mount and network namespace here (it needs root or a user namespace,"
                             " outside a chroot)")
    script = " && ".join([*private_tmp(folders_under_tmp([os.getcwd(), *sys.argv])), *private_keymaps(),
                          'exec "$@"'])
    os.environ[INSIDE] = "1"
    sys.stdout.flush()
    os.execvp("unshare", [*namespace, "sh", "-c", script, "sh", sys.executable, *sys.argv])


def folders_under_tmp(paths):
    """The folders right under /tmp that hold any of the paths, such as a checkout or a build."""
    folders = set()
    for path in paths:
        real = os.path.realpath(path)
        if real.startswith("/tmp/") and os.path.exists(real):
            folders.add("/tmp/" + real[len("/tmp/"):].split("/")[0])
    return sorted(folders)


def private_tmp(kept):
    """Shell steps that put an empty /tmp of its own over /tmp, with the kept folders of the
    old one bound at their places in it."""
    # Each kept folder is held open (the shell takes descriptors 3 to 9; a journey names a
    # script, a program and its working folder), to be bound again once /tmp is covered.
    held = [(3 + n, shlex.quote(folder)) for n, folder in enumerate(kept)]
    steps = [f"exec {descriptor}<{folder}" for descriptor, folder in held]
    # The X sockets' folder as an X server expects it: world-writable and sticky.
    steps += ["mount -t tmpfs -o mode=1777 tmpfs /tmp", "mkdir -m 1777 /tmp/.X11-unix"]
    for descriptor, folder in held:
        steps += [f"mkdir {folder}", f"mount --no-canonicalize --bind /proc/self/fd/{descriptor} {folder}",
                  f"exec {descriptor}<&-"]
    return steps


# Where an X server that may write there (root's) compiles its keymap, in a file named after its
# display: the servers of namespaces side by side take the same numbers, and one that reads its
# keymap while another writes the same file cannot start ("Failed to compile keymap").
KEYMAPS = "/var/lib/xkb"


def private_keymaps():
    """A shell step that gives the namespace's X servers a keymap folder of their own."""
    return [f"mount -t tmpfs tmpfs {KEYMAPS}"] if os.path.isdir(KEYMAPS) and os.access(KEYMAPS, os.W_OK) else []


def holds_one_user():
    """Whether this runs in a user namespace that maps only its maker, as root: no other user
    (such as one to run a compositor that refuses root) can be taken on there."""
    with open("/proc/self/uid_map") as uid_map:
        return uid_map.read().split() != ["0", "0", "4294967295"]

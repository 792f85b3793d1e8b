#!/usr/bin/env python3
"""What the program brings to a Linux desktop: the tree that `cmake --install` lays out,
checked file by file and by the desktop's own validators; the README's commands in turn on
a fresh clone; and the Debian package that dpkg-buildpackage builds there, judged by
lintian, read back with dpkg-deb and installed with dpkg into a throwaway root."""

import argparse
import email.utils
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
RUNTIME_PACKAGES = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins", "qt6-wayland",
                    "qt6-translations-l10n",
                    "fonts-dejavu-core", "fonts-liberation")
TOOL_PACKAGES = {
    "desktop-file-validate": "desktop-file-utils",
    "appstreamcli": "appstream",
    "dpkg-deb": "dpkg",
    "dpkg-buildpackage": "dpkg-dev",
    "dh": "debhelper",
    "lintian": "lintian",
    "fakeroot": "fakeroot",
}
BINARY = "games/zhutkomer"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

ARGS = None


def tool(name):
    path = shutil.which(name)
    if not path:
        raise AssertionError(f"{name} is missing: install Debian's package {TOOL_PACKAGES[name]}")
    return path


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def expected_files():
    """Every file the program installs, relative to the prefix."""
    app_id = ARGS.app_id
    files = {
        BINARY,
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        "share/man/man6/zhutkomer.6.gz",
        "share/doc/zhutkomer/changelog.gz",
        "share/doc/zhutkomer/copyright",
    }
    files.update(f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png" for size in ICON_SIZES)
    return files


def files_under(root):
    return {str(path.relative_to(root)) for path in root.rglob("*") if path.is_file()}


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, localised ones as 'Name[ru]'."""
    entries = {}
    group = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            group = line
            continue
        if group == "[Desktop Entry]":
            key, _, value = line.partition("=")
            entries[key] = value
    return entries


def png_size(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG file")
    return struct.unpack(">II", data[16:24])


def depends_clauses(depends):
    """'a (>= 1), b | c' as [['a', 'b'...]...]: each clause its alternatives' names and
    version conditions."""
    clauses = []
    for clause in depends.split(","):
        alternatives = []
        for alternative in clause.split("|"):
            name, _, condition = alternative.strip().partition(" ")
            alternatives.append((name, condition.strip("() ")))
        clauses.append(alternatives)
    return clauses


class InstalledTree(unittest.TestCase):
    """cmake --install into a DESTDIR."""

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="zhutkomer-install-"))
        env = dict(os.environ, DESTDIR=str(cls.work))
        run(["cmake", "--install", ARGS.build, "--prefix", "/usr"], env=env)
        cls.prefix = cls.work / "usr"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_every_file_and_nothing_else(self):
        self.assertEqual(files_under(self.work), {f"usr/{name}" for name in expected_files()})
        binary = self.prefix / BINARY
        self.assertTrue(os.access(binary, os.X_OK))
        self.assertEqual(binary.read_bytes()[:4], b"\x7fELF")

    def test_desktop_entry_starts_the_installed_program_with_its_icon(self):
        path = self.prefix / f"share/applications/{ARGS.app_id}.desktop"
        entry = desktop_entry(path)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name[ru]"], "Жуткомер!")
        self.assertTrue(entry["Name"], "a name for every other language")
        self.assertTrue(entry["Comment"] and entry["Comment[ru]"])
        self.assertEqual(entry["Exec"], "zhutkomer")
        self.assertTrue((self.prefix / "games" / entry["Exec"]).is_file())
        self.assertEqual(entry["Icon"], ARGS.app_id)
        self.assertEqual(entry["Terminal"], "false")
        # A game: in games/, in section 6 of the manual and in Debian's section games.
        self.assertIn("Game", entry["Categories"].split(";"))
        # Qt names the windows' class after the executable.
        self.assertEqual(entry["StartupWMClass"], Path(entry["Exec"]).name)
        run([tool("desktop-file-validate"), path])

    def test_icons_in_every_size_of_the_theme(self):
        sources = {32: ARGS.resources / "MainIcon.png"}
        sources.update({size: ARGS.resources / f"icons/zhutkomer-{size}.png" for size in ICON_SIZES if size != 32})
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = self.prefix / f"share/icons/hicolor/{size}x{size}/apps/{ARGS.app_id}.png"
                self.assertEqual(png_size(icon), (size, size))
                self.assertEqual(icon.read_bytes(), sources[size].read_bytes(), "our own picture")

    def test_metainfo_describes_the_desktop_entry(self):
        path = self.prefix / f"share/metainfo/{ARGS.app_id}.metainfo.xml"
        component = ElementTree.parse(path).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        self.assertEqual(component.findtext("id"), ARGS.app_id)
        self.assertEqual(component.findtext("metadata_license"), "CC0-1.0")
        self.assertEqual(component.findtext("project_license"), "LicenseRef-proprietary")
        names = {name.get(XML_LANG): name.text for name in component.findall("name")}
        self.assertEqual(names["ru"], "Жуткомер!")
        self.assertIn(None, names, "an untranslated name")
        launchable = component.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        self.assertTrue((self.prefix / "share/applications" / launchable.text).is_file())
        self.assertEqual(component.find("releases/release").get("version"), ARGS.version)
        self.assertEqual(component.findtext("provides/binary"), "zhutkomer")
        validate_appstream("validate", path)
        # The tree as a whole: the metadata, the desktop entry it names and its icons.
        validate_appstream("validate-tree", self.work)

    def test_flashing_is_told_first_wherever_the_program_is_chosen(self):
        # In each language: the flashing, its rate, and the setting that calms it.
        told = {"en": ("flashes red", "ten times a second", "reduce"),
                "ru": ("мигает красным", "десят", "уменьш")}
        component = ElementTree.parse(self.prefix / f"share/metainfo/{ARGS.app_id}.metainfo.xml").getroot()
        paragraphs = component.findall("description/p")
        first = {"en": next(p for p in paragraphs if p.get(XML_LANG) is None),
                 "ru": next(p for p in paragraphs if p.get(XML_LANG) == "ru")}
        entry = desktop_entry(self.prefix / f"share/applications/{ARGS.app_id}.desktop")
        page = gzip.decompress((self.prefix / "share/man/man6/zhutkomer.6.gz").read_bytes()).decode()
        page_top = page[:page.index(".SH DESCRIPTION")]
        for language, words in told.items():
            places = {"metainfo's first paragraph": " ".join(first[language].text.split()),
                      "desktop entry's comment": entry["Comment" if language == "en" else f"Comment[{language}]"],
                      "manual page before its description": " ".join(page_top.split())}
            for place, text in places.items():
                for word in words:
                    with self.subTest(language=language, place=place, word=word):
                        self.assertIn(word, text)
        self.assertIs(paragraphs[0], first["en"], "the warning is the description's first paragraph")

    def test_manual_page_in_section_6(self):
        page = gzip.decompress((self.prefix / "share/man/man6/zhutkomer.6.gz").read_bytes()).decode()
        self.assertRegex(page, rf'^\.TH ZHUTKOMER 6 \S+ "zhutkomer {ARGS.version}"')
        self.assertIn(".SH NAME\nzhutkomer \\- ", page)
        self.assertNotIn("@", page, "a placeholder left unconfigured")

    def test_changelog_names_this_version(self):
        changelog = gzip.decompress((self.prefix / "share/doc/zhutkomer/changelog.gz").read_bytes()).decode()
        self.assertTrue(changelog.startswith(f"zhutkomer ({ARGS.version}) "), changelog.splitlines()[0])
        self.assertNotIn("@", changelog.replace("@example.org", ""), "a placeholder left unconfigured")
        # The latest entry's day is the release day that AppStream and the manual page give.
        signed = next(line for line in changelog.splitlines() if line.startswith(" -- "))
        day = email.utils.parsedate_to_datetime(signed.partition(">  ")[2]).date().isoformat()
        component = ElementTree.parse(self.prefix / f"share/metainfo/{ARGS.app_id}.metainfo.xml").getroot()
        self.assertEqual(component.find("releases/release").get("date"), day)


def validate_appstream(command, path):
    """appstreamcli passes a file with pedantic notes, the lowest level, and says so: none
    of any level may be left."""
    output = run([tool("appstreamcli"), command, "--pedantic", "--no-net", path])
    issues = [line for line in output.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
    if issues or "Validation was successful." not in output:
        raise AssertionError(f"appstreamcli {command} {path}:\n{output}")


class DebianPackage(unittest.TestCase):
    """The package that the README's package command built (ReadmeCommands), judged by
    lintian, read back with dpkg-deb and installed into a throwaway root."""

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="zhutkomer-deb-"))
        cls.deb = built_package(readme_folder())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def field(self, name):
        return run([tool("dpkg-deb"), "--field", self.deb, name]).strip()

    def test_lintian_finds_nothing_even_pedantic(self):
        # The binary packages and the build's record, at every level lintian has; a tag that
        # is right to stay belongs in debian/zhutkomer.lintian-overrides with its reason.
        changes = self.deb.with_suffix(".changes")
        result = subprocess.run([tool("lintian"), "--pedantic", "--display-info", "--fail-on", "error,warning,info,pedantic",
                                 "--tag-display-limit", "0", changes], capture_output=True, text=True)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        self.assertEqual((result.returncode, tags), (0, []), result.stdout + result.stderr)

    def test_control_fields(self):
        architecture = run(["dpkg", "--print-architecture"]).strip()
        self.assertEqual(self.field("Package"), "zhutkomer")
        self.assertEqual(self.field("Version"), ARGS.version)
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Architecture"), architecture)
        self.assertEqual(self.deb.name, f"zhutkomer_{ARGS.version}_{architecture}.deb")
        self.assertTrue(self.field("Maintainer"))
        self.assertIn("«Тест: маньяк ли ты?»: 34 questions", " ".join(self.field("Description").split()))
        self.assertIn("Depends", run([tool("dpkg-deb"), "--info", self.deb]))

    def test_depends_on_debians_qt_and_fonts_that_this_system_has(self):
        clauses = depends_clauses(self.field("Depends"))
        names = {name for clause in clauses for name, _ in clause}
        for package in RUNTIME_PACKAGES:
            self.assertIn(package, names)
        # This machine is a Debian 12 with Debian's packages: each clause must be met here.
        for clause in clauses:
            with self.subTest(clause=clause):
                self.assertTrue(any(self.installed_satisfies(name, condition) for name, condition in clause))

    @staticmethod
    def installed_satisfies(name, condition):
        query = subprocess.run(["dpkg-query", "-W", "-f", "${Status}\t${Version}", name],
                               capture_output=True, text=True)
        status, _, version = query.stdout.partition("\t")
        if query.returncode != 0 or not status.endswith("installed"):
            return False
        if not condition:
            return True
        relation, _, wanted = condition.partition(" ")
        return subprocess.run(["dpkg", "--compare-versions", version, relation, wanted]).returncode == 0

    def test_contents_are_the_installed_tree_owned_by_root(self):
        listing = run([tool("dpkg-deb"), "--contents", self.deb]).splitlines()
        files = {}
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            if not mode.startswith("d"):
                files[path.removeprefix("./usr/")] = (mode, owner)
        self.assertEqual(set(files), expected_files())
        self.assertEqual(files[BINARY], ("-rwxr-xr-x", "root/root"))
        for name, (mode, owner) in files.items():
            self.assertEqual(owner, "root/root", name)
            if name != BINARY:
                self.assertEqual(mode, "-rw-r--r--", name)

    def throwaway_root(self, name):
        """An empty root for dpkg, and dpkg working on it as any user."""
        root = self.work / name
        admin = root / "var/lib/dpkg"
        (admin / "info").mkdir(parents=True)
        (admin / "updates").mkdir()
        (admin / "status").touch()
        # As any user: fakeroot lends dpkg the root's ownership of what it unpacks, and the
        # root is a folder of ours. Minimal images often keep dpkg from unpacking manuals
        # and documents: not here.
        dpkg = [tool("fakeroot"), "dpkg", "--force-not-root", f"--root={root}", "--log=/dev/null",
                "--path-include=*"]
        # Lent the root's ownership, dpkg looks for ldconfig and start-stop-daemon, which a
        # user's PATH leaves out.
        env = dict(os.environ, PATH=f"{os.environ.get('PATH', '/usr/bin:/bin')}:/usr/sbin:/sbin")
        return root, lambda *args: run(dpkg + list(args), env=env)

    def test_installs_and_removes_with_dpkg_in_a_throwaway_root(self):
        root, dpkg = self.throwaway_root("root")
        # The dependencies live on this system, not in the empty root.
        dpkg("--force-depends", "--install", self.deb)
        self.assertIn("install ok installed", dpkg("--status", "zhutkomer"))
        for name in expected_files():
            self.assertTrue((root / "usr" / name).is_file(), name)
        libraries = run(["ldd", root / "usr" / BINARY])
        self.assertNotIn("not found", libraries)
        self.assertIn("libQt6Widgets.so.6", libraries)

        dpkg("--remove", "zhutkomer")
        self.assertEqual(files_under(root / "usr") if (root / "usr").exists() else set(), set())

    def test_installing_it_has_fontconfig_complete_the_font_cache(self):
        # A stand-in for Debian's fontconfig with the interest its package declares: the
        # install leaves fontconfig's trigger pending, whose work is fontconfig's own.
        root, dpkg = self.throwaway_root("fonts-root")
        admin = root / "var/lib/dpkg"
        (admin / "status").write_text("Package: fontconfig\nStatus: install ok installed\nVersion: 1\n"
                                      "Architecture: all\nMaintainer: stand-in\nDescription: stand-in\n\n")
        (admin / "info/fontconfig.list").touch()
        (admin / "triggers").mkdir()
        (admin / "triggers/File").write_text("/usr/share/fonts fontconfig/noawait\n")
        dpkg("--force-depends", "--no-triggers", "--install", self.deb)
        self.assertIn("Triggers-Pending: /usr/share/fonts", dpkg("--status", "fontconfig"))

class ReadmeCommands(unittest.TestCase):
    """The README's commands one after another on a fresh clone, as a newcomer types them:
    run (without a display here), install into a DESTDIR, package, and run and install
    again. The package stays in the build tree for DebianPackage."""

    @classmethod
    def setUpClass(cls):
        cls.work = readme_folder()
        shutil.rmtree(cls.work, ignore_errors=True)
        cls.clone = cls.work / "zhutkomer"
        copy_checkout(ARGS.source, cls.clone)
        home = cls.work / "home"
        home.mkdir()
        # Nothing of the suite's own build, display or settings: the clone builds where the
        # README says, and dpkg-buildpackage reads no user's configuration or options.
        cls.env = {name: value for name, value in os.environ.items()
                   if name not in ("BUILD_DIR", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME")
                   and not name.startswith("DEB_")}
        cls.env["HOME"] = str(home)

    @classmethod
    def tearDownClass(cls):
        # Only the package and its records are kept.
        for name in ("zhutkomer", "home", "stage", "stage-after-package"):
            shutil.rmtree(cls.work / name, ignore_errors=True)

    def command(self, *command, **env):
        result = subprocess.run(command, cwd=self.clone, env=dict(self.env, **env), capture_output=True,
                                text=True, timeout=COMMAND_SECONDS)
        return result.returncode, result.stdout + result.stderr

    def check_run(self):
        status, output = self.command("./scripts/run")
        self.assertEqual(status, 1, output)
        self.assertIn("No display can be reached", output)
        self.assertTrue(os.access(self.clone / "build/bin/zhutkomer", os.X_OK))

    def check_install(self, stage):
        status, output = self.command("cmake", "--install", "build", "--prefix", "/usr", DESTDIR=str(stage))
        self.assertEqual(status, 0, output)
        self.assertEqual(files_under(stage), {f"usr/{name}" for name in expected_files()})

    def test_run_install_package_then_run_and_install_again(self):
        self.check_run()
        self.check_install(self.work / "stage")
        status, output = self.command(tool("dpkg-buildpackage"), "-us", "-uc", "-b")
        self.assertEqual(status, 0, output)
        built_package(self.work)
        self.check_run()
        self.check_install(self.work / "stage-after-package")


def readme_folder():
    return Path(ARGS.build) / "readme-commands"


def built_package(folder):
    architecture = run(["dpkg", "--print-architecture"]).strip()
    package = folder / f"zhutkomer_{ARGS.version}_{architecture}.deb"
    if not package.is_file():
        raise AssertionError(f"no {package.name} in {folder}: {sorted(p.name for p in folder.glob('*'))}")
    return package


# Each command: a build of the program alone on a busy two-core machine.
COMMAND_SECONDS = 600


def copy_checkout(source, target):
    """The files a fresh clone has: those git tracks, and new ones not yet committed; from
    sources without git, all but the build folders that .gitignore names."""
    if not shutil.which("git") or subprocess.run(["git", "-C", source, "rev-parse"], capture_output=True).returncode:
        ignored = shutil.ignore_patterns("build*", "obj-*", ".cache", "__pycache__")
        shutil.copytree(source, target, symlinks=True,
                        ignore=lambda folder, names: ignored(folder, names) if Path(folder) == Path(source) else set())
        return
    listed = run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
    for name in filter(None, listed.split("\0")):
        path = Path(source) / name
        if not path.exists() and not path.is_symlink():
            continue  # deleted in the work tree, not yet committed
        (target / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(path, target / name, follow_symlinks=False)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the configured and built build folder")
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--source", required=True, help="the checkout the build was made from")
    ARGS, rest = parser.parse_known_args()
    # dpkg-buildpackage, lintian and dpkg keep their temporary files in a folder of this run's alone.
    with tempfile.TemporaryDirectory(prefix="zhutkomer-packaging-") as private:
        os.environ["TMPDIR"] = private
        tempfile.tempdir = None
        result = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()

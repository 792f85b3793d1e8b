#!/usr/bin/env python3
"""Compiles the Windows resource script with MinGW's windres and reads the compiled
resources back: the version block, its string table and translation, and the main icon."""

import argparse
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
LANGUAGE_RUSSIAN = 0x0419
WINDRES_PACKAGE = "binutils-mingw-w64-x86-64"

ARGS = None
COMPILED = b""


def align4(offset):
    return (offset + 3) & ~3


def read_id(data, offset):
    """A resource type or name: an ordinal (0xFFFF, number) or a zero-ended UTF-16 text."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The entries of a .res file as {(type, name): (language, bytes)}."""
    entries = {}
    offset = 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, after = read_id(data, offset + 8)
        name, after = read_id(data, after)
        after = align4(after)
        _data_version, _flags, language = struct.unpack_from("<IHH", data, after)
        body_at = offset + header_size
        if data_size:  # the file opens with an empty entry
            key = (kind, name)
            if key in entries:
                raise AssertionError(f"resource {key} occurs twice")
            entries[key] = (language, data[body_at:body_at + data_size])
        offset = align4(body_at + data_size)
    return entries


class VersionNode:
    """One node of a version resource: key, value and children, as in VS_VERSIONINFO."""

    def __init__(self, data, offset=0):
        length, value_length, self.is_text = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            raise AssertionError(f"version node of length 0 at {offset}")
        end = offset + length
        key_end = offset + 6
        while struct.unpack_from("<H", data, key_end)[0] != 0:
            key_end += 2
        self.key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = align4(key_end + 2)
        size = value_length * 2 if self.is_text else value_length
        self.value = data[value_at:value_at + size]
        self.children = []
        child = align4(value_at + size)
        while child < end:
            node = VersionNode(data, child)
            self.children.append(node)
            child = align4(child + node.length)
        self.length = length

    def text(self):
        if not self.is_text:
            raise AssertionError(f"value of {self.key!r} is not text")
        return self.value.decode("utf-16-le").rstrip("\0")

    def child(self, key):
        found = [node for node in self.children if node.key == key]
        if len(found) != 1:
            raise AssertionError(f"{self.key!r} has {len(found)} children {key!r}, not one")
        return found[0]


def compile_script(script, windres, preprocessor, folder):
    found = shutil.which(windres)
    if found is None:
        sys.exit(f"{windres} was not found: the resource script cannot be compiled. "
                 f"It comes with Debian's package {WINDRES_PACKAGE}.")
    output = Path(folder) / "Project1.res"
    command = [found, "--preprocessor", preprocessor]
    command += [f"--preprocessor-arg={arg}" for arg in ("-E", "-xc", "-DRC_INVOKED")]
    command += ["-O", "res", str(script), str(output)]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"windres failed ({result.returncode}):\n{result.stderr}")
    return output.read_bytes()


class ResourceScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = read_res(COMPILED)

    def resource(self, kind, name):
        self.assertIn((kind, name), self.entries, f"no resource of type {kind} named {name!r}")
        language, body = self.entries[(kind, name)]
        self.assertEqual(language, LANGUAGE_RUSSIAN, f"language of {name!r}")
        return body

    def version(self):
        root = VersionNode(self.resource(RT_VERSION, 1))
        self.assertEqual(root.key, "VS_VERSION_INFO")
        return root

    def test_fixed_part(self):
        fixed = struct.unpack("<13I", self.version().value)
        expected = {
            "signature": 0xFEEF04BD,
            "structure version": 0x00010000,
            "file version, high": 0x00010000,
            "file version, low": 0x00000000,
            "product version, high": 0x00010000,
            "product version, low": 0x00000000,
            "flags mask": 0x3F,
            "flags": 0,
            "operating system": 0x00000004,  # VOS__WINDOWS32, not VOS_NT_WINDOWS32
            "file type": 1,
            "file subtype": 0,
            "file date, high": 0,
            "file date, low": 0,
        }
        for (field, want), got in zip(expected.items(), fixed):
            with self.subTest(field=field):
                self.assertEqual(got, want, f"{field}: {got:#x}")

    def test_string_table(self):
        files = self.version().child("StringFileInfo")
        self.assertEqual([table.key for table in files.children], ["041904E3"])
        table = files.children[0]
        expected = [
            ("CompanyName", "Жуткие программы"),
            ("FileDescription", ""),
            ("FileVersion", "666"),
            ("InternalName", ""),
            ("LegalCopyright", ""),
            ("LegalTrademarks", ""),
            ("OriginalFilename", ""),
            ("ProductName", ""),
            ("ProductVersion", "666"),
            ("Comments", "Желаем удачных результатов!"),
        ]
        self.assertEqual([(node.key, node.text()) for node in table.children], expected)

    def test_translation(self):
        translation = self.version().child("VarFileInfo").child("Translation")
        self.assertFalse(translation.is_text)
        self.assertEqual(struct.unpack("<2H", translation.value), (LANGUAGE_RUSSIAN, 1251))

    def test_main_icon(self):
        group = self.resource(RT_GROUP_ICON, "MAINICON")
        reserved, kind, count = struct.unpack_from("<3H", group)
        self.assertEqual((reserved, kind, count), (0, 1, 1), "one icon image")
        width, height, colours, _, planes, bits, size, image_id = struct.unpack_from("<4B2HIH", group, 6)
        self.assertEqual((width, height, colours, planes, bits), (32, 32, 0, 1, 24))
        image = self.resource(RT_ICON, image_id)
        self.assertEqual(len(image), size)
        # The image is the icon file's one image, header, colours and mask as they are.
        icon = Path(ARGS.icon).read_bytes()
        image_size, image_at = struct.unpack_from("<II", icon, 14)
        self.assertEqual(image, icon[image_at:image_at + image_size])


def main():
    global ARGS, COMPILED
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--windres", default="x86_64-w64-mingw32-windres")
    parser.add_argument("--preprocessor", default="cpp", help="a C preprocessor taking -E")
    parser.add_argument("--script", required=True, type=Path)
    parser.add_argument("--icon", required=True, type=Path, help="the icon file the script names")
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory() as folder:
        COMPILED = compile_script(ARGS.script, ARGS.windres, ARGS.preprocessor, folder)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()

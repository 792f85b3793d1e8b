"""The numbers of the window's stored layout, read from window/form/Unit1.dfm itself, so that
a change to the layout is one edit: the form's place and client size, and each control's
rectangle (left, top, width, height) before scaling."""

import os
import re

LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                           "window", "form", "Unit1.dfm")
GEOMETRY = ("Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight")


def read(path=LAYOUT_FILE):
    """{object name: {property: integer}} for the form and the controls directly on it."""
    objects = {}
    names = []
    with open(path, encoding="utf-8") as layout:
        for line in layout:
            words = line.split()
            if words[:1] == ["object"]:
                names.append(words[1].rstrip(":"))
                objects[names[-1]] = {}
            elif words == ["end"]:
                names.pop()
            elif names and len(words) == 3 and words[0] in GEOMETRY and re.fullmatch(r"-?\d+", words[2]):
                objects[names[-1]][words[0]] = int(words[2])
    return objects


OBJECTS = read()
FORM = next(iter(OBJECTS))


def rect(name):
    """A control's stored rectangle: left, top, width, height."""
    control = OBJECTS[name]
    return control["Left"], control["Top"], control["Width"], control["Height"]


def client_size():
    form = OBJECTS[FORM]
    return form["ClientWidth"], form["ClientHeight"]


def position():
    """The outer top-left corner of the window."""
    form = OBJECTS[FORM]
    return form["Left"], form["Top"]

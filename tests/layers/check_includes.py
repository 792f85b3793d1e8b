#!/usr/bin/python3
"""Fails when a layer's code includes a header of a layer above it, however the include is
written: by the headers that the compiler read for each object of a layer in the last build
(Ninja's record of them, or the compiler's dependency files), and, for headers that no object
of their own layer includes, by their includes with a path, resolved as the compiler would
from the header's own folder.

Usage: check_includes.py BUILD_DIR LAYERS_FILE
LAYERS_FILE: one line a target: name, source folder, the targets it links to (tab-separated).
"""

import os
import re
import subprocess
import sys

OBJECT = re.compile(r"CMakeFiles/([^/]+)\.dir/")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def read_layers(path):
    folders, links = {}, {}
    with open(path, encoding="utf-8") as layers:
        for line in layers:
            name, folder, linked = line.rstrip("\n").split("\t")
            folders[name] = os.path.realpath(folder)
            links[name] = linked.split()
    return folders, links


def below(target, links, folders):
    """The folders of the target and of every layer it builds on."""
    seen, todo = set(), [target]
    while todo:
        name = todo.pop()
        if name in seen or name not in folders:
            continue
        seen.add(name)
        todo.extend(links[name])
    return {folders[name] for name in seen}


def ninja_deps(build):
    output = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, current = {}, None
    for line in output.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":")[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps


def depfile_deps(build):
    deps = {}
    for folder, _, files in os.walk(build):
        for name in files:
            if name.endswith(".o.d"):
                with open(os.path.join(folder, name), encoding="utf-8") as depfile:
                    text = depfile.read().replace("\\\n", " ")
                _, _, paths = text.partition(": ")
                deps[os.path.relpath(os.path.join(folder, name[:-2]), build)] = paths.split()
    return deps


def layer_of(path, owners):
    return owners.get(os.path.dirname(path))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, layers_file = sys.argv[1:]
    folders, links = read_layers(layers_file)
    owners = {folder: name for name, folder in sorted(folders.items(), reverse=True)}
    allowed = {name: below(name, links, folders) for name in folders}
    deps = ninja_deps(build) if os.path.exists(os.path.join(build, "build.ninja")) else depfile_deps(build)

    problems, objects = [], 0
    for obj, headers in deps.items():
        match = OBJECT.search(obj)
        if not match or match.group(1) not in folders:
            continue
        objects += 1
        target = match.group(1)
        for header in headers:
            path = os.path.realpath(os.path.join(build, header))
            if layer_of(path, owners) is not None and os.path.dirname(path) not in allowed[target]:
                problems.append(f"{obj} ({target}) reads {path}, of {layer_of(path, owners)}, a layer it does not build on")
    if objects == 0:
        print(f"no record of what the layers' objects include in {build}: build first", file=sys.stderr)
        return 1

    for target, folder in folders.items():
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".h"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as header:
                includes = QUOTED_INCLUDE.findall(header.read())
            for include in includes:
                path = os.path.realpath(os.path.join(folder, include))
                owner = layer_of(path, owners)
                if os.path.exists(path) and owner is not None and os.path.dirname(path) not in allowed[target]:
                    problems.append(f"{os.path.join(folder, name)} includes {include}, of {owner}, a layer it does not build on")

    for problem in sorted(set(problems)):
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Prints the journeys of a journey script, one a line: the keys of its JOURNEYS table, read
from the script's text without running it, so that the build can register one test per
journey on a machine that has none of the harness's libraries.

A key is a string, or, spread from a comprehension `**{name: ... for name in TABLE}`, each key
of a table of the script given as a literal whose keys are strings.

Usage: list_journeys.py SCRIPT
"""

import ast
import sys


def literal_keys(node, tables):
    if isinstance(node, ast.Dict):
        return [key.value for key in node.keys if isinstance(key, ast.Constant)]
    if isinstance(node, (ast.Tuple, ast.List, ast.Set)):
        return [element.value for element in node.elts]
    if isinstance(node, ast.Name):
        return literal_keys(tables[node.id], tables)
    raise ValueError(f"line {node.lineno}: journey names must be written out, not computed")


def journeys(source):
    module = ast.parse(source)
    tables = {target.id: statement.value for statement in module.body if isinstance(statement, ast.Assign)
              for target in statement.targets if isinstance(target, ast.Name)}
    if "JOURNEYS" not in tables or not isinstance(tables["JOURNEYS"], ast.Dict):
        raise ValueError("no JOURNEYS = {...} table")
    names = []
    for key, value in zip(tables["JOURNEYS"].keys, tables["JOURNEYS"].values):
        if key is not None:
            names.append(ast.literal_eval(key))
        elif isinstance(value, ast.DictComp) and len(value.generators) == 1:
            names.extend(literal_keys(value.generators[0].iter, tables))
        else:
            raise ValueError(f"line {value.lineno}: only a comprehension over a table may be spread into JOURNEYS")
    return names


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as script:
        try:
            names = journeys(script.read())
        except (ValueError, KeyError) as problem:
            print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
            return 1
    print("\n".join(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The pictures kept in the resources folder are the ones the drawer draws: it draws them
again into a throwaway folder, and every file must come out byte for byte the same."""

import filecmp
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} FACE_DRAWER RESOURCES_FOLDER")
    drawer, kept = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([drawer, folder], check=True)
        drawn = sorted(str(path.relative_to(folder)) for path in Path(folder).rglob("*") if path.is_file())
        if not drawn:
            sys.exit("the drawer wrote nothing")
        differ = [name for name in drawn if not filecmp.cmp(Path(folder) / name, kept / name, shallow=False)]
    if differ:
        sys.exit(f"drawn anew, these differ from the kept files: {', '.join(differ)}; "
                 f"draw them again with: face_drawer {kept}")
    print(f"{len(drawn)} pictures drawn again, each the same as the kept one: {', '.join(drawn)}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Measure every file under data/ and enforce the limits the game relies on.

Usage: /usr/bin/python3 tools/assets/check_assets.py [--data DIR]
Prints tables of figures; exits 1 if any limit is broken. The checks are in
checks/, one module per kind of file; the screen's numbers come from the
game's headers through tools/lib/layout.py.
"""
import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))  # layout

from checks.fonts import check_fonts  # noqa: E402
from checks.images import check_images, explosion_frames, keyed_layout  # noqa: E402
from checks.report import failures  # noqa: E402
from checks.screen import check_blocks, check_contrast  # noqa: E402
from checks.sound import check_music, check_sounds  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", type=pathlib.Path, default=ROOT / "data")
    args = ap.parse_args()
    arrays = check_images(args.data)
    keyed_layout(arrays)
    if "explosion.png" in arrays:
        explosion_frames(arrays["explosion.png"])
    check_blocks(arrays)
    check_contrast(arrays)
    loudest = check_music(args.data)
    check_sounds(args.data, loudest)
    check_fonts(args.data)
    lic = (args.data / "LICENSES.md")
    if not lic.exists():
        failures.append("LICENSES.md missing")
    print()
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    print("all limits met")
    return 0


if __name__ == "__main__":
    sys.exit(main())

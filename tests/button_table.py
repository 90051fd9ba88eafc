#!/usr/bin/python3
"""The Python tools' button list (tools/lib/buttons.py) is the game's: the
simulator takes every name it reads and no pair's name, and a table line out
of its one form stops the reader instead of leaving a button out.
Usage: button_table.py SIM   (from the project root)
"""
import os
import pathlib
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "lib"))
import buttons  # noqa: E402
import simrun  # noqa: E402

SIM = os.path.abspath(sys.argv[1])

# A row as written, and what a slip makes of it.
BROKEN = [
    ("ROW(B, 13, 21, PRESSED)", "ROW(B, 13, 21, PRESSD)"),
    ("ROW(B, 13, 21, PRESSED)", "ROW(B, 13 21, PRESSED)"),
    ("ROW(B, 13, 21, PRESSED)", "ROW(B, 14, 21, PRESSED)"),
    ("ROW(X, 14, 22, PRESSED)", "ROW(B, 14, 22, PRESSED)"),
    ("ROW(L, 10, 24, PRESSED)         \\", "ROW(L, 10, 24, PRESSED)"),
    ("    ROW(UP, 0, 0, DIRECTION)", "    /* the pad */ \\\n    ROW(UP, 0, 0, DIRECTION)"),
]


def sim_status(script):
    ran = simrun.run(SIM, script, merge=False)
    return ran.status, ran.err


def main():
    failures = []
    names = " ".join(buttons.BUTTON_BITS)
    if len(buttons.ROWS) < 18 or buttons.BUTTON_BITS["B"] != 13:
        failures.append(f"the table read short or wrong: {buttons.ROWS}")
    status, err = sim_status(f"hold {names}\nwait 20\nrelease {names}\nwait 20\n")
    if status != 0:
        failures.append(f"the simulator refused a name of the table: {err.strip()}")
    status, err = sim_status("hold UP_UPLEFT\n")
    if status != 2 or "unknown button" not in err:
        failures.append(f"a pair's state byte taken as a button name: {status} {err.strip()}")
    text = buttons.TABLE.read_text()
    with tempfile.TemporaryDirectory() as work:
        for right, wrong in BROKEN:
            if right not in text:
                failures.append(f"no line {right!r} in the table to break")
                continue
            path = pathlib.Path(work) / "button_table.h"
            path.write_text(text.replace(right, wrong, 1))
            try:
                buttons.read_table(path)
                failures.append(f"read a table with {wrong!r}")
            except buttons.TableError as error:
                print(f"ok    {wrong!r}: {error}")
    for failure in failures:
        print("FAIL  " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

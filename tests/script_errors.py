#!/usr/bin/python3
"""Script lines the simulator cannot take whole: each ends the sim with
status 2 and names its own line. Values at the very edge still run.
Usage: script_errors.py SIM   (from the project root)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "lib"))
from simrun import run  # noqa: E402

SIM = os.path.abspath(sys.argv[1])
LONGEST = 510  # characters a line may have, its newline aside

ERRORS = [
    ("wait 10\nwait 4294967296\n", 2, "number out of range"),
    ("\n# a comment\nwait -5\n", 3, "bad number"),
    ("ticks 4294967296\n", 1, "number out of range"),
    ("ticks 99999999999999999999999\n", 1, "number out of range"),
    ("wait 1\ntime 18446744073709551616\n", 2, "number out of range"),
    ("time 9223372036854775808\n", 1, "number out of range"),
    ("#" + "x" * (LONGEST - 1) + "\nwait 5\n#" + "x" * LONGEST + "\nwait 5\n", 3,
     "line too long"),
    ("board\n......\n" + "." * 600 + "\n", 3, "line too long"),
]

# The largest tick count, a line of the longest length, and a wrap.
EDGE = "ticks 4294967295\n#" + "x" * (LONGEST - 1) + "\nwait 1\ndump\n"


def main():
    failures = []
    for script, line, reason in ERRORS:
        ran = run(SIM, script, merge=False)
        expected = f"pelmora-sim: -:{line}: {reason}"
        if ran.status != 2 or not ran.err.startswith(expected):
            failures.append(f"{script[:40]!r}...: status {ran.status}, {ran.err[:80]!r}; "
                            f"expected 2, {expected!r}")
    ran = run(SIM, EDGE, merge=False)
    if ran.status != 0 or " tick=0\n" not in ran.out:
        failures.append(f"edge values: status {ran.status}, {ran.err[:200]!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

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
TAPS_QUEUED = 32  # taps, each a down and an up, that one pass may queue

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
    ("tap 10\n", 1, "tap needs X Y"),
    ("wait 5\ntap 10 20 30\n", 2, "tap needs X Y"),
    ("drag 1 2 3\n", 1, "drag needs X1 Y1 X2 Y2 [MS]"),
    ("drag 1 2 3 4 5 6\n", 1, "drag needs X1 Y1 X2 Y2 [MS]"),
    ("tap 320 0\n", 1, "number out of range"),
    ("drag 0 0 5 240\n", 1, "number out of range"),
    ("tap -1 5\n", 1, "bad number"),
    ("drag 0 0 1 x\n", 1, "bad number"),
    ("drag 0 0 1 1 4294967296\n", 1, "number out of range"),
    # Touches wait for the game's next logic frame; 32 taps fill the queue.
    ("tap 1 1\n" * (TAPS_QUEUED + 1), TAPS_QUEUED + 1, "too many touches at once"),
]

# The largest tick count, a line of the longest length, the screen's last
# pixel, a drag of no time, a full touch queue, and a wrap.
EDGE = ("ticks 4294967295\n#" + "x" * (LONGEST - 1) + "\ndrag 0 0 319 239 0\n" +
        "tap 319 239\n" * (TAPS_QUEUED - 1) + "wait 1\ndump\n")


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

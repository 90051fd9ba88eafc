#!/usr/bin/python3
"""Script lines the simulator cannot take whole: each ends the sim with
status 2 and names its own line. Values at the very edge still run.
Usage: script_errors.py SIM   (from the project root)
"""
import os
import subprocess
import sys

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


def run(script):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([SIM, "-"], input=script.encode(), env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode()


def main():
    failures = []
    for script, line, reason in ERRORS:
        status, _, err = run(script)
        expected = f"pelmora-sim: -:{line}: {reason}"
        if status != 2 or not err.startswith(expected):
            failures.append(f"{script[:40]!r}...: status {status}, {err[:80]!r}; "
                            f"expected 2, {expected!r}")
    status, out, err = run(EDGE)
    if status != 0 or " tick=0\n" not in out:
        failures.append(f"edge values: status {status}, {err[:200]!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

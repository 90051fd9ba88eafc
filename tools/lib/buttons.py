"""The console's buttons as src/input/button_table.h lists them, read from
that header rather than restated: each button's name (as a simulator script
spells it), its bit of the button word and its kind.

    sys.path.insert(0, "tools/lib"); from buttons import BUTTON_BITS, word

A line of the table that is not a row in the header's one form stops the
import with the line that failed, so the tools never run on a partial list.
Run as a program, it prints one row a line: name, bit, kind.
"""
import pathlib
import re
import sys
from collections import namedtuple

TABLE = pathlib.Path(__file__).resolve().parents[2] / "src" / "input" / "button_table.h"
KINDS = ("DIRECTION", "HELD", "PRESSED")
START = "#define PELMORA_BUTTONS(ROW)"
ROW = re.compile(r"\s*ROW\((\w+), (\d+), (\d+), (\w+)\)\s*(\\?)\s*")

Button = namedtuple("Button", "name bit state kind")


class TableError(Exception):
    pass


def read_table(path=TABLE):
    """The table's rows, in word-bit order."""
    lines = pathlib.Path(path).read_text().splitlines()
    starts = [n for n, line in enumerate(lines) if line.startswith(START)]
    if len(starts) != 1:
        raise TableError(f"{path}: expected one '{START}' line, found {len(starts)}")
    rows = []
    for number, line in enumerate(lines[starts[0] + 1:], starts[0] + 2):
        match = ROW.fullmatch(line)
        if not match or match.group(4) not in KINDS:
            raise TableError(f"{path}:{number}: not a button row: {line!r}")
        name, bit, state, kind, more = match.groups()
        rows.append(Button(name, int(bit), int(state), kind))
        if not more:
            break
    else:
        raise TableError(f"{path}: the button table does not end")
    for place, row in enumerate(rows):
        if row.bit != place:
            raise TableError(f"{path}: {row.name} has bit {row.bit} in row {place}")
    if sum(1 for line in lines if line.lstrip().startswith("ROW(")) != len(rows):
        raise TableError(f"{path}: a row after the table's end")
    if len({row.name for row in rows}) != len(rows):
        raise TableError(f"{path}: a button name is used twice")
    return rows


ROWS = read_table()
BUTTON_BITS = {row.name: row.bit for row in ROWS}
DIRECTIONS = [row.name for row in ROWS if row.kind == "DIRECTION"]


def word(*names):
    """The button word with the named buttons down."""
    value = 0
    for name in names:
        value |= 1 << BUTTON_BITS[name]
    return value


if __name__ == "__main__":
    for row in ROWS:
        sys.stdout.write(f"{row.name} {row.bit} {row.kind}\n")

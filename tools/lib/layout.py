"""The screens' numbers as the game has them, by name: every constexpr row of
src/gfx/layout.h and of src/board/cell.h (the well's geometry).

    sys.path.insert(0, str(ROOT / "tools" / "lib"))
    import layout
    layout.PANEL_X                 # 220
    layout.value("MENU_SELECTED")  # (205, 193, 92)

A row of layout.h this cannot read fails the import; a name neither header
gives as a plain value fails where it is asked for (cell.h also holds rows
that are not the tools' business, such as COLOUR_COUNT).
"""
import ast
import operator
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
HEADERS = ("src/board/cell.h", "src/gfx/layout.h")
STRICT = "src/gfx/layout.h"  # every constexpr row of it must read
ROW = re.compile(r"^constexpr (int|SDL_Color) (\w+) = (.+?);")
# C++'s / on the headers' non-negative ints is Python's //.
OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
             ast.Div: operator.floordiv}


def _number(node, known):
    if isinstance(node, ast.Constant) and type(node.value) is int:
        return node.value
    if isinstance(node, ast.Name) and isinstance(known.get(node.id), int):
        return known[node.id]
    if isinstance(node, ast.BinOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](_number(node.left, known), _number(node.right, known))
    raise ValueError(ast.dump(node))


def _colour(text, known):
    if re.fullmatch(r"\w+", text):
        if not isinstance(known.get(text), tuple):
            raise ValueError(text)
        return known[text]
    r, g, b, _ = ast.literal_eval("(" + text.strip("{}") + ")")
    return (r, g, b)


def _read():
    known, unread = {}, {}
    for header in HEADERS:
        for number, line in enumerate((ROOT / header).read_text().splitlines(), 1):
            row = ROW.match(line)
            if not row:
                if header == STRICT and line.startswith("constexpr"):
                    raise SyntaxError("%s:%d: not a row layout.py reads" % (header, number))
                continue
            kind, name, text = row.groups()
            try:
                known[name] = (_number(ast.parse(text, mode="eval").body, known) if kind == "int"
                               else _colour(text, known))
            except (SyntaxError, ValueError, TypeError):
                if header == STRICT:
                    raise SyntaxError("%s:%d: %s is not a plain value" % (header, number, name))
                unread[name] = "%s:%d" % (header, number)
    return known, unread


VALUES, _UNREAD = _read()


def value(name):
    """The int, or the colour as (r, g, b), the headers give `name`."""
    if name in VALUES:
        return VALUES[name]
    if name in _UNREAD:
        raise LookupError("%s (%s) is not a plain value tools/lib/layout.py can read"
                          % (name, _UNREAD[name]))
    raise LookupError("%s is in none of %s" % (name, ", ".join(HEADERS)))


def __getattr__(name):
    if name.startswith("_"):
        raise AttributeError(name)
    return value(name)

"""What every check shares: the list of broken limits and the printed tables."""

failures = []


def limit(ok, what):
    if not ok:
        failures.append(what)
    return "ok" if ok else "FAIL"


def table(title, head, rows):
    print("\n== %s ==" % title)
    cells = [head] + [[str(c) for c in r] for r in rows]
    widths = [max(len(r[i]) for r in cells) for i in range(len(head))]
    for i, r in enumerate(cells):
        print("  " + "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  " + "  ".join("-" * w for w in widths))

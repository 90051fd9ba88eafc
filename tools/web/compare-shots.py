#!/usr/bin/python3
"""The browser's pictures and measures (check-page.js) against pelmora-sim's.

    compare-shots.py SIM-DIR WEB-DIR

Exact where the clocks agree; inside the well the rise may differ, so there
differences are counted and shown, not failed. Prints every finding, then
exits 1 if any failed.
"""
import json
import pathlib
import sys

from PIL import Image, ImageChops

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))
import layout  # noqa: E402

# x0, y0, x1, y1: the well's columns, top to bottom
WELL = (layout.WELL_X, 0, layout.WELL_X + layout.CELL_SIZE * layout.BOARD_COLUMNS,
        layout.SCREEN_HEIGHT)

sim_dir, web_dir = sys.argv[1:3]
failures = []


def load(folder, name):
    return Image.open(f"{folder}/{name}.png").convert("RGB")


def differing(a, b, box=None, outside=None):
    """Pixels that differ, inside box or outside the box `outside`."""
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    if box:
        return sum(1 for v in diff.crop(box).getdata() if v)
    count = sum(1 for v in diff.getdata() if v)
    if outside:
        count -= sum(1 for v in diff.crop(outside).getdata() if v)
    return count


def exact(web_name, sim_names):
    web = load(web_dir, web_name)
    counts = {}
    for sim_name in sim_names:
        sim = load(sim_dir, sim_name)
        if sim.size != web.size:
            failures.append(f"{web_name}: {web.size} pixels, the simulator's {sim.size}")
            return
        counts[sim_name] = differing(web, sim)
        if counts[sim_name] == 0:
            print(f"{web_name}: identical to the simulator's {sim_name}")
            return
    failures.append(f"{web_name}: differing pixels against the simulator: {counts}")


# The title's prompt blinks with a clock the two do not share: either phase.
exact("title", ["title", "title-blink"])
exact("menu", ["menu"])
exact("how-to-play", ["how-to-play"])
exact("title-again", ["title", "title-blink"])

web, sim = load(web_dir, "play"), load(sim_dir, "play")
outside = differing(web, sim, outside=WELL)
inside = differing(web, sim, box=WELL)
print(f"play: {outside} differing pixels outside the well, {inside} inside it")
if outside:
    failures.append(f"play: {outside} differing pixels outside the well")

report = json.load(open(f"{web_dir}/report.json"))
audio = report.get("audio") or {}
print(f"audio: {audio}")
if audio.get("state") != "running":
    failures.append(f"the AudioContext is {audio.get('state')}, not running")
if not audio.get("level", 0) > 0.01:
    failures.append(f"the menu's music is silent (peak {audio.get('level')})")
if not report.get("musicMenu", "").endswith("menu.ogg"):
    failures.append(f"the menu plays {report.get('musicMenu')!r}")
hidden, shown = report.get("hidden", {}), report.get("shownAgain", {})
print(f"tab hidden: {hidden}; shown again: {shown}")
if not hidden.get("hidden") or hidden.get("audio") != "suspended":
    failures.append(f"a hidden tab does not silence the game: {hidden}")
if shown.get("hidden") or shown.get("audio") != "running":
    failures.append(f"the tab shown again does not sound: {shown}")
if not differing(load(web_dir, "running"), load(web_dir, "running-later")):
    failures.append("the game stands still after its countdown (paused by a tab hidden earlier?)")
if differing(load(web_dir, "hidden-paused"), load(web_dir, "hidden-paused-later")):
    failures.append("the game runs on after its tab was hidden")
if "Thanks for playing" not in report.get("quitText", ""):
    failures.append(f"Quit shows {report.get('quitText')!r}")
if "Game exited normally" not in report.get("lines", []):
    failures.append("Quit printed no 'Game exited normally'")
print(f"game over after {report.get('raisesToGameOver')} raises; "
      f"first frame {report.get('firstFrameMs')} ms; passes in play {report.get('passesPlay')}")

delays = sorted(report.get("effectDelays", []))
if delays:
    print(f"sound delay over {len(delays)} effects: median {delays[len(delays) // 2]:.1f} ms, "
          f"{delays[0]:.1f}-{delays[-1]:.1f} ms")
print(f"processor share: title {report.get('cpuTitle', 0):.1%}, "
      f"play {report.get('cpuPlay', 0):.1%}")

for failure in failures:
    print("ci-web: " + failure)
sys.exit(1 if failures else 0)

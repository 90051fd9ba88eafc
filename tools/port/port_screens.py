#!/usr/bin/python3
"""The port's screens against the simulator's frames.

    port_screens.py refs SIM... -- OUT      the simulator's frames of the
        title, the menu and a game's first second, as OUT/STATE-N.png (SIM:
        the command that runs pelmora-sim, an emulator before it if need be)
    port_screens.py watch REFS STATE SECONDS [x86 REFS]

        waits for the X display ($DISPLAY) to show one of REFS/STATE-*.png
        enlarged by the largest whole scale that fits, centred on black,
        equal at RGB565 precision; says how many pixels differ from the
        nearest frame when none came. With x86 REFS, also says how many
        pixels of the shown frame differ from the nearest of those.

The simulator starts at the calendar second the port's run is held at
(PELMORA_TEST_TIME), so that the game deals the same well.
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 320, 240
SECOND = 1700000000


def tap(name):
    return f"hold {name}\nwait 16\nrelease all\n"


def shots(state, first, every, count):
    return "".join(f"wait {first if i == 0 else every}\nshot {{out}}/{state}-{i}.png\n"
                   for i in range(count))


# Title for two blinks, the menu, then Endless mode on EVIL (the port's run
# finds it kept in its settings) and a game's first second and a half: its
# countdown (game), and the first second after it (play).
SCRIPT = (shots("title", 100, 250, 10) + tap("B") +
          shots("menu", 300, 250, 3) + tap("B") + "wait 300\n" + tap("B") + "wait 300\n" +
          "hold DOWN\nwait 48\nrelease all\nwait 300\n" + tap("B") + "wait 300\n" +
          tap("DOWN") + "wait 300\n" + tap("B") + shots("game", 16, 16, 190) +
          shots("play", 16, 16, 60))


def refs(sim, out):
    os.makedirs(out, exist_ok=True)
    # The port's time() stands still at SECOND; the simulator's calendar is
    # set to it again before each step (none is a second long).
    script = SCRIPT.replace("{out}", os.path.abspath(out)).replace("wait ", f"time {SECOND}\nwait ")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(sim + ["-"], input=script, text=True, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    seen = set()
    for path in sorted(glob.glob(f"{out}/*.png")):
        picture = (os.path.basename(path).split("-")[0], rgb565(Image.open(path)).tobytes())
        if picture in seen:
            os.remove(path)
        seen.add(picture)


def rgb565(image):
    a = np.asarray(image.convert("RGB"), dtype=np.uint8)
    return np.stack([a[..., 0] >> 3, a[..., 1] >> 2, a[..., 2] >> 3], axis=-1)


def screen():
    """The X display's root window as RGB rows."""
    with tempfile.NamedTemporaryFile(suffix=".xwd") as f:
        subprocess.run(["xwd", "-root", "-silent", "-out", f.name], check=True)
        data = open(f.name, "rb").read()
    head = np.frombuffer(data[:100], dtype=">u4")
    width, height, order, bpp, row = head[4], head[5], head[7], head[11], head[12]
    masks = head[14:17]
    at = int(head[0]) + int(head[19]) * 12
    rows = np.frombuffer(data[at:at + row * height], dtype=np.uint8).reshape(height, row)
    step = bpp // 8
    assert step in (3, 4), f"xwd: {bpp} bits a pixel"
    pixels = rows[:, :width * step].reshape(height, width, step).astype(np.uint32)
    if order != 0:
        pixels = pixels[..., ::-1]
    words = sum(pixels[..., i] << (8 * i) for i in range(step))
    planes = [((words & m) >> (int(m) & -int(m)).bit_length() - 1).astype(np.uint8)
              for m in masks]
    return np.stack(planes, axis=-1)


def placed(shown):
    """The scale, the picture's corner and the 320 x 240 picture at RGB565
    precision, or the reason it is not placed as it should be."""
    height, width = shown.shape[:2]
    scale = min(width // WIDTH, height // HEIGHT)
    x, y = (width - WIDTH * scale) // 2, (height - HEIGHT * scale) // 2
    inner = shown[y:y + HEIGHT * scale, x:x + WIDTH * scale]
    outside = shown.astype(np.int32).sum() - inner.astype(np.int32).sum()
    if outside:
        return scale, (x, y), None, "lit pixels outside the picture"
    small = inner[::scale, ::scale]
    big = np.repeat(np.repeat(small, scale, axis=0), scale, axis=1)
    if (big != inner).any():
        return scale, (x, y), None, f"not whole {scale}x{scale} blocks"
    image = Image.fromarray(small, "RGB")
    return scale, (x, y), rgb565(image), None


def nearest(picture, frames):
    return min(int((picture != f).any(axis=-1).sum()) for f in frames)


def watch(refs_dir, state, seconds, x86=None):
    frames = [rgb565(Image.open(p)) for p in sorted(glob.glob(f"{refs_dir}/{state}-*.png"))]
    assert frames, f"no frames of {state} in {refs_dir}"
    best, why, end = None, "no screen", time.monotonic() + seconds
    while time.monotonic() < end:
        scale, corner, picture, why = placed(screen())
        if picture is not None:
            best = nearest(picture, frames)
            if best == 0:
                line = f"{state}: equal at {scale}x, corner {corner}"
                if x86:
                    x86_frames = [rgb565(Image.open(p))
                                  for p in sorted(glob.glob(f"{x86}/{state}-*.png"))]
                    line += f"; {nearest(picture, x86_frames)} pixels from x86's"
                print(line)
                return 0
        time.sleep(0.1)
    print(f"{state}: not seen in {seconds} s ({why or f'{best} pixels differ from the nearest'})")
    return 1


def main():
    if sys.argv[1] == "refs":
        cut = sys.argv.index("--")
        refs(sys.argv[2:cut], sys.argv[cut + 1])
        return 0
    if sys.argv[1] == "watch":
        return watch(sys.argv[2], sys.argv[3], float(sys.argv[4]),
                     sys.argv[5] if len(sys.argv) > 5 else None)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())

"""The steps of the emulated console's runs and their checks: one line per
check, the failures kept for the end; the screens compared with the
simulator's, moves through the menus that watch the screen, the guest's
processes, the launcher's report and the sound's WAV."""
import os
import time
import wave

import numpy

from console_references import LINES, L

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def bracket(before, after):
    return range(int(before) - 1, int(after) + 1)


def compare(refs, console, mode, name, shot, seconds):
    second = refs.second_of(name, shot, seconds)
    if second is None:
        shot.save(os.path.join(console.work, name + "-console.png"))
        check(False, "%s: %s differs from the simulator's (seconds %s, pixels differing %s)"
              % (mode, name, list(seconds), refs.differing(name, shot, seconds)))
    else:
        check(True, "%s: %s equals the simulator's at RGB565 (second %d)" % (mode, name, second))
    return second


def boot_to_title(args, console, mode):
    line = console.expect("@@ READY", 120)
    ready = time.monotonic() - console.started
    if not check(line is not None, "%s: init runs (%.1f s after qemu started)" % (mode, ready)):
        return None
    console.send("start " + mode)
    # The title is up when the framebuffer is no longer all one colour.
    deadline = console.started + args.title_bound
    while time.monotonic() < deadline:
        shot = numpy.asarray(console.screen("boot"))
        if shot.shape[:2] == (L.SCREEN_HEIGHT, L.SCREEN_WIDTH) and (shot != shot[0, 0]).any():
            took = time.monotonic() - console.started
            check(True, "%s: boot to title %.1f s (bound %d s)" % (mode, took, args.title_bound))
            return took
        time.sleep(0.2)
    check(False, "%s: no title within %d s" % (mode, args.title_bound))
    return None


def title_and_menu(refs, console, mode):
    """Title, then B: the menu. Answers the second the menu's wallpaper is of."""
    time.sleep(2.0)
    before = console.guest_time()
    title = console.screen("title")
    after = console.guest_time()
    compare(refs, console, mode, "title", title, bracket(before, after))
    # A tap the guest was too slow to see leaves the title: tap again.
    for _ in range(3):
        before = console.guest_time()
        console.tap("B")
        after = console.guest_time()
        menu = console.settled_screen("menu")
        second = refs.second_of("menu-0", menu, bracket(before, after))
        if second is not None or refs.second_of("title", menu, bracket(before, after)) is None:
            break
    return compare(refs, console, mode, "menu-0", menu, bracket(before, after))


def changed(console, name, before, polls=12):
    """Whether the screen leaves `before` within `polls` quarter seconds: a
    loaded guest may draw a move late, and acting again before then would
    act twice."""
    for _ in range(polls):
        if not numpy.array_equal(numpy.asarray(console.screen(name)), before):
            return True
        time.sleep(0.25)
    return False


def hold_to(refs, console, mode, button, name, second, tries=3):
    """Holds `button` half a second until the screen is the simulator's
    `name`: a hold runs to the menu's end unless the guest falls behind."""
    for _ in range(tries):
        console.hold(button, 0.5)
        shot = console.settled_screen(name)
        if refs.second_of(name, shot, [second]) is not None:
            return check(True, "%s: %s equals the simulator's at RGB565" % (mode, name))
    return compare(refs, console, mode, name, shot, [second]) is not None


def masked(picture, *regions):
    picture = picture.copy()
    for region in regions:
        picture[region] = 0
    return picture


def move_to(refs, console, mode, menu, line, second, tries=8):
    """Taps DOWN or UP until the cursor is on `line` of `menu` ("menu" or
    "endless"), as the simulator shows it. A loaded guest may miss a tap,
    or let one tap move two lines: each tap is chosen from where the cursor
    is now."""
    names = ["lines-%s-%d" % (menu, i) for i in range(LINES[menu])]
    shot = console.settled_screen(names[line])
    for _ in range(tries):
        at = next((i for i, name in enumerate(names)
                   if refs.second_of(name, shot, [second]) is not None), None)
        if at == line:
            return check(True, "%s: %s equals the simulator's at RGB565" % (mode, names[line]))
        if at is None:
            break
        before = numpy.asarray(shot)
        console.tap("DOWN" if at < line else "UP", 10)
        changed(console, names[line], before)
        shot = console.settled_screen(names[line])
    return compare(refs, console, mode, names[line], shot, [second]) is not None


def threads_are_processes(console, mode):
    game = [p for p in console.processes() if p[3] == "pelmora.gpe"]
    separate = len(game) >= 3 and all(pid == tgid for pid, tgid, _, _ in game)
    check(separate, "%s: the game's threads are processes of their own (pid, tgid): %s"
          % (mode, [(p[0], p[1]) for p in game]))
    return game


def launcher_report(console, mode):
    line = console.expect("@@ LAUNCHER ", 60)
    if not check(line is not None, "%s: the launcher starts" % mode):
        return
    fields = dict(part.split("=", 1) for part in line.split()[2:])
    check(fields.get("argv0") == "/usr/gp2x/gp2xmenu", "%s: launcher argv[0] %s"
          % (mode, fields.get("argv0")))
    check(fields.get("cwd") == "/usr/gp2x", "%s: launcher runs in %s" % (mode, fields.get("cwd")))
    check(fields.get("fds") == "0,1,2", "%s: launcher inherits descriptors %s"
          % (mode, fields.get("fds")))
    check(fields.get("others") == "none", "%s: no process of the game remains (%s)"
          % (mode, fields.get("others")))
    check(fields.get("dsp") == "ok", "%s: the launcher opens /dev/dsp (%s)" % (mode, fields.get("dsp")))
    check(fields.get("fb0") == "ok", "%s: the launcher opens /dev/fb0 (%s)" % (mode, fields.get("fb0")))


def sound_reached(console, mode, floor, seconds_wanted):
    """Seconds of the WAV whose RMS is at least `floor`."""
    try:
        with wave.open(console.wav) as w:
            rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
            frames = w.readframes(w.getnframes())
    except (OSError, EOFError, wave.Error) as error:
        check(False, "%s: no WAV (%s)" % (mode, error))
        return
    samples = numpy.frombuffer(frames, dtype=numpy.int16).reshape(-1, channels).astype(float)
    loud = 0
    for start in range(0, len(samples) - rate + 1, rate):
        if numpy.sqrt((samples[start:start + rate] ** 2).mean()) >= floor:
            loud += 1
    check(width == 2 and loud >= seconds_wanted,
          "%s: %d s of the WAV's %d s at RMS %.0f or more (wanted %d s)"
          % (mode, loud, len(samples) // rate, floor, seconds_wanted))


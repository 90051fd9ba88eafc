#!/usr/bin/python3
"""The game on the emulated console: qemu-system-arm -M versatilepb -cpu ti925t
booting our kernel with a root made here, the game driven through its button
FIFO from the serial port, its screens taken by QMP and compared with
pelmora-sim's, its sound taken as a WAV.

    console_system.py --kernel DIR --root ROOT.cpio.gz --sim build/pelmora-sim
                      --data data --work DIR [--level RMS] [RUN...]

Runs: "play" (title, menu, How to play, a game dealt from a second it
picks with a group made on purpose, pause, game over, back to the title,
Quit to the launcher), "term" (SIGTERM at the menu), "novt" (no
virtual terminal at all), "audio" (writes to /dev/dsp made to fail). Prints
one line per check; exits 1 if any failed. The runs are here; qemu and its
serial port in console_emulator.py, the simulator's pictures in
console_references.py, the steps and checks the runs share in
console_checks.py.

Boot to title was 2.2-11.6 s over 21 boots on two cores shared with other
builds; the bound is about four times the worst of those."""
import argparse
import sys
import time

import numpy

from console_checks import (boot_to_title, changed, check, compare, failures, hold_to,
                            launcher_report, masked, move_to, sound_reached,
                            threads_are_processes, title_and_menu)
from console_emulator import Console
from console_references import COUNTDOWN_DIGIT, OVER_SCORE, OVER_WELL, References, rgb565


def start_game(refs, console, menu_second):
    """From Endless mode's first line, a game dealt from a second with a
    group one swap away at a bottom corner. The cursor is held into the
    bottom left corner during the countdown. Answers the second the well was
    dealt from, as the countdown's picture shows it, and when the countdown
    had begun by; the second is None if the deal is no such second's."""
    now = console.guest_time()
    if now is None:
        return None, None
    start = refs.group_second(menu_second, int(now) + 2)
    console.send("clock %d" % start)
    console.expect("@@ CLOCK", 20)
    menu = numpy.asarray(console.screen("endless"))
    for _ in range(3):  # a missed tap is tapped again; a second B in the countdown does nothing
        console.tap("B")
        if changed(console, "countdown", menu, 8):
            break
    began = console.guest_time()  # the countdown's 3 s started before this
    console.buttons("LEFT", "DOWN")  # clamped at the corner, however many passes see it
    time.sleep(0.6)
    console.buttons()
    shot = rgb565(console.screen("countdown"))
    for second in (start, start + 1):
        reference = refs.game(menu_second, second, "LEFT")[0]["countdown"]
        if numpy.array_equal(masked(reference, COUNTDOWN_DIGIT), masked(shot, COUNTDOWN_DIGIT)):
            return second, began
    return None, began


def game(refs, console, menu_second):
    """A game dealt from a second the test picks: the well during the
    countdown, a group made on purpose, pause, and game over by pushing the
    stack up with L. Answers whether the game ended on the title."""
    for attempt in range(3):
        dealt, began = start_game(refs, console, menu_second)
        if dealt is None or refs.corner(menu_second, dealt) is not None:
            break
        # The game started a second late, in a deal without such a group:
        # back to the title through pause and SELECT, and again.
        print("note  the game started in second %d, whose deal has no group at a corner"
              % dealt, flush=True)
        console.tap("START")
        console.tap("SELECT")
        menu_second = title_and_menu(refs, console, "vt again")
        console.tap("B")
        if menu_second is None or not move_to(refs, console, "vt", "endless", 1, menu_second):
            return False
    if not check(dealt is not None, "vt: the well in the countdown equals the simulator's deal "
                 "(attempt %d)" % (attempt + 1)):
        return False
    corner = refs.corner(menu_second, dealt)
    if not check(corner is not None, "vt: a group is one swap away in second %d's deal" % dealt):
        return False
    if corner == "RIGHT":
        console.hold("RIGHT", 0.6)
    threads_are_processes(console, "vt play")
    pictures, score = refs.game(menu_second, dealt, corner)
    while console.guest_time() < began + 3.3:
        time.sleep(0.2)
    console.tap("B")
    time.sleep(0.5)
    console.tap("START")
    paused = rgb565(console.settled_screen("paused"))
    check(numpy.array_equal(paused, pictures["paused"]),
          "vt: the swap at the bottom %s corner made a group: paused with the simulator's "
          "score %d (pixels differing %d)"
          % (corner.lower(), score, int((paused != pictures["paused"]).sum())))
    console.tap("START")
    want = masked(pictures["over"], OVER_WELL, OVER_SCORE)
    over = False
    for presses in range(1, 31):
        console.tap("L")
        over = presses >= 8 and numpy.array_equal(
            masked(rgb565(console.screen("over")), OVER_WELL, OVER_SCORE), want)
        if over:
            break
    if not check(over, "vt: game over after %d presses of L, the screen outside the "
                 "well as the simulator's" % presses):
        return False
    console.tap("B")  # game over: B leaves for the title
    return True



def quit_to_launcher(refs, console, mode, second):
    """From the menu, Quit (its last line), and the launcher's report."""
    if second is None:
        console.hold("DOWN", 1.0)
    else:
        hold_to(refs, console, mode, "DOWN", "menu-4", second)
    console.tap("B")
    launcher_report(console, mode)


def play(args, refs):
    with Console(args, "play") as console:
        if boot_to_title(args, console, "vt") is None:
            return
        second = title_and_menu(refs, console, "vt")
        if second is None:
            return
        threads_are_processes(console, "vt menu")
        if move_to(refs, console, "vt", "menu", 1, second):
            console.tap("B")
            compare(refs, console, "vt", "howto", console.settled_screen("howto"), [second])
            hold_to(refs, console, "vt", "DOWN", "howto-back", second)
            console.tap("B")
            compare(refs, console, "vt", "menu-0b", console.settled_screen("menu"), [second])
        # A game: Endless mode, its first entry, a deal picked for a group, game over.
        console.tap("B")
        compare(refs, console, "vt", "lines-endless-0", console.settled_screen("endless"),
                [second])
        if move_to(refs, console, "vt", "endless", 1, second):
            if game(refs, console, second):
                second = title_and_menu(refs, console, "vt again")
            else:
                second = None
        quit_to_launcher(refs, console, "vt", second)
        line = console.expect("@@ EXIT", 30)
        check(line is not None, "vt: the launcher ends (%s)" % line)
    sound_reached(console, "vt", args.level, 5)


def term(args, refs):
    with Console(args, "term") as console:
        if boot_to_title(args, console, "vt") is None:
            return
        time.sleep(2.0)
        console.tap("B")
        threads_are_processes(console, "term")
        console.send("kill 15")
        launcher_report(console, "term")


def novt(args, refs):
    with Console(args, "novt") as console:
        if boot_to_title(args, console, "novt") is None:
            return
        quit_to_launcher(refs, console, "novt", title_and_menu(refs, console, "novt"))


def audio_retry(args, refs):
    with Console(args, "audio-retry") as console:
        if not check(console.expect("@@ READY", 120) is not None, "audio retry: init runs"):
            return
        console.send("run /bin/audio-retry")
        line = console.expect("@@ AUDIORETRY", 120)
        check(line is not None and line.split()[2] == "ok",
              "audio: the sound goes on after failed writes (%s)" % line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--icount", default="")
    parser.add_argument("--title-bound", type=int, default=45)
    parser.add_argument("--level", type=float, default=300.0)
    parser.add_argument("runs", nargs="*", default=["play", "term", "novt", "audio"])
    args = parser.parse_args()
    refs = References(args)
    for run in args.runs:
        print("== %s" % run, flush=True)
        {"play": play, "term": term, "novt": novt, "audio": audio_retry}[run](args, refs)
    if failures:
        print("%d failed: %s" % (len(failures), "; ".join(failures)))
        sys.exit(1)


if __name__ == "__main__":
    main()

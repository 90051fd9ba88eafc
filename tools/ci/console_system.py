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
one line per check; exits 1 if any failed.

Boot to title was 2.2-11.6 s over 21 boots on two cores shared with other
builds; the bound is about four times the worst of those."""
import argparse
import json
import os
import queue
import socket
import subprocess
import sys
import threading
import time
import wave

import numpy
from PIL import Image

BITS = {"UP": 0, "LEFT": 2, "DOWN": 4, "RIGHT": 6, "START": 8, "SELECT": 9, "L": 10, "R": 11,
        "A": 12, "B": 13, "X": 14, "Y": 15}
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Console:
    """One boot of the emulated console, ended by its PID."""

    def __init__(self, args, name):
        self.work = os.path.join(args.work, name)
        os.makedirs(self.work, exist_ok=True)
        self.qmp_path = os.path.join(self.work, "qmp.sock")
        self.wav = os.path.join(self.work, "sound.wav")
        self.log = open(os.path.join(self.work, "serial.log"), "w")
        cmdline = ("console=ttyAMA0 rdinit=/init quiet video=VGA-1:320x240M@60 "
                   "vt.global_cursor_default=0 consoleblank=0")
        command = ["qemu-system-arm", "-M", "versatilepb", "-cpu", "ti925t", "-m", "64",
                   "-kernel", os.path.join(args.kernel, "zImage"),
                   "-dtb", os.path.join(args.kernel, "versatile-pb.dtb"),
                   "-initrd", args.root, "-append", cmdline,
                   "-display", "none", "-serial", "stdio", "-monitor", "none",
                   "-audiodev", "wav,id=snd,path=" + self.wav,
                   "-global", "pl041.audiodev=snd",
                   "-qmp", "unix:%s,server=on,wait=off" % self.qmp_path, "-no-reboot"]
        if args.icount:
            command[1:1] = ["-icount", args.icount]
        self.started = time.monotonic()
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.qmp = None

    def _read(self):
        for raw in self.proc.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            self.log.write("%8.3f %s\n" % (time.monotonic() - self.started, line))
            self.log.flush()
            self.lines.put(line)
        self.lines.put(None)

    def expect(self, start, timeout):
        """The next line starting with `start`; earlier lines are dropped."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                return None
            if line.startswith(start):
                return line

    def send(self, text):
        self.proc.stdin.write((text + "\n").encode())
        self.proc.stdin.flush()

    def buttons(self, *names):
        word = 0
        for name in names:
            word |= 1 << BITS[name]
        self.send("b %x" % word)

    def tap(self, name, ms=80):
        """Held from the pass that reads it for `ms`: less than the 200 ms
        gate, so a gated button counts once."""
        self.send("t %x %d" % (1 << BITS[name], ms))
        self.expect("@@ TAPPED", 30)
        time.sleep(0.3)

    def hold(self, name, seconds):
        self.buttons(name)
        time.sleep(seconds)
        self.buttons()
        time.sleep(0.3)

    def guest_time(self):
        self.send("time")
        line = self.expect("@@ TIME ", 20)
        return float(line.split()[2]) if line else None

    def processes(self):
        self.send("ps")
        found = []
        while True:
            line = self.expect("@@ P", 20)
            if line is None or line.startswith("@@ PS END"):
                return found
            if line.startswith("@@ PROC "):
                pid, tgid, ppid, name = line.split()[2:6]
                found.append((int(pid), int(tgid), int(ppid), name))

    def _qmp(self, command, **arguments):
        if self.qmp is None:
            self.qmp = socket.socket(socket.AF_UNIX)
            self.qmp.connect(self.qmp_path)
            self.qmp_file = self.qmp.makefile("rw")
            self.qmp_file.readline()
            self._qmp("qmp_capabilities")
        self.qmp_file.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self.qmp_file.flush()
        while True:
            reply = json.loads(self.qmp_file.readline())
            if "return" in reply or "error" in reply:
                return reply

    def screen(self, name):
        path = os.path.join(self.work, name + ".ppm")
        reply = self._qmp("screendump", filename=path)
        if "error" in reply:
            raise RuntimeError("screendump: %s" % reply["error"])
        return Image.open(path).convert("RGB")

    def settled_screen(self, name, tries=20):
        """A screen that stays the same across two dumps half a second apart."""
        last = self.screen(name)
        for _ in range(tries):
            time.sleep(0.5)
            now = self.screen(name)
            if numpy.array_equal(numpy.asarray(last), numpy.asarray(now)):
                return now
            last = now
        return last

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.end()

    def end(self):
        try:
            if self.qmp is not None:
                self._qmp("quit")
        except OSError:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def rgb565(image):
    a = numpy.asarray(image.convert("RGB"), dtype=numpy.uint16)
    return (a[:, :, 0] >> 3 << 11) | (a[:, :, 1] >> 2 << 5) | (a[:, :, 2] >> 3)


TAP = "hold %s\nwait 16\nrelease all\nwait 300\n"
# The simulator's way through the screens the console run shows; "time"
# sets the second whose wallpaper the title shows and the menus keep.
REFERENCES = {
    "tour": "wait 300\ntime {T}\n"
            + "".join("wait %d\nshot out/title-%d.png\n" % (50 if i == 0 else 250, i)
                      for i in range(4))
            + TAP % "B" + "shot out/menu-0.png\n"
            + TAP % "DOWN"
            + TAP % "B" + "shot out/howto.png\n"
            + "hold DOWN\nwait 300\nrelease all\nwait 300\nshot out/howto-back.png\n"
            + TAP % "B" + "shot out/menu-0b.png\n"
            + "hold DOWN\nwait 300\nrelease all\nwait 300\nshot out/menu-4.png\n",
    # Every line of the main menu and of Endless mode's, for moves that
    # must know where the cursor is.
    "lines": "wait 300\ntime {T}\nwait 850\n" + TAP % "B" + "shot out/lines-menu-0.png\n"
             + "".join(TAP % "DOWN" + "shot out/lines-menu-%d.png\n" % i for i in range(1, 5))
             + "hold UP\nwait 300\nrelease all\nwait 300\n" + TAP % "B"
             + "shot out/lines-endless-0.png\n"
             + "".join(TAP % "DOWN" + "shot out/lines-endless-%d.png\n" % i for i in (1, 2)),
}
LINES = {"menu": 5, "endless": 3}


# A game in the simulator as the console run plays it: Endless mode's first
# entry started at calendar second {G}, the cursor taken to a bottom corner
# during the countdown (held there, so the number of moves does not matter),
# one swap after it, pause, resume, then L until the stack reaches the top.
GAME = ("wait 300\ntime {T}\nwait 850\n" + TAP % "B" + TAP % "B" + TAP % "DOWN"
        + "time {G}\nhold B\nwait 16\nrelease all\nwait 300\n"
        + "hold {CORNER} DOWN\nwait 600\nrelease all\nshot out/countdown.png\nwait 3000\n"
        + TAP % "B" + TAP % "START" + "shot out/paused.png\ndump\n" + TAP % "START"
        + TAP % "L" * 24 + "shot out/over.png\ndump\n")
# What a game's pictures may differ in: the countdown's digit, which counts
# on the guest's clock; at game over, the well (the rows pushed in between
# the L presses follow the clock too) and the score and speed it led to.
COUNTDOWN_DIGIT = (slice(96, 144), slice(136, 184))
OVER_WELL = (slice(0, 240), slice(112, 208))
OVER_SCORE = (slice(30, 90), slice(212, 320))


class References:
    """pelmora-sim's pictures, by name and second, made when first asked for."""

    def __init__(self, args):
        self.args = args
        self.made = set()
        self.games = {}

    def pictures(self, name, second):
        script = "lines" if name.startswith("lines") else "tour"
        folder = os.path.join(self.args.work, "sim-%s-%d" % (script, second))
        if (script, second) not in self.made:
            os.makedirs(os.path.join(folder, "out"), exist_ok=True)
            link = os.path.join(folder, "data")
            if not os.path.exists(link):
                os.symlink(os.path.abspath(self.args.data), link)
            with open(os.path.join(folder, "script.sim"), "w") as f:
                f.write(REFERENCES[script].format(T=second))
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            subprocess.run([os.path.abspath(self.args.sim), "script.sim"], cwd=folder, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            self.made.add((script, second))
        names = ["title-%d" % i for i in range(4)] if name == "title" else [name]
        found = []
        for n in names:
            path = os.path.join(folder, "out", n + ".png")
            if os.path.exists(path):
                found.append(rgb565(Image.open(path)))
        return found

    def game(self, menu_second, game_second, corner):
        """The simulator's game pictures (as RGB565) and its score when paused."""
        key = (menu_second, game_second, corner)
        if key not in self.games:
            folder = os.path.join(self.args.work, "sim-game-%d-%d-%s" % key)
            os.makedirs(os.path.join(folder, "out"), exist_ok=True)
            link = os.path.join(folder, "data")
            if not os.path.exists(link):
                os.symlink(os.path.abspath(self.args.data), link)
            with open(os.path.join(folder, "script.sim"), "w") as f:
                f.write(GAME.format(T=menu_second, G=game_second, CORNER=corner))
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            out = subprocess.run([os.path.abspath(self.args.sim), "script.sim"], cwd=folder,
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 timeout=300).stdout.decode("utf-8", "replace")
            scores = [int(word[6:]) for line in out.splitlines() if line.startswith("@state ")
                      for word in line.split() if word.startswith("score=")]
            pictures = {name: rgb565(Image.open(os.path.join(folder, "out", name + ".png")))
                        for name in ("countdown", "paused", "over")}
            self.games[key] = (pictures, scores[0] if scores else 0)
        return self.games[key]

    def corner(self, menu_second, second):
        """The bottom corner whose swap makes a group in `second`'s deal, if any."""
        return next((c for c in ("LEFT", "RIGHT")
                     if self.game(menu_second, second, c)[1] > 0), None)

    def group_second(self, menu_second, earliest):
        """The first calendar second from `earliest` with such a corner."""
        second = earliest
        while self.corner(menu_second, second) is None:
            second += 1
        return second

    def second_of(self, name, shot, seconds):
        """The second among `seconds` whose picture `name` equals `shot`, or None."""
        got = rgb565(shot)
        for second in seconds:
            for picture in self.pictures(name, second):
                if numpy.array_equal(picture, got):
                    return second
        return None

    def differing(self, name, shot, seconds):
        got = rgb565(shot)
        return [int((p != got).sum()) for s in seconds for p in self.pictures(name, s)]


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
        if shot.shape[:2] == (240, 320) and (shot != shot[0, 0]).any():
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
        # Quit: the last line of the menu.
        if second is None:
            console.hold("DOWN", 1.0)
        else:
            hold_to(refs, console, "vt", "DOWN", "menu-4", second)
        console.tap("B")
        launcher_report(console, "vt")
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
        second = title_and_menu(refs, console, "novt")
        if second is None:
            console.hold("DOWN", 1.0)
        else:
            hold_to(refs, console, "novt", "DOWN", "menu-4", second)
        console.tap("B")
        launcher_report(console, "novt")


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

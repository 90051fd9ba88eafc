#!/usr/bin/python3
"""The game on the emulated console: qemu-system-arm -M versatilepb -cpu ti925t
booting our kernel with a root made here, the game driven through its button
FIFO from the serial port, its screens taken by QMP and compared with
pelmora-sim's, its sound taken as a WAV.

    console_system.py --kernel DIR --root ROOT.cpio.gz --sim build/pelmora-sim
                      --data data --work DIR

Runs: "play" (title, menu, How to play, a game with swaps, pause, Quit to the
launcher), "term" (SIGTERM while playing), "novt" (no virtual terminal), and
the audio write-error check. Prints one line per finding; exits 1 on any
failure."""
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

BITS = {"UP": 0, "LEFT": 2, "DOWN": 4, "RIGHT": 6, "START": 8, "SELECT": 9,
        "A": 12, "B": 13, "X": 14, "Y": 15}
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Console:
    """One boot of the emulated console, ended by its PID."""

    def __init__(self, args, name, novt=False):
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
        self.novt = novt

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

    def press(self, name, hold=0.2, after=0.8):
        self.buttons(name)
        time.sleep(hold)
        self.buttons()
        time.sleep(after)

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


def sim_pictures(args, name, script):
    """Runs pelmora-sim on `script` (with `shot NAME` lines) in its own folder."""
    folder = os.path.join(args.work, "sim-" + name)
    os.makedirs(os.path.join(folder, "out"), exist_ok=True)
    if not os.path.exists(os.path.join(folder, "data")):
        os.symlink(os.path.abspath(args.data), os.path.join(folder, "data"))
    with open(os.path.join(folder, "script.sim"), "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([os.path.abspath(args.sim), "script.sim"], cwd=folder, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    return folder


def matches(args, what, shot, seconds, lead, tail):
    """`shot` (the console's) must equal the simulator's picture for one of the
    guest's `seconds`: `lead` runs up to the moment the wallpaper is dealt,
    `tail` after it, ending in shots named on/off."""
    got = rgb565(shot)
    for second in seconds:
        script = "time %d\n%s\n%s\n" % (second, lead, tail)
        folder = sim_pictures(args, "%s-%d" % (what, second), script)
        for phase in ("on", "off"):
            path = os.path.join(folder, "out", phase + ".png")
            if os.path.exists(path) and numpy.array_equal(rgb565(Image.open(path)), got):
                return check(True, "%s: equal to the simulator's at RGB565 (second %d, %s)"
                             % (what, second, phase))
    diffs = []
    for second in seconds:
        path = os.path.join(args.work, "sim-%s-%d" % (what, second), "out", "on.png")
        if os.path.exists(path):
            diffs.append(int((rgb565(Image.open(path)) != got).sum()))
    shot.save(os.path.join(args.work, what + "-console.png"))
    return check(False, "%s: differs from the simulator's (seconds %s, pixels differing %s)"
                 % (what, list(seconds), diffs))


SIM_PRESS = "hold %s\nwait 200\nrelease all\nwait 800"
SHOTS = "wait 300\nshot out/on.png\nwait 500\nshot out/off.png"


def bracket(before, after):
    return range(int(before), int(after) + 1)


def boot_to_title(args, console, mode):
    line = console.expect("@@ READY", 60)
    ready = time.monotonic() - console.started
    check(line is not None, "%s: init runs (%.1f s after qemu started)" % (mode, ready))
    if line is None:
        return None
    console.send("start " + mode)
    # The title is up when the framebuffer is no longer all one colour.
    deadline = time.monotonic() + args.title_bound
    while time.monotonic() < deadline:
        shot = numpy.asarray(console.screen("boot"))
        if shot.size and (shot != shot[0, 0]).any() and shot.shape[:2] == (240, 320):
            break
        time.sleep(0.25)
    else:
        check(False, "%s: no title within %d s" % (mode, args.title_bound))
        return None
    took = time.monotonic() - console.started
    check(took <= args.title_bound, "%s: boot to title %.1f s (bound %d s)"
          % (mode, took, args.title_bound))
    return took


def threads_are_processes(console, mode):
    game = [p for p in console.processes() if p[3] == "pelmora.gpe"]
    separate = len(game) >= 3 and all(pid == tgid for pid, tgid, _, _ in game)
    check(separate, "%s: the game's threads are processes of their own: %s"
          % (mode, [(p[0], p[1]) for p in game]))
    return game


def launcher_report(console, mode, expect_status):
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


def sound_level(args, console, mode, start, end, floor):
    """RMS of the WAV between two moments of the run (seconds since qemu started)."""
    with wave.open(console.wav) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        frames = w.readframes(w.getnframes())
    samples = numpy.frombuffer(frames, dtype=numpy.int16 if width == 2 else numpy.uint8)
    samples = samples.reshape(-1, channels).astype(numpy.float64)
    part = samples[int(start * rate):int(end * rate)]
    rms = float(numpy.sqrt((part ** 2).mean())) if part.size else 0.0
    check(rms >= floor, "%s: sound in the WAV from %.0f s to %.0f s: RMS %.0f (floor %.0f)"
          % (mode, start, end, rms, floor))
    return rms


def play(args):
    console = Console(args, "play")
    try:
        if boot_to_title(args, console, "vt") is None:
            return
        time.sleep(1.5)
        before = console.guest_time()
        title = console.screen("title")
        after = console.guest_time()
        matches(args, "title", title, bracket(before, after), "wait 100", SHOTS)
        title_heard = time.monotonic() - console.started

        # Menu: its wallpaper is the title's in the second B was pressed.
        before = console.guest_time()
        console.press("B")
        after = console.guest_time()
        menu = console.settled_screen("menu")
        lead = "wait 100"
        matches(args, "menu", menu, bracket(before, after), lead,
                SIM_PRESS % "B" + "\n" + SHOTS)
        console.press("DOWN")
        console.press("B")
        howto = console.settled_screen("how-to-play")
        matches(args, "how to play", howto, bracket(before, after), lead,
                "\n".join([SIM_PRESS % "B", SIM_PRESS % "DOWN", SIM_PRESS % "B", SHOTS]))
        console.press("B")  # back to the menu
        console.press("UP")
        # A game: countdown, then swaps and moves.
        console.press("B", after=4.0)
        game = threads_are_processes(console, "vt")
        playing = time.monotonic() - console.started
        for move in ["B", "RIGHT", "B", "DOWN", "B", "LEFT", "B", "UP", "B"]:
            console.press(move, hold=0.15, after=0.4)
        console.press("START", after=1.0)   # pause
        paused = numpy.asarray(console.screen("paused"))
        check(paused.std() > 0, "vt: the paused game shows a screen")
        console.press("START", after=1.0)   # resume
        sound_end = time.monotonic() - console.started
        console.press("SELECT", after=1.5)  # pause; SELECT in a paused game opens the title
        console.press("START", after=0.5)
        console.press("SELECT", after=1.5)
        # Quit from the menu: B, DOWN twice past How to play... as the scenario does.
        console.press("B")
        console.press("DOWN")
        console.press("DOWN")
        before = console.guest_time()
        quit_menu = console.settled_screen("menu-quit")
        check(numpy.asarray(quit_menu).std() > 0, "vt: the menu with Quit selected shows")
        console.press("B", after=0)
        launcher_report(console, "vt", 0)
        exit_line = console.expect("@@ EXIT", 30)
        check(exit_line is not None, "vt: the launcher ends (%s)" % exit_line)
        console.end()
        # The music of the title and the effects of play reach the sound device.
        sound_level(args, console, "vt title", title_heard - 2, title_heard, args.level)
        sound_level(args, console, "vt play", playing, sound_end, args.level)
        print("vt: game processes while playing: %d" % len(game))
    finally:
        console.end()


def term(args):
    console = Console(args, "term")
    try:
        if boot_to_title(args, console, "vt") is None:
            return
        console.press("B")
        console.press("B", after=4.0)
        threads_are_processes(console, "term")
        console.send("kill 15")
        launcher_report(console, "term", 0)
    finally:
        console.end()


def novt(args):
    console = Console(args, "novt", novt=True)
    try:
        if boot_to_title(args, console, "novt") is None:
            return
        time.sleep(1.5)
        before = console.guest_time()
        title = console.screen("title")
        after = console.guest_time()
        matches(args, "novt title", title, bracket(before, after), "wait 100", SHOTS)
        console.press("B")
        console.press("DOWN")
        console.press("DOWN")
        console.press("B", after=0)
        launcher_report(console, "novt", 0)
    finally:
        console.end()


def audio_retry(args):
    console = Console(args, "audio-retry")
    try:
        if console.expect("@@ READY", 60) is None:
            check(False, "audio retry: init runs")
            return
        console.send("run /bin/audio-retry")
        line = console.expect("@@ AUDIORETRY", 90)
        check(line is not None and line.split()[2] == "ok",
              "audio: the sound goes on after failed writes (%s)" % line)
    finally:
        console.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--icount", default="")
    parser.add_argument("--title-bound", type=int, default=60)
    parser.add_argument("--level", type=float, default=300.0)
    parser.add_argument("runs", nargs="*", default=["play", "term", "novt", "audio"])
    args = parser.parse_args()
    for run in args.runs:
        print("== %s" % run, flush=True)
        {"play": play, "term": term, "novt": novt, "audio": audio_retry}[run](args)
    if failures:
        print("%d failed: %s" % (len(failures), "; ".join(failures)))
        sys.exit(1)


if __name__ == "__main__":
    main()

"""The emulated console: qemu-system-arm -M versatilepb -cpu ti925t booting our
kernel with a root made here; its serial port (init's commands, the button
FIFO, the lines the guest reports) and QMP's screendump. Used by the runs in
console_system.py."""
import json
import os
import queue
import socket
import subprocess
import threading
import time

import sys

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from buttons import BUTTON_BITS as BITS  # noqa: E402
import layout  # noqa: E402


class Console:
    """One boot of the emulated console, ended by its PID."""

    def __init__(self, args, name):
        self.work = os.path.join(args.work, name)
        os.makedirs(self.work, exist_ok=True)
        self.qmp_path = os.path.join(self.work, "qmp.sock")
        self.wav = os.path.join(self.work, "sound.wav")
        self.log = open(os.path.join(self.work, "serial.log"), "w")
        cmdline = ("console=ttyAMA0 rdinit=/init quiet "
                   f"video=VGA-1:{layout.SCREEN_WIDTH}x{layout.SCREEN_HEIGHT}M@60 "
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

"""pelmora-sim run on a script, and the script's button taps.

Shared by the test drivers (tests/*.py) and the emulated console's reference
pictures (tools/ci/console_references.py). The standard library only, so
that either python3 runs it.
"""
import contextlib
import os
import shutil
import subprocess
import tempfile
import threading


def tap(*names, ms=16, settle=300):
    """Script lines holding `names` for `ms`, then waiting `settle` ms: by
    default longer than the 200 ms button gate, so the next tap counts."""
    return f"hold {' '.join(names)}\nwait {ms}\nrelease all\nwait {settle}\n"


class Ran:
    """One run of the simulator."""

    def __init__(self, status, out, err, peak_kb, hung):
        self.status = status    # the exit status; negative: the signal that ended it
        self.out = out          # standard output, with the errors when merged
        self.err = err          # standard error when not merged, else empty
        self.peak_kb = peak_kb  # peak resident memory
        self.hung = hung        # killed for running past its time

    @property
    def last_line(self):
        """The last line of output that is not a trace line (`@...`): where
        the game says why it ended."""
        lines = [line for line in self.out.splitlines() if not line.startswith("@")]
        return lines[-1] if lines else ""


def run(sim, script, cwd=None, timeout=120, merge=True, script_file=None):
    """Runs `sim` on SDL's dummy drivers with `script` (text) on its standard
    input, or, given `script_file`, written to that file in `cwd` and named
    on the command line. A run past `timeout` seconds is killed and answered
    as hung; output goes through files, so a run may say any amount."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out, \
            tempfile.TemporaryFile() as err:
        if script_file:
            with open(os.path.join(cwd or ".", script_file), "w") as f:
                f.write(script)
            command, stdin = [os.path.abspath(sim), script_file], None
        else:
            given.write(script.encode())
            given.seek(0)
            command, stdin = [os.path.abspath(sim), "-"], given
        game = subprocess.Popen(command, stdin=stdin, stdout=out, cwd=cwd, env=env,
                                stderr=subprocess.STDOUT if merge else err)
        hung = threading.Event()

        def kill():
            hung.set()
            game.kill()
        timer = threading.Timer(timeout, kill)
        timer.start()
        try:
            _, wait_status, usage = os.wait4(game.pid, 0)
        finally:
            timer.cancel()
        game.returncode = os.waitstatus_to_exitcode(wait_status)
        out.seek(0)
        err.seek(0)
        return Ran(game.returncode, out.read().decode(errors="replace"),
                   err.read().decode(errors="replace"), usage.ru_maxrss, hung.is_set())


@contextlib.contextmanager
def data_copy(data):
    """A scratch folder holding a copy of the folder `data` as data/, for a
    run that damages it; removed afterwards."""
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(data, os.path.join(root, "data"))
        yield root


def shots(sim, script, folder, data, timeout=300):
    """Runs `script` in `folder`, which keeps it (script.sim) beside a link
    to `data` and the pictures of its `shot out/NAME.png` lines. Standard
    error is kept apart from the output's trace lines; a hang raises."""
    os.makedirs(os.path.join(folder, "out"), exist_ok=True)
    link = os.path.join(folder, "data")
    if not os.path.exists(link):
        os.symlink(os.path.abspath(data), link)
    ran = run(sim, script, cwd=folder, timeout=timeout, merge=False, script_file="script.sim")
    if ran.hung:
        raise subprocess.TimeoutExpired([sim, "script.sim"], timeout)
    return ran

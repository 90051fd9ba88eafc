"""Sound effects. Each starts at once, ends in a fade to silence, sounds only
5 dB under the music's average loudness while it plays, and peaks low enough
that several of them can play at the same instant."""
import numpy as np

from .audio import RATE, active_rms, soft_limit, svf_bandpass

# RMS over the 10 ms windows louder than -40 dBFS.
ACTIVE_RMS_DB = -23.5
# Pops come many at once: four must sum under full scale, and eight may
# reach it only on rare samples, so the pop is held under an eighth.
PEAK = {"swap": 0.3, "pop": 0.124, "move": 0.3, "ding": 0.3}


def _t(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def _finish(x, peak, fade_ms=12):
    n = int(RATE * fade_ms / 1000)
    x = x / np.max(np.abs(x))
    x[-n:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n))
    for _ in range(6):  # the limiter takes off a little of what the gain adds
        x = soft_limit(x * (10 ** (ACTIVE_RMS_DB / 20) / active_rms(x)), peak)
    x[-1] = 0.0
    return x


def _chirp(t, f0, f1, glide):
    """Sine whose pitch slides exponentially from f0 to f1 over `glide` seconds."""
    k = np.minimum(t / glide, 1.0)
    f = f0 * (f1 / f0) ** k
    return np.sin(2 * np.pi * np.cumsum(f) / RATE)


def swap(rng):
    t = _t(0.18)
    noise = rng.uniform(-1, 1, len(t))
    sweep = 700 * (3000 / 700) ** (t / t[-1])
    whoosh = svf_bandpass(noise, sweep, 2.5)
    env = np.minimum(t / 0.004, 1.0) * np.exp(-t / 0.04)
    click = np.sin(2 * np.pi * 1800 * t) * np.exp(-t / 0.004)
    tock = np.sin(2 * np.pi * 620 * t) * np.exp(-t / 0.02) * 0.5
    return _finish(whoosh * env * 2.2 + click * 0.8 + tock, PEAK["swap"])


def pop(rng):
    t = _t(0.2)
    x = np.zeros_like(t)
    # three bubbles, each a quick upward blip, the later ones shorter and higher;
    # each holds its level and then closes fast, so it sounds full without peaks
    for start, f0, level, length in [(0.0, 380, 1.0, 0.04), (0.05, 620, 0.95, 0.035), (0.1, 900, 0.9, 0.03)]:
        i = int(start * RATE)
        tt = t[: len(t) - i]
        blip = _chirp(tt, f0, f0 * 2.6, 0.025)
        env = np.minimum(tt / 0.0012, 1.0) * np.exp(-tt / 0.2)
        env *= np.clip((length - tt) / 0.006, 0.0, 1.0)
        x[i:] += blip * env * level
    return _finish(x, PEAK["pop"])


def move(rng):
    t = _t(0.06)
    env = np.minimum(t / 0.0008, 1.0) * np.exp(-t / 0.007)
    x = (np.sin(2 * np.pi * 1250 * t) + 0.35 * np.sin(2 * np.pi * 2900 * t)) * env
    return _finish(x, PEAK["move"], fade_ms=8)


def ding(rng):
    t = _t(0.58)
    f = 1318.5  # E6
    x = np.zeros_like(t)
    for ratio, amp, tau in [(1.0, 1.0, 0.22), (2.0, 0.45, 0.13), (2.76, 0.3, 0.08),
                            (4.07, 0.15, 0.05), (0.5, 0.2, 0.25)]:
        x += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / tau)
    x *= np.minimum(t / 0.0015, 1.0)
    return _finish(x, PEAK["ding"], fade_ms=40)


ALL = {"swap": swap, "pop": pop, "move": move, "ding": ding}

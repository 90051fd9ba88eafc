"""A small chiptune renderer: pulse, square and triangle voices plus noise drums.

Songs are rendered as a loop: one extra stretch is rendered past the end and
folded back onto the start, so notes ringing over the seam continue there and
the file joins itself without a click.
"""
import numpy as np

from .audio import RATE

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    pc = NOTE_PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def parse_line(text):
    """'E5:4 r:2 G5:2' -> [(step, dur, midi or None)]"""
    out, step = [], 0
    for tok in text.split():
        name, dur = tok.split(":")
        dur = int(dur)
        out.append((step, dur, None if name == "r" else midi(name)))
        step += dur
    return out, step


CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
                "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "dim": (0, 3, 6)}


def chord(symbol):
    """'F#m' -> (root pitch class, intervals)"""
    i = 1
    if len(symbol) > 1 and symbol[1] in "#b":
        i = 2
    pc = midi(symbol[:i] + "0") - 12
    return pc, CHORD_SHAPES[symbol[i:]]


# ---------------------------------------------------------------- oscillators

def _blep(t, dt):
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1
    b = t > 1 - dt
    x = (t[b] - 1) / dt[b]
    out[b] = x * x + x + x + 1
    return out


def osc(kind, freq, duty=0.5):
    """Band-limited oscillator for a per-sample frequency array."""
    dt = freq / RATE
    phase = np.cumsum(dt) - dt[0]
    phase %= 1.0
    if kind == "tri":
        return 4 * np.abs(phase - 0.5) - 1
    if kind == "sine":
        return np.sin(2 * np.pi * phase)
    if kind == "harmonics":
        # a bass voice whose weight lies in its second to fourth harmonics,
        # so a small speaker plays it and the ear supplies the fundamental
        return sum(a * np.sin(2 * np.pi * k * phase) for k, a in HARMONICS) / HARMONICS_PEAK
    y = np.where(phase < duty, 1.0, -1.0)
    y += _blep(phase, dt)
    y -= _blep((phase - duty) % 1.0, dt)
    return y - (2 * duty - 1)


def envelope(n_on, n_total, attack, decay, sustain, release):
    t = np.arange(n_total) / RATE
    env = np.where(t < attack, t / attack,
                   sustain + (1 - sustain) * np.exp(-(t - attack) / max(decay, 1e-4)))
    if n_on < n_total:
        level = env[n_on - 1] if n_on > 0 else 0.0
        tail = np.arange(n_total - n_on) / RATE
        env[n_on:] = level * np.maximum(0.0, 1 - tail / release)
    return env


HARMONICS = ((1, 0.45), (2, 0.8), (3, 0.55), (4, 0.3))
_cycle = np.linspace(0, 1, 4096, endpoint=False)
HARMONICS_PEAK = float(np.max(np.abs(sum(a * np.sin(2 * np.pi * k * _cycle) for k, a in HARMONICS))))

INSTRUMENTS = {
    # kind, duty, attack, decay, sustain, release, vibrato depth (semitones)
    "lead": ("pulse", 0.25, 0.004, 0.25, 0.65, 0.07, 0.18),
    "lead_sq": ("pulse", 0.5, 0.004, 0.3, 0.6, 0.08, 0.15),
    "lead_thin": ("pulse", 0.125, 0.004, 0.3, 0.6, 0.09, 0.2),
    "flute": ("tri", 0.5, 0.02, 0.4, 0.8, 0.12, 0.22),
    "harm": ("pulse", 0.25, 0.004, 0.2, 0.5, 0.06, 0.12),
    "arp": ("pulse", 0.125, 0.002, 0.07, 0.25, 0.03, 0.0),
    "arp_sq": ("pulse", 0.5, 0.002, 0.06, 0.2, 0.03, 0.0),
    "bass": ("harmonics", 0.5, 0.003, 0.3, 0.85, 0.04, 0.0),
    "pad": ("pulse", 0.5, 0.08, 0.6, 0.6, 0.25, 0.08),
}


def render_note(inst, m, n_on, gain):
    kind, duty, a, d, s, r, vib = INSTRUMENTS[inst]
    n_total = n_on + int(r * RATE)
    t = np.arange(n_total) / RATE
    semis = np.full(n_total, float(m))
    if vib:
        ramp = np.clip((t - 0.16) / 0.2, 0, 1)
        semis += vib * ramp * np.sin(2 * np.pi * 5.5 * t)
    f = hz(semis)
    y = osc(kind, f, duty)
    return y * envelope(n_on, n_total, a, d, s, r) * gain


# ---------------------------------------------------------------- drums

def drum_kit(seed):
    rng = np.random.default_rng(seed)

    def t(sec):
        return np.arange(int(sec * RATE)) / RATE

    tk = t(0.22)
    f = 45 + 110 * np.exp(-tk / 0.03)
    kick = np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-tk / 0.07)
    kick[:40] += rng.uniform(-0.3, 0.3, 40) * np.linspace(1, 0, 40)
    ts = t(0.2)
    noise = rng.uniform(-1, 1, len(ts))
    noise = np.convolve(noise, [0.3, 0.4, 0.3], mode="same")
    snare = noise * np.exp(-ts / 0.055) + 0.6 * np.sin(2 * np.pi * 185 * ts) * np.exp(-ts / 0.03)
    th = t(0.06)
    hn = rng.uniform(-1, 1, len(th))
    hat = np.diff(hn, prepend=0) * 0.5 * np.exp(-th / 0.012)
    to = t(0.18)
    on = rng.uniform(-1, 1, len(to))
    ohat = np.diff(on, prepend=0) * 0.4 * np.exp(-to / 0.05)
    kit = {"k": kick, "s": snare, "h": hat, "o": ohat}
    for v in kit.values():
        v *= np.minimum(1.0, np.arange(len(v)) / 8.0)  # no step at the hit
        v[-64:] *= np.linspace(1, 0, 64)
    return kit


# ---------------------------------------------------------------- filters

# Buses thinned below these frequencies (Hz): a handheld's speaker cannot
# play them, and the kick's thump is heard in its click and overtones.
HIGH_PASS = {"drums": 100.0}


def high_pass(x, cutoff, order=2):
    """Zero-phase Butterworth-shaped high-pass, applied in the frequency domain."""
    X = np.fft.rfft(x)
    r = (np.fft.rfftfreq(len(x), 1 / RATE) / cutoff) ** order
    return np.fft.irfft(X * r / np.sqrt(1 + r * r), len(x))


# ---------------------------------------------------------------- song

class Song:
    def __init__(self, bpm, seed):
        self.step = int(round(RATE * 60 / bpm / 4))
        assert abs(self.step - RATE * 60 / bpm / 4) < 1e-9, "tempo must give whole samples per step"
        self.bar = 16 * self.step
        self.bars = 0
        self.parts = []       # (start sample, array)
        self.kit = drum_kit(seed)
        self.mix = {"lead": 0.30, "harm": 0.13, "arp": 0.10, "bass": 0.36, "pad": 0.06, "drums": 0.26}

    def add(self, bus, start, y):
        self.parts.append((bus, start, y))

    def melody(self, bar0, text, inst="lead", gain=1.0, transpose=0, bus="lead", legato=0.9):
        notes, steps = parse_line(text)
        for st, du, m in notes:
            if m is None:
                continue
            n_on = max(1, int(du * self.step * legato))
            self.add(bus, bar0 * self.bar + st * self.step, render_note(inst, m + transpose, n_on, gain))
        return steps

    def bassline(self, bar0, chords, pattern, octave=2, inst="bass", gain=1.0):
        for i, sym in enumerate(chords):
            pc, shape = chord(sym)
            root = 12 * (octave + 1) + pc
            if root > 12 * (octave + 1) + 7:
                root -= 12
            degree = {"R": 0, "3": shape[1], "5": shape[2], "8": 12, "7": shape[3] if len(shape) > 3 else 10,
                      "-5": shape[2] - 12}
            notes, steps = parse_line_degrees(pattern)
            for st, du, deg in notes:
                if deg is None:
                    continue
                self.add("bass", (bar0 + i) * self.bar + st * self.step,
                         render_note(inst, root + degree[deg], int(du * self.step * 0.92), gain))

    def arpeggio(self, bar0, chords, order, rate=1, octave=5, inst="arp", gain=1.0, bus="arp"):
        """Broken chord, `order` indexes chord tones (4+ wraps an octave up)."""
        for i, sym in enumerate(chords):
            pc, shape = chord(sym)
            base = 12 * (octave + 1) + pc
            if base > 12 * (octave + 1) + 4:
                base -= 12
            tones = list(shape)
            for k, idx in enumerate(order):
                if idx is None:
                    continue
                m = base + tones[idx % len(tones)] + 12 * (idx // len(tones))
                st = k * rate
                if st >= 16:
                    break
                self.add(bus, (bar0 + i) * self.bar + st * self.step,
                         render_note(inst, m, int(rate * self.step * 0.8), gain))

    def pad(self, bar0, chords, octave=4, gain=1.0):
        for i, sym in enumerate(chords):
            pc, shape = chord(sym)
            base = 12 * (octave + 1) + pc
            if base > 12 * (octave + 1) + 5:
                base -= 12
            for iv in shape[:3]:
                self.add("pad", (bar0 + i) * self.bar, render_note("pad", base + iv, int(self.bar * 0.95), gain / 3))

    def drums(self, bar0, bars, pattern, gain=1.0):
        """pattern: {'k': 'x...x...', ...} 16 steps per bar; lower-case x soft, X loud."""
        for b in range(bars):
            for voice, line in pattern.items():
                for st, ch in enumerate(line):
                    if ch in "xX":
                        g = gain * (1.0 if ch == "X" else 0.7)
                        self.add("drums", (bar0 + b) * self.bar + st * self.step, self.kit[voice] * g)

    def render(self, echo_steps=3, echo_gain=0.28):
        n = self.bars * self.bar
        ext = n + 2 * self.bar
        buses = {}
        for bus, start, y in self.parts:
            buf = buses.setdefault(bus, np.zeros(ext + RATE))
            buf[start:start + len(y)] += y
        out = np.zeros(ext + RATE)
        for bus, buf in buses.items():
            if bus in ("lead", "harm"):
                d = echo_steps * self.step
                wet = np.zeros_like(buf)
                g = echo_gain
                for k in range(1, 4):
                    wet[d * k:] += buf[:-d * k] * g ** k
                buf = buf + wet
            if bus in HIGH_PASS:
                buf = high_pass(buf, HIGH_PASS[bus])
            out += buf * self.mix[bus]
        # gentle low-pass takes the edge off the pulse waves
        out = np.convolve(out, [0.25, 0.5, 0.25], mode="same")
        loop = out[:n].copy()
        tail = out[n:]
        assert len(tail) < n
        loop[:len(tail)] += tail
        return loop


def parse_line_degrees(text):
    out, step = [], 0
    for tok in text.split():
        name, dur = tok.split(":")
        dur = int(dur)
        out.append((step, dur, None if name == "r" else name))
        step += dur
    return out, step

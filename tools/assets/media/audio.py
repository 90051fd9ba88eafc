"""WAV reading/writing and small DSP helpers."""
import subprocess
import wave

import numpy as np

RATE = 22050


def write_wav(path, x, rate=RATE):
    pcm = np.clip(np.round(np.asarray(x) * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """-> (float samples of the first channel, rate, channels, bits)"""
    with wave.open(str(path), "rb") as w:
        ch, sw, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if sw != 2:
        raise ValueError("%s: %d-bit samples" % (path, sw * 8))
    x = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, ch)[:, 0], rate, ch, sw * 8


def decode_ogg(path, out_wav):
    subprocess.run(["oggdec", "-Q", "-o", str(out_wav), str(path)], check=True)
    return read_wav(out_wav)


def db(v):
    return 20 * np.log10(max(float(v), 1e-12))


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


def active_rms(x, rate=RATE, window_ms=10, floor_db=-40.0):
    """RMS over the windows that sound: those louder than floor_db."""
    n = int(rate * window_ms / 1000)
    w = np.asarray(x)[:len(x) // n * n].reshape(-1, n)
    loud = np.sqrt(np.mean(np.square(w), axis=1)) > 10 ** (floor_db / 20)
    return rms(w[loud].ravel())


def low_share(x, cut_hz, rate=RATE):
    """Share of the signal's energy below cut_hz."""
    power = np.square(np.abs(np.fft.rfft(x)))
    f = np.fft.rfftfreq(len(x), 1 / rate)
    return float(power[f < cut_hz].sum() / power.sum())


def soft_limit(x, ceiling, knee=0.8):
    """Leave everything below knee*ceiling alone; round off what lies above, never past ceiling."""
    t = knee * ceiling
    a = np.abs(x)
    over = a > t
    y = np.array(x, dtype=np.float64)
    y[over] = np.sign(y[over]) * (t + (ceiling - t) * np.tanh((a[over] - t) / (ceiling - t)))
    return y


def svf_bandpass(x, freqs, q, rate=RATE):
    """State-variable band-pass with a per-sample centre frequency."""
    y = np.empty_like(x)
    low = band = 0.0
    damp = 1.0 / q
    for i, v in enumerate(x):
        f = 2 * np.sin(np.pi * min(freqs[i], rate / 6) / rate)
        high = v - low - damp * band
        band += f * high
        low += f * band
        y[i] = band
    return y

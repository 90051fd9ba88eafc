"""The effects and the tunes: format, length, loudness, clicks and seams."""
import pathlib
import tempfile

import numpy as np

from media.audio import active_rms, db, decode_ogg, low_share, read_wav, rms

from .report import limit, table

# name: longest allowed length in ms
SOUNDS = {"swap.wav": 250, "pop.wav": 250, "move.wav": 250, "ding.wav": 600}
MUSIC = {"title.ogg": (30, 60), "menu.ogg": (30, 60), "wood.ogg": (90, 600), "gameover.ogg": (10, 20)}
EFFECT_UNDER_MUSIC_DB = 6   # an effect sounds at most this far under the loudest tune
LOW_HZ, LOW_SHARE = 150, 0.25   # a small speaker's floor, and the music's most energy below it


def check_sounds(data, loudest_music):
    rows = []
    floor = loudest_music - EFFECT_UNDER_MUSIC_DB if loudest_music is not None else None
    for name, max_ms in SOUNDS.items():
        path = data / "sounds" / name
        if not path.exists():
            rows.append([name, "missing"] + [""] * 10 + [limit(False, name + " missing")])
            continue
        x, rate, ch, bits = read_wav(path)
        peak = float(np.abs(x).max())
        onset = int(np.argmax(np.abs(x) > 0.01 * peak)) / rate * 1000
        end = rms(x[-int(0.005 * rate):])
        c4 = float(np.mean(np.abs(4 * x) >= 1.0))
        c8 = float(np.mean(np.abs(8 * x) >= 1.0))
        dur = len(x) / rate * 1000
        loud = db(active_rms(x, rate))
        ok = rate == 22050 and ch == 1 and bits == 16 and dur <= max_ms and onset <= 5 and db(end) <= -60
        ok &= floor is None or loud >= floor
        if name == "pop.wav":
            ok &= c4 == 0 and c8 < 0.01
        rows.append([name, "%.0f" % dur, rate, ch, bits, "%.1f" % db(peak), "%.1f" % loud, "%.2f" % onset,
                     "%.0f" % db(end), "%.2f%%" % (100 * c4), "%.2f%%" % (100 * c8), limit(ok, name)])
    table("Sounds (active: RMS of the 10 ms windows over -40 dBFS, at least %s dBFS; pop: 4x never clips, "
          "8x under 1%%)" % ("%.1f" % floor if floor is not None else "-"),
          ["file", "ms", "rate", "ch", "bits", "peak dBFS", "active dBFS", "onset ms", "end dBFS",
           "4x clip", "8x clip", "limit"], rows)


def check_music(data):
    rows = []
    levels = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, (lo, hi) in MUSIC.items():
            path = data / "music" / name
            if not path.exists():
                rows.append([name, "missing"] + [""] * 8 + [limit(False, name + " missing")])
                continue
            x, rate, ch, bits = decode_ogg(path, pathlib.Path(tmp) / "d.wav")
            dur = len(x) / rate
            peak, loud = db(np.abs(x).max()), db(rms(x))
            levels.append(loud)
            p999 = float(np.percentile(np.abs(np.diff(x)), 99.9))
            seam = abs(float(x[0] - x[-1]))
            low = low_share(x, LOW_HZ, rate)
            ok = rate == 22050 and ch == 1 and lo <= dur <= hi and peak <= -1.0 and seam <= p999
            ok &= low <= LOW_SHARE
            rows.append([name, "%.1f" % dur, rate, ch, "%.1f" % peak, "%.1f" % loud, "%.0f%%" % (100 * low),
                         "%.4f" % seam, "%.4f" % p999, "%.0f" % (path.stat().st_size / 1024),
                         limit(ok, name)])
    if levels:
        spread = max(levels) - min(levels)
        rows.append(["RMS spread", "", "", "", "", "%.2f dB" % spread, "", "", "", "",
                     limit(spread <= 2, "music loudness")])
    table("Music (decoded; energy under %d Hz at most %.0f%%)" % (LOW_HZ, 100 * LOW_SHARE),
          ["file", "s", "rate", "ch", "peak dBFS", "RMS dBFS", "<%d Hz" % LOW_HZ, "seam step",
           "p99.9 step", "KiB", "limit"], rows)
    return max(levels) if levels else None

"""Render, level and encode the tunes."""
import subprocess

from . import songs
from .audio import RATE, rms, soft_limit, write_wav

# Under the effects' loudness by less than 6 dB (assets.sfx), so a single
# click is heard over the music.
TARGET_RMS_DB = -18.5
CEILING = 10 ** (-2.5 / 20)   # leaves room for codec overshoot under -1 dBFS
# Vorbis quality per piece: a lower bitrate decodes with fewer instructions on
# the device (tools/arm/music-cost.sh keeps every piece at or below 30 M/s).
QUALITY = {"gameover": "0"}
DEFAULT_QUALITY = "1"


def level(x):
    x = x * (10 ** (TARGET_RMS_DB / 20) / rms(x))
    return soft_limit(x, CEILING)


def make(name, ogg_path, tmp_dir, serial):
    song = songs.ALL[name]()
    x = level(song.render())
    wav = tmp_dir / (name + ".wav")
    write_wav(wav, x, RATE)
    subprocess.run(["oggenc", "-Q", "-q", QUALITY.get(name, DEFAULT_QUALITY), "--serial", str(serial),
                    "-o", str(ogg_path), str(wav)], check=True)
    return len(x) / RATE

"""Colour maths shared by the generator and the checker."""
import numpy as np

import layout

MAGENTA = layout.KEY_COLOUR  # the game's see-through colour

# Machado, Oliveira & Fernandes 2009, severity 1.0, applied to linear RGB.
MACHADO = {
    "protan": np.array([[0.152286, 1.052583, -0.204868],
                        [0.114503, 0.786281, 0.099216],
                        [-0.003882, -0.048116, 1.051998]]),
    "deutan": np.array([[0.367322, 0.860646, -0.227968],
                        [0.280085, 0.672501, 0.047413],
                        [-0.011820, 0.042940, 0.968881]]),
    "tritan": np.array([[1.255528, -0.076749, -0.178779],
                        [-0.078411, 0.930809, 0.147602],
                        [0.004733, 0.691367, 0.303900]]),
}


def snap565(rgb):
    """Round a colour to one the 16-bit screen shows exactly, so art looks the same in game."""
    r, g, b = (int(round(c)) for c in rgb)
    r5 = min(31, max(0, (r * 31 + 127) // 255))
    g6 = min(63, max(0, (g * 63 + 127) // 255))
    b5 = min(31, max(0, (b * 31 + 127) // 255))
    return ((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2))


def to565(arr):
    """uint8 RGB array -> 16-bit pixel values as SDL_DisplayFormat would store them."""
    a = np.asarray(arr).astype(np.uint32)
    return ((a[..., 0] >> 3) << 11) | ((a[..., 1] >> 2) << 5) | (a[..., 2] >> 3)


MAGENTA565 = int(to565(MAGENTA))


def srgb_to_linear(c):
    c = np.asarray(c, dtype=np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def linear_to_srgb(c):
    c = np.clip(np.asarray(c, dtype=np.float64), 0.0, 1.0)
    return 255.0 * np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)


def luminance(rgb):
    lin = srgb_to_linear(rgb)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def contrast(l1, l2):
    hi = np.maximum(l1, l2)
    lo = np.minimum(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


_M_XYZ = np.array([[0.4124564, 0.3575761, 0.1804375],
                   [0.2126729, 0.7151522, 0.0721750],
                   [0.0193339, 0.1191920, 0.9503041]])
_WHITE = np.array([0.95047, 1.0, 1.08883])


def linear_to_lab(lin):
    xyz = np.asarray(lin) @ _M_XYZ.T / _WHITE
    d = 6 / 29
    f = np.where(xyz > d ** 3, np.cbrt(xyz), xyz / (3 * d * d) + 4 / 29)
    L = 116 * f[..., 1] - 16
    a = 500 * (f[..., 0] - f[..., 1])
    b = 200 * (f[..., 1] - f[..., 2])
    return np.stack([L, a, b], axis=-1)


def rgb_to_lab(rgb):
    return linear_to_lab(srgb_to_linear(rgb))


def simulate(rgb, kind):
    """RGB (0..255) as seen with a colour-vision deficiency, or 'grey', or 'normal'."""
    lin = srgb_to_linear(rgb)
    if kind == "normal":
        out = lin
    elif kind == "grey":
        y = lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722
        out = np.stack([y, y, y], axis=-1)
    else:
        out = np.clip(lin @ MACHADO[kind].T, 0.0, 1.0)
    return linear_to_srgb(out)


def blend(top, bottom, alpha):
    """SDL per-surface alpha blend, alpha 0..255."""
    a = alpha / 255.0
    return np.asarray(top, dtype=np.float64) * a + np.asarray(bottom, dtype=np.float64) * (1 - a)


def seen_lab(lin, kind):
    """CIELAB of a linear-RGB colour as seen with normal vision or a full-strength deficiency."""
    lin = np.asarray(lin, dtype=np.float64)
    if kind != "normal":
        lin = np.clip(lin @ MACHADO[kind].T, 0.0, 1.0)
    return linear_to_lab(lin)


def drawn_light(tile, backdrop, alpha):
    """Mean linear RGB of a tile's pixels blended over one backdrop colour, as the eye averages it."""
    return srgb_to_linear(blend(tile, backdrop, alpha)).reshape(-1, 3).mean(0)

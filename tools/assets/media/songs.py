"""The four tunes. Each is a whole number of bars and loops back to its start."""
from .synth import Song, parse_line

# Drum grooves, 16 steps a bar.
GROOVES = {
    "title": {"k": "X.......X.x.....", "s": "....X.......X...", "h": "..x...x...x...x."},
    "title_fill": {"k": "X.......X.......", "s": "....X.....x.XxXX", "h": "..x...x........."},
    "hats": {"h": "x.x.x.x.x.x.x.x.", "k": "X..............."},
    "menu": {"k": "X.......x.......", "h": "..x...x...x...x.", "s": "............x..."},
    "wood": {"k": "X.....x...X.....", "s": "....X.......X...", "h": "x.xxx.x.x.xxx.x."},
    "wood_b": {"k": "X.....x.X.x.....", "s": "....X.......X..x", "h": "x.x.o.x.x.x.o.x."},
    "wood_fill": {"k": "X.....x...X.....", "s": "....X...X.x.XXXX", "h": "x.xxx.x........."},
    "half": {"k": "X...............", "s": "........X.......", "h": "....x.......x..o"},
    "soft": {"k": "X.......x......."},
}


def _check(text, bars):
    steps = parse_line(text)[1]
    assert steps == bars * 16, (steps, bars, text[:40])


def _thirds_below(text, key_scale):
    """Harmony a diatonic third under a melody line."""
    from .synth import midi
    names = {0: "C", 1: "C#", 2: "D", 3: "D#", 4: "E", 5: "F", 6: "F#", 7: "G", 8: "G#", 9: "A", 10: "A#", 11: "B"}
    out = []
    for tok in text.split():
        n, d = tok.split(":")
        if n == "r":
            out.append(tok)
            continue
        m = midi(n)
        pcs = sorted(key_scale)
        below = [p for p in range(m - 5, m - 2) if p % 12 in pcs]
        h = below[-1] if below else m - 3
        out.append("%s%d:%s" % (names[h % 12], h // 12 - 1, d))
    return " ".join(out)


G_MAJOR = {7, 9, 11, 0, 2, 4, 6}


def title(seed=11):
    s = Song(126, seed)
    intro = ["D", "G", "Bm", "A"]
    a_ch = ["D", "A", "Bm", "G", "D", "A", "G", "A"]
    b_ch = ["G", "A", "F#m", "Bm", "G", "A7", "D", "D"]
    out_ch = ["G", "A", "G", "A"]
    a = ("F#5:4 A5:4 D6:6 A5:2 C#6:4 B5:2 A5:2 E5:8 D5:2 F#5:2 B5:4 A5:2 F#5:2 D5:4 "
         "D5:4 G5:4 B5:4 A5:2 G5:2 F#5:4 A5:4 D6:4 E6:2 F#6:2 E6:6 C#6:2 A5:8 "
         "B5:2 A5:2 G5:2 F#5:2 G5:4 B5:4 A5:12 r:4")
    b = ("D6:4 B5:2 G5:2 D6:4 B5:4 C#6:4 A5:2 E5:2 C#6:4 E6:4 F#6:6 E6:2 C#6:4 A5:4 "
         "B5:8 D6:4 F#5:4 G5:4 B5:4 D6:4 E6:2 D6:2 C#6:4 E6:4 A6:4 G6:2 E6:2 "
         "F#6:8 E6:4 D6:4 D6:12 r:4")
    o = "B5:2 A5:2 G5:2 F#5:2 G5:8 C#5:4 E5:4 A5:8 B5:2 A5:2 G5:2 A5:2 B5:8 A5:4 C#6:4 E6:8"
    for t, n in ((a, 8), (b, 8), (o, 4)):
        _check(t, n)
    up = [0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 4, 3, 2, 1]
    bar = 0
    s.bassline(bar, intro, "R:2 8:2 R:2 8:2 R:2 8:2 5:2 8:2")
    s.arpeggio(bar, intro, up)
    s.drums(bar, 2, GROOVES["hats"], 0.7)
    s.drums(bar + 2, 1, GROOVES["title"])
    s.drums(bar + 3, 1, GROOVES["title_fill"])
    bar += 4
    for chords, line, lead in ((a_ch, a, "lead"), (b_ch, b, "lead_sq")):
        s.melody(bar, line, lead)
        s.bassline(bar, chords, "R:2 8:2 R:2 8:2 R:2 8:2 5:2 8:2")
        s.arpeggio(bar, chords, up)
        s.pad(bar, chords)
        s.drums(bar, 7, GROOVES["title"])
        s.drums(bar + 7, 1, GROOVES["title_fill"])
        bar += 8
    s.melody(bar, o, "lead")
    s.bassline(bar, out_ch, "R:4 5:4 8:4 5:4")
    s.arpeggio(bar, out_ch, up)
    s.pad(bar, out_ch)
    s.drums(bar, 3, GROOVES["title"])
    s.drums(bar + 3, 1, GROOVES["title_fill"])
    s.bars = bar + 4
    return s


def menu(seed=12):
    s = Song(105, seed)
    a_ch = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C7"]
    b_ch = ["Bb", "C", "Am", "Dm", "Bb", "C7", "F", "F"]
    a = ("A5:6 G5:2 F5:4 C5:4 D5:4 F5:4 A5:6 G5:2 F5:4 D5:4 Bb4:4 D5:4 C5:4 E5:4 G5:8 "
         "A5:6 Bb5:2 C6:4 A5:4 D6:6 C6:2 A5:4 F5:4 G5:4 Bb5:4 D6:4 C6:2 Bb5:2 Bb5:4 G5:4 E5:4 G5:4")
    b = ("D6:4 C6:2 Bb5:2 F5:8 E5:4 G5:4 C6:6 Bb5:2 A5:6 G5:2 E5:4 C5:4 D5:4 F5:4 A5:8 "
         "Bb5:4 D6:4 F6:4 D6:4 E6:4 C6:4 G5:4 Bb5:4 A5:8 C6:4 A5:4 F5:12 r:4")
    _check(a, 8)
    _check(b, 8)
    roll = [0, None, 2, None, 1, None, 3, None, 0, None, 2, None, 1, None, 3, None]
    s.mix.update(lead=0.32, arp=0.12)
    for i, (chords, line, lead) in enumerate(((a_ch, a, "flute"), (b_ch, b, "lead_thin"))):
        bar = i * 8
        s.melody(bar, line, lead, legato=0.95)
        s.bassline(bar, chords, "R:6 5:2 8:4 5:4")
        s.arpeggio(bar, chords, roll, octave=4, inst="arp_sq", gain=0.8)
        s.pad(bar, chords, gain=1.2)
        s.drums(bar, 8, GROOVES["menu"], 0.6)
    s.bars = 16
    return s


def wood(seed=13):
    s = Song(135, seed)
    intro = ["G", "Em", "C", "D"]
    a_ch = ["G", "Em", "C", "D", "G", "Em", "Am", "D"]
    b_ch = ["C", "D", "Bm", "Em", "Am", "D7", "G", "D"]
    c_ch = ["Em", "C", "Am", "B7", "Em", "C", "Am", "B7"]
    out_ch = ["C", "D", "C", "D"]
    a = ("D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 E5:2 G5:2 B5:4 D6:4 B5:4 C6:4 B5:2 A5:2 G5:4 E5:4 "
         "F#5:4 A5:4 D5:8 D5:2 G5:2 B5:4 A5:2 G5:2 B5:2 D6:2 E6:4 D6:2 B5:2 G5:4 B5:4 "
         "A5:2 C6:2 E6:4 D6:2 C6:2 A5:4 F#5:4 A5:2 F#5:2 D5:8")
    a2 = ("G5:3 B5:3 D6:2 B5:2 A5:2 G5:4 E5:3 G5:3 B5:2 E6:4 D6:4 E6:2 D6:2 C6:2 B5:2 C6:4 G5:4 "
          "A5:3 F#5:3 D5:2 F#5:4 A5:4 B5:3 D6:3 G6:2 F#6:2 E6:2 D6:4 E6:3 B5:3 G5:2 B5:4 E6:4 "
          "C6:2 B5:2 A5:2 C6:2 E6:4 D6:2 C6:2 D6:4 C6:2 A5:2 F#5:4 D6:4")
    b = ("E6:6 D6:2 C6:4 G5:4 F#6:6 E6:2 D6:4 A5:4 D6:4 B5:4 F#5:4 B5:4 G5:4 B5:4 E6:8 "
         "E6:4 C6:4 A5:4 C6:2 D6:2 F#6:4 E6:2 D6:2 A5:4 C6:4 B5:8 D6:4 G6:4 F#6:4 E6:4 D6:4 A5:4")
    c = ("B5:8 G5:4 E5:4 E5:4 G5:4 C6:8 A5:8 C6:4 E6:4 D#6:8 F#5:4 A5:4 "
         "G5:4 B5:4 E6:6 D6:2 C6:4 E6:4 G6:6 F#6:2 E6:4 C6:4 A5:4 C6:4 B5:8 D#6:4 F#6:4")
    o = ("G5:2 A5:2 B5:2 C6:2 E6:8 D6:2 C6:2 B5:2 A5:2 F#5:8 "
         "G5:2 A5:2 B5:2 C6:2 E6:4 G6:4 F#6:8 A5:4 D6:4")
    for t, n in ((a, 8), (a2, 8), (b, 8), (c, 8), (o, 4)):
        _check(t, n)
    up = [0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1]
    bounce = [0, 2, 1, 2, 3, 2, 1, 2, 0, 2, 1, 2, 3, 2, 1, 2]
    walk = "R:2 r:2 5:2 r:2 8:2 r:2 5:2 3:2"
    drive = "R:2 R:2 8:2 R:2 5:2 R:2 8:2 5:2"
    s.mix.update(lead=0.28, harm=0.12)
    bar = 0

    def section(chords, line, lead, bass, arp, groove, fill=True, harmony=False, arp_inst="arp", pad=False):
        nonlocal bar
        n = len(chords)
        if line:
            s.melody(bar, line, lead)
            if harmony:
                s.melody(bar, _thirds_below(line, G_MAJOR), "harm", bus="harm")
        s.bassline(bar, chords, bass)
        if arp:
            s.arpeggio(bar, chords, arp, inst=arp_inst)
        if pad:
            s.pad(bar, chords)
        s.drums(bar, n - 1 if fill else n, GROOVES[groove])
        if fill:
            s.drums(bar + n - 1, 1, GROOVES["wood_fill"])
        bar += n

    section(intro, None, None, walk, bounce, "hats", fill=False)
    section(a_ch, a, "lead", walk, bounce, "wood", fill=False)
    section(a_ch, a2, "lead_sq", drive, up, "wood")
    section(b_ch, b, "lead", drive, up, "wood_b", pad=True)
    section(c_ch, c, "flute", "R:8 5:8", [0, None, None, 2, None, None, 1, None] * 2,
            "half", fill=False, arp_inst="arp_sq", pad=True)
    section(a_ch, a, "lead_sq", walk, up, "wood", harmony=True)
    section(b_ch, b, "lead", drive, bounce, "wood_b", harmony=True, pad=True)
    section(out_ch, o, "lead_thin", "R:4 5:4 8:4 5:4", up, "wood")
    s.bars = bar
    return s


def gameover(seed=14):
    s = Song(90, seed)
    ch = ["Am", "F", "Dm", "E", "F", "E7"]
    line = ("E5:6 D5:2 C5:4 A4:4 C5:6 A4:2 F4:8 F4:4 A4:4 D5:6 C5:2 B4:8 G#4:4 E4:4 "
            "A4:4 C5:4 F5:6 E5:2 G#4:6 A4:2 B4:8")
    _check(line, 6)
    s.mix.update(lead=0.34, arp=0.09, pad=0.08)
    s.melody(0, line, "flute", legato=0.97)
    s.bassline(0, ch, "R:12 5:4", octave=2)
    s.arpeggio(0, ch, [0, None, 1, None, 2, None, 1, None, 3, None, 2, None, 1, None, 2, None],
               octave=4, inst="arp")
    s.pad(0, ch, gain=1.0)
    s.drums(0, 6, GROOVES["soft"], 0.5)
    s.bars = 6
    return s


ALL = {"title": title, "menu": menu, "wood": wood, "gameover": gameover}

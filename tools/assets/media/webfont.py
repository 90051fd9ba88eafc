"""The browser page's text font: data/fonts/vera.ttf cut down to the
characters the game can draw (Latin-1), so a phone fetches a tenth of it and
the game's start reads a tenth. Every glyph it keeps is the original's, with
its hinting, metrics and kerning, so each text renders to the same pixels
(tests/web_font.py holds it to that)."""
from fontTools import subset

# The characters the game's texts may use: printable Latin-1.
CODEPOINTS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))


def make(source, target):
    options = subset.Options()
    options.layout_features = []  # SDL_ttf lays out no OpenType features
    options.legacy_kern = True    # its kerning is the kern table's
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = ["*"]      # the names and licence as the original has them
    options.name_languages = ["*"]
    options.name_legacy = True
    options.drop_tables += ["GDEF", "GPOS", "GSUB", "MATH", "FFTM"]
    font = subset.load_font(str(source), options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=CODEPOINTS)
    cutter.subset(font)
    subset.save_font(font, str(target), options)

"""The parts of the game's frame the page may show on their own, as the JSON
the page's layout reads (web-page.cmake puts it into page/layout.js at build
time), from the game's own numbers (src/gfx/layout.h, src/board/cell.h):

    well   the six columns from the spikes down to the frame's foot, where
           the rising stack brings its waiting row in
    panel  the plaque with the score, the speed and the difficulty
    combo  above the plaque, where the combo box comes up

Each is [x, y, width, height] in the game's pixels; "cell" is a cell's side.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))
import layout  # noqa: E402


def regions():
    L = layout
    well_bottom = min(L.SCREEN_HEIGHT, L.WELL_Y + (L.BOARD_ROWS + 1) * L.CELL_SIZE)
    panel_width = L.PLAQUE_RIGHT - L.PLAQUE_LEFT
    return {
        "frame": [0, 0, L.SCREEN_WIDTH, L.SCREEN_HEIGHT],
        "well": [L.WELL_X, L.SPIKES_Y, L.BOARD_COLUMNS * L.CELL_SIZE, well_bottom - L.SPIKES_Y],
        "panel": [L.PLAQUE_LEFT, L.PLAQUE_TOP, panel_width, L.PLAQUE_BOTTOM - L.PLAQUE_TOP],
        "combo": [L.PLAQUE_LEFT, 0, panel_width, L.PLAQUE_TOP],
        "cell": L.CELL_SIZE,
    }


if __name__ == "__main__":
    print(json.dumps(regions(), separators=(",", ":")))

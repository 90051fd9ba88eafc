// One cell of the well and the well's geometry.
#ifndef PELMORA_CELL_H
#define PELMORA_CELL_H

#include <cstdint>

#include "board/colours.h"

constexpr int BOARD_COLUMNS = 6;
constexpr int BOARD_ROWS = 13;
constexpr int COLOUR_EMPTY = 7;
constexpr int COLOUR_COUNT = sizeof BLOCK_COLOURS / sizeof BLOCK_COLOURS[0];

// Where the well lies on the screen (px). The rest of the screens' layout is
// in gfx/layout.h; tools/lib/layout.py reads these rows too, so keep their form.
constexpr int CELL_SIZE = 16;
constexpr int WELL_X = 112;   // left edge of column 0
constexpr int WELL_Y = 32;    // top of row 0 before the stack rises
constexpr int SPIKES_Y = 16;

constexpr int GROUP_MIN = 4;     // blocks that make a group
constexpr int COMBO_MIN = 5;     // blocks that make a combo
constexpr int BLOCK_POINTS = 10;
constexpr int SPEED_MAX = 20;
constexpr int GROUPS_PER_SPEEDUP = 4;
constexpr int STAGE_DONE = 6;    // explosion stage at which the cell empties
constexpr int RISE_STEPS = CELL_SIZE;  // a pixel a step, a cell's height a row

// The cursor's top left (px): it covers two cells of a row, on the cell grid.
constexpr int CURSOR_MIN_X = WELL_X;
constexpr int CURSOR_MAX_X = WELL_X + CELL_SIZE * (BOARD_COLUMNS - 2);
constexpr int CURSOR_MIN_Y = WELL_Y;
constexpr int CURSOR_MAX_Y = WELL_Y + CELL_SIZE * (BOARD_ROWS - 1);
constexpr int CURSOR_START_X = WELL_X + CELL_SIZE * 2;  // columns 2 and 3
constexpr int CURSOR_START_Y = WELL_Y + CELL_SIZE * 7;  // row 7

struct Cell {
    int32_t colour;
    int32_t explosionStage;
    uint8_t marked;
};

#endif

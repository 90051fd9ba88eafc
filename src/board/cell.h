// One cell of the well and the well's geometry.
#ifndef PELMORA_CELL_H
#define PELMORA_CELL_H

#include <cstdint>

#include "board/colours.h"

const int BOARD_COLUMNS = 6;
const int BOARD_ROWS = 13;
const int COLOUR_EMPTY = 7;
const int COLOUR_COUNT = sizeof BLOCK_COLOURS / sizeof BLOCK_COLOURS[0];
const int CELL_SIZE = 16;    // px
const int WELL_X = 112;      // px, left edge of column 0
const int WELL_Y = 32;       // px, top of row 0 before the stack rises
const int SPIKES_Y = 16;     // px

const int GROUP_MIN = 4;     // blocks that make a group
const int COMBO_MIN = 5;     // blocks that make a combo
const int BLOCK_POINTS = 10;
const int SPEED_MAX = 20;
const int GROUPS_PER_SPEEDUP = 4;
const int STAGE_DONE = 6;    // explosion stage at which the cell empties
const int RISE_STEPS = 16;   // px per row

const int CURSOR_MIN_X = 112;
const int CURSOR_MAX_X = 176;
const int CURSOR_MIN_Y = 32;
const int CURSOR_MAX_Y = 224;
const int CURSOR_START_X = 144;
const int CURSOR_START_Y = 144;

struct Cell {
    int32_t colour;
    int32_t explosionStage;
    uint8_t marked;
};

#endif

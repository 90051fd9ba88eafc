// What a finger on the screen means, decided here once for every platform
// that reports touches (platformTakeTouch). A touch acts as the console's
// buttons do: it places the cursor or the menu's selection, and the button it
// stands for goes through the same handlers and the same 200 ms gate.
//
//   title          a tap (down and up on the screen) is B
//   menu           a tap on a line that can be chosen is B there; a screen
//                  with one such line (How to play, Credits) takes it anywhere
//   running play   a finger down on the well puts the cursor on the nearest of
//                  its five places holding that cell; from a block, the
//                  finger's column pulls the block along its row, one swap
//                  (B at the cursor) per step as the gate allows
//   paused         a tap is START          finished: a tap is B
#ifndef PELMORA_TOUCH_H
#define PELMORA_TOUCH_H

#include <cstdint>

#include "core/bytes.h"

// In a logic frame, before the mode's handler: the platform's touches taken,
// and the button a tap stands for held for the handlers.
void touchBeforeInput();
// After the mode's handler: the next step of a drag.
void touchAfterInput();
// Forgets every finger, drag and tap (the tests' reset).
void touchReset();

// What the touches carry from one pass to the next, as plain numbers, so
// that a game can be set going again exactly where it started.
const int TOUCH_SCREENS = 6;      // none, title, menu, well, paused, finished
const int TOUCH_NO_BUTTON = -1;  // no tap waiting
struct TouchCarry {
    uint8_t textsShown = 0, down = 0, screen = 0, dragging = 0, pendingScreen = 0;
    int8_t entry = -1, column = 0, target = 0, pending = -1;
    uint32_t pressStamp = 0;

    bool operator==(const TouchCarry& other) const;
};
TouchCarry touchSave();
// Whether every number is in its range.
bool touchCarryFits(const TouchCarry& carry);
// As bytes, for a kept game's start; reading checks nothing but the length.
void touchCarryWrite(ByteWriter& out, const TouchCarry& carry);
void touchCarryRead(ByteReader& in, TouchCarry* carry);
// False, having changed nothing, when it does not fit.
bool touchRestore(const TouchCarry& carry);

// The geometry, for the tests as well.
// The well's cell under (x, y) with the stack risen by `riseOffset` px;
// false off the well (the waiting row included).
bool touchedCell(int x, int y, int riseOffset, int* column, int* row);
struct CursorPlace {
    int x, y;  // px, as Game::cursorX and cursorY
};
// The cursor's place nearest to a finger at x over (column, row): the
// cell's left half picks the place with the cell on the right, and the
// place keeps to where the buttons can bring the cursor.
CursorPlace cursorPlaceFor(int column, int row, int x, int riseOffset);
// The column a dragged block is pulled to: the one under x, or the edge.
int dragColumnAt(int x);

#endif

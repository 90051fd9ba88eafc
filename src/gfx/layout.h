// Where everything on the screens lies, how big it is and in which colour.
// The game's drawing, the literal drawing of the tests, the benchmark's cost
// floor and the asset tools all read these rows, so moving something is one
// row here (and the pinned pictures).
//
// The well's geometry (cell size, where column 0 and row 0 lie, the spikes,
// the cursor's bounds) is in board/cell.h: the cursor and the rise are kept in
// screen pixels, so those numbers are rules of the board as much as places on
// the screen, and the board does not include the drawing's header.
//
// tools/lib/layout.py parses this file and board/cell.h. Keep every value on
// one line of one of these forms:
//   constexpr int NAME = number or + - * / of numbers and names above;
//   constexpr SDL_Color NAME = {r, g, b, 0};  or  = ANOTHER_COLOUR;
#ifndef PELMORA_LAYOUT_H
#define PELMORA_LAYOUT_H

#include <SDL/SDL.h>

#include "board/cell.h"

constexpr int SCREEN_WIDTH = 320;   // px
constexpr int SCREEN_HEIGHT = 240;  // px

// Colours. Text is rendered without smoothing, so each is the exact ink.
constexpr SDL_Color WHITE = {255, 255, 255, 0};
constexpr SDL_Color BLACK = {0, 0, 0, 0};
constexpr SDL_Color KEY_COLOUR = {255, 0, 255, 0};  // see-through in every keyed picture
constexpr SDL_Color PLAY_TEXT = WHITE;  // panel, combo box and its outline, overlays
constexpr SDL_Color TITLE_TEXT = BLACK;
constexpr SDL_Color MENU_TEXT = BLACK;
constexpr SDL_Color MENU_SELECTED = {205, 193, 92, 0};
constexpr SDL_Color MENU_MARKED = {171, 3, 3, 0};  // the difficulty or language in use
constexpr SDL_Color SHADE = BLACK;  // the combo box and the darkening, at BLOCK_ALPHA
constexpr SDL_Color PAPER = WHITE;  // under the title's translucent wallpaper

// Translucency, 0 clear to 255 solid.
constexpr int BLOCK_ALPHA = 160;     // blocks, empty cells and every shade
constexpr int NEXT_ROW_ALPHA = 80;   // the row waiting under the well
constexpr int CANVAS_ALPHA = 100;    // the wallpaper's canvas over the paper

// The title: the name, the credit under it, the blinking prompt.
constexpr int TITLE_Y = 50;          // px, top of the name
constexpr int TITLE_PROMPT_Y = 192;  // px
// The wallpaper of the title and the menus: one block tile per cell.
constexpr int WALLPAPER_COLUMNS = SCREEN_WIDTH / CELL_SIZE;
constexpr int WALLPAPER_ROWS = SCREEN_HEIGHT / CELL_SIZE;
constexpr int WALLPAPER_TILES = WALLPAPER_COLUMNS * WALLPAPER_ROWS;

// The menus: lines from the top left, the gold block left of the selection.
constexpr int MENU_X = 25;        // px
constexpr int MENU_Y = 20;        // px
constexpr int SMALL_MENU_X = 5;   // px, for the long text screens
constexpr int LABEL_INDENT = 18;  // px right of the gold block

// The play screen's panel: score, speed and difficulty, one under another.
constexpr int PANEL_X = 220;  // px
constexpr int PANEL_Y = 40;   // px
// The dark plaque the level pictures keep behind the panel's text.
constexpr int PLAQUE_LEFT = PANEL_X - 4;
constexpr int PLAQUE_TOP = PANEL_Y - 4;
constexpr int PLAQUE_RIGHT = SCREEN_WIDTH;  // exclusive
constexpr int PLAQUE_BOTTOM = 90;           // exclusive
// "Combo!" in a shaded box with an outline.
constexpr int COMBO_TEXT_X = 225;  // px
constexpr int COMBO_TEXT_Y = 10;   // px
constexpr int COMBO_BOX_PAD = 3;   // px between the text and its outline
// The countdown's digits over the middle of the well.
constexpr int COUNTDOWN_X = 144;     // px
constexpr int COUNTDOWN_Y = 104;     // px
constexpr int COUNTDOWN_SIZE = 32;   // px, each digit's square frame
constexpr int COUNTDOWN_FRAMES = 3;  // 3, 2, 1
// An explosion's strip: one cell-sized frame per stage before the cell empties.
constexpr int EXPLOSION_FRAMES = STAGE_DONE - 1;

// The desktop's own lines over copies of the game's frames (keep/keep_show.cpp);
// the console draws none of them. At game over, under the prompt:
constexpr int NEW_BEST_Y = 176;     // px, "New best score!" when the game beat it
constexpr SDL_Color NEW_BEST_TEXT = MENU_SELECTED;
constexpr int BEST_SCORE_Y = 200;   // px, the best score before this game
// On the title, the way to the records, in its bottom right corner.
constexpr int RECORDS_HINT_MARGIN = 4;  // px
// The records of a difficulty, over the darkened title.
constexpr int RECORDS_TITLE_Y = 10;      // px
constexpr int RECORDS_FIRST_Y = 44;      // px, the best record's line
constexpr int RECORDS_ROW_HEIGHT = 15;   // px
constexpr int RECORDS_RANK_RIGHT = 96;   // px, the ranks end here
constexpr int RECORDS_SCORE_RIGHT = 180; // px, and the scores here
constexpr int RECORDS_DATE_X = 202;      // px
constexpr int RECORDS_KEYS_Y = 212;      // px

#endif

#include "input/touch.h"

#include "core/game.h"
#include "platform/platform.h"

namespace {

// What the finger came down on. A touch acts only on the screen it began on.
enum Screen { SCREEN_NONE, SCREEN_TITLE, SCREEN_MENU, SCREEN_WELL, SCREEN_PAUSED, SCREEN_OVER };
static_assert(SCREEN_OVER + 1 == TOUCH_SCREENS, "a kept touch's screen is one of these");

const int NO_BUTTON = TOUCH_NO_BUTTON;

struct Touch {
    bool textsShown = false;
    bool down = false;  // a finger is on the screen
    Screen screen = SCREEN_NONE;
    int entry = -1;  // the menu line it came down on
    // A block pulled along the cursor's row, from `column` to `target`; the
    // steps go on after the finger lifts, until it gets there.
    bool dragging = false;
    int column = 0, target = 0;
    // The button a tap stands for, held at each frame until the gate has
    // accepted a press (its own, or one that came first), or its screen went.
    int pending = NO_BUTTON;
    Screen pendingScreen = SCREEN_NONE;
    uint32_t pressStamp = 0;  // the gate's stamp when the tap came
};

Touch touch;

Screen screenNow() {
    switch (game.mode) {
    case MODE_TITLE: return SCREEN_TITLE;
    case MODE_MENU: return SCREEN_MENU;
    case MODE_PLAY:
        if (!game.frozen) return SCREEN_WELL;
        return game.gameOver ? SCREEN_OVER : SCREEN_PAUSED;
    default: return SCREEN_NONE;
    }
}

bool onScreen(int x, int y) { return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT; }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// The menu line a tap at (x, y) chooses, or -1.
int entryAt(int x, int y) {
    if (!onScreen(x, y)) return -1;
    int only = -1, choices = 0;
    for (int line = 0; line < game.menu.count; ++line)
        if (menuLineChooses(line)) {
            only = line;
            ++choices;
        }
    // The text screens' one way back is anywhere: their lines are small.
    if (choices == 1) return only;
    int line = menuLineAt(y);
    return line >= 0 && menuLineChooses(line) ? line : -1;
}

void press(int button) {
    touch.pending = button;
    touch.pendingScreen = touch.screen;
    touch.pressStamp = game.buttonDevice->lastPress;
}

void fingerDown(int x, int y) {
    touch.down = true;
    touch.dragging = false;
    touch.entry = -1;
    touch.screen = onScreen(x, y) ? screenNow() : SCREEN_NONE;
    if (touch.screen == SCREEN_MENU) {
        touch.entry = entryAt(x, y);
        if (touch.entry >= 0 && touch.entry != game.menu.selection) {
            game.menu.selection = touch.entry;
            game.playEffect(game.moveSound);
        }
        return;
    }
    int column, row;
    if (touch.screen != SCREEN_WELL || !touchedCell(x, y, game.riseOffset, &column, &row)) return;
    CursorPlace place = cursorPlaceFor(column, row, x, game.riseOffset);
    if (place.x != game.cursorX || place.y != game.cursorY) {
        game.cursorX = place.x;
        game.cursorY = place.y;
        game.playEffect(game.moveSound);
    }
    if (game.board[column][row].colour == COLOUR_EMPTY) return;
    touch.dragging = true;
    touch.column = touch.target = column;
}

void fingerUp(int x, int y) {
    touch.down = false;
    if (touch.dragging) touch.target = dragColumnAt(x);
    if (!onScreen(x, y) || screenNow() != touch.screen) return;
    switch (touch.screen) {
    case SCREEN_TITLE:
    case SCREEN_OVER: press(BTN_B); break;
    case SCREEN_PAUSED: press(BTN_START); break;
    case SCREEN_MENU:
        if (touch.entry >= 0 && entryAt(x, y) == touch.entry &&
            game.menu.selection == touch.entry)
            press(BTN_B);
        break;
    default: break;
    }
}

void take(const TouchPoint& point) {
    switch (point.phase) {
    case TOUCH_DOWN: fingerDown(point.x, point.y); break;
    case TOUCH_MOVE:
        if (touch.down && touch.dragging) touch.target = dragColumnAt(point.x);
        break;
    case TOUCH_UP:
        if (touch.down) fingerUp(point.x, point.y);
        break;
    default: break;
    }
}

void holdPending() {
    if (touch.pending == NO_BUTTON) return;
    ButtonDevice& buttons = *game.buttonDevice;
    if (buttons.lastPress != touch.pressStamp || screenNow() != touch.pendingScreen) {
        touch.pending = NO_BUTTON;
        return;
    }
    buttons.hold(static_cast<Button>(touch.pending));
}

}  // namespace

bool touchedCell(int x, int y, int riseOffset, int* column, int* row) {
    if (x < WELL_X || x >= WELL_X + BOARD_COLUMNS * CELL_SIZE) return false;
    if (y < WELL_Y || y >= SCREEN_HEIGHT) return false;
    *column = (x - WELL_X) / CELL_SIZE;
    *row = (y + riseOffset - WELL_Y) / CELL_SIZE;
    return *row < BOARD_ROWS;
}

CursorPlace cursorPlaceFor(int column, int row, int x, int riseOffset) {
    int left = floorDiv(x - WELL_X - CELL_SIZE / 2, CELL_SIZE);
    left = clamp(left, column - 1, column);
    left = clamp(left, 0, BOARD_COLUMNS - 2);
    // Where the cursor riding the stack would be over that row; the buttons
    // never bring it above the well's top edge or below its lowest place.
    int y = WELL_Y + CELL_SIZE * row - riseOffset;
    if (y < CURSOR_MIN_Y) y += CELL_SIZE;
    if (y > CURSOR_MAX_Y) y -= CELL_SIZE;
    return {WELL_X + CELL_SIZE * left, y};
}

int dragColumnAt(int x) { return clamp(floorDiv(x - WELL_X, CELL_SIZE), 0, BOARD_COLUMNS - 1); }

void touchBeforeInput() {
    if (!touch.textsShown) {
        touch.textsShown = true;
        useTouchTexts();
        screenCache.playFieldDrawn = false;  // the pause lines are part of the kept field
    }
    TouchPoint point;
    while (platformTakeTouch(&point)) take(point);
    holdPending();
}

void touchAfterInput() {
    if (!touch.dragging) return;
    int column, row;
    game.cursorCell(&column, &row);
    // The block fell, burst or left with the stack, or the game stopped.
    if (screenNow() != SCREEN_WELL || row < 0 || row >= BOARD_ROWS ||
        game.board[touch.column][row].colour == COLOUR_EMPTY) {
        touch.dragging = false;
        return;
    }
    if (touch.target == touch.column) {
        touch.dragging = touch.down;
        return;
    }
    int step = touch.target > touch.column ? 1 : -1;
    game.cursorX = WELL_X + CELL_SIZE * (step > 0 ? touch.column : touch.column - 1);
    game.buttonDevice->hold(BTN_B);
    if (!game.buttonDevice->isPressed(BTN_B)) return;  // the gate: again next frame
    if (game.swapAtCursor())
        touch.column += step;
    else
        touch.dragging = false;
}

void touchReset() { touch = Touch{}; }

TouchCarry touchSave() {
    TouchCarry c;
    c.textsShown = touch.textsShown;
    c.down = touch.down;
    c.screen = static_cast<uint8_t>(touch.screen);
    c.dragging = touch.dragging;
    c.pendingScreen = static_cast<uint8_t>(touch.pendingScreen);
    c.entry = static_cast<int8_t>(touch.entry);
    c.column = static_cast<int8_t>(touch.column);
    c.target = static_cast<int8_t>(touch.target);
    c.pending = static_cast<int8_t>(touch.pending);
    c.pressStamp = touch.pressStamp;
    return c;
}

bool touchRestore(const TouchCarry& c) {
    if (!touchCarryFits(c)) return false;
    touch.textsShown = c.textsShown != 0;
    touch.down = c.down != 0;
    touch.screen = static_cast<Screen>(c.screen);
    touch.dragging = c.dragging != 0;
    touch.pendingScreen = static_cast<Screen>(c.pendingScreen);
    touch.entry = c.entry;
    touch.column = c.column;
    touch.target = c.target;
    touch.pending = c.pending;
    touch.pressStamp = c.pressStamp;
    return true;
}

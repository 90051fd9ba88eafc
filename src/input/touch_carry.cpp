// What the touches carry from pass to pass, as numbers: apart from the
// touches themselves, so that a replay's reader needs no game to check them.
#include "board/cell.h"
#include "gfx/menu.h"
#include "input/buttons.h"
#include "input/touch.h"

bool TouchCarry::operator==(const TouchCarry& o) const {
    return textsShown == o.textsShown && down == o.down && screen == o.screen &&
           dragging == o.dragging && pendingScreen == o.pendingScreen && entry == o.entry &&
           column == o.column && target == o.target && pending == o.pending &&
           pressStamp == o.pressStamp;
}

bool touchCarryFits(const TouchCarry& c) {
    auto column = [](int v) { return v >= 0 && v < BOARD_COLUMNS; };
    return c.textsShown <= 1 && c.down <= 1 && c.dragging <= 1 && c.screen < TOUCH_SCREENS &&
           c.pendingScreen < TOUCH_SCREENS && c.entry >= -1 && c.entry < MENU_MAX_ENTRIES &&
           column(c.column) && column(c.target) && c.pending >= TOUCH_NO_BUTTON &&
           c.pending < BUTTON_COUNT;
}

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

void touchCarryWrite(ByteWriter& out, const TouchCarry& t) {
    for (uint8_t v : {t.textsShown, t.down, t.screen, t.dragging, t.pendingScreen}) out.u8(v);
    for (int8_t v : {t.entry, t.pending}) out.u8(static_cast<uint8_t>(v + 1));
    for (int8_t v : {t.column, t.target}) out.u8(static_cast<uint8_t>(v));
    out.u32(t.pressStamp);
}

void touchCarryRead(ByteReader& in, TouchCarry* t) {
    for (uint8_t* v : {&t->textsShown, &t->down, &t->screen, &t->dragging, &t->pendingScreen})
        *v = in.u8();
    for (int8_t* v : {&t->entry, &t->pending}) *v = static_cast<int8_t>(in.u8() - 1);
    for (int8_t* v : {&t->column, &t->target}) *v = static_cast<int8_t>(in.u8());
    t->pressStamp = in.u32();
}

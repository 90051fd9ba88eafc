// The one on-screen menu.
#ifndef PELMORA_MENU_H
#define PELMORA_MENU_H

#include <cstdint>

const int MENU_MAX_ENTRIES = 10;

struct MenuEntry {
    void (*action)();   // empty for text-only lines
    const char* label;  // never owned
    int32_t kind;       // the game builds only kind 0
};

struct Menu {
    int32_t selection;
    int32_t x, y;  // px
    int32_t count;
    MenuEntry entries[MENU_MAX_ENTRIES];
};

// The line of the menu shown at screen row y (px), or -1.
int menuLineAt(int y);
// True when B on `line` would act: it exists and has an action.
bool menuLineChooses(int line);

#endif

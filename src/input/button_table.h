// The console's buttons, once. The enums, the decoder, the desktop's key
// rules, the simulator's names and the Python tools (tools/lib/buttons.py,
// which parses these lines: keep one row a line, in this form) follow.
#ifndef PELMORA_BUTTON_TABLE_H
#define PELMORA_BUTTON_TABLE_H

// One contact of the pad or one button a row, in word-bit order:
// ROW(name in a simulator script, bit of the button word, state byte, kind).
// The kind is how a held key acts on the desktop: a DIRECTION repeats, a HELD
// button shows while held, a button PRESSED acts once a press.
#define PELMORA_BUTTONS(ROW)        \
    ROW(UP, 0, 0, DIRECTION)        \
    ROW(UPLEFT, 1, 4, DIRECTION)    \
    ROW(LEFT, 2, 2, DIRECTION)      \
    ROW(DOWNLEFT, 3, 6, DIRECTION)  \
    ROW(DOWN, 4, 1, DIRECTION)      \
    ROW(DOWNRIGHT, 5, 7, DIRECTION) \
    ROW(RIGHT, 6, 3, DIRECTION)     \
    ROW(UPRIGHT, 7, 5, DIRECTION)   \
    ROW(START, 8, 18, PRESSED)      \
    ROW(SELECT, 9, 19, PRESSED)     \
    ROW(L, 10, 24, PRESSED)         \
    ROW(R, 11, 25, PRESSED)         \
    ROW(A, 12, 23, PRESSED)         \
    ROW(B, 13, 21, PRESSED)         \
    ROW(X, 14, 22, PRESSED)         \
    ROW(Y, 15, 20, PRESSED)         \
    ROW(VOLUP, 16, 16, HELD)        \
    ROW(VOLDOWN, 17, 17, HELD)

// State bytes set when two neighbouring contacts are both down:
// PAIR(name, first contact, second contact, state byte).
#define PELMORA_BUTTON_PAIRS(PAIR)            \
    PAIR(UP_UPLEFT, UP, UPLEFT, 8)            \
    PAIR(LEFT_UPLEFT, LEFT, UPLEFT, 9)        \
    PAIR(UP_UPRIGHT, UP, UPRIGHT, 10)         \
    PAIR(RIGHT_UPRIGHT, RIGHT, UPRIGHT, 11)   \
    PAIR(DOWN_DOWNLEFT, DOWN, DOWNLEFT, 12)   \
    PAIR(LEFT_DOWNLEFT, LEFT, DOWNLEFT, 13)   \
    PAIR(DOWN_DOWNRIGHT, DOWN, DOWNRIGHT, 14) \
    PAIR(RIGHT_DOWNRIGHT, RIGHT, DOWNRIGHT, 15)

#endif

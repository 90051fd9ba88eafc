// The two-language text table.
#ifndef PELMORA_TEXT_H
#define PELMORA_TEXT_H

enum TextSlot : int {
    TXT_ENDLESS_MODE = 0,
    TXT_STAGE_MODE = 1,
    TXT_OPTIONS = 2,
    TXT_QUIT = 3,
    TXT_LANGUAGE = 4,
    TXT_BACK = 5,
    TXT_ENGLISH = 6,
    TXT_GERMAN = 7,
    TXT_COMBO = 8,
    TXT_STAGE_CLEAR = 9,
    TXT_PRESS_B = 10,
    TXT_PAUSED = 11,
    TXT_PRESS_SELECT = 12,
    TXT_PRESS_START = 13,
    TXT_GAME_OVER = 14,
    TXT_SCORE = 15,
    TXT_SPEED = 16,
    TXT_EASY = 17,
    TXT_MEDIUM = 18,
    TXT_HARD = 19,
    TXT_EVIL = 20,
    TXT_DIFFICULTY = 21,
    TXT_START_GAME = 22,
    TXT_LEVEL = 23,
    TXT_CREDITS = 24,
    TXT_HOW_TO_PLAY = 25,
    TXT_HELP_1 = 26,
    TXT_HELP_2 = 27,
    TXT_HELP_3 = 28,
    TXT_PUZZLE_MODE = 29,
    TXT_PUZZLE_COMPLETE = 30,
};

const int TEXT_SLOTS = 31;
const int LANGUAGE_ENGLISH = 1;
const int LANGUAGE_GERMAN = 2;

// Row language - 1; filled once, before anything else starts.
extern const char* textTable[2][TEXT_SLOTS];
void fillTextTable();

// For a keyboard, which has no START or SELECT: the pause screen names the
// keys that stand for them (Enter, Esc).
void useKeyboardTexts();

#endif

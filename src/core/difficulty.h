// The difficulties, easiest first: one row each, so their range and names
// are written once. A difficulty's number fills 3 + that many rows of a new
// well (board/board.cpp).
#ifndef PELMORA_DIFFICULTY_H
#define PELMORA_DIFFICULTY_H

#include "gfx/text.h"

//   X(NAME): DIFFICULTY_NAME, named by the text TXT_NAME
#define PELMORA_DIFFICULTIES(X) X(EASY) X(MEDIUM) X(HARD) X(EVIL)

enum Difficulty : int {
#define PELMORA_DIFFICULTY_ENUM(name) DIFFICULTY_##name,
    PELMORA_DIFFICULTIES(PELMORA_DIFFICULTY_ENUM)
#undef PELMORA_DIFFICULTY_ENUM
    DIFFICULTY_COUNT
};

// Their names' texts stand in the table in the same order, from TXT_EASY.
#define PELMORA_DIFFICULTY_TEXT(name) static_assert(TXT_##name == TXT_EASY + DIFFICULTY_##name, \
                                                    "difficulty names in order");
PELMORA_DIFFICULTIES(PELMORA_DIFFICULTY_TEXT)
#undef PELMORA_DIFFICULTY_TEXT

inline bool difficultyValid(int difficulty) {
    return difficulty >= 0 && difficulty < DIFFICULTY_COUNT;
}
inline TextSlot difficultyName(int difficulty) {
    return static_cast<TextSlot>(TXT_EASY + difficulty);
}

#endif

// The texts, once: TEXT(slot, name, English, German), stored as UTF-8. The
// slot enum and both languages' rows follow. Slots are fixed (the menus and
// the panel name theirs), so rows keep slot order and a new text goes at the
// end; a row out of place does not build (text.cpp).
// German slot 13 keeps its trailing space.
#ifndef PELMORA_TEXT_TABLE_H
#define PELMORA_TEXT_TABLE_H

#define PELMORA_TEXTS(TEXT)                                                                   \
    TEXT(0, ENDLESS_MODE, "Endless mode", "Endlosmodus")                                      \
    TEXT(1, STAGE_MODE, "Stage mode", "Levelmodus")                                           \
    TEXT(2, OPTIONS, "Options", "Einstellungen")                                              \
    TEXT(3, QUIT, "Quit", "Beenden")                                                          \
    TEXT(4, LANGUAGE, "Language", "Sprache")                                                  \
    TEXT(5, BACK, "Back", "Zur\xC3\xBC" "ck")                                                 \
    TEXT(6, ENGLISH, "English", "Englisch")                                                   \
    TEXT(7, GERMAN, "German", "Deutsch")                                                      \
    TEXT(8, COMBO, "Combo", "Combo")                                                          \
    TEXT(9, STAGE_CLEAR, "Stage Clear", "Level gel\xC3\xB6st")                                \
    TEXT(10, PRESS_B, "Press B", "Dr\xC3\xBC" "cke B")                                        \
    TEXT(11, PAUSED, "Paused", "Pause")                                                       \
    TEXT(12, PRESS_SELECT, "Press select to quit", "Dr\xC3\xBC" "cke Select zum Beenden")     \
    TEXT(13, PRESS_START, "Press start to resume", "Dr\xC3\xBC" "cke Start um fortzufahren ") \
    TEXT(14, GAME_OVER, "Game Over", "Spiel vorbei")                                          \
    TEXT(15, SCORE, "Score", "Punkte")                                                        \
    TEXT(16, SPEED, "Speed", "Geschwindigkeit")                                               \
    TEXT(17, EASY, "EASY", "LANGSAM") /* to EVIL: the panel shows 17 + difficulty */          \
    TEXT(18, MEDIUM, "MEDIUM", "MITTEL")                                                      \
    TEXT(19, HARD, "HARD", "SCHNELL")                                                         \
    TEXT(20, EVIL, "EVIL", "WAHNSINNIG")                                                      \
    TEXT(21, DIFFICULTY, "Difficulty", "Schwierigkeit")                                       \
    TEXT(22, START_GAME, "Start Game", "Spiel starten")                                       \
    TEXT(23, LEVEL, "Level", "Level")                                                         \
    TEXT(24, CREDITS, "Credits", "Credits")                                                   \
    TEXT(25, HOW_TO_PLAY, "How to play", "Anleitung")                                         \
    TEXT(26, HELP_1, "Press B to swap the blocks. Try to get at least 4 blocks of the",       \
         "Dr\xC3\xBC" "cke B, um die Bl\xC3\xB6" "cke zu tauschen. Versuche, mindestens")     \
    TEXT(27, HELP_2, "same colour next to each other in any arrangement to make",             \
         "4 Bl\xC3\xB6" "cke einer Farbe in beliebiger Anordnung nebeneinander")              \
    TEXT(28, HELP_3, "them explode.", "zu bringen, um sie explodieren zu lassen.")            \
    TEXT(29, PUZZLE_MODE, "Puzzle mode", "Puzzle mode")                                       \
    TEXT(30, PUZZLE_COMPLETE, "Puzzle complete", "Puzzle complete")                           \
    /* On a touch screen, in place of 10, 12 and 13 (useTouchTexts) */                        \
    TEXT(31, TAP_SCREEN, "Tap the screen", "Tippe auf den Bildschirm")                        \
    TEXT(32, TAP_BACK_TO_QUIT, "Tap Back to quit", "Tippe auf Zur\xC3\xBC" "ck zum Beenden")  \
    TEXT(33, TAP_TO_RESUME, "Tap to resume", "Tippe, um fortzufahren")                        \
    /* Shown by the desktop and the page only, over copies of the frames (keep/keep_show.cpp) */ \
    TEXT(34, BEST_SCORE, "Best score", "Bestleistung")                                        \
    TEXT(35, NEW_BEST, "New best score!", "Neue Bestleistung!")                               \
    TEXT(36, RECORDS, "Best scores", "Bestenliste")                                           \
    TEXT(37, RECORDS_HINT, "A: best scores", "A: Bestenliste")                                \
    TEXT(38, NO_RECORDS, "No game kept yet", "Noch kein Spiel gespeichert")                   \
    TEXT(39, RECORDS_KEYS, "Left, right: difficulty    B: back",                              \
         "Links, rechts: Schwierigkeit    B: zur\xC3\xBC" "ck")                               \
    /* The same on a touch screen, where the page's Scores control stands for A */            \
    TEXT(40, RECORDS_TAPS, "Scores: next difficulty    Tap: back",                            \
         "Bestenliste: n\xC3\xA4" "chste Stufe    Tippen: zur\xC3\xBC" "ck")

#endif

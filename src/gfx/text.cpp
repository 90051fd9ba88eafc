#include "gfx/text.h"

const char* textTable[2][TEXT_SLOTS];

namespace {

// Stored as UTF-8; German slot 13 keeps its trailing space.
const char* const ENGLISH[TEXT_SLOTS] = {
    "Endless mode", "Stage mode", "Options", "Quit", "Language", "Back",
    "English", "German", "Combo", "Stage Clear", "Press B", "Paused",
    "Press select to quit", "Press start to resume", "Game Over", "Score",
    "Speed", "EASY", "MEDIUM", "HARD", "EVIL", "Difficulty", "Start Game",
    "Level", "Credits", "How to play",
    "Press B to swap the blocks. Try to get at least 4 blocks of the",
    "same colour next to each other in any arrangement to make",
    "them explode.", "Puzzle mode", "Puzzle complete",
};

const char* const GERMAN[TEXT_SLOTS] = {
    "Endlosmodus", "Levelmodus", "Einstellungen", "Beenden", "Sprache",
    "Zur\xC3\xBC" "ck", "Englisch", "Deutsch", "Combo",
    "Level gel\xC3\xB6st", "Dr\xC3\xBC" "cke B", "Pause",
    "Dr\xC3\xBC" "cke Select zum Beenden",
    "Dr\xC3\xBC" "cke Start um fortzufahren ", "Spiel vorbei", "Punkte",
    "Geschwindigkeit", "LANGSAM", "MITTEL", "SCHNELL", "WAHNSINNIG",
    "Schwierigkeit", "Spiel starten", "Level", "Credits", "Anleitung",
    "Dr\xC3\xBC" "cke B, um die Bl\xC3\xB6" "cke zu tauschen. Versuche, mindestens",
    "4 Bl\xC3\xB6" "cke einer Farbe in beliebiger Anordnung nebeneinander",
    "zu bringen, um sie explodieren zu lassen.", "Puzzle mode", "Puzzle complete",
};

}  // namespace

void fillTextTable() {
    for (int slot = 0; slot < TEXT_SLOTS; ++slot) {
        textTable[0][slot] = ENGLISH[slot];
        textTable[1][slot] = GERMAN[slot];
    }
}

void useKeyboardTexts() {
    textTable[0][TXT_PRESS_SELECT] = "Press Esc to quit";
    textTable[0][TXT_PRESS_START] = "Press Enter to resume";
    textTable[1][TXT_PRESS_SELECT] = "Dr\xC3\xBC" "cke Esc zum Beenden";
    textTable[1][TXT_PRESS_START] = "Dr\xC3\xBC" "cke Enter um fortzufahren ";
}

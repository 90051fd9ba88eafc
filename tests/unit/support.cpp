#include "support.h"

#include "input/touch.h"
#include "keep/replay.h"

void resetGame() {
    simSetTicks(0);
    simSetButtons(0);
    game.buttonDevice->readButtons();
    game.buttonDevice->lastPress = 0;
    for (AnimPlayer& player : game.players) player = AnimPlayer{};
    for (SpriteSheet& sheet : game.sheets) sheet.currentFrame = 0;
    game.setSheetShown(SHEET_COUNTDOWN, false);
    game.setSheetShown(SHEET_COMBO_TIMER, true);
    game.clearGrid();
    for (Cell& cell : game.nextRow) cell = Cell{};
    game.difficulty = 0;
    game.language = LANGUAGE_ENGLISH;
    fillTextTable();
    touchReset();
    simTouchReset();
    game.menu = Menu{};
    game.menuMark = 0;
    game.menuSmallFont = 0;
    game.setVolume(VOLUME_START);
    game.combo = 0;
    game.setMode(MODE_TITLE);  // and with it frozen, gameOver and speed
    simTakeEvents();
}

std::vector<std::string> well(std::vector<std::string> bottom, std::string next) {
    std::vector<std::string> rows(BOARD_ROWS - bottom.size(), "......");
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    rows.push_back(next);
    return rows;
}

void startPlaying(const std::vector<std::string>& rows) {
    simTakeEvents();
    game.setMode(MODE_PLAY);
    game.players[SHEET_COUNTDOWN].running = 0;
    Game::countdownEnd();
    game.players[SHEET_COMBO_TIMER].running = 0;
    game.combo = 0;
    std::string bad = simLoadBoard(rows);
    if (!bad.empty()) throw std::string("bad fixture line: ") + bad;
    simTakeEvents();
}

std::vector<std::string> takeEvents(const std::string& kind) {
    std::vector<std::string> picked;
    for (const std::string& event : simTakeEvents())
        if (event.compare(0, kind.size(), kind) == 0) picked.push_back(event.substr(kind.size() + 1));
    return picked;
}

std::string wellText() { return simBoardText(); }

std::string expectedWell(std::vector<std::string> bottom) {
    std::vector<std::string> rows = well(bottom);
    std::string text;
    for (int row = 0; row < BOARD_ROWS; ++row) text += rows[row] + "\n";
    return text;
}

void putCursor(int column, int row) {
    game.cursorX = WELL_X + CELL_SIZE * column;
    game.cursorY = WELL_Y + CELL_SIZE * row - game.riseOffset;
}

Replay onePassReplay(const char* gameVersion) {
    Replay replay;
    replay.header.gameVersion = gameVersion;
    replay.header.passes = 1;
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        StreamWriter field(replayStreamKind(i));
        if (i == PASS_touches) field.add(PassTouches{});
        else field.add(0);
        replay.streams[i] = field.finish();
    }
    return replay;
}

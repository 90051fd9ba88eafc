// pelmora-sim's script: lines read at the start of main-loop passes, each
// holding or releasing buttons, setting the clocks, dumping the state,
// taking a shot or loading a well, until one of them waits.
#include "platform/sim/sim_script.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "core/state_numbers.h"
#include "input/buttons.h"
#include "platform/platform.h"
#include "platform/sim/sim.h"

namespace {

std::FILE* scriptFile = nullptr;
const char* scriptName = "";
int lineNumber = 0;
bool waiting = false;
uint32_t waitUntil = 0;
bool checking = false;
uint32_t heldButtons = 0;

// The script reader keeps to C stdio and fixed buffers.
const int LINE_BYTES = 512;  // with the newline and the terminating zero
const int MAX_WORDS = LINE_BYTES / 2;  // each word needs a character and a space
const uint32_t DRAG_MS = 300;  // a drag's length when its line names none

[[noreturn]] void scriptError(const char* line, const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "pelmora-sim: %s:%d: %s: %s\n", scriptName, lineNumber, why, line);
    std::_Exit(2);
}

// A line that does not fit is an error, never two lines.
bool readLine(char (&line)[LINE_BYTES]) {
    if (!std::fgets(line, LINE_BYTES, scriptFile)) return false;
    ++lineNumber;
    std::size_t length = std::strlen(line);
    bool ended = length > 0 && line[length - 1] == '\n';
    if (!ended && !std::feof(scriptFile)) scriptError(line, "line too long");
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    return true;
}

// The line's words, split in place at white space.
struct Words {
    char text[LINE_BYTES];
    const char* word[MAX_WORDS];
    int count = 0;
};

void splitWords(const char* line, Words* words) {
    std::memcpy(words->text, line, LINE_BYTES);
    words->count = 0;
    char* p = words->text;
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) return;
        words->word[words->count++] = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p) *p++ = '\0';
    }
}

const char* modeName(int32_t mode) {
    switch (mode) {
    case MODE_TITLE: return "TITLE";
    case MODE_MENU: return "MENU";
    case MODE_PLAY: return "PLAY";
    default: return "OTHER";
    }
}

}  // namespace

void simDumpState(uint32_t tick) {
    std::printf("@state mode=%s", modeName(game.mode));
#define PELMORA_STATE_DUMP(name) std::printf(" " #name "=%lld", static_cast<long long>(game.name));
    PELMORA_STATE_NUMBERS(PELMORA_STATE_DUMP)
#undef PELMORA_STATE_DUMP
    std::printf(" menuSelection=%d menuCount=%d menuMark=%d menuSmallFont=%d tick=%u\n",
                game.menu.selection, game.menu.count, game.menuMark, game.menuSmallFont, tick);
    for (int row = 0; row < BOARD_ROWS; ++row) {
        char text[BOARD_COLUMNS + 1];
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            text[column] = simCellChar(game.board[column][row]);
        text[BOARD_COLUMNS] = '\0';
        std::printf("@row %d %s\n", row, text);
    }
    char next[BOARD_COLUMNS + 1];
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        next[column] = game.nextRow[column].colour == COLOUR_EMPTY
                           ? '.'
                           : static_cast<char>('0' + game.nextRow[column].colour);
    next[BOARD_COLUMNS] = '\0';
    std::printf("@next %s\n", next);
}

namespace {

void setButtons(const Words& words, bool hold, const char* line) {
    bool any = false;
    for (int i = 1; i < words.count; ++i) {
        const char* name = words.word[i];
        any = true;
        if (!hold && std::strcmp(name, "all") == 0) {
            heldButtons = 0;
            continue;
        }
        const ButtonRow* found = nullptr;
        for (const ButtonRow& row : BUTTON_ROWS)
            if (std::strcmp(name, row.name) == 0) found = &row;
        if (!found) scriptError(line, "unknown button");
        if (hold)
            heldButtons |= 1u << found->bit;
        else
            heldButtons &= ~(1u << found->bit);
    }
    if (!any) scriptError(line, "no button named");
    simSetButtons(heldButtons);
}

void readBoard() {
    std::vector<std::string> rows(BOARD_ROWS + 1);
    char line[LINE_BYTES];
    for (std::string& row : rows) {
        if (!readLine(line)) scriptError("board", "board needs 14 lines");
        row = line;
    }
    std::string bad = simLoadBoard(rows);
    static const std::string why = "board line needs " + std::to_string(BOARD_COLUMNS) +
                                   " cells of . or 0-" + std::to_string(COLOUR_COUNT - 1);
    if (!bad.empty()) scriptError(bad.c_str(), why.c_str());
}

// The command's argument `at`, a decimal number up to `most`. Anything that
// does not fit is an error rather than a wrapped or clipped value.
unsigned long long number(const Words& words, const char* line, unsigned long long most,
                          int at = 1) {
    if (words.count <= at) scriptError(line, "number missing");
    const char* text = words.word[at];
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-') scriptError(line, "bad number");
    if (errno == ERANGE || value > most) scriptError(line, "number out of range");
    return value;
}

// tap X Y, drag X1 Y1 X2 Y2 [MS]: points on the screen. A drag waits while
// the finger moves.
void touchLine(const Words& words, const char* line, bool tap) {
    int points = tap ? 1 : 2;
    if (words.count != 1 + 2 * points && (tap || words.count != 2 + 2 * points))
        scriptError(line, tap ? "tap needs X Y" : "drag needs X1 Y1 X2 Y2 [MS]");
    int at[4];
    for (int i = 0; i < 2 * points; ++i)
        at[i] = static_cast<int>(number(words, line, i % 2 ? SCREEN_HEIGHT - 1 : SCREEN_WIDTH - 1,
                                        1 + i));
    bool queued = false;
    if (tap) {
        queued = simTouch(TOUCH_DOWN, at[0], at[1]) && simTouch(TOUCH_UP, at[0], at[1]);
    } else {
        uint32_t ms = words.count > 5 ? static_cast<uint32_t>(number(words, line, UINT32_MAX, 5))
                                      : DRAG_MS;
        queued = simStartDrag(at[0], at[1], at[2], at[3], ms, simTicks());
        waiting = ms > 0;
        waitUntil = simTicks() + ms;
    }
    if (!queued) scriptError(line, "too many touches at once");
}

// Runs script lines until one of them waits. Ends the sim at the script's end.
void runScript() {
    char line[LINE_BYTES];
    Words words;
    while (readLine(line)) {
        splitWords(line, &words);
        if (words.count == 0 || words.word[0][0] == '#') continue;
        const char* command = words.word[0];
        auto is = [command](const char* name) { return std::strcmp(command, name) == 0; };
        if (is("wait")) {
            unsigned long long ms = number(words, line, UINT32_MAX);
            if (ms == 0) continue;
            waiting = true;
            waitUntil = simTicks() + static_cast<uint32_t>(ms);
            return;
        } else if (is("tap") || is("drag")) {
            touchLine(words, line, is("tap"));
            if (waiting) return;
        } else if (is("hold") || is("release")) {
            setButtons(words, is("hold"), line);
        } else if (is("time")) {
            simSetCalendar(static_cast<long>(number(words, line, LONG_MAX)));
        } else if (is("ticks")) {
            simSetTicks(static_cast<uint32_t>(number(words, line, UINT32_MAX)));
        } else if (is("shot")) {
            if (words.count < 2) scriptError(line, "shot needs a path");
            if (!simWritePng(words.word[1], game.screen)) scriptError(line, "cannot write");
        } else if (is("dump")) {
            simDumpState(simTicks());
        } else if (is("board")) {
            readBoard();
        } else if (is("check")) {
            checking = true;
        } else {
            scriptError(line, "unknown line");
        }
    }
    std::fflush(stdout);
    std::exit(0);
}

}  // namespace

void simSetScript(std::FILE* script, const char* name) {
    scriptFile = script;
    scriptName = name;
}

bool simScriptLoaded() { return scriptFile != nullptr; }

void simScriptPass() {
    // Its queue is taken at every logic frame: a drag, a point a pass, never fills it.
    simDragPass(simTicks());
    if (waiting && simTicks() != waitUntil) return;
    waiting = false;
    runScript();
}

void simCheckpoint(const char* when) {
    if (!checking || game.mode != MODE_PLAY) return;
    std::string broken = simCheckInvariants();
    if (broken.empty()) return;
    std::printf("@invariant %s after %s at tick %u\n", broken.c_str(), when, platformTicks());
    std::fflush(stdout);
    std::_Exit(3);
}

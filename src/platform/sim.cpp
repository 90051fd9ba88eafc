// pelmora-sim's platform: a simulated clock advancing 1 ms per main-loop
// pass, a button word set by a script, no display and no sound card.
#include "platform/sim.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL/SDL.h>
#include <zlib.h>

#include "core/game.h"
#include "input/buttons.h"
#include "platform/platform.h"
#include "platform/standin_registers.h"

namespace {

const long CALENDAR_START = 1000000000;  // s

uint32_t ticks = 0;
long calendarBase = CALENDAR_START;
uint32_t calendarBaseTick = 0;
uint32_t buttonWord = 0;
std::vector<std::string> events;
bool recordEvents = false;

std::FILE* scriptFile = nullptr;
const char* scriptName = "";
int lineNumber = 0;
bool passStarted = false;
bool waiting = false;
uint32_t waitUntil = 0;
bool checking = false;

struct NamedBit {
    const char* name;
    int bit;
};

const NamedBit BUTTON_NAMES[] = {
    {"UP", BIT_UP},         {"UPLEFT", BIT_UPLEFT},       {"LEFT", BIT_LEFT},
    {"DOWNLEFT", BIT_DOWNLEFT}, {"DOWN", BIT_DOWN},       {"DOWNRIGHT", BIT_DOWNRIGHT},
    {"RIGHT", BIT_RIGHT},   {"UPRIGHT", BIT_UPRIGHT},     {"START", BIT_START},
    {"SELECT", BIT_SELECT}, {"L", BIT_L},                 {"R", BIT_R},
    {"A", BIT_A},           {"B", BIT_B},                 {"X", BIT_X},
    {"Y", BIT_Y},           {"VOLUP", BIT_VOLUP},         {"VOLDOWN", BIT_VOLDOWN},
};

// Stand-ins for the string streams, which the console's build lacks.
class Words {
public:
    explicit Words(const std::string& text) : text_(text) {}
    Words& operator>>(std::string& word) {
        std::size_t start = text_.find_first_not_of(" \t\r\n\v\f", at_);
        ok_ = start != std::string::npos;
        if (!ok_) return *this;
        at_ = text_.find_first_of(" \t\r\n\v\f", start);
        word = text_.substr(start, at_ == std::string::npos ? std::string::npos : at_ - start);
        if (at_ == std::string::npos) at_ = text_.size();
        return *this;
    }
    explicit operator bool() const { return ok_; }

private:
    const std::string& text_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

class Text {
public:
    Text& operator<<(const char* part) {
        text_ += part;
        return *this;
    }
    template <typename Number>
    Text& operator<<(Number value) {
        text_ += std::to_string(value);
        return *this;
    }
    std::string str() const { return text_; }

private:
    std::string text_;
};

[[noreturn]] void scriptError(const std::string& line, const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "pelmora-sim: %s:%d: %s: %s\n", scriptName, lineNumber, why,
                 line.c_str());
    std::_Exit(2);
}

bool readLine(std::string* line) {
    char buffer[512];
    if (!std::fgets(buffer, sizeof buffer, scriptFile)) return false;
    ++lineNumber;
    *line = buffer;
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    return true;
}

const char* modeName(int32_t mode) {
    switch (mode) {
    case MODE_TITLE: return "TITLE";
    case MODE_MENU: return "MENU";
    case MODE_PLAY: return "PLAY";
    default: return "OTHER";
    }
}

char cellChar(const Cell& cell) {
    if (cell.colour == COLOUR_EMPTY) return '.';
    if (cell.explosionStage != 0) return '*';
    if (cell.colour >= 0 && cell.colour <= 9) return static_cast<char>('0' + cell.colour);
    return '?';
}

void dumpState() {
    std::printf(
        "@state mode=%s score=%u speed=%d clearedGroups=%d combo=%d riseOffset=%d cursorX=%d "
        "cursorY=%d frozen=%d gameOver=%d countdownFreeze=%d riseBlocked=%d volume=%d "
        "language=%d difficulty=%d menuSelection=%d menuCount=%d menuMark=%d menuSmallFont=%d "
        "tick=%u\n",
        modeName(game.mode), game.score, game.speed, game.clearedGroups, game.combo,
        game.riseOffset, game.cursorX, game.cursorY, game.frozen, game.gameOver,
        game.countdownFreeze, game.riseBlocked, game.volume, game.language, game.difficulty,
        game.menu.selection, game.menu.count, game.menuMark, game.menuSmallFont, ticks);
    for (int row = 0; row < BOARD_ROWS; ++row) {
        char text[BOARD_COLUMNS + 1];
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            text[column] = cellChar(game.board[column][row]);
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

void setButtons(Words& words, bool hold, const std::string& line) {
    std::string name;
    bool any = false;
    while (words >> name) {
        any = true;
        if (!hold && name == "all") {
            buttonWord = 0;
            continue;
        }
        const NamedBit* found = nullptr;
        for (const NamedBit& entry : BUTTON_NAMES)
            if (name == entry.name) found = &entry;
        if (!found) scriptError(line, "unknown button");
        if (hold)
            buttonWord |= 1u << found->bit;
        else
            buttonWord &= ~(1u << found->bit);
    }
    if (!any) scriptError(line, "no button named");
}

int colourOf(char c) {
    if (c == '.') return COLOUR_EMPTY;
    if (c >= '0' && c <= '5') return c - '0';
    return -1;
}

void readBoard() {
    std::vector<std::string> rows(BOARD_ROWS + 1);
    for (std::string& row : rows)
        if (!readLine(&row)) scriptError("board", "board needs 14 lines");
    std::string bad = simLoadBoard(rows);
    if (!bad.empty()) scriptError(bad, "board line needs 6 cells of . or 0-5");
}

// 64 bits on every target, so an oversized number wraps alike on ARM and x86.
unsigned long long number(Words& words, const std::string& line) {
    std::string text;
    if (!(words >> text)) scriptError(line, "number missing");
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || text[0] == '-') scriptError(line, "bad number");
    return value;
}

// Runs script lines until one of them waits. Ends the sim at the script's end.
void runScript() {
    std::string line;
    while (readLine(&line)) {
        Words words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        if (command == "wait") {
            unsigned long long ms = number(words, line);
            if (ms == 0) continue;
            waiting = true;
            waitUntil = ticks + static_cast<uint32_t>(ms);
            return;
        } else if (command == "hold" || command == "release") {
            setButtons(words, command == "hold", line);
        } else if (command == "time") {
            simSetCalendar(static_cast<long>(number(words, line)));
        } else if (command == "ticks") {
            ticks = static_cast<uint32_t>(number(words, line));
        } else if (command == "shot") {
            std::string path;
            if (!(words >> path)) scriptError(line, "shot needs a path");
            if (!simWritePng(path.c_str(), game.screen)) scriptError(line, "cannot write");
        } else if (command == "dump") {
            dumpState();
        } else if (command == "board") {
            readBoard();
        } else if (command == "check") {
            checking = true;
        } else {
            scriptError(line, "unknown line");
        }
    }
    std::fflush(stdout);
    std::exit(0);
}

void checkNow(const char* when) {
    if (!checking || game.mode != MODE_PLAY) return;
    std::string broken = simCheckInvariants();
    if (broken.empty()) return;
    std::printf("@invariant %s after %s at tick %u\n", broken.c_str(), when, ticks);
    std::fflush(stdout);
    std::_Exit(3);
}

uint32_t crc32Of(const unsigned char* data, std::size_t length, uint32_t crc) {
    return static_cast<uint32_t>(::crc32(crc, data, static_cast<uInt>(length)));
}

void putBig32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void putChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32Of(out.data() + start, out.size() - start, 0));
}

}  // namespace

void simSetTicks(uint32_t value) { ticks = value; }
uint32_t simTicks() { return ticks; }
void simSetCalendar(long seconds) {
    calendarBase = seconds;
    calendarBaseTick = ticks;
}
void simSetButtons(uint32_t word) { buttonWord = word; }
uint32_t simButtons() { return buttonWord; }

std::vector<std::string> simTakeEvents() {
    recordEvents = true;
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
}

void simSetScript(std::FILE* script, const char* name) {
    scriptFile = script;
    scriptName = name;
}

bool simWritePng(const char* path, SDL_Surface* surface) {
    int w = surface->w, h = surface->h;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(h) * (3 * w + 1));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = 0;
            const Uint8* p = row + x * surface->format->BytesPerPixel;
            switch (surface->format->BytesPerPixel) {
            case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
            case 4: pixel = *reinterpret_cast<const Uint32*>(p); break;
            default: pixel = p[0] | (p[1] << 8) | (p[2] << 16); break;
            }
            Uint8 r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, static_cast<uint32_t>(w));
    putBig32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && ok;
}

std::string simLoadBoard(const std::vector<std::string>& rows) {
    if (rows.size() != BOARD_ROWS + 1) return "(wrong number of lines)";
    for (const std::string& row : rows) {
        if (row.size() != BOARD_COLUMNS) return row;
        for (char c : row)
            if (colourOf(c) < 0) return row;
    }
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            game.board[column][row] = Cell{colourOf(rows[row][column]), 0, 0};
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        game.nextRow[column].colour = colourOf(rows[BOARD_ROWS][column]);
    // A board set mid-explosion must not leave the stack held for ever.
    if (!game.players[SHEET_COUNTDOWN].running) game.riseBlocked = 0;
    return "";
}

std::string simBoardText() {
    std::string text;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            text += cellChar(game.board[column][row]);
        text += '\n';
    }
    return text;
}

std::string simCheckInvariants() {
    Text broken;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        if (game.board[column][0].colour != COLOUR_EMPTY)
            broken << "block in row 0 column " << column << "; ";
        for (int row = 0; row < BOARD_ROWS; ++row) {
            const Cell& cell = game.board[column][row];
            if (cell.explosionStage < 0 || cell.explosionStage > STAGE_DONE)
                broken << "stage " << cell.explosionStage << " at " << column << "," << row << "; ";
            if (cell.explosionStage != 0 && !cell.marked)
                broken << "unmarked explosion at " << column << "," << row << "; ";
            if (cell.explosionStage == 0 && cell.marked)
                broken << "stray mark at " << column << "," << row << "; ";
        }
    }
    if (game.score % BLOCK_POINTS != 0) broken << "score " << game.score << "; ";
    if (game.speed < 1 || game.speed > SPEED_MAX) broken << "speed " << game.speed << "; ";
    if (game.riseOffset < 0 || game.riseOffset > RISE_STEPS)
        broken << "riseOffset " << game.riseOffset << "; ";
    if (game.volume < 0 || game.volume > VOLUME_MAX || game.volume % VOLUME_STEP != 0)
        broken << "volume " << game.volume << "; ";
    if (game.cursorX < CURSOR_MIN_X || game.cursorX > CURSOR_MAX_X ||
        (game.cursorX - CURSOR_MIN_X) % CELL_SIZE != 0)
        broken << "cursorX " << game.cursorX << "; ";
    if (game.cursorY < CURSOR_MIN_Y || game.cursorY > CURSOR_MAX_Y)
        broken << "cursorY " << game.cursorY << "; ";
    std::string text = broken.str();
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

void platformStartup() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

uint32_t platformTicks() { return ticks; }

long platformCalendarSeconds() {
    return calendarBase + static_cast<long>((ticks - calendarBaseTick) / 1000u);
}

int platformOpenButtons() { return 0; }

void platformReadButtons(int, uint32_t* word) { *word = buttonWord; }

int platformOpenRegisters() { return standinOpenRegisters(); }

volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    return standinMapRegisters(length);
}

void platformStartLauncher() {}

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL turns SIGINT and SIGTERM into quit events, which the game ignores;
    // give them back so Ctrl-C and kill end a desktop run.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return SDL_SetVideoMode(width, height, bpp, flags);
}

void platformPresent(SDL_Surface* screen) { SDL_Flip(screen); }

void platformBeginPass() {
    if (!scriptFile) return;  // the unit tests set the clock themselves
    if (passStarted) ++ticks;
    passStarted = true;
    if (waiting && ticks != waitUntil) return;
    waiting = false;
    runScript();
}

void platformIdle(const LoopStamps&) {}  // simulated time passes only by passes

void platformNoteEffect(const char* name) {
    if (!recordEvents) std::printf("@sound %s\n", name);
    if (recordEvents) events.push_back(std::string("sound ") + name);
}

void platformNoteMusic(const char* path) {
    if (!recordEvents) std::printf("@music %s\n", path);
    if (recordEvents) events.push_back(std::string("music ") + path);
}

void platformNoteLogicFrame() {
    if (recordEvents) events.push_back("frame " + std::to_string(ticks));
    checkNow("logic frame");
}

void platformNoteRiseTick() {
    if (recordEvents) events.push_back("rise " + std::to_string(ticks));
    checkNow("rise tick");
}

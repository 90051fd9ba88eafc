// The floor under a frame's cost: per frame only the library calls that a
// screen is drawn with, when every picture and text that has not changed is
// cached (same surfaces in the same formats, same fonts and strings, the same
// SDL_Flip), the event drain of the main loop's 16 passes per frame, and the
// diagnostic lines of the gated button tests. No game logic. A cached picture
// is drawn again where the game's must be: the wallpaper when the second
// changes (300 blits of tiles composed once), the play field on the frame of
// a swap; cached texts are rendered again when their string changes.
// bench/run.sh compares the game with it.
//
//   pelmora-floor SCREEN FIRST_TICK FRAMES [STATE] [--no-diag] [--compare PNG]
//
// SCREEN is title, menu, running, explosions, paused or over. Frame i (from
// 0) stands for the game's frame at tick FIRST_TICK + 16 i. STATE is the
// simulator's dump at the start of the window (play screens); for explosions
// it holds a second dump, taken after the swap frame, and the frames repeat
// the explosion's five. Costs are taken as differences between runs of
// different lengths, so the first frames (which fill the glyph caches) can
// be left out. --compare checks the last frame against the simulator's shot
// of the game's (as 16-bit colours) and fails if a pixel differs. Run from
// the project root, with SDL_VIDEODRIVER=dummy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include "core/game.h"
#include "gfx/cache.h"
#include "gfx/layout.h"
#include "gfx/text.h"

namespace {

const Uint32 ALPHA_FLAGS = SDL_SRCALPHA | SDL_RLEACCEL;
const Uint32 KEY_FLAGS = SDL_SRCCOLORKEY | SDL_RLEACCEL;
const int FRAME_MS = 16;
const int PASSES_PER_FRAME = 16;
const long CALENDAR_START = 1000000000;  // the simulator's clock, s

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "pelmora-floor: %s: %s\n", what, SDL_GetError());
    std::exit(1);
}

SDL_Surface* load(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) fail(path);
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) fail(path);
    return converted;
}

void magentaKey(SDL_Surface* image) {
    SDL_SetColorKey(image, KEY_FLAGS,
                    SDL_MapRGB(image->format, KEY_COLOUR.r, KEY_COLOUR.g, KEY_COLOUR.b));
}

// The game's state at the window's start, as `dump` prints it.
struct Dump {
    std::map<std::string, long> field;
    std::vector<std::string> rows;
    std::string next;
};

std::vector<Dump> readDumps(const char* path) {
    std::ifstream in(path);
    if (!in) fail(path);
    std::vector<Dump> dumps;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "@state") {
            dumps.emplace_back();
            std::string pair;
            while (words >> pair) {
                std::size_t eq = pair.find('=');
                if (eq != std::string::npos)
                    dumps.back().field[pair.substr(0, eq)] = std::atol(pair.c_str() + eq + 1);
            }
        } else if (tag == "@row" && !dumps.empty()) {
            int index;
            std::string cells;
            words >> index >> cells;
            dumps.back().rows.push_back(cells);
        } else if (tag == "@next" && !dumps.empty()) {
            words >> dumps.back().next;
        }
    }
    for (const Dump& d : dumps)
        if (d.rows.size() != BOARD_ROWS || d.next.size() != BOARD_COLUMNS) fail("bad dump");
    return dumps;
}

// A play screen, fixed for the whole window except the explosion stages.
struct PlayState {
    int colour[BOARD_COLUMNS][BOARD_ROWS];
    bool exploding[BOARD_COLUMNS][BOARD_ROWS];
    int next[BOARD_COLUMNS];
    int riseOffset, cursorX, cursorY;
    bool frozen, gameOver, combo;
    int explodingCount;
    char score[TEXT_BUFFER_SIZE], speed[TEXT_BUFFER_SIZE];
    const char* difficulty;
};

int colourOf(char c) { return c >= '0' && c <= '5' ? c - '0' : COLOUR_EMPTY; }

PlayState playState(const std::vector<Dump>& dumps, bool explosions) {
    if (dumps.size() < (explosions ? 2u : 1u)) fail("dump missing");
    PlayState s{};
    const Dump& before = dumps[0];
    const Dump& now = explosions ? dumps[1] : dumps[0];
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 0; row < BOARD_ROWS; ++row) {
            s.colour[column][row] = colourOf(before.rows[row][column]);
            s.exploding[column][row] = now.rows[row][column] == '*';
            s.explodingCount += s.exploding[column][row];
        }
        s.next[column] = colourOf(now.next[column]);
    }
    auto get = [&](const char* key) { return now.field.at(key); };
    s.riseOffset = static_cast<int>(get("riseOffset"));
    s.cursorX = static_cast<int>(get("cursorX"));
    s.cursorY = static_cast<int>(get("cursorY"));
    s.frozen = get("frozen");
    s.gameOver = get("gameOver");
    s.combo = get("combo");
    if (explosions) {
        // The frame's swap, before it was drawn.
        int column = (s.cursorX - WELL_X) / CELL_SIZE;
        int row = (s.cursorY + s.riseOffset - WELL_Y) / CELL_SIZE;
        std::swap(s.colour[column][row], s.colour[column + 1][row]);
    }
    int language = static_cast<int>(get("language"));
    std::snprintf(s.score, sizeof s.score, "%s: %lu", textTable[language - 1][TXT_SCORE],
                  static_cast<unsigned long>(get("score")));
    std::snprintf(s.speed, sizeof s.speed, "%s: %ld", textTable[language - 1][TXT_SPEED],
                  get("speed"));
    s.difficulty = textTable[language - 1][TXT_EASY + get("difficulty")];
    return s;
}

class Floor {
public:
    explicit Floor(bool diagnostics) : diagnostics_(diagnostics) {
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) fail("SDL_Init");
        screen_ = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP,
                                   SDL_HWSURFACE | SDL_DOUBLEBUF);
        if (!screen_) fail("video mode");
        SDL_Surface* canvas = SDL_CreateRGBSurface(SDL_SRCALPHA | SDL_HWSURFACE, SCREEN_WIDTH,
                                                   SCREEN_HEIGHT, SCREEN_BPP, 0, 0, 0, 0);
        SDL_SetAlpha(canvas, ALPHA_FLAGS, CANVAS_ALPHA);
        temp_ = SDL_DisplayFormat(canvas);
        SDL_FreeSurface(canvas);
        if (TTF_Init() == -1) fail("TTF_Init");
        vera10_ = TTF_OpenFont("data/fonts/vera.ttf", 10);
        vera16_ = TTF_OpenFont("data/fonts/vera.ttf", 16);
        vera32_ = TTF_OpenFont("data/fonts/vera.ttf", 32);
        pixel16_ = TTF_OpenFont("data/fonts/pixel.ttf", 16);
        if (!vera10_ || !vera16_ || !vera32_ || !pixel16_) fail("fonts");
        if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 64) == -1) fail("Mix_OpenAudio");
        swap_ = Mix_LoadWAV_RW(SDL_RWFromFile("data/sounds/swap.wav", "rb"), 1);
        pop_ = Mix_LoadWAV_RW(SDL_RWFromFile("data/sounds/pop.wav", "rb"), 1);
        if (!swap_ || !pop_) fail("sounds");

        for (int i = 0; i < COLOUR_COUNT; ++i) blocks_[i] = load(BLOCK_COLOURS[i].image);
        cursor_ = load("data/images/cursor.png");
        black_ = load("data/images/black.png");
        gold_ = load("data/images/gold.png");
        space_ = load("data/images/space.png");
        strip_ = load("data/images/explosion.png");
        spikes_ = load("data/images/spikes.png");
        wood_ = load("data/images/backgrounds/wood.png");
        for (SDL_Surface* block : blocks_) SDL_SetAlpha(block, ALPHA_FLAGS, BLOCK_ALPHA);
        SDL_SetAlpha(space_, ALPHA_FLAGS, BLOCK_ALPHA);
        magentaKey(cursor_);
        for (SDL_Surface* block : blocks_) magentaKey(block);
        magentaKey(black_);
        magentaKey(gold_);
        magentaKey(strip_);
        paper_ = SDL_MapRGB(screen_->format, PAPER.r, PAPER.g, PAPER.b);

        // Each block as the wallpaper shows it: on a small white canvas, over white.
        SDL_Rect all = {0, 0, CELL_SIZE, CELL_SIZE};
        for (int i = 0; i < COLOUR_COUNT; ++i) {
            SDL_Surface* small = newPictureLike(temp_, CELL_SIZE, CELL_SIZE);
            SDL_SetAlpha(small, ALPHA_FLAGS, temp_->format->alpha);
            SDL_FillRect(small, &all, paper_);
            tile(blocks_[i], small, 0, 0);
            tiles_[i] = newPictureLike(screen_, CELL_SIZE, CELL_SIZE);
            SDL_FillRect(tiles_[i], &all, paper_);
            SDL_BlitSurface(small, nullptr, tiles_[i], nullptr);
            SDL_FreeSurface(small);
        }
        wall_ = newPictureLike(screen_, SCREEN_WIDTH, SCREEN_HEIGHT);
        field_ = newPictureLike(screen_, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!wall_ || !field_) fail("pictures");
    }

    // The title's wallpaper, dealt by the second; drawn again from the cached
    // tiles when the second changes.
    void wallpaper(uint32_t tick) {
        std::srand(static_cast<unsigned>(CALENDAR_START + tick / 1000));
        uint8_t deal[WALLPAPER_TILES];
        for (uint8_t& kind : deal) kind = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
        if (wallSecond_ == static_cast<long>(tick / 1000)) return;
        wallSecond_ = static_cast<long>(tick / 1000);
        int n = 0;
        for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i)
            for (int j = WALLPAPER_ROWS - 1; j >= 0; --j) {
                SDL_Rect place = {static_cast<Sint16>(CELL_SIZE * i),
                                  static_cast<Sint16>(CELL_SIZE * j), 0, 0};
                SDL_BlitSurface(tiles_[deal[n++]], nullptr, wall_, &place);
            }
    }

    void title(uint32_t tick) {
        wallpaper(tick);
        blit(wall_, 0, 0);
        SDL_Surface* line = name_.render(vera32_, "Pelmora", TITLE_TEXT);
        blit(line, (SCREEN_WIDTH - line->w) / 2, TITLE_Y);
        int y = TITLE_Y + line->h;
        line = credit_.render(vera10_, "Made by Renko Vallis", TITLE_TEXT);
        blit(line, (SCREEN_WIDTH - line->w) / 2, y);
        // The prompt blinks at the rise ticks, each whole second after its frame.
        if ((tick - 1) / 1000 % 2 == 0) {
            line = prompt_.render(vera16_, textTable[0][TXT_PRESS_B], TITLE_TEXT);
            blit(line, (SCREEN_WIDTH - line->w) / 2, TITLE_PROMPT_Y);
        }
        finish(tick, 5);
    }

    void menu(uint32_t tick) {
        blit(wall_, 0, 0);
        const TextSlot lines[] = {TXT_ENDLESS_MODE, TXT_HOW_TO_PLAY, TXT_OPTIONS, TXT_CREDITS,
                                  TXT_QUIT};
        for (int i = 0; i < 5; ++i) {
            SDL_Surface* line = menuLines_[i].render(pixel16_, textTable[0][lines[i]],
                                                     i == 0 ? MENU_SELECTED : MENU_TEXT);
            blit(line, MENU_X + LABEL_INDENT, MENU_Y + i * line->h);
            if (i == 0) blit(gold_, MENU_X, MENU_Y + i * line->h + line->h - CELL_SIZE);
        }
        // Selection 0 of 5: down, B and the four global buttons.
        finish(tick, 6);
    }

    // The cached play field is drawn again on the first frame and on each
    // swap's; between them it is copied.
    void play(const PlayState& s, uint32_t tick, int stage, bool swapFrame) {
        if (!fieldCached_ || swapFrame) {
            // Drawn into the cached picture, as the game draws it.
            std::swap(screen_, field_);
            field(s);
            std::swap(screen_, field_);
            fieldCached_ = true;
        }
        blit(field_, 0, 0);
        if (!s.frozen && !s.gameOver) {
            for (int column = BOARD_COLUMNS - 1; column >= 0; --column)
                for (int row = BOARD_ROWS - 1; row >= 0; --row) {
                    if (!s.exploding[column][row]) continue;
                    SDL_Rect frame = {static_cast<Sint16>(CELL_SIZE * (stage - 1)), 0, CELL_SIZE,
                                      CELL_SIZE};
                    SDL_Rect place = {static_cast<Sint16>(WELL_X + CELL_SIZE * column),
                                      static_cast<Sint16>(WELL_Y + CELL_SIZE * row - s.riseOffset),
                                      0, 0};
                    SDL_BlitSurface(strip_, &frame, screen_, &place);
                }
        }
        if (!s.frozen) blit(cursor_, s.cursorX, s.cursorY);
        // A swap's points change the score line.
        if (swapFrame) panel_[0].forget();
        SDL_Surface* line = panel_[0].render(vera10_, s.score, PLAY_TEXT);
        blit(line, PANEL_X, PANEL_Y);
        int y = PANEL_Y + line->h;
        line = panel_[1].render(vera10_, s.speed, PLAY_TEXT);
        blit(line, PANEL_X, y);
        y += line->h;
        line = panel_[2].render(vera10_, s.difficulty, PLAY_TEXT);
        blit(line, PANEL_X, y);
        // Running: eleven gated tests; paused: the four global ones; over: B too.
        finish(tick, s.gameOver ? 5 : s.frozen ? 4 : 11);
    }

    // The play field under its explosions, cursor and panel, as the game
    // keeps it.
    void field(const PlayState& s) {
        blit(wood_, 0, 0);
        if (s.combo) {
            SDL_Surface* label = render(vera16_, "Combo!", PLAY_TEXT);
            Sint16 left = COMBO_TEXT_X - COMBO_BOX_PAD, top = COMBO_TEXT_Y - COMBO_BOX_PAD;
            Sint16 right = COMBO_TEXT_X + label->w + COMBO_BOX_PAD;
            Sint16 bottom = COMBO_TEXT_Y + label->h + COMBO_BOX_PAD;
            boxRGBA(screen_, left, top, right, bottom, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
            rectangleRGBA(screen_, left, top, right, bottom, PLAY_TEXT.r, PLAY_TEXT.g,
                          PLAY_TEXT.b, SDL_ALPHA_OPAQUE);
            blit(label, COMBO_TEXT_X, COMBO_TEXT_Y);
        }
        if (s.frozen && !s.gameOver) {
            darkenWhole(screen_);
            SDL_Surface* line = render(vera16_, textTable[0][TXT_PAUSED], PLAY_TEXT);
            blit(line, (SCREEN_WIDTH - line->w) / 2, (SCREEN_HEIGHT - line->h) / 2);
            line = render(vera10_, textTable[0][TXT_PRESS_SELECT], PLAY_TEXT);
            blit(line, (SCREEN_WIDTH - line->w) / 2, line->h + (SCREEN_HEIGHT - line->h) / 2);
            line = render(vera10_, textTable[0][TXT_PRESS_START], PLAY_TEXT);
            blit(line, (SCREEN_WIDTH - line->w) / 2, 2 * line->h + (SCREEN_HEIGHT - line->h) / 2);
            return;
        }
        for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
            int x = WELL_X + CELL_SIZE * column;
            for (int row = BOARD_ROWS - 1; row >= 0; --row) {
                int colour = s.colour[column][row];
                if (s.gameOver) {
                    if (colour != COLOUR_EMPTY)
                        tile(black_, screen_, x, SPIKES_Y + CELL_SIZE * row - s.riseOffset);
                    continue;
                }
                tile(colour == COLOUR_EMPTY ? space_ : blocks_[colour], screen_, x,
                     WELL_Y + CELL_SIZE * row - s.riseOffset);
            }
            int nextY = SCREEN_HEIGHT - s.riseOffset;
            if (s.gameOver) {
                tile(black_, screen_, x, nextY);
            } else if (s.next[column] != COLOUR_EMPTY) {
                SDL_Surface* block = blocks_[s.next[column]];
                SDL_SetAlpha(block, ALPHA_FLAGS, NEXT_ROW_ALPHA);
                tile(block, screen_, x, nextY);
                SDL_SetAlpha(block, ALPHA_FLAGS, BLOCK_ALPHA);
            }
            tile(spikes_, screen_, x, SPIKES_Y);
        }
        if (s.gameOver) {
            darkenWhole(screen_);
            SDL_Surface* caption = render(vera32_, textTable[0][TXT_GAME_OVER], PLAY_TEXT);
            int captionHeight = caption->h;
            blit(caption, (SCREEN_WIDTH - caption->w) / 2, (SCREEN_HEIGHT - caption->h) / 2);
            SDL_Surface* line = render(vera16_, textTable[0][TXT_PRESS_B], PLAY_TEXT);
            blit(line, (SCREEN_WIDTH - line->w) / 2,
                 captionHeight + (SCREEN_HEIGHT - captionHeight) / 2);
        }
    }

    // Pixels of the last frame that differ from the picture, as 5-6-5 colours.
    long differences(const char* path) {
        SDL_Surface* picture = IMG_Load(path);
        if (!picture) fail(path);
        if (picture->w != screen_->w || picture->h != screen_->h) return -1;
        long count = 0;
        for (int y = 0; y < screen_->h; ++y)
            for (int x = 0; x < screen_->w; ++x) {
                Uint8 r, g, b, pr, pg, pb;
                SDL_GetRGB(pixel(screen_, x, y), screen_->format, &r, &g, &b);
                SDL_GetRGB(pixel(picture, x, y), picture->format, &pr, &pg, &pb);
                count += (r >> 3) != (pr >> 3) || (g >> 2) != (pg >> 2) || (b >> 3) != (pb >> 3);
            }
        SDL_FreeSurface(picture);
        return count;
    }

    void explosionSounds(int count) {
        Mix_PlayChannelTimed(-1, swap_, 0, -1);
        for (int i = 0; i < count; ++i) Mix_PlayChannelTimed(-1, pop_, 0, -1);
    }

private:
    SDL_Surface* render(TTF_Font* font, const char* text, SDL_Color colour) {
        SDL_FreeSurface(text_);
        text_ = TTF_RenderUTF8_Solid(font, text, colour);
        if (!text_) fail("text");
        return text_;
    }

    void blit(SDL_Surface* image, int x, int y) {
        SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(image, nullptr, screen_, &place);
    }

    static void tile(SDL_Surface* image, SDL_Surface* target, int x, int y) {
        SDL_Rect source = {0, 0, CELL_SIZE, CELL_SIZE};
        SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(image, &source, target, &place);
    }

    // The flip, the event drain of each main-loop pass and the diagnostic
    // lines, one write each.
    void finish(uint32_t tick, int diagnosticLines) {
        SDL_Flip(screen_);
        SDL_Event event;
        for (int pass = 0; pass < PASSES_PER_FRAME; ++pass)
            while (SDL_PollEvent(&event)) {
            }
        if (!diagnostics_) return;
        for (int i = 0; i < diagnosticLines; ++i) diagnostic(tick, lastPress_);
    }

    static Uint32 pixel(const SDL_Surface* surface, int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                         x * surface->format->BytesPerPixel;
        switch (surface->format->BytesPerPixel) {
        case 2: return *reinterpret_cast<const Uint16*>(p);
        case 4: return *reinterpret_cast<const Uint32*>(p);
        default: return p[0] | (p[1] << 8) | (p[2] << 16);
        }
    }

    static char* decimal(char* out, uint32_t value) {
        char digits[10];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (n) *out++ = digits[--n];
        return out;
    }

    static void diagnostic(uint32_t now, uint32_t lastPress) {
        char line[80];
        char* p = line;
        auto put = [&](const char* s) {
            std::size_t n = std::strlen(s);
            std::memcpy(p, s, n);
            p += n;
        };
        put("SDL_GetTicks(): ");
        p = decimal(p, now);
        put("  lastPress: ");
        p = decimal(p, lastPress);
        put("  processed: ");
        p = decimal(p, now - lastPress);
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), stdout);
        std::fflush(stdout);
    }

    bool diagnostics_;
    uint32_t lastPress_ = 1000;
    SDL_Surface *screen_, *temp_, *wood_, *blocks_[COLOUR_COUNT], *space_, *black_, *gold_;
    SDL_Surface *strip_, *cursor_, *spikes_;
    SDL_Surface *tiles_[COLOUR_COUNT], *wall_, *field_;
    long wallSecond_ = -1;
    bool fieldCached_ = false;
    SDL_Surface* text_ = nullptr;
    CachedText name_, credit_, prompt_, menuLines_[5], panel_[3];
    TTF_Font *vera10_, *vera16_, *vera32_, *pixel16_;
    Mix_Chunk *swap_, *pop_;
    Uint32 paper_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool diagnostics = true;
    std::string compare;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--no-diag") {
            diagnostics = false;
            it = args.erase(it);
        } else if (*it == "--compare" && it + 1 != args.end()) {
            compare = *(it + 1);
            it = args.erase(it, it + 2);
        } else {
            ++it;
        }
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pelmora-floor SCREEN FIRST_TICK FRAMES [STATE] [--no-diag] "
                             "[--compare PNG]\n");
        return 2;
    }
    const std::string screen = args[0];
    uint32_t first = static_cast<uint32_t>(std::strtoul(args[1].c_str(), nullptr, 10));
    int frames = std::atoi(args[2].c_str());
    fillTextTable();
    Floor floor(diagnostics);
    auto finish = [&]() {
        if (compare.empty()) return 0;
        long differ = floor.differences(compare.c_str());
        if (differ == 0) return 0;
        std::fprintf(stderr, "pelmora-floor: %s: %ld pixels differ from %s\n", screen.c_str(),
                     differ, compare.c_str());
        return 3;
    };

    if (screen == "title" || screen == "menu") {
        // The menu shows the wallpaper of the title's last frame: in the
        // session, one of its first second.
        if (screen == "menu") floor.wallpaper(0);
        for (int i = 0; i < frames; ++i) {
            uint32_t tick = first + FRAME_MS * i;
            if (screen == "title")
                floor.title(tick);
            else
                floor.menu(tick);
        }
        return finish();
    }
    bool explosions = screen == "explosions";
    if (!explosions && screen != "running" && screen != "paused" && screen != "over") {
        std::fprintf(stderr, "pelmora-floor: unknown screen %s\n", screen.c_str());
        return 2;
    }
    if (args.size() < 4) {
        std::fprintf(stderr, "pelmora-floor: %s needs the game's dump\n", screen.c_str());
        return 2;
    }
    PlayState state = playState(readDumps(args[3].c_str()), explosions);
    // An explosion is drawn in stages 1 to 5, one a frame, from the swap frame
    // on; the floor repeats that sequence.
    for (int i = 0; i < frames; ++i) {
        if (explosions && i % 5 == 0) floor.explosionSounds(state.explodingCount);
        floor.play(state, first + FRAME_MS * i, i % 5 + 1, explosions && i % 5 == 0);
    }
    return finish();
}

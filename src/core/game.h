// The one Game record: every piece of state and every resource of Pelmora.
#ifndef PELMORA_GAME_H
#define PELMORA_GAME_H

#include <cstdint>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include "audio/volume.h"
#include "board/cell.h"
#include "gfx/anim.h"
#include "gfx/cache.h"
#include "gfx/layout.h"
#include "gfx/menu.h"
#include "gfx/text.h"
#include "input/buttons.h"

enum GameMode : int32_t {
    MODE_MENU = 0,
    MODE_TITLE = 1,
    MODE_PLAY = 2,
    MODE_QUIT = 5,
};

// Values 0..5; anything else is reported as an undefined kind.
enum ExitKind : int32_t {
    EXIT_NORMAL = 0,
    EXIT_IMAGE = 1,
    EXIT_MUSIC = 2,
    EXIT_SOUND = 3,
    EXIT_FONT = 4,
    EXIT_SUBSYSTEM = 5,
};

const int SCREEN_BPP = 16;  // bits per pixel

const int LOGIC_FRAME_GAP_MS = 15;  // a logic frame runs once more than this has passed
const int TEXT_BUFFER_SIZE = 32;  // bytes

const int LEVEL_WOOD = 5;

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Fields, in record order: the order they were laid out in, not grouped by
    // subject. Nothing depends on it (no field is reached by offset; the record
    // is never copied, compared or saved), so it tells a maintainer nothing
    // about how fields belong together. Keep it, and add new fields at the end.
    // By subject, with the files that define their operations:
    //   buttonDevice, joystick: the buttons (input/buttons.cpp, opened in core/game.cpp)
    //   screen and the other surfaces, fonts, textBuffer: drawing (gfx/render.cpp,
    //     gfx/screens.cpp; loaded in core/game.cpp)
    //   board, nextRow, score, riseOffset, cursorX, cursorY, speed, combo,
    //     clearedGroups, gameOver and the three holds (frozen, countdownFreeze,
    //     riseBlocked): the well (board/board.cpp, board/dynamics.cpp)
    //   music, the sounds, volume: audio/audio.cpp
    //   menu, menuMark, menuSmallFont, difficulty, language: menus (gfx/menu.cpp)
    //   sheets, players: sprite sheets and timers (gfx/anim.cpp)
    //   mode: screen modes (core/modes.cpp)
    ButtonDevice* buttonDevice = nullptr;
    SDL_Joystick* joystick = nullptr;
    int32_t volume = 0;
    SDL_Surface* screen = nullptr;
    SDL_Surface* tempScreen = nullptr;  // the wallpaper canvas (title, menu)
    SDL_Surface* cursorImage = nullptr;
    SDL_Surface* background = nullptr;
    SDL_Surface* textSurface = nullptr;
    TTF_Font* vera16 = nullptr;
    TTF_Font* vera32 = nullptr;
    TTF_Font* vera10 = nullptr;
    TTF_Font* pixel16 = nullptr;
    SDL_Surface* blockImage[COLOUR_COUNT] = {};
    SDL_Surface* blackBlock = nullptr;
    SDL_Surface* goldBlock = nullptr;
    SDL_Surface* explosionStrip = nullptr;
    SDL_Surface* spaceBlock = nullptr;
    SDL_Surface* spikesImage = nullptr;
    Cell board[BOARD_COLUMNS][BOARD_ROWS] = {};
    Cell nextRow[BOARD_COLUMNS] = {};
    // Three different holds. frozen: play is paused or over (play input, the
    // rise and the cursor stop). countdownFreeze: the start-of-game countdown
    // runs (swaps and L/R raises are refused). riseBlocked: the stack may not
    // rise (set by the countdown and by each explosion's start, cleared by
    // the countdown's end and by each explosion's end).
    uint8_t frozen = 0;
    uint32_t score = 0;
    int32_t riseOffset = 0;
    uint8_t gameOver = 0;  // in play: the game is over; on the title: titlePromptShown()
    Mix_Music* music = nullptr;
    Mix_Chunk* swapSound = nullptr;
    Mix_Chunk* popSound = nullptr;
    Mix_Chunk* moveSound = nullptr;
    Mix_Chunk* dingSound = nullptr;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    Menu menu = {};
    SpriteSheet sheets[ANIM_SLOTS] = {};
    AnimPlayer players[ANIM_SLOTS] = {};  // frame timers, one a sheet; see countdownRunning()
    int32_t difficulty = 0;
    int32_t speed = 0;  // 1-20, the rise every 1000 / speed ms; on the title it paces the blink
    int32_t menuMark = 0;
    uint8_t menuSmallFont = 0;
    int32_t language = 0;
    int32_t combo = 0;
    int32_t clearedGroups = 0;
    uint8_t riseBlocked = 0;      // a hold: see frozen
    uint8_t countdownFreeze = 0;  // a hold: see frozen
    int32_t mode = 0;

    // The formatted-text buffer shared by every screen.
    char textBuffer[TEXT_BUFFER_SIZE] = {};

    // The teardown has run (teardown()).
    uint8_t tornDown = 0;

    // Fields that mean more than their names: read them through these.
    // The countdown player's run is the start-of-game countdown: START and the
    // host's pause wait for it, groups vanish unscored, the field darkens.
    bool countdownRunning() const { return players[SHEET_COUNTDOWN].running; }
    // The combo timer's run is the combo box's time on screen (drawn while
    // combo is set); the settle-time chain check waits for it.
    bool comboShown() const { return players[SHEET_COMBO_TIMER].running; }
    // On the title gameOver is the prompt's blink phase, flipped by riseTick.
    bool titlePromptShown() const { return gameOver; }

    // Process shell and exits (core/game.cpp).
    [[noreturn]] void fatalExit(ExitKind kind, const char* message);
    // Fonts, effects, music, the audio device and SDL closed, once: by the
    // destructor, or by an exit during the construction, when no destructor
    // is yet due and a sound thread would play on into the exit.
    void teardown();
    [[noreturn]] void subsystemFailure(const char* message);
    void pollEvents();

    // Screen modes and levels (core/modes.cpp).
    void setMode(int32_t newMode);
    void loadLevel(int level);
    static void countdownEnd();
    static void comboEnd();

    // Input by mode (input/input.cpp).
    void updateFrame();
    void titleInput();
    void menuInput();
    void playInput();
    void globalInput();

    // The well: swap and groups (board/board.cpp), gravity, explosions and the
    // rise (board/dynamics.cpp).
    void clearGrid();
    void newBoard();
    int floodCount(int x, int y);
    void clearMarks();
    void explodeMarked();
    void registerGroup(int count);
    void checkGroupAt(int x, int y);
    void cursorCell(int* column, int* row) const;
    bool swapAtCursor();  // true when it exchanged the two cells
    void settleBoard();
    int gravityPass();
    void chainCheck();
    void completeExplosions();
    void advanceExplosion(Cell& cell);  // by drawing, once per frame shown
    void riseTick();
    void pushRows();
    void instantRaise();

    // Drawing: the play screen (gfx/render.cpp), title, menu and overlays
    // (gfx/screens.cpp), the texts (gfx/text.cpp).
    void renderFrame();
    void drawPlayScreen();
    SDL_Surface* renderText(TTF_Font* font, const char* text, SDL_Color colour);
    void drawTitleScreen();
    void drawWallpaper();
    void drawMenuScreen();
    void drawPauseOverlay();
    void drawGameOverOverlay();
    const char* text(TextSlot slot) const { return textTable[language - 1][slot]; }

    // Sprite sheets and animations (gfx/anim.cpp).
    void loadSheet(int slot, const char* path, int x, int y, int frameCount);
    void setSheetShown(int slot, bool shown);
    void drawSheet(int slot);
    void startAnimation(int slot, int fps, int startFrame, int endFrame, void (*onEnd)());
    void stepAnimations();

    // Menus (gfx/menu.cpp).
    void setupMenu(int count, int x, int y, const MenuEntry* lines);
    void drawMenu();
    void activateEntry();
    static void showMainMenu();
    static void showEndlessMenu();
    static void showDifficultyMenu();
    static void startGame();
    static void showHowToPlay();
    static void showOptions();
    static void showLanguageMenu();
    static void showCredits();
    static void quitGame();
    static void chooseEnglish();
    static void chooseGerman();
    static void chooseEasy();
    static void chooseMedium();
    static void chooseHard();
    static void chooseEvil();
    // As the menus choose them; the desktop hands back those of its last run.
    void setLanguage(int value) { language = value; }
    void setDifficulty(int value) { difficulty = value; }

    // Audio (audio/audio.cpp): the only calls that reach the mixer's volume and music.
    void switchMusic(const char* path, const char* what);
    void stopMusic();
    void playEffect(Mix_Chunk* effect);
    void changeVolume(int step);  // one VOLUME_STEP up or down, within 0..VOLUME_MAX
    void setVolume(int level);    // effects and music alike

private:
    // Loading (core/game.cpp).
    SDL_Surface* loadImage(const char* path, const char* message);
    TTF_Font* openFont(const char* path, int points, const char* message);
    Mix_Chunk* loadEffect(const char* path, const char* message);
    // Drawing the play screen (gfx/render.cpp).
    void blitAt(SDL_Surface* image, int x, int y);
    void blitTile(SDL_Surface* image, int x, int y);
    void blitCentred(SDL_Surface* image, int y) {  // across the screen
        if (image) blitAt(image, (SCREEN_WIDTH - image->w) / 2, y);
    }
    PlayKey playKey() const;
    void drawPlayField();
    void drawExplosions();
    void drawPanel();
    // Drawing the other screens (gfx/screens.cpp).
    void drawCentredText(TTF_Font* font, const char* line, SDL_Color colour, int y);
    SDL_Surface* wallpaperTile(int kind);
    void cacheWallpaperOf(const uint8_t* deal);
    // Menus (gfx/menu.cpp).
    void chooseDifficulty(int value);
    void chooseLanguage(int value);
};

// The one game. Its construction is the whole start-up.
extern Game game;

#endif

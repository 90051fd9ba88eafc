// Start-up, teardown and the ways out.
#include "core/game.h"

#include <cstdio>
#include <cstdlib>

#include <SDL/SDL_image.h>

#include "audio/effects.h"
#include "data/datafile.h"
#include "gfx/draw.h"
#include "platform/platform.h"

namespace {

const uint32_t SDL_START_FLAGS = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
const uint32_t VIDEO_FLAGS = SDL_HWSURFACE | SDL_DOUBLEBUF;

const int AUDIO_RATE = 22050;     // Hz
const int AUDIO_CHANNELS = 2;
const int AUDIO_BUFFER = 64;      // sample frames, about 3 ms

struct ExitLine {
    const char* prefix;
    int status;
};

const ExitLine EXIT_LINES[] = {
    {"Game exited normally", 0},  {"IMAGE LOAD ERROR: ", 1}, {"MUSIC LOAD ERROR: ", 2},
    {"SOUND LOAD ERROR: ", 3},    {"FONT LOAD ERROR: ", 4},  {"SDL SUBSYSTEM ERROR: ", 5},
};
const ExitLine UNDEFINED_EXIT = {"UNDEFINED EXIT TYPE: ", 6};

}  // namespace

Game::Game() {
    platformStartup();

    frozen = 0;
    difficulty = 0;
    countdownFreeze = 1;
    language = LANGUAGE_ENGLISH;
    music = nullptr;

    fillTextTable();

    if (SDL_Init(SDL_START_FLAGS) < 0) subsystemFailure("Couldn't start SDL!\n");

    buttonDevice = new ButtonDevice(TEST_MODE_GATED);
    if (!buttonDevice->isOpen())
        fatalExit(EXIT_SUBSYSTEM, "Couldn't open /dev/GPIO for joystick");

    joystick = SDL_JoystickOpen(0);
    speed = 1;

    screen = platformSetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, VIDEO_FLAGS);
    if (!screen) subsystemFailure("Couldn't set 320x240x16 video mode!\n");
    SDL_ShowCursor(0);

    SDL_Surface* canvas = SDL_CreateRGBSurface(SDL_SRCALPHA | SDL_HWSURFACE, SCREEN_WIDTH,
                                               SCREEN_HEIGHT, SCREEN_BPP, 0, 0, 0, 0);
    if (!canvas) fatalExit(EXIT_SUBSYSTEM, "temporary screen");
    SDL_SetAlpha(canvas, ALPHA_FLAGS, CANVAS_ALPHA);
    tempScreen = SDL_DisplayFormat(canvas);
    SDL_FreeSurface(canvas);
    if (!tempScreen) fatalExit(EXIT_SUBSYSTEM, "temporary screen");

    if (TTF_Init() == -1) subsystemFailure("TTF_Init error!");
    vera16 = openFont("data/fonts/vera.ttf", 16, "size 16 vera font");
    // Printed whether or not anything failed: whatever error text SDL holds
    // now, often a stale one ("There are 0 joysticks available"). Expected output.
    std::printf("%s\n", SDL_GetError());
    std::fflush(stdout);
    vera32 = openFont("data/fonts/vera.ttf", 32, "size 32 vera font");
    vera10 = openFont("data/fonts/vera.ttf", 10, "size 10 vera font");
    pixel16 = openFont("data/fonts/pixel.ttf", 16, "size 16 pixel font");
    textSurface = nullptr;

    int audioBuffer = platformAudioBuffer(AUDIO_BUFFER);
    if (Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, AUDIO_CHANNELS, audioBuffer) == -1 &&
        (!platformPlaySilently() ||
         Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, AUDIO_CHANNELS, audioBuffer) == -1))
        fatalExit(EXIT_SUBSYSTEM, "SDL_mixer failed to start\n");
    for (const Effect& effect : EFFECTS) {
        char message[32];
        std::snprintf(message, sizeof message, "%s sound", effect.name);
        this->*effect.chunk = loadEffect(effect.path, message);
    }

    clearGrid();

    background = loadImage("data/images/blue.png", "initial background load");
    cursorImage = loadImage("data/images/cursor.png", "cursor");
    for (int kind = 0; kind < COLOUR_COUNT; ++kind) {
        char message[32];
        std::snprintf(message, sizeof message, "%s block", BLOCK_COLOURS[kind].name);
        blockImage[kind] = loadImage(BLOCK_COLOURS[kind].image, message);
    }
    blackBlock = loadImage("data/images/black.png", "black block");
    goldBlock = loadImage("data/images/gold.png", "gold block");
    spaceBlock = loadImage("data/images/space.png", "space block");
    explosionStrip = loadImage("data/images/explosion.png", "explosion");
    spikesImage = loadImage("data/images/spikes.png", "spikes");

    loadSheet(SHEET_COUNTDOWN, "data/images/countdown.png", COUNTDOWN_X, COUNTDOWN_Y,
              COUNTDOWN_FRAMES);
    setSheetShown(SHEET_COUNTDOWN, false);
    loadSheet(SHEET_COMBO_TIMER, "data/images/blue.png", 0, 0, 1);
    setSheetShown(SHEET_COMBO_TIMER, true);

    for (SDL_Surface* block : blockImage) SDL_SetAlpha(block, ALPHA_FLAGS, BLOCK_ALPHA);
    SDL_SetAlpha(spaceBlock, ALPHA_FLAGS, BLOCK_ALPHA);

    setMagentaKey(cursorImage);
    for (SDL_Surface* block : blockImage) setMagentaKey(block);
    setMagentaKey(blackBlock);
    setMagentaKey(goldBlock);
    setMagentaKey(explosionStrip);

    setVolume(VOLUME_START);

    setMode(MODE_TITLE);
    menuMark = 0;
    combo = 0;
}

Game::~Game() { teardown(); }

void Game::teardown() {
    if (tornDown) return;
    tornDown = 1;
    SDL_JoystickClose(joystick);
    TTF_CloseFont(vera16);
    TTF_CloseFont(vera32);
    TTF_CloseFont(vera10);
    TTF_CloseFont(pixel16);
    TTF_Quit();
    for (const Effect& effect : EFFECTS) Mix_FreeChunk(this->*effect.chunk);
    if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
}

SDL_Surface* Game::loadImage(const char* path, const char* message) {
    SDL_Surface* loaded = dataFileUsable(path, DATA_PNG) ? IMG_Load(path) : nullptr;
    if (!loaded) fatalExit(EXIT_IMAGE, message);
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) fatalExit(EXIT_IMAGE, message);
    return converted;
}

TTF_Font* Game::openFont(const char* path, int points, const char* message) {
    TTF_Font* font = dataFileUsable(path, DATA_TTF) ? TTF_OpenFont(path, points) : nullptr;
    if (!font) fatalExit(EXIT_FONT, message);
    return font;
}

Mix_Chunk* Game::loadEffect(const char* path, const char* message) {
    Mix_Chunk* chunk =
        dataFileUsable(path, DATA_WAV) ? Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1) : nullptr;
    if (!chunk) fatalExit(EXIT_SOUND, message);
    return chunk;
}

void Game::fatalExit(ExitKind kind, const char* message) {
    uint32_t index = static_cast<uint32_t>(kind);
    const ExitLine& line = index < 6 ? EXIT_LINES[index] : UNDEFINED_EXIT;
    if (index == EXIT_NORMAL)
        std::printf("%s\n", line.prefix);
    else
        std::printf("%s%s\n", line.prefix, message);
    std::fflush(stdout);
    platformStartLauncher();
    teardown();
    std::exit(line.status);
}

void Game::subsystemFailure(const char* message) {
    std::fputs(message, stdout);
    fatalExit(EXIT_SUBSYSTEM, SDL_GetError());
}

void Game::pollEvents() {
    buttonDevice->readButtons();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Every event is dropped unread, a quit request included.
    }
}

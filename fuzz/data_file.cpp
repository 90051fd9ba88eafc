// One data file the way the game takes it: the check; if it passes, the
// library's load; then what the game does with it. Built once per kind
// (FUZZ_KIND_PNG, _WAV, _OGG or _TTF) and once per set of libraries.
#include <fcntl.h>
#include <unistd.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpu_limit.h"
#include "data/datafile.h"
#include "gfx/draw.h"
#include "page_crc.h"

namespace {

// As the game opens them (core/game.cpp).
const int AUDIO_RATE = 22050;
const int AUDIO_CHANNELS = 2;
const int AUDIO_BUFFER = 64;
const int VOLUME = 96;

std::string inputPath;
SDL_Surface* screen = nullptr;

// The mixer's callback, taken at Mix_OpenAudio so that the input is played
// here, in step, rather than on an audio thread of its own.
void (*mixerCallback)(void*, Uint8*, int) = nullptr;
void* mixerUserData = nullptr;

void removeInput() {
    unlink(inputPath.c_str());
    rmdir(inputPath.substr(0, inputPath.rfind('/')).c_str());
}

bool writeInput(const uint8_t* data, size_t size) {
    int fd = open(inputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    while (size > 0 && ok) {
        ssize_t put = write(fd, data, size);
        ok = put > 0;
        if (ok) data += put, size -= static_cast<size_t>(put);
    }
    close(fd);
    return ok;
}

#if defined(FUZZ_KIND_WAV) || defined(FUZZ_KIND_OGG)
// Output mixed at one call of the callback.
const size_t MIX_BYTES = 8192;

// Mixes at least `bytes` of output through the mixer's callback.
void mix(size_t bytes) {
    static Uint8 stream[MIX_BYTES];
    for (size_t done = 0; done < bytes; done += MIX_BYTES) {
        std::memset(stream, 0, sizeof stream);
        mixerCallback(mixerUserData, stream, sizeof stream);
    }
}
#endif

#if defined(FUZZ_KIND_PNG)
const DataFormat FORMAT = DATA_PNG;

void use(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return;
    SDL_Surface* picture = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (!picture) return;
    // Drawn plain, keyed, then keyed and translucent, as blocks are.
    SDL_Rect place = {8, 8, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &place);
    setMagentaKey(picture);
    SDL_Rect part = {1, 1, static_cast<Uint16>(picture->w / 2), static_cast<Uint16>(picture->h)};
    place = {-3, 200, 0, 0};
    SDL_BlitSurface(picture, &part, screen, &place);
    SDL_SetAlpha(picture, ALPHA_FLAGS, BLOCK_ALPHA);
    place = {300, -4, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &place);
    SDL_FreeSurface(picture);
}
#elif defined(FUZZ_KIND_WAV)
const DataFormat FORMAT = DATA_WAV;

void use(const char* path) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
    if (!chunk) return;
    Mix_PlayChannelTimed(-1, chunk, 0, -1);
    // Played to its end; the limit only guards against a channel that never stops.
    for (size_t done = 0; Mix_Playing(-1) && done <= chunk->alen; done += MIX_BYTES)
        mix(MIX_BYTES);
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
}
#elif defined(FUZZ_KIND_OGG)
const DataFormat FORMAT = DATA_OGG;

void use(const char* path) {
    Mix_Music* music = Mix_LoadMUS(path);
    if (!music) return;
    Mix_PlayMusic(music, -1);
    mix(AUDIO_RATE * AUDIO_CHANNELS * 2 + 1);  // a second and a bit
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}
#elif defined(FUZZ_KIND_TTF)
const DataFormat FORMAT = DATA_TTF;

// A line of each table, umlauts and digits among them.
const char* const LINES[] = {
    "Dr\xC3\xBC" "cke Start um fortzufahren ",
    "Score 0123456789 EVIL Combo x4",
    "Bl\xC3\xB6" "cke \xC3\x84\xC3\x96\xC3\x9C\xC3\x9F",
};

void use(const char* path) {
    for (int points : {10, 16, 32}) {
        TTF_Font* font = TTF_OpenFont(path, points);
        if (!font) continue;
        for (const char* line : LINES) {
            SDL_Surface* text = TTF_RenderUTF8_Solid(font, line, WHITE);
            if (!text) continue;
            SDL_Rect place = {static_cast<Sint16>((SCREEN_WIDTH - text->w) / 2), 100, 0, 0};
            SDL_BlitSurface(text, nullptr, screen, &place);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    }
}
#else
#error "FUZZ_KIND_PNG, FUZZ_KIND_WAV, FUZZ_KIND_OGG or FUZZ_KIND_TTF"
#endif

}  // namespace

// Stands in for SDL's: the mixer hands its callback over and no device opens.
// A static link reaches it through --wrap, a shared one by interposition.
extern "C" int FUZZ_OPEN_AUDIO(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    mixerCallback = desired->callback;
    mixerUserData = desired->userdata;
    *obtained = *desired;
    obtained->size = static_cast<Uint32>(desired->samples) * desired->channels * 2;
    obtained->silence = 0;
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-fuzz-XXXXXX";
    if (!mkdtemp(&dir[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    inputPath = dir + "/input";
    std::atexit(removeInput);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !(screen =
              SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_HWSURFACE | SDL_DOUBLEBUF)) ||
        TTF_Init() != 0 ||
        Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, AUDIO_CHANNELS, AUDIO_BUFFER) != 0 ||
        !mixerCallback) {
        std::fprintf(stderr, "fuzz set-up: %s\n", SDL_GetError());
        std::exit(1);
    }
    Mix_Volume(-1, VOLUME);
    Mix_VolumeMusic(VOLUME);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CpuLimit limit;
    if (!writeInput(data, size)) return 0;
    if (dataFileUsable(inputPath.c_str(), FORMAT)) use(inputPath.c_str());
    return 0;
}

// Most mutations break a page's or chunk's checksum, which the check or the
// library refuses at once; three times in four they are mended, so that
// the fuzzer reaches what lies behind.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0) mendChecksums(data, size);
    return size;
}

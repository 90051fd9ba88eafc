// Starts every part of the SDL 1.2 stack the game uses and checks each does
// real work, so a cross build that links but cannot run is caught.
#include <SDL/SDL.h>
#include <SDL/SDL_gfxPrimitives.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%-34s %s\n", what, ok ? "ok" : "FAILED");
    if (!ok) {
        std::printf("  SDL error: %s\n", SDL_GetError());
        ++failures;
    }
}

// 3x2 RGBA PNG; pixel (2,1) is (18,52,86,255).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d,
    0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19, 0xfe, 0x03, 0xc9, 0xff, 0xff, 0x1b, 0x18, 0x80, 0x2c,
    0x21, 0x93, 0xb0, 0xff, 0x00, 0x9e, 0x91, 0x0c, 0x12, 0x7d, 0x2e, 0xd4, 0x20, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

Uint32 get_pixel(SDL_Surface* s, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    switch (s->format->BytesPerPixel) {
    case 2: return reinterpret_cast<const Uint16*>(row)[x];
    case 4: return reinterpret_cast<const Uint32*>(row)[x];
    default: return 0;
    }
}

void put_le(std::vector<Uint8>& v, Uint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// 50 ms of a square wave as a RIFF WAV, built in memory.
std::vector<Uint8> make_wav() {
    const Uint32 rate = 22050, frames = rate / 20, data = frames * 4;
    std::vector<Uint8> w = {'R', 'I', 'F', 'F'};
    put_le(w, 36 + data, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) w.push_back(c);
    put_le(w, 16, 4);
    put_le(w, 1, 2);  // PCM
    put_le(w, 2, 2);  // channels
    put_le(w, rate, 4);
    put_le(w, rate * 4, 4);
    put_le(w, 4, 2);
    put_le(w, 16, 2);
    for (char c : {'d', 'a', 't', 'a'}) w.push_back(c);
    put_le(w, data, 4);
    for (Uint32 i = 0; i < frames; ++i) {
        const Uint16 s = (i / 25) % 2 ? 0x2000 : 0xE000;
        put_le(w, s, 2);
        put_le(w, s, 2);
    }
    return w;
}

struct CharDouble { char c; double d; };
struct CharLongLong { char c; long long v; };
struct CharShort { char c; short s; };
enum SmallEnum { kSmallA, kSmallB };

}  // namespace

int main(int, char**) {
    std::printf("char is %s, CHAR_MIN=%d\n", CHAR_MIN < 0 ? "signed" : "unsigned", CHAR_MIN);
    const std::uint32_t probe = 0x01020304;
    std::printf("byte order: %s\n",
                *reinterpret_cast<const unsigned char*>(&probe) == 4 ? "little" : "big");
#define PELMORA_LAYOUT(T) std::printf("%-22s sizeof %3zu alignof %zu\n", #T, sizeof(T), alignof(T))
    PELMORA_LAYOUT(void*);
    PELMORA_LAYOUT(long);
    PELMORA_LAYOUT(long long);
    PELMORA_LAYOUT(double);
    PELMORA_LAYOUT(long double);
    PELMORA_LAYOUT(wchar_t);
    PELMORA_LAYOUT(SmallEnum);
    PELMORA_LAYOUT(CharShort);
    PELMORA_LAYOUT(CharDouble);
    PELMORA_LAYOUT(CharLongLong);
    PELMORA_LAYOUT(SDL_Rect);
    PELMORA_LAYOUT(SDL_Color);
    PELMORA_LAYOUT(SDL_Event);
    PELMORA_LAYOUT(SDL_Surface);
    PELMORA_LAYOUT(SDL_PixelFormat);
#undef PELMORA_LAYOUT

    check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_JOYSTICK) == 0, "SDL_Init");
    char driver[32] = "?";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("video driver %s, joysticks %d\n", driver, SDL_NumJoysticks());

    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
    check(screen && screen->w == 320 && screen->h == 240 && screen->format->BitsPerPixel == 16,
          "SDL_SetVideoMode 320x240x16");

    if (screen) {
        check(boxRGBA(screen, 10, 10, 20, 20, 255, 0, 0, 255) == 0, "boxRGBA");
        SDL_LockSurface(screen);
        Uint8 r, g, b;
        SDL_GetRGB(get_pixel(screen, 15, 15), screen->format, &r, &g, &b);
        SDL_UnlockSurface(screen);
        check(r >= 240 && g == 0 && b == 0, "boxRGBA pixel is red");
    }

    const char* png_path = "arm-smoke-probe.png";
    if (FILE* f = std::fopen(png_path, "wb")) {
        std::fwrite(kPng, 1, sizeof kPng, f);
        std::fclose(f);
    }
    SDL_Surface* image = IMG_Load(png_path);
    std::remove(png_path);
    check(image && image->w == 3 && image->h == 2, "IMG_Load PNG");
    if (image) {
        Uint8 r, g, b, a;
        SDL_LockSurface(image);
        SDL_GetRGBA(get_pixel(image, 2, 1), image->format, &r, &g, &b, &a);
        SDL_UnlockSurface(image);
        check(r == 18 && g == 52 && b == 86 && a == 255, "PNG pixel (2,1) decoded");
        SDL_FreeSurface(image);
    }

    check(TTF_Init() == 0, "TTF_Init");
    const char* font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (FILE* f = std::fopen(font_path, "rb")) {
        std::fclose(f);
        TTF_Font* font = TTF_OpenFont(font_path, 12);
        check(font != nullptr, "TTF_OpenFont DejaVuSans");
        if (font) {
            SDL_Color white = {255, 255, 255, 0};
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Pelmora", white);
            check(text && text->w > 20 && text->h > 8, "TTF_RenderUTF8_Blended");
            if (text) std::printf("  text surface %dx%d\n", text->w, text->h);
            SDL_FreeSurface(text);
            TTF_CloseFont(font);
        }
    } else {
        std::printf("%-34s skipped (no %s)\n", "TTF_OpenFont", font_path);
    }
    TTF_Quit();

    check(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 64) == 0, "Mix_OpenAudio 22050 S16LSB 2ch 64");
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) {
        std::printf("  audio %d Hz, format 0x%04x, %d channels\n", freq, format, channels);
        const std::vector<Uint8> wav = make_wav();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        check(chunk != nullptr, "Mix_LoadWAV_RW");
        if (chunk) {
            check(Mix_PlayChannel(-1, chunk, 0) >= 0, "Mix_PlayChannel");
            SDL_Delay(60);
            Mix_HaltChannel(-1);
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }

    const Uint32 t0 = SDL_GetTicks();
    SDL_Delay(20);
    check(SDL_GetTicks() - t0 >= 15, "SDL_Delay/SDL_GetTicks");

    SDL_Quit();
    std::printf("%s\n", failures == 0 ? "arm smoke: all ok" : "arm smoke: FAILED");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

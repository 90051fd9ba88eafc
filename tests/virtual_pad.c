/* Preloaded into a desktop run under sdl12-compat: a pad for a machine that
 * has none. Before the game's SDL_Init reaches the layer, it attaches one of
 * SDL2's virtual game controllers (15 buttons, 6 axes) and gives SDL2 the
 * mapping in PELMORA_TEST_PAD_MAPPING for it, as a firmware's
 * SDL_GAMECONTROLLERCONFIG maps a device's own numbering ("NAME,a:b5,...";
 * the device's GUID, which SDL2 makes, is put in front). A thread then
 * reads lines from the FIFO PELMORA_TEST_PAD and moves the device's raw
 * contacts:
 *   button N 1|0     press or let go of button N
 *   axis N VALUE     tilt axis N
 * one after the other, each once SDL2's joystick update has taken the one
 * before and the game has read the pad twice over since, so that a press
 * and its release are never seen as one. SDL2 takes a press only while the
 * game's window has the keyboard. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
    uint8_t data[16];
} Guid;

static void* joystick;
static uint8_t (*getButton)(void*, int);
static int16_t (*getAxis)(void*, int);
static int (*setButton)(void*, int, uint8_t);
static int (*setAxis)(void*, int, int16_t);

static void* sdl2(void* library, const char* name) {
    void* function = dlsym(library, name);
    if (!function) {
        fprintf(stderr, "virtual pad: SDL2 has no %s\n", name);
        exit(70);
    }
    return function;
}

static void nap(void) {
    const struct timespec millisecond = {0, 1000000};
    nanosleep(&millisecond, NULL);
}

/* The game's reads of its pad through SDL 1.2, counted on the way to the
 * layer: it reads its buttons and stick once a pass. */
static atomic_ulong reads;
static const unsigned long TWICE_OVER = 40;

uint8_t SDL_JoystickGetButton(void* pad, int button) {
    static uint8_t (*layer)(void*, int);
    if (!layer) layer = (uint8_t (*)(void*, int))dlsym(RTLD_NEXT, "SDL_JoystickGetButton");
    ++reads;
    return layer(pad, button);
}

int16_t SDL_JoystickGetAxis(void* pad, int axis) {
    static int16_t (*layer)(void*, int);
    if (!layer) layer = (int16_t (*)(void*, int))dlsym(RTLD_NEXT, "SDL_JoystickGetAxis");
    ++reads;
    return layer(pad, axis);
}

static void readByTheGame(void) {
    unsigned long from = reads;
    while (reads - from < TWICE_OVER) nap();
}

static void* readCommands(void* path) {
    FILE* commands = fopen(path, "r");
    if (!commands) {
        perror("virtual pad");
        return NULL;
    }
    char line[64];
    while (fgets(line, sizeof line, commands)) {
        int index = 0, value = 0;
        if (sscanf(line, "button %d %d", &index, &value) == 2) {
            setButton(joystick, index, (uint8_t)value);
            while (getButton(joystick, index) != value) nap();
            readByTheGame();
        } else if (sscanf(line, "axis %d %d", &index, &value) == 2) {
            setAxis(joystick, index, (int16_t)value);
            while (getAxis(joystick, index) != value) nap();
            readByTheGame();
        } else {
            fprintf(stderr, "virtual pad: no such command: %s", line);
        }
    }
    fclose(commands);
    return NULL;
}

int SDL_Init(uint32_t flags) {
    static int (*layerInit)(uint32_t);
    if (!layerInit) layerInit = (int (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Init");
    const char* fifo = getenv("PELMORA_TEST_PAD");
    const char* mapping = getenv("PELMORA_TEST_PAD_MAPPING");
    if (!fifo || !mapping || joystick) return layerInit(flags);

    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "virtual pad: %s\n", dlerror());
        exit(70);
    }
    const uint32_t JOYSTICKS = 0x200;           /* SDL_INIT_JOYSTICK */
    const int GAME_CONTROLLER = 1;              /* SDL_JOYSTICK_TYPE_GAMECONTROLLER */
    int (*initSubSystem)(uint32_t) = sdl2(library, "SDL_InitSubSystem");
    int (*attach)(int, int, int, int) = sdl2(library, "SDL_JoystickAttachVirtual");
    Guid (*deviceGuid)(int) = sdl2(library, "SDL_JoystickGetDeviceGUID");
    void (*guidText)(Guid, char*, int) = sdl2(library, "SDL_JoystickGetGUIDString");
    int (*addMapping)(const char*) = sdl2(library, "SDL_GameControllerAddMapping");
    void* (*open)(int) = sdl2(library, "SDL_JoystickOpen");
    const char* (*error)(void) = sdl2(library, "SDL_GetError");
    getButton = sdl2(library, "SDL_JoystickGetButton");
    getAxis = sdl2(library, "SDL_JoystickGetAxis");
    setButton = sdl2(library, "SDL_JoystickSetVirtualButton");
    setAxis = sdl2(library, "SDL_JoystickSetVirtualAxis");

    int device = initSubSystem(JOYSTICKS) == 0 ? attach(GAME_CONTROLLER, 6, 15, 0) : -1;
    char text[1024];
    Guid guid = deviceGuid(device);
    guid.data[2] = guid.data[3] = 0;  /* mappings name a device without its name's CRC */
    guidText(guid, text, 33);
    strcat(text, ",");
    strncat(text, mapping, sizeof text - strlen(text) - 1);
    if (device < 0 || addMapping(text) < 0 || !(joystick = open(device))) {
        fprintf(stderr, "virtual pad: %s\n", error());
        exit(70);
    }
    int started = layerInit(flags);
    pthread_t reader;
    pthread_create(&reader, NULL, readCommands, (void*)fifo);
    pthread_detach(reader);
    return started;
}

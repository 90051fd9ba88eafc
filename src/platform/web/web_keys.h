// The browser's keys as SDL 1.2 names them, so that the desktop's key map
// serves the page too. Nothing here needs a browser.
#ifndef PELMORA_WEB_KEYS_H
#define PELMORA_WEB_KEYS_H

#include <SDL/SDL_keysym.h>

// KeyboardEvent.key and .code of one key; SDLK_UNKNOWN for keys SDL 1.2's
// desktop would not name.
SDLKey webKeySym(const char* key, const char* code);

#endif

// Data files are looked at before SDL_image, SDL_mixer or SDL_ttf is handed
// them. Those libraries trust the headers they read: a sample rate of 1 Hz,
// zero channels or a 12000-pixel side crash them or eat the console's
// memory, and a FIFO blocks their open() for ever. A file that fails here
// is reported exactly as a missing one.
#ifndef PELMORA_DATAFILE_H
#define PELMORA_DATAFILE_H

enum DataFormat {
    DATA_PNG,  // an image for IMG_Load
    DATA_WAV,  // a sound effect for Mix_LoadWAV_RW
    DATA_OGG,  // music for Mix_LoadMUS
    DATA_TTF,  // a font for TTF_OpenFont
};

// True when `path` is a regular file of the format whose header values the
// game and its libraries can safely use. Never blocks on a FIFO or device.
bool dataFileUsable(const char* path, DataFormat format);

#endif

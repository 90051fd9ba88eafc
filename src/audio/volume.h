// The mixer's volume as the game steps it, apart from the Game so that the
// desktop's saved settings share it without the game's libraries.
#ifndef PELMORA_VOLUME_H
#define PELMORA_VOLUME_H

const int VOLUME_START = 96;  // of the mixer's 128
const int VOLUME_STEP = 16;
const int VOLUME_MAX = 128;

#endif

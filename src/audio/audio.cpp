// Music, effects and the volume.
#include "audio/effects.h"
#include "core/game.h"
#include "data/datafile.h"
#include "platform/platform.h"

void Game::switchMusic(const char* path, const char* what) {
    stopMusic();
    if (music) Mix_FreeMusic(music);
    music = dataFileUsable(path, DATA_OGG) ? Mix_LoadMUS(path) : nullptr;
    if (!music) fatalExit(EXIT_MUSIC, what);
    platformNoteMusic(path);
    Mix_PlayMusic(music, -1);
}

void Game::playEffect(Mix_Chunk* effect) {
    const char* name = "unknown";
    for (const Effect& known : EFFECTS)
        if (effect == this->*known.chunk) {
            name = known.name;
            break;
        }
    platformNoteEffect(name);
    Mix_PlayChannelTimed(-1, effect, 0, -1);
}

void Game::stopMusic() { Mix_HaltMusic(); }

void Game::changeVolume(int step) {
    if (step > 0) {
        if (volume == VOLUME_MAX) return;
        setVolume(volume + VOLUME_STEP);
    } else {
        if (volume == 0) return;
        setVolume(volume - VOLUME_STEP);
    }
}

void Game::setVolume(int level) {
    volume = level;
    Mix_Volume(-1, volume);
    Mix_VolumeMusic(volume);
}

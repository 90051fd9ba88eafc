// Frame strips stepped by wall-clock time.
#include "core/game.h"
#include "gfx/draw.h"
#include "platform/platform.h"

void Game::loadSheet(int slot, const char* path, int x, int y, int frameCount) {
    SpriteSheet& sheet = sheets[slot];
    sheet.x = x;
    sheet.y = y;
    sheet.surface = loadImage(path, path);
    setMagentaKey(sheet.surface);
    sheet.frameWidth = sheet.surface->w / frameCount;
}

void Game::setSheetShown(int slot, bool shown) { sheets[slot].shown = shown ? 1 : 0; }

void Game::drawSheet(int slot) {
    const SpriteSheet& sheet = sheets[slot];
    if (!sheet.shown) return;
    SDL_Rect source = {static_cast<Sint16>(sheet.currentFrame * sheet.frameWidth), 0,
                       static_cast<Uint16>(sheet.frameWidth),
                       static_cast<Uint16>(sheet.surface->h)};
    SDL_Rect place = {static_cast<Sint16>(sheet.x), static_cast<Sint16>(sheet.y), 0, 0};
    SDL_BlitSurface(sheet.surface, &source, screen, &place);
}

void Game::startAnimation(int slot, int fps, int startFrame, int endFrame, void (*onEnd)()) {
    AnimPlayer& player = players[slot];
    player.endFrame = endFrame;
    player.running = 1;
    sheets[slot].currentFrame = startFrame;
    player.visible = 1;
    player.fps = fps;
    player.lastStepTicks = platformTicks();
    player.onEnd = onEnd;
}

void Game::stepAnimations() {
    for (int slot = ANIM_SLOTS - 1; slot >= 0; --slot) {
        AnimPlayer& player = players[slot];
        if (!player.visible || !player.running) continue;
        uint32_t elapsed = platformTicks() - player.lastStepTicks;
        if (elapsed < static_cast<uint32_t>(1000 / player.fps)) continue;
        // Late steps are not caught up: the next period counts from now.
        player.lastStepTicks = platformTicks();
        if (sheets[slot].currentFrame != player.endFrame) {
            ++sheets[slot].currentFrame;
        } else {
            player.running = 0;
            if (player.onEnd) player.onEnd();
        }
    }
}

// The screens drawn the plain way, every call made afresh in every frame with
// nothing kept: the reference the game's own drawing must match pixel for
// pixel. Reads the game's state and changes none of it (explosion stages
// included); draws into its own surface. Title frames deal into the game's
// tempScreen, which the game itself no longer draws on. Only its numbers are
// the game's: every place and colour comes from gfx/layout.h.
#ifndef PELMORA_LITERAL_DRAWING_H
#define PELMORA_LITERAL_DRAWING_H

#include "core/game.h"

class LiteralDrawing {
public:
    LiteralDrawing();
    ~LiteralDrawing();
    // The frame renderFrame() is about to draw, as it would have drawn it.
    SDL_Surface* frame();

private:
    void play();
    void title();
    void menuScreen();
    void pauseOverlay();
    void gameOverOverlay();
    SDL_Surface* text(TTF_Font* font, const char* line, SDL_Color colour);
    void blit(SDL_Surface* image, int x, int y);
    void tile(SDL_Surface* image, SDL_Surface* target, int x, int y);
    void fillWhite(SDL_Surface* target);

    SDL_Surface* screen_;
    SDL_Surface* text_ = nullptr;
    char buffer_[TEXT_BUFFER_SIZE] = {};
};

#endif

#include "literal_drawing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL_gfxPrimitives.h>

#include "gfx/layout.h"
#include "platform/platform.h"

namespace {

const uint32_t ALPHA_FLAGS = SDL_SRCALPHA | SDL_RLEACCEL;

}  // namespace

LiteralDrawing::LiteralDrawing() {
    const SDL_PixelFormat* f = game.screen->format;
    screen_ = SDL_CreateRGBSurface(SDL_SWSURFACE, game.screen->w, game.screen->h,
                                   f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
}

LiteralDrawing::~LiteralDrawing() {
    SDL_FreeSurface(text_);
    SDL_FreeSurface(screen_);
}

SDL_Surface* LiteralDrawing::frame() {
    std::memset(buffer_, 0, sizeof buffer_);
    switch (game.mode) {
    case MODE_PLAY: play(); break;
    case MODE_TITLE: title(); break;
    case MODE_MENU: menuScreen(); break;
    default: break;
    }
    if (game.players[SHEET_COUNTDOWN].running && game.sheets[SHEET_COUNTDOWN].shown) {
        const SpriteSheet& sheet = game.sheets[SHEET_COUNTDOWN];
        SDL_Rect source = {static_cast<Sint16>(sheet.currentFrame * sheet.frameWidth), 0,
                           static_cast<Uint16>(sheet.frameWidth),
                           static_cast<Uint16>(sheet.surface->h)};
        SDL_Rect place = {static_cast<Sint16>(sheet.x), static_cast<Sint16>(sheet.y), 0, 0};
        SDL_BlitSurface(sheet.surface, &source, screen_, &place);
    }
    return screen_;
}

SDL_Surface* LiteralDrawing::text(TTF_Font* font, const char* line, SDL_Color colour) {
    SDL_FreeSurface(text_);
    text_ = TTF_RenderUTF8_Solid(font, line, colour);
    return text_;
}

void LiteralDrawing::blit(SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, nullptr, screen_, &place);
}

void LiteralDrawing::tile(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    SDL_Rect source = {0, 0, CELL_SIZE, CELL_SIZE};
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, &source, target, &place);
}

void LiteralDrawing::fillWhite(SDL_Surface* target) {
    SDL_Rect all = {0, 0, static_cast<Uint16>(target->w), static_cast<Uint16>(target->h)};
    SDL_FillRect(target, &all, SDL_MapRGB(game.screen->format, PAPER.r, PAPER.g, PAPER.b));
}

void LiteralDrawing::play() {
    blit(game.background, 0, 0);
    if (game.combo && game.players[SHEET_COMBO_TIMER].running) {
        std::snprintf(buffer_, sizeof buffer_, "%s!", game.text(TXT_COMBO));
        if (SDL_Surface* label = text(game.vera16, buffer_, PLAY_TEXT)) {
            Sint16 left = COMBO_TEXT_X - COMBO_BOX_PAD, top = COMBO_TEXT_Y - COMBO_BOX_PAD;
            Sint16 right = COMBO_TEXT_X + label->w + COMBO_BOX_PAD;
            Sint16 bottom = COMBO_TEXT_Y + label->h + COMBO_BOX_PAD;
            boxRGBA(screen_, left, top, right, bottom, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
            rectangleRGBA(screen_, left, top, right, bottom, PLAY_TEXT.r, PLAY_TEXT.g,
                          PLAY_TEXT.b, SDL_ALPHA_OPAQUE);
            blit(label, COMBO_TEXT_X, COMBO_TEXT_Y);
        }
    }
    if (game.frozen && !game.gameOver) {
        pauseOverlay();
    } else {
        if (game.players[SHEET_COUNTDOWN].running)
            boxRGBA(screen_, 0, 0, screen_->w, screen_->h, SHADE.r, SHADE.g, SHADE.b,
                    BLOCK_ALPHA);
        for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
            int x = WELL_X + CELL_SIZE * column;
            for (int row = BOARD_ROWS - 1; row >= 0; --row) {
                const Cell& cell = game.board[column][row];
                if (game.gameOver) {
                    if (cell.colour != COLOUR_EMPTY)
                        tile(game.blackBlock, screen_, x,
                             SPIKES_Y + CELL_SIZE * row - game.riseOffset);
                    continue;
                }
                int y = WELL_Y + CELL_SIZE * row - game.riseOffset;
                if (cell.colour >= 0 && cell.colour < COLOUR_COUNT)
                    tile(game.blockImage[cell.colour], screen_, x, y);
                else if (cell.colour == COLOUR_EMPTY)
                    tile(game.spaceBlock, screen_, x, y);
                if (int stage = cell.explosionStage) {
                    SDL_Rect frame = {static_cast<Sint16>(CELL_SIZE * (stage - 1)), 0, CELL_SIZE,
                                      CELL_SIZE};
                    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
                    SDL_BlitSurface(game.explosionStrip, &frame, screen_, &place);
                }
            }
            int nextY = SCREEN_HEIGHT - game.riseOffset;
            int nextColour = game.nextRow[column].colour;
            if (game.gameOver) {
                tile(game.blackBlock, screen_, x, nextY);
            } else if (nextColour >= 0 && nextColour < COLOUR_COUNT) {
                SDL_Surface* block = game.blockImage[nextColour];
                SDL_SetAlpha(block, ALPHA_FLAGS, NEXT_ROW_ALPHA);
                tile(block, screen_, x, nextY);
                SDL_SetAlpha(block, ALPHA_FLAGS, BLOCK_ALPHA);
            }
            tile(game.spikesImage, screen_, x, SPIKES_Y);
        }
        if (game.gameOver) gameOverOverlay();
    }
    if (!game.frozen) blit(game.cursorImage, game.cursorX, game.cursorY);

    int y = PANEL_Y;
    std::snprintf(buffer_, sizeof buffer_, "%s: %u", game.text(TXT_SCORE), game.score);
    if (SDL_Surface* line = text(game.vera10, buffer_, PLAY_TEXT)) {
        blit(line, PANEL_X, y);
        y += line->h;
    }
    std::snprintf(buffer_, sizeof buffer_, "%s: %u", game.text(TXT_SPEED),
                  static_cast<unsigned>(game.speed));
    if (SDL_Surface* line = text(game.vera10, buffer_, PLAY_TEXT)) {
        blit(line, PANEL_X, y);
        y += line->h;
    }
    if (SDL_Surface* line = text(game.vera10,
                                 game.text(static_cast<TextSlot>(TXT_EASY + game.difficulty)),
                                 PLAY_TEXT))
        blit(line, PANEL_X, y);
}

void LiteralDrawing::title() {
    fillWhite(screen_);
    fillWhite(game.tempScreen);
    std::srand(static_cast<unsigned>(platformCalendarSeconds()));
    for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i)
        for (int j = WALLPAPER_ROWS - 1; j >= 0; --j)
            tile(game.blockImage[std::rand() % COLOUR_COUNT], game.tempScreen, CELL_SIZE * i,
                 CELL_SIZE * j);
    blit(game.tempScreen, 0, 0);
    int y = TITLE_Y;
    if (SDL_Surface* name = text(game.vera32, "Pelmora", TITLE_TEXT)) {
        blit(name, (SCREEN_WIDTH - name->w) / 2, y);
        y += name->h;
    }
    if (SDL_Surface* credit = text(game.vera10, "Made by Renko Vallis", TITLE_TEXT))
        blit(credit, (SCREEN_WIDTH - credit->w) / 2, y);
    if (game.gameOver) {
        std::strncpy(buffer_, game.text(TXT_PRESS_B), sizeof buffer_ - 1);
        if (SDL_Surface* prompt = text(game.vera16, buffer_, TITLE_TEXT))
            blit(prompt, (SCREEN_WIDTH - prompt->w) / 2, TITLE_PROMPT_Y);
    }
}

void LiteralDrawing::menuScreen() {
    fillWhite(screen_);
    blit(game.tempScreen, 0, 0);
    const Menu& menu = game.menu;
    TTF_Font* font = game.menuSmallFont ? game.vera10 : game.pixel16;
    for (int i = 0; i < menu.count; ++i) {
        SDL_Color colour = MENU_TEXT;
        if (i == menu.selection)
            colour = MENU_SELECTED;
        else if (game.menuMark != 0 && i == game.menuMark - 1)
            colour = MENU_MARKED;
        SDL_Surface* line = text(font, menu.entries[i].label, colour);
        if (!line) continue;
        int h = line->h;
        blit(line, menu.x + LABEL_INDENT, menu.y + i * h);
        if (i == menu.selection) blit(game.goldBlock, menu.x, menu.y + i * h + h - CELL_SIZE);
    }
}

void LiteralDrawing::pauseOverlay() {
    boxRGBA(screen_, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
    if (SDL_Surface* line = text(game.vera16, game.text(TXT_PAUSED), PLAY_TEXT))
        blit(line, (SCREEN_WIDTH - line->w) / 2, (SCREEN_HEIGHT - line->h) / 2);
    if (SDL_Surface* line = text(game.vera10, game.text(TXT_PRESS_SELECT), PLAY_TEXT))
        blit(line, (SCREEN_WIDTH - line->w) / 2, line->h + (SCREEN_HEIGHT - line->h) / 2);
    if (SDL_Surface* line = text(game.vera10, game.text(TXT_PRESS_START), PLAY_TEXT))
        blit(line, (SCREEN_WIDTH - line->w) / 2, 2 * line->h + (SCREEN_HEIGHT - line->h) / 2);
}

void LiteralDrawing::gameOverOverlay() {
    boxRGBA(screen_, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
    int captionHeight = 0;
    if (SDL_Surface* caption = text(game.vera32, game.text(TXT_GAME_OVER), PLAY_TEXT)) {
        captionHeight = caption->h;
        blit(caption, (SCREEN_WIDTH - caption->w) / 2, (SCREEN_HEIGHT - caption->h) / 2);
    }
    if (SDL_Surface* line = text(game.vera16, game.text(TXT_PRESS_B), PLAY_TEXT))
        blit(line, (SCREEN_WIDTH - line->w) / 2,
             captionHeight + (SCREEN_HEIGHT - captionHeight) / 2);
}

#include "keep/keep_show.h"

#include <cstdio>
#include <ctime>

#include "core/game.h"
#include "gfx/draw.h"

namespace {

const SDL_Color GOLD = {205, 193, 92, 0};  // the menu's selected line
const SDL_Color BLACK = {0, 0, 0, 0};
const int NEW_BEST_Y = 176;        // px, under the game-over overlay's prompt
const int BEST_Y = 200;
const int HINT_MARGIN = 4;         // px from the title's bottom right corner
const int TABLE_TITLE_Y = 10;
const int TABLE_FIRST_Y = 44;
const int TABLE_ROW_HEIGHT = 15;
const int RANK_RIGHT = 72;         // px, right edges of the columns
const int SCORE_RIGHT = 176;
const int DATE_LEFT = 198;
const int TABLE_KEYS_Y = 212;

void blit(SDL_Surface* frame, SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, nullptr, frame, &place);
}

void centred(SDL_Surface* frame, SDL_Surface* image, int y) {
    if (image) blit(frame, image, (frame->w - image->w) / 2, y);
}

// Rendered afresh each time: the records' few lines, only while shown.
void line(SDL_Surface* frame, TTF_Font* font, const char* text, SDL_Color colour, int x,
          int y, bool rightAligned) {
    SDL_Surface* image = TTF_RenderUTF8_Solid(font, text, colour);
    if (!image) return;
    blit(frame, image, rightAligned ? x - image->w : x, y);
    SDL_FreeSurface(image);
}

}  // namespace

void keepShowBest(SDL_Surface* frame, uint32_t best, bool beaten) {
    static KeptText mark, bestLine;
    char text[64];
    std::snprintf(text, sizeof text, "%s: %u", game.text(TXT_BEST_SCORE), best);
    centred(frame, bestLine.render(game.vera10, text, WHITE), BEST_Y);
    if (beaten) centred(frame, mark.render(game.vera16, game.text(TXT_NEW_BEST), GOLD), NEW_BEST_Y);
}

void keepShowRecordsHint(SDL_Surface* frame) {
    static KeptText hint;
    SDL_Surface* image = hint.render(game.vera10, game.text(TXT_RECORDS_HINT), BLACK);
    if (image)
        blit(frame, image, frame->w - image->w - HINT_MARGIN, frame->h - image->h - HINT_MARGIN);
}

void keepShowRecords(SDL_Surface* frame, const RecordTable& table, int difficulty) {
    darkenWhole(frame);
    char text[96];
    std::snprintf(text, sizeof text, "%s - %s", game.text(TXT_RECORDS),
                  game.text(static_cast<TextSlot>(TXT_EASY + difficulty)));
    SDL_Surface* title = TTF_RenderUTF8_Solid(game.vera16, text, WHITE);
    centred(frame, title, TABLE_TITLE_Y);
    SDL_FreeSurface(title);
    const std::vector<Record>& rows = table.rows[difficulty];
    if (rows.empty()) {
        SDL_Surface* none = TTF_RenderUTF8_Solid(game.vera10, game.text(TXT_NO_RECORDS), WHITE);
        centred(frame, none, TABLE_FIRST_Y);
        SDL_FreeSurface(none);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int y = TABLE_FIRST_Y + static_cast<int>(i) * TABLE_ROW_HEIGHT;
        std::snprintf(text, sizeof text, "%u.", static_cast<unsigned>(i + 1));
        line(frame, game.vera10, text, WHITE, RANK_RIGHT, y, true);
        std::snprintf(text, sizeof text, "%u", rows[i].score);
        line(frame, game.vera10, text, WHITE, SCORE_RIGHT, y, true);
        std::time_t date = static_cast<std::time_t>(rows[i].date);
        std::tm local = {};
        if (!localtime_r(&date, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d", &local))
            continue;
        line(frame, game.vera10, text, WHITE, DATE_LEFT, y, false);
    }
    SDL_Surface* keys = TTF_RenderUTF8_Solid(game.vera10, game.text(TXT_RECORDS_KEYS), WHITE);
    centred(frame, keys, TABLE_KEYS_Y);
    SDL_FreeSurface(keys);
}

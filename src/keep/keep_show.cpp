#include "keep/keep_show.h"

#include <cstdio>
#include <ctime>

#include "core/difficulty.h"
#include "core/game.h"
#include "gfx/cache.h"
#include "gfx/layout.h"
#include "keep/keep.h"
#include "keep/keep_store.h"

namespace {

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

namespace {

bool showing = false;
bool hinting = false;
bool tableShown = false;
bool swallowing = false;  // the table's presses, until every button is let go
uint32_t lastWord = 0;
int tableDifficulty = 0;
SDL_Surface* decorated = nullptr;

}  // namespace

void keepShowRecordsOn(bool on, bool hint) {
    showing = on;
    hinting = hint;
    tableShown = swallowing = false;
}

void keepFilterInput(PassInput* input) {
    uint32_t* word = &input->word;
    uint32_t pressed = *word & ~lastWord;
    lastWord = *word;
    if (!showing) return;
    const uint32_t sideways = (1u << BIT_LEFT) | (1u << BIT_RIGHT);
    if (tableShown && (pressed & sideways)) {
        int step = (pressed & (1u << BIT_LEFT)) ? RECORD_DIFFICULTIES - 1 : 1;
        tableDifficulty = (tableDifficulty + step) % RECORD_DIFFICULTIES;
    } else if (tableShown && pressed) {
        tableShown = false;
    } else if (!tableShown && game.mode == MODE_TITLE && (pressed & (1u << BIT_A))) {
        tableShown = swallowing = true;
        tableDifficulty = game.difficulty;
    }
    if (swallowing && !tableShown && *word == 0) swallowing = false;
    if (swallowing) *word = 0;
    PassTouches& touches = input->touches;
    int kept = 0;
    for (int i = 0; i < touches.count; ++i) {
        const TouchPoint point = touches.points[i];
        if (!tableShown) touches.points[kept++] = point;
        else if (point.phase == TOUCH_UP) tableShown = false;
    }
    touches.count = static_cast<uint8_t>(kept);
}

void keepShowRecordsTable(bool shown) {
    if (!showing || (shown && game.mode != MODE_TITLE)) return;
    if (shown && !tableShown) tableDifficulty = game.difficulty;
    tableShown = shown;
}

bool keepRecordsTableShown() { return tableShown; }
int keepRecordsTableDifficulty() { return tableDifficulty; }

void keepRecordsNextDifficulty() {
    if (tableShown) tableDifficulty = (tableDifficulty + 1) % RECORD_DIFFICULTIES;
}

void keepRecordsControl() {
    if (tableShown) keepRecordsNextDifficulty();
    else keepShowRecordsTable(true);
}

int keepRecordsState() {
    int state = game.mode == MODE_TITLE ? 1 : 0;
    if (tableShown) state |= 2;
    if (tableShown && !keepRecords().rows[tableDifficulty].empty()) state |= 4;
    if (keepReplaying()) state |= 8;
    return state | tableDifficulty << 8;
}

std::string keepBestReplayPath() {
    const std::vector<Record>& rows = keepRecords().rows[tableDifficulty];
    return rows.empty() ? "" : keepReplayPath(rows.front());
}

SDL_Surface* keepDecorate(SDL_Surface* frame) {
    bool gameOver = game.mode == MODE_PLAY && game.gameOver;
    bool title = game.mode == MODE_TITLE && (tableShown || hinting);
    if (!showing || keepReplaying() || (!gameOver && !title)) return frame;
    if (!decorated) decorated = newPictureLike(frame, frame->w, frame->h);
    // The table lies over the title's wallpaper alone, without its texts.
    SDL_Surface* under = title && tableShown && screenCache.wallpaper ? screenCache.wallpaper
                                                                       : frame;
    if (!decorated || SDL_BlitSurface(under, nullptr, decorated, nullptr) != 0) return frame;
    if (gameOver) {
        uint32_t best = keepBestScore(game.difficulty);
        keepShowBest(decorated, best, game.score > best);
    } else if (tableShown) {
        keepShowRecords(decorated, keepRecords(), tableDifficulty);
    } else {
        keepShowRecordsHint(decorated);
    }
    return decorated;
}

void keepShowBest(SDL_Surface* frame, uint32_t best, bool beaten) {
    static CachedText mark, bestLine;
    char text[64];
    std::snprintf(text, sizeof text, "%s: %u", game.text(TXT_BEST_SCORE), best);
    if (best > 0) centred(frame, bestLine.render(game.vera10, text, PLAY_TEXT), BEST_SCORE_Y);
    if (beaten)
        centred(frame, mark.render(game.vera16, game.text(TXT_NEW_BEST), NEW_BEST_TEXT),
                NEW_BEST_Y);
}

void keepShowRecordsHint(SDL_Surface* frame) {
    static CachedText hint;
    SDL_Surface* image = hint.render(game.vera10, game.text(TXT_RECORDS_HINT), TITLE_TEXT);
    if (image)
        blit(frame, image, frame->w - image->w - RECORDS_HINT_MARGIN,
             frame->h - image->h - RECORDS_HINT_MARGIN);
}

void keepShowRecords(SDL_Surface* frame, const RecordTable& table, int difficulty) {
    darkenWhole(frame);
    char text[96];
    std::snprintf(text, sizeof text, "%s - %s", game.text(TXT_RECORDS),
                  game.text(difficultyName(difficulty)));
    SDL_Surface* title = TTF_RenderUTF8_Solid(game.vera16, text, PLAY_TEXT);
    centred(frame, title, RECORDS_TITLE_Y);
    SDL_FreeSurface(title);
    const std::vector<Record>& rows = table.rows[difficulty];
    if (rows.empty()) {
        SDL_Surface* none = TTF_RenderUTF8_Solid(game.vera10, game.text(TXT_NO_RECORDS), PLAY_TEXT);
        centred(frame, none, RECORDS_FIRST_Y);
        SDL_FreeSurface(none);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int y = RECORDS_FIRST_Y + static_cast<int>(i) * RECORDS_ROW_HEIGHT;
        std::snprintf(text, sizeof text, "%u.", static_cast<unsigned>(i + 1));
        line(frame, game.vera10, text, PLAY_TEXT, RECORDS_RANK_RIGHT, y, true);
        std::snprintf(text, sizeof text, "%u", rows[i].score);
        line(frame, game.vera10, text, PLAY_TEXT, RECORDS_SCORE_RIGHT, y, true);
        std::time_t date = static_cast<std::time_t>(rows[i].date);
        std::tm local = {};
        if (!localtime_r(&date, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d", &local))
            continue;
        line(frame, game.vera10, text, PLAY_TEXT, RECORDS_DATE_X, y, false);
    }
    SDL_Surface* keys =
        TTF_RenderUTF8_Solid(game.vera10,
                             game.text(touchTextsUsed() ? TXT_RECORDS_TAPS : TXT_RECORDS_KEYS),
                             PLAY_TEXT);
    centred(frame, keys, RECORDS_KEYS_Y);
    SDL_FreeSurface(keys);
}

// Every text the game draws, in both languages, measured as rendered with the
// shipped fonts: it stays 2 px inside the screen and inside its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support.h"

namespace {

const int SPARE = 2;  // px kept free at every edge

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};
const Box SCREEN = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
const Box PLAQUE = {PLAQUE_LEFT, PLAQUE_TOP, PLAQUE_RIGHT, PLAQUE_BOTTOM};

const int CENTRED = -1;
const int NO_SLOT = -1;
const unsigned LARGEST_SCORE = 4294967290u;  // ten digits, a multiple of 10

struct Drawn {
    int left, right, height;
};

Drawn measure(TTF_Font* font, const std::string& line, int x, int pad,
              bool rightAligned = false) {
    SDL_Surface* image = game.renderText(font, line.c_str(), PLAY_TEXT);
    if (!image) return {0, 0, 0};
    int left = x == CENTRED ? (SCREEN_WIDTH - image->w) / 2 : rightAligned ? x - image->w : x;
    return {left - pad, left + image->w + pad, image->h};
}

std::string describe(int language, const std::string& where, const std::string& line,
                     const Drawn& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " spans x %d..%d", d.left, d.right);
    return where + (language == LANGUAGE_GERMAN ? " (German) \"" : " (English) \"") + line + "\"" +
           buffer;
}

// Texts outside the menus. `pad` is how far the text's own box reaches past
// the text on each side (the combo outline lies COMBO_BOX_PAD out, 1 px wide); `line`
// stacks lines of one font downwards from `y`.
struct Place {
    const char* where;
    TTF_Font* Game::*font;
    int slot;
    const char* literal;  // when there is no slot
    const char* after;    // what the game appends to the text
    long long number;     // appended after that, unless negative
    int x, y, line, pad;
    Box box;
    int then = NO_SLOT;         // a text appended last
    bool rightAligned = false;  // x is where the text ends
};

const Place PLACES[] = {
    {"title", &Game::vera32, NO_SLOT, "Pelmora", "", -1, CENTRED, TITLE_Y, 0, 0, SCREEN},
    {"title", &Game::vera10, NO_SLOT, "Made by Renko Vallis", "", -1, CENTRED, TITLE_Y, 0, 0,
     SCREEN},
    {"title prompt", &Game::vera16, TXT_PRESS_B, nullptr, "", -1, CENTRED, TITLE_PROMPT_Y, 0, 0,
     SCREEN},
    {"combo box", &Game::vera16, TXT_COMBO, nullptr, "!", -1, COMBO_TEXT_X, COMBO_TEXT_Y, 0,
     COMBO_BOX_PAD + 1, SCREEN},
    {"panel", &Game::vera10, TXT_SCORE, nullptr, ": ", LARGEST_SCORE, PANEL_X, PANEL_Y, 0, 0,
     PLAQUE},
    {"panel", &Game::vera10, TXT_SPEED, nullptr, ": ", SPEED_MAX, PANEL_X, PANEL_Y, 1, 0, PLAQUE},
    {"panel", &Game::vera10, TXT_EASY, nullptr, "", -1, PANEL_X, PANEL_Y, 2, 0, PLAQUE},
    {"panel", &Game::vera10, TXT_MEDIUM, nullptr, "", -1, PANEL_X, PANEL_Y, 2, 0, PLAQUE},
    {"panel", &Game::vera10, TXT_HARD, nullptr, "", -1, PANEL_X, PANEL_Y, 2, 0, PLAQUE},
    {"panel", &Game::vera10, TXT_EVIL, nullptr, "", -1, PANEL_X, PANEL_Y, 2, 0, PLAQUE},
    {"pause overlay", &Game::vera16, TXT_PAUSED, nullptr, "", -1, CENTRED, 0, 0, 0, SCREEN},
    {"pause overlay", &Game::vera10, TXT_PRESS_SELECT, nullptr, "", -1, CENTRED, 0, 0, 0, SCREEN},
    {"pause overlay", &Game::vera10, TXT_PRESS_START, nullptr, "", -1, CENTRED, 0, 0, 0, SCREEN},
    {"game-over overlay", &Game::vera32, TXT_GAME_OVER, nullptr, "", -1, CENTRED, 0, 0, 0, SCREEN},
    {"game-over overlay", &Game::vera16, TXT_PRESS_B, nullptr, "", -1, CENTRED, 0, 0, 0, SCREEN},
    // The desktop's and the page's own, over copies of the game's frames.
    {"game-over best", &Game::vera16, TXT_NEW_BEST, nullptr, "", -1, CENTRED, NEW_BEST_Y, 0, 0,
     SCREEN},
    {"game-over best", &Game::vera10, TXT_BEST_SCORE, nullptr, ": ", LARGEST_SCORE, CENTRED,
     BEST_SCORE_Y, 0, 0, SCREEN},
    {"title's records hint", &Game::vera10, TXT_RECORDS_HINT, nullptr, "", -1,
     SCREEN_WIDTH - RECORDS_HINT_MARGIN, 0, 0, 0, SCREEN, NO_SLOT, true},
    {"records", &Game::vera16, TXT_RECORDS, nullptr, " - ", -1, CENTRED, RECORDS_TITLE_Y, 0, 0,
     SCREEN, TXT_EASY},
    {"records", &Game::vera16, TXT_RECORDS, nullptr, " - ", -1, CENTRED, RECORDS_TITLE_Y, 0, 0,
     SCREEN, TXT_MEDIUM},
    {"records", &Game::vera16, TXT_RECORDS, nullptr, " - ", -1, CENTRED, RECORDS_TITLE_Y, 0, 0,
     SCREEN, TXT_HARD},
    {"records", &Game::vera16, TXT_RECORDS, nullptr, " - ", -1, CENTRED, RECORDS_TITLE_Y, 0, 0,
     SCREEN, TXT_EVIL},
    {"records", &Game::vera10, TXT_NO_RECORDS, nullptr, "", -1, CENTRED, RECORDS_FIRST_Y, 0, 0,
     SCREEN},
    {"records", &Game::vera10, TXT_RECORDS_KEYS, nullptr, "", -1, CENTRED, RECORDS_KEYS_Y, 0, 0,
     SCREEN},
    {"records", &Game::vera10, TXT_RECORDS_TAPS, nullptr, "", -1, CENTRED, RECORDS_KEYS_Y, 0, 0,
     SCREEN},
    {"records' rank", &Game::vera10, NO_SLOT, "10.", "", -1, RECORDS_RANK_RIGHT, 0, 0, 0, SCREEN,
     NO_SLOT, true},
    {"records' score", &Game::vera10, NO_SLOT, "", "", LARGEST_SCORE, RECORDS_SCORE_RIGHT, 0, 0,
     0, {RECORDS_RANK_RIGHT, 0, RECORDS_DATE_X, SCREEN_HEIGHT}, NO_SLOT, true},
    {"records' date", &Game::vera10, NO_SLOT, "2099-12-31", "", -1, RECORDS_DATE_X, 0, 0, 0,
     SCREEN},
};

void expectEveryPlaceFits() {
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        for (const Place& p : PLACES) {
            const char* word = p.slot == NO_SLOT ? p.literal : textTable[language - 1][p.slot];
            std::string line = std::string(word) + p.after;
            if (p.number >= 0) line += std::to_string(p.number);
            if (p.then != NO_SLOT) line += textTable[language - 1][p.then];
            Drawn d = measure(game.*p.font, line, p.x, p.pad, p.rightAligned);
            std::string what = describe(language, p.where, line, d);
            EXPECT_GE(d.left, p.box.left + SPARE) << what;
            EXPECT_LE(d.right, p.box.right - SPARE) << what;
            if (p.box.top != SCREEN.top) {
                int bottom = p.y + (p.line + 1) * d.height;
                EXPECT_LE(bottom, p.box.bottom - SPARE) << what << ", bottom at y " << bottom;
            }
        }
    }
}

using TextFit = GameTest;

TEST_F(TextFit, EveryPlaceOutsideTheMenus) { expectEveryPlaceFits(); }

TEST_F(TextFit, EveryPlaceWithTheKeyboardsKeyNames) {
    useKeyboardTexts();
    EXPECT_STREQ(textTable[0][TXT_PRESS_START], "Press Enter to resume");
    expectEveryPlaceFits();
}

// The browser names its keys first; on a touch screen the taps replace them.
TEST_F(TextFit, EveryPlaceWithTheTouchTexts) {
    useKeyboardTexts();
    useTouchTexts();
    EXPECT_STREQ(textTable[0][TXT_PRESS_B], "Tap the screen");
    EXPECT_STREQ(textTable[1][TXT_PRESS_SELECT], "Tippe auf Zur\xC3\xBC" "ck zum Beenden");
    expectEveryPlaceFits();
}

// The menus are measured as their own screens build them, so a line added
// to a screen is held to the same rule.
TEST_F(TextFit, EveryMenuLine) {
    struct Screen {
        const char* where;
        void (*build)();
    } screens[] = {
        {"main menu", Game::showMainMenu},       {"endless menu", Game::showEndlessMenu},
        {"difficulty menu", Game::showDifficultyMenu}, {"how to play", Game::showHowToPlay},
        {"options", Game::showOptions},          {"language menu", Game::showLanguageMenu},
        {"credits", Game::showCredits},
    };
    for (int lang : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        game.language = lang;
        for (const Screen& s : screens) {
            game.menuSmallFont = 0;
            s.build();
            TTF_Font* font = game.menuSmallFont ? game.vera10 : game.pixel16;
            for (int i = 0; i < game.menu.count; ++i) {
                std::string line = game.menu.entries[i].label;
                Drawn d = measure(font, line, game.menu.x + LABEL_INDENT, 0);
                std::string what = describe(lang, s.where, line, d);
                EXPECT_LE(d.right, SCREEN_WIDTH - SPARE) << what;
                EXPECT_LE(game.menu.y + (i + 1) * d.height, SCREEN_HEIGHT - SPARE) << what;
            }
        }
    }
}

}  // namespace

// The menu: building screens, drawing and activating lines.
#include "core/difficulty.h"
#include "core/game.h"

namespace {

const char* const BLANK = " ";

template <int N>
void setup(int x, const MenuEntry (&lines)[N]) {
    game.setupMenu(N, x, MENU_Y, lines);
}

}  // namespace

void Game::setupMenu(int count, int x, int y, const MenuEntry* lines) {
    if (static_cast<unsigned>(count) > MENU_MAX_ENTRIES) return;
    menu.x = x;
    menu.y = y;
    menu.count = count;
    menu.selection = 0;
    for (int i = 0; i < count; ++i) menu.entries[i] = lines[i];
}

void Game::drawMenu() {
    TTF_Font* font = menuSmallFont ? vera10 : pixel16;
    for (int i = 0; i < menu.count; ++i) {
        SDL_Color colour = MENU_TEXT;
        if (i == menu.selection)
            colour = MENU_SELECTED;
        else if (menuMark != 0 && i == menuMark - 1)
            colour = MENU_MARKED;
        SDL_Surface* line = screenCache.menuLines[i].render(font, menu.entries[i].label, colour);
        if (!line) continue;
        int h = line->h;
        blitAt(line, menu.x + LABEL_INDENT, menu.y + i * h);
        if (i == menu.selection) blitAt(goldBlock, menu.x, menu.y + i * h + h - CELL_SIZE);
    }
}

void Game::activateEntry() {
    if (menuLineChooses(menu.selection)) menu.entries[menu.selection].action();
}

bool menuLineChooses(int line) {
    if (line < 0 || line >= game.menu.count) return false;
    const MenuEntry& entry = game.menu.entries[line];
    return (entry.kind == 0 || entry.kind == 1) && entry.action;
}

// Each line is as tall as its font, as drawMenu stacks them.
int menuLineAt(int y) {
    TTF_Font* font = game.menuSmallFont ? game.vera10 : game.pixel16;
    int height = font ? TTF_FontHeight(font) : 0;
    if (height <= 0 || y < game.menu.y) return -1;
    int line = (y - game.menu.y) / height;
    return line < game.menu.count ? line : -1;
}

void Game::showMainMenu() {
    game.menuSmallFont = 0;
    game.menuMark = 0;
    const MenuEntry lines[] = {
        {showEndlessMenu, game.text(TXT_ENDLESS_MODE), 0},
        {showHowToPlay, game.text(TXT_HOW_TO_PLAY), 0},
        {showOptions, game.text(TXT_OPTIONS), 0},
        {showCredits, game.text(TXT_CREDITS), 0},
        {quitGame, game.text(TXT_QUIT), 0},
    };
    setup(MENU_X, lines);
}

void Game::showEndlessMenu() {
    game.menuMark = 0;
    const MenuEntry lines[] = {
        {showDifficultyMenu, game.text(TXT_DIFFICULTY), 0},
        {startGame, game.text(TXT_START_GAME), 0},
        {showMainMenu, game.text(TXT_BACK), 0},
    };
    setup(MENU_X, lines);
}

void Game::showDifficultyMenu() {
    game.menuMark = game.difficulty + 1;
    const MenuEntry lines[] = {
        {chooseEasy, game.text(difficultyName(DIFFICULTY_EASY)), 0},
        {chooseMedium, game.text(difficultyName(DIFFICULTY_MEDIUM)), 0},
        {chooseHard, game.text(difficultyName(DIFFICULTY_HARD)), 0},
        {chooseEvil, game.text(difficultyName(DIFFICULTY_EVIL)), 0},
        {showEndlessMenu, game.text(TXT_BACK), 0},
    };
    setup(MENU_X, lines);
}

void Game::chooseDifficulty(int value) {
    difficulty = value;
    showEndlessMenu();
}

void Game::chooseEasy() { game.chooseDifficulty(DIFFICULTY_EASY); }
void Game::chooseMedium() { game.chooseDifficulty(DIFFICULTY_MEDIUM); }
void Game::chooseHard() { game.chooseDifficulty(DIFFICULTY_HARD); }
void Game::chooseEvil() { game.chooseDifficulty(DIFFICULTY_EVIL); }

void Game::startGame() { game.setMode(MODE_PLAY); }

void Game::showHowToPlay() {
    game.menuSmallFont = 1;
    game.menuMark = 0;
    const MenuEntry lines[] = {
        {nullptr, game.text(TXT_HOW_TO_PLAY), 0},
        {nullptr, BLANK, 0},
        {nullptr, game.text(TXT_HELP_1), 0},
        {nullptr, game.text(TXT_HELP_2), 0},
        {nullptr, game.text(TXT_HELP_3), 0},
        {nullptr, BLANK, 0},
        {showMainMenu, game.text(TXT_BACK), 0},
    };
    setup(SMALL_MENU_X, lines);
}

void Game::showOptions() {
    game.menuMark = 0;
    const MenuEntry lines[] = {
        {showLanguageMenu, game.text(TXT_LANGUAGE), 0},
        {showMainMenu, game.text(TXT_BACK), 0},
    };
    setup(MENU_X, lines);
}

void Game::showLanguageMenu() {
    game.menuMark = game.language;
    const MenuEntry lines[] = {
        {chooseEnglish, game.text(TXT_ENGLISH), 0},
        {chooseGerman, game.text(TXT_GERMAN), 0},
        {showOptions, game.text(TXT_BACK), 0},
    };
    setup(MENU_X, lines);
}

void Game::chooseLanguage(int value) {
    language = value;
    showOptions();
}

void Game::chooseEnglish() { game.chooseLanguage(LANGUAGE_ENGLISH); }
void Game::chooseGerman() { game.chooseLanguage(LANGUAGE_GERMAN); }

void Game::showCredits() {
    game.menuSmallFont = 1;
    game.menuMark = 0;
    const MenuEntry lines[] = {
        {nullptr, "Renko Vallis - Programming and most art", 0},
        {nullptr, "Ceren 'tox' Wald - German translation", 0},
        {nullptr, "Lantern Hill Studio - Explosion animation & testing", 0},
        {nullptr, BLANK, 0},
        {showMainMenu, game.text(TXT_BACK), 0},
    };
    setup(SMALL_MENU_X, lines);
}

void Game::quitGame() { game.fatalExit(EXIT_NORMAL, ""); }

// Compile-time checks of the one-row-per-fact tables (input/button_table.h,
// gfx/text_table.h). A row's number is a contract (a word bit, a state byte,
// a text slot), so a row put in the middle or misnumbered must not build.
#ifndef PELMORA_TABLES_H
#define PELMORA_TABLES_H

// Each number equals its row's place.
template <int N>
constexpr bool numberedInRowOrder(const int (&numbers)[N]) {
    for (int row = 0; row < N; ++row)
        if (numbers[row] != row) return false;
    return true;
}

// Each number from 0 to N - 1 is some row's, and no two rows share one.
template <int N>
constexpr bool eachNumberOnce(const int (&numbers)[N]) {
    bool seen[N] = {};
    for (int number : numbers) {
        if (number < 0 || number >= N || seen[number]) return false;
        seen[number] = true;
    }
    return true;
}

#endif

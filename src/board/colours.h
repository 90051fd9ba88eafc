// The block colours, in the order the well numbers them (0 first), each
// with the name its loading failure gives and its picture. The one list:
// the game, the simulator's well text, the benchmark's floor and the asset
// tools (tools/assets/media/palette.py reads it) all go by it.
#ifndef PELMORA_COLOURS_H
#define PELMORA_COLOURS_H

struct BlockColour {
    const char* name;   // "blue": the load failure says "blue block"
    const char* image;  // the block's 16 x 16 picture, top left of the file
};

inline constexpr BlockColour BLOCK_COLOURS[] = {
    {"blue", "data/images/blue.png"},
    {"green", "data/images/green.png"},
    {"orange", "data/images/orange.png"},
    {"purple", "data/images/purple.png"},
    {"red", "data/images/red.png"},
    {"yellow", "data/images/yellow.png"},
};

#endif

/* Prints every Latin-1 glyph of a font at the given sizes as the game's
 * solid text gets it from FreeType (SDL_ttf's loading: default hinting,
 * 72 dpi, monochrome rendering), one '#'/'.' row per pixel row.
 *
 *   glyph_bitmaps FONT POINTS...
 *
 * tools/ci/ci-console.sh compares its output built against Debian's
 * FreeType with the console's, so that a glyph no scenario shows cannot
 * drift between the two either. */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    FT_Library library;
    FT_Face face;
    if (argc < 3) {
        fprintf(stderr, "usage: %s FONT POINTS...\n", argv[0]);
        return 2;
    }
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
        fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int a = 2; a < argc; a++) {
        int points = atoi(argv[a]);
        if (FT_Set_Char_Size(face, 0, points * 64, 0, 0)) return 1;
        for (unsigned long c = 0x20; c <= 0xFF; c++) {
            FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0) continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
                printf("%d pt U+%04lX: no glyph\n", points, c);
                continue;
            }
            FT_GlyphSlot g = face->glyph;
            FT_Bitmap* b = &g->bitmap;
            printf("%d pt U+%04lX: %ux%u at %d,%d advance %ld\n", points, c, b->width, b->rows,
                   g->bitmap_left, g->bitmap_top, (long)g->advance.x);
            for (unsigned r = 0; r < b->rows; r++) {
                const unsigned char* row = b->buffer + (long)r * b->pitch;
                for (unsigned x = 0; x < b->width; x++)
                    putchar(row[x / 8] & (0x80 >> (x % 8)) ? '#' : '.');
                putchar('\n');
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}

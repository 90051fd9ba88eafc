// TrueType. SDL_ttf sizes every text surface from the ascender and
// descender, its width from the advances and the kerning, all in font
// units scaled by the point size over unitsPerEm.
//
// FreeType takes its ascender and descender from hhea; from OS/2's
// typographic pair when fsSelection asks for it (bit 7) or hhea's are both
// zero; from OS/2's Windows pair, read as signed, when those are zero too.
// SDL_ttf makes a line ascent - descent + 1 pixels high, and a negative
// height a surface SDL cannot have: every pair must keep its ascender at or
// above its descender.
#include <cstring>
#include <vector>

#include "data/file.h"

namespace datacheck {

namespace {

const int32_t MAX_EXTENT_EMS = 2;   // ascender or descender, each way
const int32_t MAX_BOX_EMS = 4;      // any corner of the glyph box
const int32_t MAX_ADVANCE_EMS = 4;  // room for a three-em dash
const int32_t MAX_KERN_EMS = 1;

struct Table {
    uint64_t offset = 0;
    uint32_t length = 0;
    bool found = false;
};

bool readTable(const File& file, const Table& table, std::vector<unsigned char>* out,
               uint32_t atLeast) {
    if (!table.found || table.length < atLeast) return false;
    out->resize(table.length);
    return file.read(table.offset, out->data(), table.length);
}

bool withinEms(int32_t value, int32_t em, int32_t ems) { return value >= -ems * em && value <= ems * em; }

bool extentsSane(int32_t ascender, int32_t descender, int32_t em) {
    return withinEms(ascender, em, MAX_EXTENT_EMS) && withinEms(descender, em, MAX_EXTENT_EMS) &&
           ascender >= descender;
}

bool kerningSane(const std::vector<unsigned char>& kern, int32_t em) {
    // Walked as FreeType walks it: at most 32 horizontal subtables of pairs.
    std::size_t limit = kern.size(), p = 4;
    if (limit < 4) return true;
    uint32_t tables = be16(&kern[2]);
    if (tables > 32) tables = 32;
    for (uint32_t t = 0; t < tables; ++t) {
        if (p + 6 > limit) break;
        std::size_t next = p;
        uint32_t length = be16(&kern[p + 2]), coverage = be16(&kern[p + 4]);
        p += 6;
        if (length <= 6 + 8) break;
        next += length;
        if (next > limit) next = limit;
        if ((coverage & 3u) == 1 && p + 8 <= next) {
            std::size_t pairs = be16(&kern[p]);
            p += 8;
            if ((next - p) / 6 < pairs) pairs = (next - p) / 6;
            for (std::size_t i = 0; i < pairs; ++i)
                if (!withinEms(sbe16(&kern[p + 6 * i + 4]), em, MAX_KERN_EMS)) return false;
        }
        p = next;
    }
    return true;
}

// Every point of every simple glyph's outline, walked as FreeType reads it.
// FreeType sizes a glyph from its points, not from the box its header
// declares, and Debian's SDL_ttf 2.0.11 writes past its text surface for a
// point tens of ems out. A glyph whose data ends early is FreeType's to
// refuse; it is passed over here.
bool outlinesSane(const std::vector<unsigned char>& loca, bool longOffsets,
                  const std::vector<unsigned char>& glyf, uint32_t glyphs, int32_t em) {
    std::size_t width = longOffsets ? 4 : 2;
    if (loca.size() / width < static_cast<std::size_t>(glyphs) + 1) glyphs = 0;
    auto offset = [&](uint32_t i) -> std::size_t {
        const unsigned char* at = &loca[width * i];
        return longOffsets ? be32(at) : 2 * static_cast<std::size_t>(be16(at));
    };
    for (uint32_t g = 0; g < glyphs; ++g) {
        std::size_t start = offset(g), end = offset(g + 1);
        if (end > glyf.size() || start + 10 > end) continue;
        const unsigned char* d = &glyf[start];
        std::size_t size = end - start;
        int32_t contours = sbe16(d);
        if (contours <= 0) continue;  // empty, or made of other glyphs
        std::size_t p = 10 + 2 * static_cast<std::size_t>(contours);
        if (p + 2 > size) continue;
        std::size_t points = be16(d + p - 2) + 1u;
        p += 2 + be16(d + p);
        std::vector<unsigned char> flags;
        while (flags.size() < points && p < size) {
            unsigned char flag = d[p++];
            std::size_t repeat = 1;
            if ((flag & 8) && p < size) repeat += d[p++];
            flags.insert(flags.end(), repeat, flag);
        }
        if (flags.size() < points) continue;
        flags.resize(points);
        // x then y: a short delta (bit 1 or 2) carries its sign in bit 4 or 5;
        // otherwise that bit means "same as before" or a 16-bit delta follows.
        for (int axis = 0; axis < 2; ++axis) {
            unsigned char shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            int32_t value = 0;
            for (unsigned char flag : flags) {
                if (flag & shortBit) {
                    if (p >= size) break;
                    value += (flag & sameBit) ? d[p] : -d[p];
                    p += 1;
                } else if (!(flag & sameBit)) {
                    if (p + 2 > size) break;
                    value += sbe16(d + p);
                    p += 2;
                }
                if (!withinEms(value, em, MAX_BOX_EMS)) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool ttfUsable(const File& file) {
    unsigned char head[12];
    if (!file.read(0, head, sizeof head)) return false;
    uint32_t version = be32(head);
    if (version != 0x00010000u && version != 0x74727565u /* true */ &&
        version != 0x4F54544Fu /* OTTO */)
        return false;
    uint32_t count = be16(head + 4);
    Table headTable, hhea, maxp, hmtx, os2, kern, loca, glyf;
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char entry[16];
        if (!file.read(12 + 16 * static_cast<uint64_t>(i), entry, sizeof entry)) return false;
        Table table;
        table.offset = be32(entry + 8);
        table.length = be32(entry + 12);
        table.found = true;
        if (table.offset > file.size() || table.length > file.size() - table.offset) return false;
        const struct {
            const char* tag;
            Table* slot;
        } wanted[] = {{"head", &headTable}, {"hhea", &hhea}, {"maxp", &maxp},
                      {"hmtx", &hmtx},      {"OS/2", &os2},  {"kern", &kern},
                      {"loca", &loca},      {"glyf", &glyf}};
        for (const auto& w : wanted)
            if (std::memcmp(entry, w.tag, 4) == 0) *w.slot = table;
    }
    std::vector<unsigned char> h, hh, mp, mtx;
    if (!readTable(file, headTable, &h, 54) || !readTable(file, hhea, &hh, 36) ||
        !readTable(file, maxp, &mp, 6))
        return false;
    int32_t em = static_cast<int32_t>(be16(&h[18]));
    if (be32(&h[12]) != 0x5F0F3CF5u || em < 16 || em > 16384) return false;
    for (int corner = 0; corner < 4; ++corner)
        if (!withinEms(sbe16(&h[36 + 2 * corner]), em, MAX_BOX_EMS)) return false;
    if (!extentsSane(sbe16(&hh[4]), sbe16(&hh[6]), em)) return false;
    uint32_t metrics = be16(&hh[34]), glyphs = be16(&mp[4]);
    if (metrics < 1 || metrics > glyphs || !readTable(file, hmtx, &mtx, 4 * metrics)) return false;
    for (uint32_t i = 0; i < metrics; ++i)
        if (static_cast<int32_t>(be16(&mtx[4 * i])) > MAX_ADVANCE_EMS * em) return false;
    std::vector<unsigned char> o;
    if (os2.found && readTable(file, os2, &o, 78)) {
        // Typographic ascender and descender, then the Windows ascent and descent.
        int32_t winAscent = sbe16(&o[74]), winDescent = sbe16(&o[76]);
        if (!extentsSane(sbe16(&o[68]), sbe16(&o[70]), em) || winAscent < 0 || winDescent < 0 ||
            !extentsSane(winAscent, -winDescent, em))
            return false;
    }
    std::vector<unsigned char> k;
    if (kern.found && (!readTable(file, kern, &k, 0) || !kerningSane(k, em))) return false;
    std::vector<unsigned char> l, g;
    if (loca.found && glyf.found && readTable(file, loca, &l, 0) && readTable(file, glyf, &g, 0) &&
        !outlinesSane(l, sbe16(&h[50]) != 0, g, glyphs, em))
        return false;
    return true;
}

}  // namespace datacheck

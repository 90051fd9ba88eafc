// The simulator's shots: a surface written as an 8-bit RGB PNG with zlib.
#include <cstdio>
#include <vector>

#include <SDL/SDL.h>
#include <zlib.h>

#include "platform/sim/sim.h"

namespace {

uint32_t crc32Of(const unsigned char* data, std::size_t length, uint32_t crc) {
    return static_cast<uint32_t>(::crc32(crc, data, static_cast<uInt>(length)));
}

void putBig32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

void putChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32Of(out.data() + start, out.size() - start, 0));
}

}  // namespace

bool simWritePng(const char* path, SDL_Surface* surface) {
    int w = surface->w, h = surface->h;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(h) * (3 * w + 1));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = 0;
            const Uint8* p = row + x * surface->format->BytesPerPixel;
            switch (surface->format->BytesPerPixel) {
            case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
            case 4: pixel = *reinterpret_cast<const Uint32*>(p); break;
            default: pixel = p[0] | (p[1] << 8) | (p[2] << 16); break;
            }
            Uint8 r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, static_cast<uint32_t>(w));
    putBig32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && ok;
}

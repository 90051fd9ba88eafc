// PNG: the first chunk must be IHDR, and it sizes the decoded image.
// SDL_image reads every chunk up to IEND and takes no notice of a read
// that finds the file's end: libpng then reads whatever its buffer held,
// and Debian's pair spun on such a file for ever. So every chunk up to
// IEND must be inside the file.
#include <cstring>
#include <vector>

#include "data/file.h"

namespace datacheck {

namespace {

const uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;  // PNG's own limit

bool pngChunksWhole(const File& file) {
    for (uint64_t at = 8;;) {
        unsigned char head[8];
        if (!file.read(at, head, sizeof head)) return false;
        uint32_t length = be32(head);
        if (length > MAX_CHUNK_LENGTH || 12 + uint64_t(length) > file.size() - at) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        at += 12 + uint64_t(length);
    }
}

}  // namespace

bool pngUsable(const File& file) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24];
    if (!file.read(0, head, sizeof head)) return false;
    if (std::memcmp(head, SIGNATURE, 8) != 0 || be32(head + 8) != 13 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    uint32_t width = be32(head + 16), height = be32(head + 20);
    return width >= 1 && width <= MAX_IMAGE_SIDE && height >= 1 && height <= MAX_IMAGE_SIDE &&
           pngChunksWhole(file);
}

}  // namespace datacheck

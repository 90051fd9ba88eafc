#include "page_crc.h"

#include <cstring>

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// PNG's CRC-32 (zlib's), reflected.
uint32_t pngCrc(const uint8_t* data, size_t length) {
    static uint32_t table[256];
    if (table[1] == 0)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, no final xor.
uint32_t oggCrc(const uint8_t* data, size_t length) {
    static uint32_t table[256];
    if (table[1] == 0)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void mendPng(uint8_t* data, size_t size) {
    for (size_t at = 8; at + 12 <= size;) {
        uint32_t length = be32(data + at);
        if (length > size - at - 12) return;
        putBe32(data + at + 8 + length, pngCrc(data + at + 4, 4 + size_t(length)));
        at += 12 + size_t(length);
    }
}

void mendOgg(uint8_t* data, size_t size) {
    for (size_t at = 0; at + 27 <= size && std::memcmp(data + at, "OggS", 4) == 0;) {
        size_t segments = data[at + 26];
        if (at + 27 + segments > size) return;
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s) length += data[at + 27 + s];
        if (length > size - at) return;
        std::memset(data + at + 22, 0, 4);
        uint32_t crc = oggCrc(data + at, length);
        for (int i = 0; i < 4; ++i) data[at + 22 + i] = uint8_t(crc >> (8 * i));
        at += length;
    }
}

}  // namespace

void mendChecksums(uint8_t* data, size_t size) {
    static const uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, PNG, 8) == 0)
        mendPng(data, size);
    else if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        mendOgg(data, size);
}

// WAV: SDL 1.2 reads chunks in order, skipping "fact" and "LIST" before
// "fmt " and anything before "data", each into a buffer of its stated
// length, with no pad bytes.
#include <cstring>
#include <vector>

#include "data/file.h"

namespace datacheck {

namespace {

struct Chunk {
    uint32_t id;
    uint32_t length;
    uint64_t body;  // offset
};

const uint32_t ID_FACT = 0x74636166;  // "fact"
const uint32_t ID_LIST = 0x5453494C;  // "LIST"
const uint32_t ID_FMT = 0x20746D66;   // "fmt "
const uint32_t ID_DATA = 0x61746164;  // "data"

bool nextChunk(const File& file, uint64_t* at, Chunk* chunk) {
    unsigned char head[8];
    if (!file.read(*at, head, sizeof head)) return false;
    chunk->id = le32(head);
    chunk->length = le32(head + 4);
    chunk->body = *at + 8;
    if (chunk->length > file.size() - chunk->body) return false;
    *at = chunk->body + chunk->length;
    return true;
}

}  // namespace

bool wavUsable(const File& file) {
    unsigned char riff[12];
    // SDL takes "WAVE" in place of the RIFF length as a header without
    // one, and then reads the next name as a chunk's length: 544 MB for "fmt ".
    if (!file.read(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 4, "WAVE", 4) == 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint64_t at = 12;
    Chunk chunk;
    do {
        if (!nextChunk(file, &at, &chunk)) return false;
    } while (chunk.id == ID_FACT || chunk.id == ID_LIST);
    unsigned char fmt[16];
    if (chunk.id != ID_FMT || chunk.length < sizeof fmt || !file.read(chunk.body, fmt, sizeof fmt))
        return false;
    uint32_t encoding = le16(fmt), channels = le16(fmt + 2), rate = le32(fmt + 4);
    uint32_t byteRate = le32(fmt + 8), blockAlign = le16(fmt + 12), bits = le16(fmt + 14);
    const uint32_t PCM = 1;
    if (encoding != PCM || channels < 1 || channels > 2 || rate < MIN_RATE || rate > MAX_RATE ||
        (bits != 8 && bits != 16) || blockAlign != channels * bits / 8 ||
        byteRate != rate * blockAlign)
        return false;
    do {
        if (!nextChunk(file, &at, &chunk)) return false;
    } while (chunk.id != ID_DATA);
    return chunk.length >= blockAlign;
}

}  // namespace datacheck

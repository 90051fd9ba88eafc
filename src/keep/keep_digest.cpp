#include "keep/keep_digest.h"

#include <zlib.h>

#include "core/bytes.h"
#include "core/state_numbers.h"

uint32_t keepStateDigest() {
    ByteWriter out;
#define PELMORA_STATE_DIGEST(name) out.u32(static_cast<uint32_t>(game.name));
    PELMORA_STATE_NUMBERS(PELMORA_STATE_DIGEST)
#undef PELMORA_STATE_DIGEST
    for (const auto& column : game.board)
        for (const Cell& cell : column) {
            out.u32(static_cast<uint32_t>(cell.colour));
            out.u32(static_cast<uint32_t>(cell.explosionStage));
            out.u8(cell.marked);
        }
    for (const Cell& cell : game.nextRow) out.u32(static_cast<uint32_t>(cell.colour));
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), out.bytes.data(), static_cast<uInt>(out.bytes.size())));
}

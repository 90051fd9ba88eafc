// Checksums mended after a mutation: every chunk of a PNG, every page of an
// Ogg stream, so that the bytes behind them are what the fuzzer explores.
#ifndef PELMORA_FUZZ_PAGE_CRC_H
#define PELMORA_FUZZ_PAGE_CRC_H

#include <cstddef>
#include <cstdint>

void mendChecksums(uint8_t* data, size_t size);

#endif

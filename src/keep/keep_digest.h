// How a kept game ended, as one number: the well, the waiting row and the
// state's numbers (core/state_numbers.h), checked when a replay ends.
#ifndef PELMORA_KEEP_DIGEST_H
#define PELMORA_KEEP_DIGEST_H

#include <cstdint>

// CRC-32 of the well, the waiting row and the state's numbers.
uint32_t keepStateDigest();

#endif

// A register block in ordinary memory for builds that have no console
// hardware: the clock sequence runs against it and touches nothing real.
#ifndef PELMORA_STANDIN_REGISTERS_H
#define PELMORA_STANDIN_REGISTERS_H

#include <cstddef>
#include <cstdint>

int standinOpenRegisters();
volatile void* standinMapRegisters(std::size_t length);

#endif

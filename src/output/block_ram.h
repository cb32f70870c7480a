// The UCF file that initialises the block RAMs of the program memory: 1 RAM
// of 16-bit words, 2 byte-wide RAMs or 4 nibble-wide RAMs, each given as 64
// INIT lines of 256 bits with the lowest address at the right-hand end.
#pragma once

#include "state/state.h"

constexpr int INIT_LINES_PER_BLOCK = 64;
constexpr int INIT_DATA_DIGITS = 64;  // 256 bits in hex
constexpr int MAX_ELEMENTS_PER_LINE = 64;

// Writes the UCF file for 1, 2 or 4 block RAMs at `path`.
void writeBlockRamFile(AssemblyState& state, int blocks, const char* path);

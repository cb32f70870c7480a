// The UCF file that initialises the block RAMs of the program memory: 1 RAM
// of 16-bit words, 2 byte-wide RAMs or 4 nibble-wide RAMs, each given as 64
// INIT lines of 256 bits with the lowest address at the right-hand end. The
// XDC writer takes the same INIT values from here.
#pragma once

#include "state/state.h"

constexpr int INIT_LINES_PER_BLOCK = 64;
constexpr int INIT_DATA_DIGITS = 64;  // 256 bits in hex

// The 64 data digits of INIT line `lineIndex` of block `block` in the
// layout of `blocks` block RAMs (1, 2 or 4): the line's elements from the
// highest down to the lowest, each the block's field of a word, most
// significant digit first.
void formatInitData(const AssemblyState& state, int blocks, int block, int lineIndex, char* out);

// One UCF INIT line for the instance `instance`, followed by `blockNumber`
// in decimal unless it is -1.
void writeInitLine(TextChannel& channel, const char* instance, int blockNumber, int lineIndex,
                   const char* data);

// The whole UCF text for 1, 2 or 4 block RAMs. `instance` is the name of the
// one block RAM, or the base that the block number follows ("pgmram" gives
// pgmram0, pgmram1 ...).
void writeBlockRamText(const AssemblyState& state, TextChannel& channel, int blocks,
                       const char* instance);


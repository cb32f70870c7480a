// The UCF file that initialises the block RAMs of the program memory, the
// dialogue's file for PRAM 1, 2 and 4: 1 RAM of 16-bit words, 2 byte-wide
// RAMs or 4 nibble-wide RAMs (formats/ucf.cpp writes the text).
#pragma once

#include "state/state.h"

// Makes the image of the state's program for `blocks` block RAMs (1, 2 or 4)
// and writes it as the UCF file at `path`.
void writeBlockRamFile(AssemblyState& state, int blocks, const char* path);

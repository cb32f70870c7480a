// The hex image file of memory size 0, the dialogue's file for PRAM 0: one
// line holding every program word from address 0 to paddr - 1 and a
// checksum (formats/hex_image.cpp writes the text).
#pragma once

#include "state/state.h"

// Makes the image of the state's program and writes it as the hex image
// file at `path`.
void writeHexImage(AssemblyState& state, const char* path);

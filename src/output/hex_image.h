// The hex image file of memory size 0: one line holding every program word
// from address 0 to paddr - 1, digits least significant first, and a
// checksum that makes the 16-bit sum of all words come out 0.
#pragma once

#include "state/state.h"

// The whole hex image text.
void writeHexImageText(const AssemblyState& state, TextChannel& channel);


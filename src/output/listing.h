// The listing file, the second pass: the source read again and written with
// the address and instruction word of every line beside it, then a dump of
// the symbol table.
#pragma once

#include "state/state.h"

// Writes the listing at `path`, whatever the error count, reading the
// source again from sourcePath.
void writeListing(AssemblyState& state, const char* path);

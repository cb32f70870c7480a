// The listing file, the second pass: the source read again and written with
// the address and instruction word of every line beside it, then a dump of
// the symbol table.
#pragma once

#include "state/state.h"

// Writes the listing at `path`, whatever the error count, from the source
// that the first pass passed on to rereadFile; closes it.
void writeListing(AssemblyState& state, const char* path);

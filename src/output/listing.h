// The listing file, the second pass: the source read again and written with
// the address and instruction word of every line beside it, then a dump of
// the symbol table.
#pragma once

#include "state/state.h"

// Writes baseName + ".txt", whatever the error count.
void writeListing(AssemblyState& state);

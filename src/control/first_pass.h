// The first pass reader: the line loop that reads the source, echoes each
// line with its number and length, and hands every non-empty line to the
// statement assembler; after the last line it closes the source and resolves
// and encodes the program image.
#pragma once

#include "control/state.h"

// Reads the source open on workFile to its end.
void runFirstPass(AssemblyState& state);

// The first pass reader: the line loop that reads the source, echoes each
// line with its number and length, and hands every non-empty line to the
// statement assembler; after the last line it passes the source on to
// rereadFile, still open, for the listing, and resolves and encodes the
// program image.
#pragma once

#include "state/state.h"

// Reads the source open on workFile to its end. An I/O failure ends it
// early, with nothing resolved.
void runFirstPass(AssemblyState& state);

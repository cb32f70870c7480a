// The console dialogue: one whole run, from the banner and the source file
// prompt through the first pass, the listing, the summary line and the
// program-memory file to the exit prompt.
#pragma once

#include "state/state.h"

// Runs one assembly on a state reset with resetState. Returns the exit
// status: 0 after a complete run, errors in the source or not; 1 when a
// listing or program-memory file could not be made (the run goes on), after
// an unexpected I/O failure, or when standard input ends at the prompt, each
// reported in one line on the console's error stream.
int runDialogue(AssemblyState& state);

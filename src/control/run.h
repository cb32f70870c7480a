// The stages of a run that the console dialogue and the command line share,
// besides the first pass, the listing and the program-memory writers (see
// output/memory_formats.h): the summary line and the end of a run that an
// I/O failure cut short.
#pragma once

#include "state/state.h"

// The summary line: "<e> errors, <s> symbols used, <p> instructions."
void writeSummary(AssemblyState& state);

// Whether an unexpected I/O failure has cut the run short, and its one
// report on standard error; returns the exit status such a run ends with.
bool ioFailed(const AssemblyState& state);
int endFailedRun(AssemblyState& state);

// The command line's outputs of one source, held complete under their
// temporary names (state.heldOutputs): renamed all together when no file of
// the source failed, else removed, whatever stood at their names staying as
// it was. Either way standard error says which were left as they were, and
// after a rename that failed, which were already replaced.
void commitHeldOutputs(AssemblyState& state);
void leaveHeldOutputs(AssemblyState& state);

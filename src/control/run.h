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

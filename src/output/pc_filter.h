// The translate-filter file of a waveform viewer (GTKWave's "Translate
// Filter File"): every program address that holds a word of the program,
// written as the viewer shows a value of a program-counter trace, and
// beside it the label there (or the label below and the distance from it)
// and the file and line of the statement. Held and committed with the
// run's other outputs, and recognised again for the removal of a stale one.
#pragma once

#include "state/state.h"

constexpr int MIN_PC_WIDTH = 1;
constexpr int MAX_PC_WIDTH = 16;  // the machine's addresses

// The width of a program counter that reaches `maxaddr`, the highest address
// of the memory PRAM selects: the default of --pc-width.
int defaultPcWidth(std::int32_t maxaddr);

// Creates the file at `path` on state.workFile and writes the addresses
// below the final location counter that `width` bits can hold. A file that
// cannot be created is reported through reportRunProblem and the reason.
void writePcFilter(AssemblyState& state, const char* path, int width);

// Whether the file at `path` is one that writePcFilter wrote: its first
// line is the comment it writes, and every other line a key and a text.
// `read` is the file that was read. On `in`, which is left closed.
bool pcFilterReadsBackAsWritten(TextChannel& in, const char* path, FileStamp& read);

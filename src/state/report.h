// The funnels of what a run reports: one function for each kind of problem,
// each told where the problem is.
//
//   source errors          reportError        line and column of the token at fault
//   address resolution     reportTargetError  the slot, whose line and column were kept
//   output files           reportFileProblem  the file that could not be read or made
//
// Nothing else writes a problem on the console.
#pragma once

#include <cstdint>

#include "state/state.h"

// The capacity message: the dialogue follows it with the location counter,
// the memory size and the selector.
inline constexpr char MEMORY_EXHAUSTED[] = "Program memory exhausted";

// Counts a source error of line lineNumber, prints "*** <message> on line
// <n>!" and waits for one console line (at once when standard input has
// ended). `column` is 1-based; one past the line's end when it ended early.
void reportError(AssemblyState& state, const char* message, std::int32_t column);

// Counts and prints one problem of a target in the slot at `address`:
// "*** " + targetText + name + problem, without a pause.
void reportTargetError(AssemblyState& state, std::int32_t address, const char* targetText,
                       int symbol, const char* problem);

enum FileProblem : std::uint8_t {
    FILE_SOURCE_AGAIN,  // the source cannot be opened for the listing
    FILE_LISTING,
    FILE_HEX_IMAGE,
    FILE_BLOCK_RAM,
    FILE_NO_LAYOUT,  // the memory size selects no program-memory file
    FILE_PROBLEM_COUNT,
};

// Prints the problem's console line; the run goes on.
void reportFileProblem(AssemblyState& state, FileProblem problem);

// The funnels of what a run reports: one function for each kind of problem,
// each told where the problem is.
//
//   source errors          reportError            line and column of the token at fault
//   address resolution     reportResolutionError  the slot, whose line and column were kept
//   files                  reportFileProblem      the file that could not be read or made
//
// Nothing else writes a problem on the console or on standard error, apart
// from the one report of an unexpected I/O failure that ends a run.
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

enum ResolutionProblem : std::uint8_t {
    TARGET_UNDEFINED,    // the target was never defined
    TARGET_TOO_LARGE,    // its value lies outside 0 to maxaddr
    TARGET_TOO_FAR,      // a jump's target lies beyond the reach of its offset
    WORD_BEYOND_MEMORY,  // the slot itself lies above maxaddr (a later PRAM made it so)
    RESOLUTION_PROBLEM_COUNT,
};

// Counts and prints one problem of the slot at `address`, without a pause:
// "*** " + targetText + the symbol's name + " is undefined!" and so on for a
// target, "*** Word at address <address> is beyond the program memory!" for
// the word itself (targetText and symbol are not used then).
void reportResolutionError(AssemblyState& state, std::int32_t address, ResolutionProblem problem,
                           const char* targetText, int symbol);

enum FileProblem : std::uint8_t {
    FILE_SOURCE,        // a typed name opens no source: the prompt comes back
    FILE_NAME_CUT,      // the typed name was longer than a name can hold
    FILE_SOURCE_AGAIN,  // the source cannot be read again for the listing
    FILE_LISTING,
    FILE_HEX_IMAGE,
    FILE_BLOCK_RAM,
    FILE_NO_LAYOUT,  // the memory size selects no program-memory file
    FILE_PROBLEM_COUNT,
};

// Prints the problem's console line, where it has one, and one line on
// standard error naming `file` and `reason` ("orvexasm: cannot create
// ./prog.txt: Permission denied"); FILE_NAME_CUT takes neither, and
// FILE_NO_LAYOUT writes nothing there. A listing or program-memory file that
// cannot be made counts in fileFailures, so that the run ends with exit
// status 1; the run goes on in every case.
void reportFileProblem(AssemblyState& state, FileProblem problem, const char* file,
                       const char* reason);

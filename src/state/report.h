// The funnels of what a run reports: one function for each kind of problem,
// each told where the problem is, each with the dialogue's form and the
// command line's form.
//
//   source errors          reportError        line and column of the token at fault
//   warnings               reportWarning      the same (command line only)
//   address resolution     reportTargetError  the slot, whose line and column were kept
//   output files           reportFileProblem  the file that could not be read or made
//
// Nothing else writes a problem on the console.
#pragma once

#include <cstdint>

#include "state/state.h"

// The two messages that say more than their text: the dialogue follows the
// capacity message with the location counter, the memory size and the
// selector, and the command line names the duplicate symbol and where it was
// defined.
inline constexpr char MEMORY_EXHAUSTED[] = "Program memory exhausted";
inline constexpr char DUPLICATE_SYMBOL[] = "Duplicate symbol";

// Counts a source error of line lineNumber. The dialogue prints "*** <message>
// on line <n>!" and waits for one console line (at once when standard input
// has ended); the command line prints "FILE:LINE:COLUMN: error: <message>".
// `column` is 1-based, one past the line's end when it ended early. `detail`
// is the symbol of DUPLICATE_SYMBOL, the refused address of MEMORY_EXHAUSTED.
void reportError(AssemblyState& state, const char* message, std::int32_t column,
                 std::int32_t detail = 0);

// A warning of the command line: something the language ignores or
// overwrites without a word, at `line` and `column`. `quoted` (may be null)
// is source text shown in quotes after the message; `noteLine` (0 for none) and `noteText` add a
// note at an earlier line. Counted as an error under -Werror.
void reportWarning(AssemblyState& state, std::int32_t line, std::int32_t column,
                   const char* message, const char* quoted, int quotedLength,
                   std::int32_t noteLine = 0, std::int32_t noteColumn = 0,
                   const char* noteText = nullptr);

// Counts and prints one problem of a target in the slot at `address`:
// targetText + name + problem, in the dialogue "*** " in front.
void reportTargetError(AssemblyState& state, std::int32_t address, const char* targetText,
                       int symbol, const char* problem);

enum FileProblem : std::uint8_t {
    FILE_SOURCE_AGAIN,  // the source cannot be opened for the listing
    FILE_LISTING,
    FILE_HEX_IMAGE,
    FILE_BLOCK_RAM,
    FILE_NO_LAYOUT,  // the memory size selects no program-memory file
    FILE_MEMORY,     // a file of another format (command line only)
    FILE_NEEDS_BLOCK_RAMS,  // a format asked for needs a block RAM layout (command line only)
    FILE_PROBLEM_COUNT,
};

// An output file that could not be made (`path`, with errno `error`), or no
// layout for the memory size (for FILE_NEEDS_BLOCK_RAMS, `path` is the
// format's name). The dialogue prints the problem's console line and goes on.
void reportFileProblem(AssemblyState& state, FileProblem problem, const char* path, int error);

// The command line's report of a file that cannot be read or written:
// "orvexasm: cannot <action> '<name>': <reason>".
void reportCannot(AssemblyState& state, const char* action, const char* name, int error);

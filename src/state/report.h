// The funnels of what a run reports: one function for each kind of problem,
// each told where the problem is, each with the dialogue's form and the
// command line's form (FILE:LINE:COLUMN: error: MESSAGE on standard error).
//
//   source errors          reportError            line and column of the token at fault
//   warnings               reportWarning          the same (command line only)
//   address resolution     reportResolutionError  the slot, whose line and column were kept
//   files                  reportFileProblem      the file that could not be read or made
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

// Counts a source error of the command line found after the line was read
// (the extended language's checks of targets): "FILE:LINE:COLUMN: error: M".
void reportErrorAt(AssemblyState& state, std::int32_t line, std::int32_t column,
                   const char* message);

// A warning of the command line: something the language ignores or
// overwrites without a word, at `line` and `column`. `quoted` (may be null)
// is source text shown in quotes after the message; `noteLine` (0 for none)
// and `noteText` add a note at an earlier line. Counted as an error under
// -Werror; nothing at all in the dialogue.
void reportWarning(AssemblyState& state, std::int32_t line, std::int32_t column,
                   const char* message, const char* quoted, int quotedLength,
                   std::int32_t noteLine = 0, std::int32_t noteColumn = 0,
                   const char* noteText = nullptr);

// The warning of base about a REG name as a jump, CALL or LDA target: its
// register number is taken as the address.
void warnAboutRegisterTarget(AssemblyState& state, std::int32_t line, std::int32_t column, int symbol);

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
// the word itself (targetText and symbol are not used then). A number
// target (see NUMBER_TARGET) is named by its address in decimal.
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
    FILE_MEMORY,     // a program-memory file of another format (command line only)
    FILE_NEEDS_BLOCK_RAMS,  // a format asked for needs a block RAM layout (command line only)
    FILE_PROBLEM_COUNT,
};

// The dialogue prints the problem's console line, where it has one, and one
// line on standard error naming `file` and `reason` ("orvexasm: cannot
// create ./prog.txt: Permission denied"); FILE_NAME_CUT takes neither, and
// FILE_NO_LAYOUT writes nothing there. The command line prints its own form
// ("orvexasm: cannot create 'prog.txt': Permission denied"); there
// FILE_NO_LAYOUT is an error of the source, and for FILE_NEEDS_BLOCK_RAMS
// `file` is the format's name. A file that cannot be made counts in
// fileFailures, for the exit status; the run goes on in every case.
void reportFileProblem(AssemblyState& state, FileProblem problem, const char* file,
                       const char* reason);

// The command line's report of a file that cannot be read or written:
// "orvexasm: cannot <action> '<name>': <reason>".
void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason);

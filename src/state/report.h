// The funnels of what a run reports: one function for each kind of report,
// each taking a message of the table (state/messages.h) and its arguments,
// each with the dialogue's form and the command line's form.
//
//   source errors          reportError            line and column of the token at fault
//   warnings               reportWarning          the same (command line only)
//   notes                  reportNote             after the message they add to
//   address resolution     reportResolutionError  the slot, whose line and column were kept
//   the run as a whole     reportRunProblem       the dialogue's console line, or FILE: error:
//   trouble                reportTrouble          "orvexasm: ..." on standard error
//   usage                  reportUsage            the same, and how to get help
//   program-memory files   reportFileError        FILE:LINE: error: (the disassembler's input)
//
// Nothing else writes a problem on the console. A row's severity decides what
// the report counts: errors in errorCount, trouble in fileFailures.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "state/messages.h"
#include "state/state.h"

enum ArgumentForm : std::uint8_t {
    ARG_DECIMAL,  // a number in decimal
    ARG_HEX4,     // a number in upper-case hex, at least four digits
    ARG_HEX,      // a number in upper-case hex, at least `length` digits (1 to 4)
    ARG_TEXT,     // text as it is
    ARG_SHOWN,    // text from the user (source text, a file name, an option's
                  // argument): its control characters are shown on a terminal
};

// One argument of a message, standing for the next "{name}" of its text.
struct MessageArgument {
    ArgumentForm form;
    std::int32_t number;
    const char* text;
    int length;
};
using MessageArguments = std::initializer_list<MessageArgument>;

inline MessageArgument decimalArgument(std::int32_t value) { return {ARG_DECIMAL, value, nullptr, 0}; }
inline MessageArgument hexArgument(std::int32_t value) { return {ARG_HEX4, value, nullptr, 0}; }
inline MessageArgument hexArgument(std::int32_t value, int digits) {
    return {ARG_HEX, value, nullptr, digits};
}
inline MessageArgument textArgument(const char* text, int length) {
    return {ARG_TEXT, 0, text, length};
}
inline MessageArgument textArgument(const char* text) {
    return textArgument(text, static_cast<int>(std::strlen(text)));
}
inline MessageArgument shownArgument(const char* text, int length) {
    return {ARG_SHOWN, 0, text, length};
}
inline MessageArgument shownArgument(const char* text) {
    return shownArgument(text, static_cast<int>(std::strlen(text)));
}

// A place of the source that a report names: a row, and a column as the
// reports name it (on a row of an expansion, the body line's column).
struct SourcePlace {
    std::int32_t row;
    std::int32_t column;
};

// The place of column `column` (1-based) of the line being read. On a row of
// an expansion the column is mapped to the body line's, through the map the
// expansion made with the line; a place kept for a later report is made
// here when it is kept, so that it is mapped once.
inline bool lineIsExpanded(const AssemblyState& state) {
    std::int32_t row = state.lineNumber;
    return state.structureInUse && row > 0 && row < ROW_MAP_SIZE && state.structure.rows[row].expansion >= 0;
}
inline SourcePlace here(const AssemblyState& state, std::int32_t column) {
    std::int32_t row = state.lineNumber;
    if (!lineIsExpanded(state)) return {row, column};
    const SourceStructure& structure = state.structure;
    int length = structure.lineColumnsLength < LINE_TEXT_SIZE ? structure.lineColumnsLength : LINE_TEXT_SIZE;
    return {row, column >= 1 && column <= length + 1 ? structure.lineColumns[column - 1] : structure.lineColumns[length]};
}

// A source error of the line being read, counted. The dialogue prints "*** TEXT
// on line N!" and waits for one console line (at once when standard input
// has ended); the command line prints "FILE:LINE:COLUMN: error: TEXT".
// `column` is 1-based, one past the line's end when it ended early.
void reportError(AssemblyState& state, MessageId message, std::int32_t column,
                 MessageArguments arguments = {});

// A source error at a place kept earlier (a block left open, an .INCLUDE
// whose rows ran out), as reportError reports one; the dialogue names the
// place's row.
void reportErrorAt(AssemblyState& state, MessageId message, SourcePlace place,
                   MessageArguments arguments = {});

// A warning of the command line at `place`: something the
// language ignores or overwrites without a word. Counted as an error under
// -Werror; nothing at all in the dialogue, nor with -w. Returns whether it
// was shown, so that its note follows only then.
bool reportWarning(AssemblyState& state, MessageId message, SourcePlace place,
                   MessageArguments arguments = {});

// More about the message just reported: the command line's "FILE:LINE:COLUMN:
// note: TEXT", the dialogue's console line. Counts nothing.
void reportNote(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments = {});

// A problem of the slot at `address`, counted, without a pause: the dialogue
// prints "*** TEXT", the command line its diagnostic at the line and column
// kept for the slot.
void reportResolutionError(AssemblyState& state, MessageId message, std::int32_t address,
                           MessageArguments arguments);

// A problem found after the last line at an operand whose place was kept:
// counted, without a pause, as reportResolutionError.
void reportLateError(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments);

// A problem of the run as a whole, counted by severity: the dialogue's
// console line, or the command line's "FILE: error: TEXT".
void reportRunProblem(AssemblyState& state, MessageId message, MessageArguments arguments = {});

// "orvexasm: TEXT" on standard error, after what the console holds.
void reportTrouble(AssemblyState& state, MessageId message, MessageArguments arguments = {});

// The command line's "orvexasm: cannot ACTION 'NAME': REASON" (MSG_CANNOT),
// whatever the mode: for the command line and the readers of program-memory
// files, which only the command line runs. Where the dialogue can be the
// mode, report MSG_CANNOT through reportTrouble.
void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason);

// What is wrong with a program-memory file that the disassembler reads, or
// with what it holds: "FILE:LINE: error: TEXT", "FILE: error: TEXT" for line
// 0, after what the console holds. Counts nothing: the reader's status says it.
void reportFileError(AssemblyState& state, const char* path, int line, MessageId message,
                     MessageArguments arguments = {});

// A command line that cannot run: "orvexasm: TEXT", then how to get help.
void reportUsage(AssemblyState& state, MessageId message, MessageArguments arguments = {});

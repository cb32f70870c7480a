// The funnels of what a run reports: one function for each kind of report,
// each taking a message of the table (state/messages.h), its arguments and
// its place, each with the dialogue's form and the command line's form.
// Every report is a record (state/diagnostics.h), kept in
// state.diagnostics; the texts below are its rendering.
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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/state.h"

// The text a record says, as the command line words it but with its
// arguments' bytes as they are (a document escapes them): at most
// `capacity` characters to `out`, its length returned.
int diagnosticText(const AssemblyState& state, const DiagnosticRecord& record, char* out, int capacity);
// The file a record names, its length in `length`: the source, an included
// file, "<command-line>", a file read otherwise; null for the run as a whole.
const char* diagnosticPath(const AssemblyState& state, const DiagnosticRecord& record, int& length);

// The two lines a terminal shows under a located diagnostic, as gcc shows
// them: source line `line`'s text under a gutter with its number, and a line
// that underlines columns `column` to `endColumn` (one past the range; a
// single caret where it is not past `column`), in gcc's caret colour with
// `colour`. Tabs are expanded to the next multiple of eight and control
// characters shown as showControls shows them, so that the caret stands
// under its character whatever the terminal's tab stops.
constexpr int SHOWN_SOURCE_LINE_SIZE = 8 * (LINE_TEXT_SIZE + 2) + 64;  // a tab is eight at most
struct ShownSourceLine {
    char source[SHOWN_SOURCE_LINE_SIZE];
    int sourceLength;
    char caret[SHOWN_SOURCE_LINE_SIZE];
    int caretLength;
};
void showSourceLine(const char* text, int length, std::int32_t line, std::int32_t column, std::int32_t endColumn,
                    bool colour, ShownSourceLine& shown);

// One argument of a message, standing for the next "{name}" of its text.
struct MessageArgument {
    ArgumentForm form;
    std::int32_t number;
    const char* text;
    int length;
};

// The arguments of a report as the funnels pass them on, counted.
struct MessageArguments {
    const MessageArgument* items;
    int count;
};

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
// The row of what the command line defined (-D), which stands on no line:
// its reports read "<command-line>: note: ...", as compilers write them.
constexpr std::int32_t COMMAND_LINE_ROW = -1;
// Below it, the rows of the -D definitions an @FILE gave, one each: the
// definition COMMAND_LINE_ROW - 1 - row, whose note names the file and line.
inline std::int32_t definitionRow(const AssemblyState& state, int definition) {
    return state.definitionPlaces != nullptr && state.definitionPlaces[definition].file != nullptr
               ? COMMAND_LINE_ROW - 1 - definition
               : COMMAND_LINE_ROW;
}
inline bool isDefinitionRow(std::int32_t row) { return row <= COMMAND_LINE_ROW; }

// The place of column `column` (1-based) of the line being read. On a row of
// an expansion the column is mapped to the body line's, through the map the
// expansion made with the line; a place kept for a later report is made
// here when it is kept, so that it is mapped once.
inline bool lineIsExpanded(const AssemblyState& state) {
    std::int32_t row = state.lineNumber;
    return state.structureInUse && row > 0 && row < ROW_MAP_SIZE && state.structure.rows[row].expansion >= 0;
}
// The mapping of here(), where the structure tables are in use.
SourcePlace hereInStructure(const AssemblyState& state, std::int32_t column);
inline SourcePlace here(const AssemblyState& state, std::int32_t column) {
    // A base run, and every run before its first .INCLUDE or .MACRO, maps nothing.
    if (!state.structureInUse) return {state.lineNumber, column};
    return hereInStructure(state, column);
}

// The bodies of the funnels below, which take a message checked for its
// arguments where it is written.
namespace report_detail {
void errorHere(AssemblyState& state, MessageId message, std::int32_t column, MessageArguments arguments);
void errorOver(AssemblyState& state, MessageId message, std::int32_t column, std::int32_t endColumn,
               MessageArguments arguments);
void errorWithExtent(AssemblyState& state, MessageId message, SourcePlace place, std::int32_t endColumn,
                     MessageArguments arguments);
void error(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments);
bool warning(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments);
void note(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments);
bool noteOn(AssemblyState& state, std::int32_t parent, MessageId message, SourcePlace place,
            MessageArguments arguments);
void suggestion(AssemblyState& state, MessageId message, SourcePlace place, std::int32_t endColumn,
                MessageArguments arguments);
void lateError(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments);
void resolutionError(AssemblyState& state, MessageId message, std::int32_t address, MessageArguments arguments);
void runProblem(AssemblyState& state, MessageId message, MessageArguments arguments);
void trouble(AssemblyState& state, MessageId message, MessageArguments arguments);
void fileError(AssemblyState& state, const char* path, int line, MessageId message, MessageArguments arguments);
void usage(AssemblyState& state, MessageId message, MessageArguments arguments);
}  // namespace report_detail

// Each funnel takes its message and exactly the arguments its texts name:
// with none, the message alone; else a braced list, whose length is checked
// against the message's texts when the call compiles (CheckedMessage).
template <std::size_t count>
using Checked = std::type_identity_t<CheckedMessage<count>>;
template <std::size_t count>
using ArgumentArray = const MessageArgument (&)[count];

// A source error of the line being read, counted. The dialogue prints "***
// TEXT on line N!" and waits for one console line (at once when standard
// input has ended); the command line prints "FILE:LINE:COLUMN: error: TEXT".
// `column` is 1-based in lineText, one past the line's end when it ended
// early; on a row of an expansion it is reported as the body line's. At the
// last token read (state.tokenColumn) the record keeps its extent.
inline void reportError(AssemblyState& state, CheckedMessage<0> message, std::int32_t column) {
    report_detail::errorHere(state, message.id, column, {nullptr, 0});
}
template <std::size_t count>
void reportError(AssemblyState& state, Checked<count> message, std::int32_t column, ArgumentArray<count> arguments) {
    report_detail::errorHere(state, message.id, column, {arguments, static_cast<int>(count)});
}

// reportError over the columns [column, endColumn) of the line being read,
// where the fault is not the last token read: a word read before it, or a
// whole expression. (reportError gives the last token's extent itself.)
inline void reportErrorOver(AssemblyState& state, CheckedMessage<0> message, std::int32_t column,
                            std::int32_t endColumn) {
    report_detail::errorOver(state, message.id, column, endColumn, {nullptr, 0});
}
template <std::size_t count>
void reportErrorOver(AssemblyState& state, Checked<count> message, std::int32_t column, std::int32_t endColumn,
                     ArgumentArray<count> arguments) {
    report_detail::errorOver(state, message.id, column, endColumn, {arguments, static_cast<int>(count)});
}

// A source error at a place kept earlier (a block left open, an .INCLUDE
// whose rows ran out), as reportError reports one; the dialogue names the
// place's row.
inline void reportErrorAt(AssemblyState& state, CheckedMessage<0> message, SourcePlace place) {
    report_detail::error(state, message.id, place, {nullptr, 0});
}
template <std::size_t count>
void reportErrorAt(AssemblyState& state, Checked<count> message, SourcePlace place, ArgumentArray<count> arguments) {
    report_detail::error(state, message.id, place, {arguments, static_cast<int>(count)});
}

// A warning of the command line at `place`: something the language ignores
// or overwrites without a word. Counted as an error under -Werror; nothing
// at all in the dialogue, nor with -w. Returns whether it was shown, so that
// its note follows only then.
inline bool reportWarning(AssemblyState& state, CheckedMessage<0> message, SourcePlace place) {
    return report_detail::warning(state, message.id, place, {nullptr, 0});
}
template <std::size_t count>
bool reportWarning(AssemblyState& state, Checked<count> message, SourcePlace place, ArgumentArray<count> arguments) {
    return report_detail::warning(state, message.id, place, {arguments, static_cast<int>(count)});
}

// More about the message just reported, linked to it: the command line's
// "FILE:LINE:COLUMN: note: TEXT", the dialogue's console line. Counts nothing.
inline void reportNote(AssemblyState& state, CheckedMessage<0> message, SourcePlace place) {
    report_detail::note(state, message.id, place, {nullptr, 0});
}
template <std::size_t count>
void reportNote(AssemblyState& state, Checked<count> message, SourcePlace place, ArgumentArray<count> arguments) {
    report_detail::note(state, message.id, place, {arguments, static_cast<int>(count)});
}

// The record of the last report that is not a note, for a note that comes
// later (reportNoteOn); -1 when it was not kept.
inline std::int32_t lastReportRecord(const AssemblyState& state) { return state.diagnostics.lastReport - 1; }

// A note for the report kept as record `parent` (lastReportRecord), which
// an earlier line made: what only a later line told (a macro defined after
// its use). Rendered where it is made, as reportNote renders one.
template <std::size_t count>
void reportNoteOn(AssemblyState& state, std::int32_t parent, Checked<count> message, SourcePlace place,
                  ArgumentArray<count> arguments) {
    report_detail::noteOn(state, parent, message.id, place, {arguments, static_cast<int>(count)});
}

// A fix-it for the report just made, command line only: the note `message`
// at `place`, whose first argument is the replacement of the columns from
// place.column to `endColumn` (one past), both as reports name them. Kept in
// state.diagnostics.suggestions, linked to the report and to the note.
template <std::size_t count>
void reportSuggestion(AssemblyState& state, Checked<count> message, SourcePlace place, std::int32_t endColumn,
                      ArgumentArray<count> arguments) {
    static_assert(count >= 1, "the replacement is the first argument");
    report_detail::suggestion(state, message.id, place, endColumn, {arguments, static_cast<int>(count)});
}

// A problem of the slot at `address`, counted, without a pause: the dialogue
// prints "*** TEXT", the command line its diagnostic at the place kept for
// the slot.
inline void reportResolutionError(AssemblyState& state, CheckedMessage<0> message, std::int32_t address) {
    report_detail::resolutionError(state, message.id, address, {nullptr, 0});
}
template <std::size_t count>
void reportResolutionError(AssemblyState& state, Checked<count> message, std::int32_t address,
                           ArgumentArray<count> arguments) {
    report_detail::resolutionError(state, message.id, address, {arguments, static_cast<int>(count)});
}

// A problem found after the last line at an operand whose place was kept:
// counted, without a pause, as reportResolutionError.
inline void reportLateError(AssemblyState& state, CheckedMessage<0> message, SourcePlace place) {
    report_detail::lateError(state, message.id, place, {nullptr, 0});
}
template <std::size_t count>
void reportLateError(AssemblyState& state, Checked<count> message, SourcePlace place, ArgumentArray<count> arguments) {
    report_detail::lateError(state, message.id, place, {arguments, static_cast<int>(count)});
}

// A problem of the run as a whole, counted by severity: the dialogue's
// console line, or the command line's "FILE: error: TEXT".
inline void reportRunProblem(AssemblyState& state, CheckedMessage<0> message) {
    report_detail::runProblem(state, message.id, {nullptr, 0});
}
template <std::size_t count>
void reportRunProblem(AssemblyState& state, Checked<count> message, ArgumentArray<count> arguments) {
    report_detail::runProblem(state, message.id, {arguments, static_cast<int>(count)});
}

// "orvexasm: TEXT" on standard error, after what the console holds.
inline void reportTrouble(AssemblyState& state, CheckedMessage<0> message) {
    report_detail::trouble(state, message.id, {nullptr, 0});
}
template <std::size_t count>
void reportTrouble(AssemblyState& state, Checked<count> message, ArgumentArray<count> arguments) {
    report_detail::trouble(state, message.id, {arguments, static_cast<int>(count)});
}

// The command line's "orvexasm: cannot ACTION 'NAME': REASON" (MSG_CANNOT),
// whatever the mode: for the command line and the readers of program-memory
// files, which only the command line runs. Where the dialogue can be the
// mode, report MSG_CANNOT through reportTrouble.
void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason);

// What is wrong with a program-memory file that the disassembler reads, or
// with what it holds: "FILE:LINE: error: TEXT", "FILE: error: TEXT" for line
// 0, after what the console holds. Counts nothing: the reader's status says it.
inline void reportFileError(AssemblyState& state, const char* path, int line, CheckedMessage<0> message) {
    report_detail::fileError(state, path, line, message.id, {nullptr, 0});
}
template <std::size_t count>
void reportFileError(AssemblyState& state, const char* path, int line, Checked<count> message,
                     ArgumentArray<count> arguments) {
    report_detail::fileError(state, path, line, message.id, {arguments, static_cast<int>(count)});
}

// A command line that cannot run: "orvexasm: TEXT", then how to get help.
inline void reportUsage(AssemblyState& state, CheckedMessage<0> message) {
    report_detail::usage(state, message.id, {nullptr, 0});
}
template <std::size_t count>
void reportUsage(AssemblyState& state, Checked<count> message, ArgumentArray<count> arguments) {
    report_detail::usage(state, message.id, {arguments, static_cast<int>(count)});
}

// The same text of the record at index `record` of state.diagnostics.
int diagnosticText(const AssemblyState& state, std::int32_t record, char* out, int capacity);

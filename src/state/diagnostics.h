// What a run reported, as data: one record per report (an error, a warning,
// a note, a problem of the run or of a file), with its place, its message
// and its arguments, and each note linked to the report it adds to. The
// funnels of report.h make the record and render it as the console's or
// standard error's text; this table keeps it as well, for readers that want
// the places and the extents rather than the text (a language server, the
// browser page's marks, a machine format).
//
// A suggestion is a fix-it: a range of one line and the text that would
// replace it, linked to the diagnostic it mends and to the note that says it
// ("did you mean 'JNZ'?"), so that an editor can apply it.
//
// The table is bounded and allocates nothing: past MAX_DIAGNOSTICS records,
// or when an argument's text no longer fits the pool, a report is still
// rendered but not kept, and `dropped` counts it. A reset empties the table
// without zeroing it.
#pragma once

#include <cstdint>

#include "state/messages.h"

constexpr int MAX_DIAGNOSTICS = 1024;              // records of one run
constexpr int MAX_DIAGNOSTIC_ARGUMENTS = 4 * MAX_DIAGNOSTICS;
constexpr int DIAGNOSTIC_TEXT_SIZE = 65536;        // the text of every argument and path, in one pool
constexpr int MAX_SUGGESTIONS = MAX_DIAGNOSTICS;   // one a note at most: never fuller than the records
// The operation words of the extended language that named nothing known when
// their line was read: a macro defined after them gets a note at each.
constexpr int MAX_UNKNOWN_WORDS = 64;
constexpr int UNKNOWN_WORD_SIZE = 32;               // SYMBOL_NAME_SIZE: longer words are no macro's

// A record's file: an index in SourceStructure::files, or one of these.
constexpr std::int16_t DIAGNOSTIC_MAIN_FILE = -1;   // the source the run assembles
constexpr std::int16_t DIAGNOSTIC_NO_FILE = -2;     // the run as a whole, the command line, an output
constexpr std::int16_t DIAGNOSTIC_OTHER_FILE = -3;  // a file the run reads otherwise: its path is kept
constexpr std::int16_t DIAGNOSTIC_COMMAND_LINE = -4;  // an option of the command line (-D): line 0

enum ArgumentForm : std::uint8_t {
    ARG_DECIMAL,  // a number in decimal
    ARG_HEX4,     // a number in upper-case hex, at least four digits
    ARG_HEX,      // a number in upper-case hex, at least `length` digits (1 to 4)
    ARG_TEXT,     // text as it is
    ARG_SHOWN,    // text from the user (source text, a file name, an option's
                  // argument): its control characters are shown on a terminal
};

// A kept argument: a number, or text in the pool.
struct DiagnosticArgument {
    ArgumentForm form;
    std::int32_t number;  // a number's value
    std::int32_t text;    // a text's, in DiagnosticTable::text
    std::int32_t length;  // a text's length; for ARG_HEX, the least number of digits
};

struct DiagnosticRecord {
    MessageId message;
    MessageSeverity severity;  // as reported: a warning under -Werror is an error
    std::uint8_t argumentCount;
    std::int16_t file;         // see DIAGNOSTIC_MAIN_FILE
    std::int32_t line;         // 1-based in the file; 0 for the file as a whole
    std::int32_t column;       // 1-based; on a row of an expansion, the body line's; 0: none
    std::int32_t endColumn;    // one past the extent, or `column` where the extent is not known
    std::int32_t parent;       // a note's report, or -1
    std::int32_t noteCount;    // the notes linked to this report
    std::int32_t firstArgument;  // in DiagnosticTable::arguments
    std::int32_t path;         // for DIAGNOSTIC_OTHER_FILE, its path in the pool
    std::int32_t pathLength;
};

// A fix-it: replace columns `column` to `endColumn` (one past) of the line
// of record `note` with `length` characters of the pool from `text`.
struct DiagnosticSuggestion {
    std::int32_t record;     // the diagnostic it mends
    std::int32_t note;       // the note that says it
    std::int16_t file;       // as the records'
    std::int32_t line;
    std::int32_t column;
    std::int32_t endColumn;
    std::int32_t text;       // the replacement, in DiagnosticTable::text
    std::int32_t length;
};

// An operation word that named nothing when it was read, and the error it drew.
struct UnknownWord {
    std::int32_t record;  // the error's, or -1 when it was not kept
    std::int32_t row;
    std::int32_t column;
    std::int32_t length;
    char name[UNKNOWN_WORD_SIZE];
};

struct alignas(8) DiagnosticTable {  // as aligned as the structure tables after it
    DiagnosticRecord records[MAX_DIAGNOSTICS];
    DiagnosticArgument arguments[MAX_DIAGNOSTIC_ARGUMENTS];
    char text[DIAGNOSTIC_TEXT_SIZE];
    DiagnosticSuggestion suggestions[MAX_SUGGESTIONS];
    UnknownWord unknownWords[MAX_UNKNOWN_WORDS];
    std::int32_t count;
    std::int32_t suggestionCount;
    std::int32_t unknownWordCount;
    std::int32_t argumentsUsed;
    std::int32_t textUsed;
    std::int32_t dropped;  // reports rendered but not kept
    // One more than the index of the last record that is not a note, which
    // the next note is linked to; 0 when it was not kept.
    std::int32_t lastReport;
};

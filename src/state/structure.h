// The tables of the extended language's source structure: the files that
// .INCLUDE opened, each inclusion of one, the macros and each expansion of
// one, and for every row of the listing (a line read from any file, or made
// by an expansion) where it came from.
//
// The first pass fills them and keeps every included file open, so that the
// listing reads the very files the first pass read, and the reports name the
// file and line of a row. A base run never touches them: resetState leaves
// them as they are and the first .INCLUDE clears them (their pages stay out
// of memory).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/textio.h"

constexpr int LINE_TEXT_SIZE = 132;   // characters kept of a source line
constexpr int SYMBOL_NAME_SIZE = 32;  // characters kept of a name
constexpr int LINE_MAP_SIZE = 4096;   // line numbers of the main file 0 to 4095
constexpr int MAX_SOURCE_FILES = 16;      // the main file and the files it includes
constexpr int MAX_INCLUDE_DEPTH = 8;      // included files open inside one another
constexpr int MAX_INCLUSIONS = 128;       // .INCLUDE directives that open a file, in a run
constexpr int MAX_INCLUDED_ROWS = 8192;   // listing rows from included files and expansions
constexpr int MAX_INCLUDE_FOLDERS = 32;   // -I options
constexpr int MAX_DEFINITIONS = 64;       // -D options
constexpr int INCLUDE_NAME_SIZE = 132;    // the name as written: it fits in a line
constexpr int MAX_CONDITION_DEPTH = 16;   // .IFDEF blocks inside one another
constexpr int MAX_MACROS = 64;
constexpr int MAX_MACRO_PARAMETERS = 8;
constexpr int MACRO_TEXT_SIZE = 65536;    // the bodies of all macros, in one pool
constexpr int MAX_MACRO_LINES = 4096;     // body lines of all macros
constexpr int MAX_MACRO_DEPTH = 16;       // expansions inside one another
constexpr int MAX_EXPANSIONS = 4096;      // in a run
constexpr int ARGUMENT_TEXT_SIZE = 65536;  // the arguments of every expansion, in one pool
// "NAME.N": the scope of an expansion's local labels, N its number.
constexpr int EXPANSION_SCOPE_SIZE = SYMBOL_NAME_SIZE + 1 + 4;
// The longest name the symbol table keeps: an expansion's local label,
// "NAME.N" and the "@name" as written, which alone counts against the limit.
constexpr int SYMBOL_STORED_SIZE = EXPANSION_SCOPE_SIZE + SYMBOL_NAME_SIZE;
// Rows of the listing that the line map covers: the main file's lines and
// those of the files it includes.
constexpr int ROW_MAP_SIZE = LINE_MAP_SIZE + MAX_INCLUDED_ROWS;

// A file read by the run other than the main file, open from its first
// inclusion to the end of the listing.
struct SourceFile {
    char path[HOST_PATH_SIZE];  // as it was opened: what reports and -MD name
    std::FILE* file;
    FileStamp stamp;
};

// One reading of an included file, in the order the first pass made them.
struct Inclusion {
    std::int32_t directiveRow;  // the .INCLUDE row the file's rows follow
    std::int32_t directiveColumn;  // of the name, for a report about the inclusion
    std::int16_t file;          // in SourceFiles::files
    std::int16_t parent;        // the inclusion it stands in, -1 for the main file
    std::int32_t rows;          // the rows its lines made
    std::int32_t lastRow;       // the last row read while it was open, its own or its files' and expansions'
    std::int32_t linesRead;     // lines read from it, one more than rows when it was cut
    std::int32_t outerScope;    // the includer's scope of local labels, which goes on after it
    bool complete;              // read to its end
    ReadCheck readCheck;        // what the reading read
    char name[INCLUDE_NAME_SIZE + 1];  // as the directive wrote it, for the marker rows
};

// An open .IFDEF or .IFNDEF block.
struct Condition {
    std::int32_t openRow;   // for the report of a block left open
    std::int32_t openColumn;
    std::int16_t depth;     // sourceLevel() of the file or expansion that opened it: it closes there
    bool outerAssembled;    // the lines around the block are assembled
    bool assembled;         // the lines of the current branch are
    bool taken;             // a branch before or at the current one assembled
    bool seenElse;
    std::uint8_t opener;    // the StructureDirective that opened it, for the reports
};

// An .IF or .ELSEIF whose condition named a symbol not defined by then:
// reported after the last line, as a forward reference where the symbol is
// defined later, as undefined where it never is.
struct ForwardCondition {
    std::int32_t row;
    std::int16_t column;  // of the condition
    std::int16_t symbol;  // the first name not yet defined
};

// A macro: its body lines stay in the text pool, so that the listing and the
// reports can make an expansion's rows again.
struct Macro {
    char name[SYMBOL_NAME_SIZE + 1];
    std::uint8_t nameLength;
    std::uint8_t parameterCount;
    std::uint8_t parameterLengths[MAX_MACRO_PARAMETERS];
    char parameters[MAX_MACRO_PARAMETERS][SYMBOL_NAME_SIZE + 1];
    std::int32_t firstBodyLine;  // in SourceStructure::bodyLines
    std::int32_t bodyLineCount;
    std::int16_t inclusion;      // of the file that defined it, -1 for the main file
    std::int32_t row;            // of the .MACRO line, and the name's column
    std::int32_t column;
};

// One expansion of a macro, in the order the first pass made them.
struct Expansion {
    std::int16_t macro;
    std::int16_t fileDepth;      // the included files open at the call
    std::int32_t callRow;        // the row of the call, and the macro name's column
    std::int32_t callColumn;
    std::int32_t arguments;      // in the argument pool, one after another
    std::uint8_t argumentLengths[MAX_MACRO_PARAMETERS];
    std::int32_t nextLine;       // the body line the first pass reads next
    std::int32_t outerScope;     // the caller's scope of local labels, which goes on after it
};

// A body line: where its text is in the pool and its line in its file, and
// its "\\name" and "\\@", found once at the definition.
struct BodyLine {
    std::int32_t offset;
    std::int32_t line;
    std::int32_t firstReference;  // in SourceStructure::references
    std::uint8_t referenceCount;
    std::uint8_t length;
};
constexpr std::int8_t REFERENCE_NUMBER = -1;   // "\\@"
constexpr std::int8_t REFERENCE_UNKNOWN = -2;  // no parameter's name: kept as written
struct BodyReference {
    std::uint8_t position;  // of the "\\" in the body line
    std::uint8_t length;    // of what follows it
    std::int8_t parameter;  // its index, or one of the two above
};
// Each takes two characters at least of the body text.
constexpr int MAX_BODY_REFERENCES = MACRO_TEXT_SIZE / 2;

// The macro being defined: its body lines go to the pool until .ENDM.
struct Definition {
    bool open;
    bool recorded;         // the .MACRO line was sound: .ENDM defines the macro
    std::int32_t level;    // sourceLevel() of the .MACRO line: it closes there
    std::int32_t openRow;  // for the report of a definition left open
    std::int32_t openColumn;
};

// How the listing and the echo mark a row in the blank after its number.
constexpr char ROW_SKIPPED = '-';   // in a branch that a conditional skipped
constexpr char ROW_EXPANDED = '+';  // made by a macro expansion

// Where a row came from, recorded as the first pass reads it: what the
// listing and the reports need of it, without its text.
struct RowRecord {
    std::int32_t line;        // in its file; for an expanded row, its body line's
    std::int16_t inclusion;   // of its file, -1 for the main file; for an expanded row, of the macro's
    std::int16_t expansion;   // the expansion that made it, or -1
    std::int16_t bodyLine;    // of the expansion's macro (0 up), for an expanded row
    char mark;                // ROW_SKIPPED, ROW_EXPANDED, or 0
};

// Where the columns of a line an expansion made come from in its body line,
// as the expansion made it (expansions.h): one segment per piece copied, a
// piece of the body line or a parameter's text, which stands at its "\".
struct ColumnSegment {
    std::uint8_t start;   // 0-based in the made line
    std::uint8_t column;  // the body line's column of its first character
    bool fixed;           // every character at `column`: a parameter's text
};
// A piece before and after each reference: a body line holds a reference
// per two characters at most.
constexpr int MAX_LINE_SEGMENTS = 2 * (LINE_TEXT_SIZE / 2) + 1;
struct LineColumns {
    ColumnSegment segments[MAX_LINE_SEGMENTS];
    std::int32_t count;
    std::int32_t length;  // of the made line, as far as it was kept
    std::int32_t end;     // one past the body line: where a column past the made line stands
};

// The body line's column of 1-based column `column` of the made line.
inline std::int32_t bodyColumn(const LineColumns& columns, std::int32_t column) {
    std::int32_t pos = column - 1;
    if (pos < 0 || pos >= columns.length) return columns.end;
    int segment = columns.count - 1;
    while (segment > 0 && columns.segments[segment].start > pos) --segment;
    const ColumnSegment& piece = columns.segments[segment];
    return piece.fixed ? piece.column : piece.column + (pos - piece.start);
}

struct SourceStructure {
    SourceFile files[MAX_SOURCE_FILES];
    std::int32_t fileCount;
    Inclusion inclusions[MAX_INCLUSIONS];
    std::int32_t inclusionCount;
    std::int32_t includedRows;
    bool rowsRunOut;  // a row past MAX_INCLUDED_ROWS was refused: the rest is not read
    // Per row up to state.lineNumber (and the row after it, where a warning
    // about a source's end stands).
    RowRecord rows[ROW_MAP_SIZE];
    // The inclusions being read, innermost last, each on a channel of its
    // own: the first pass's chain, and the listing's again.
    std::int16_t open[MAX_INCLUDE_DEPTH];
    TextChannel channels[MAX_INCLUDE_DEPTH];
    std::int32_t depth;
    Condition conditions[MAX_CONDITION_DEPTH];
    std::int32_t conditionCount;
    std::int32_t forwardConditionCount;
    // The expansions being read, innermost last.
    std::int16_t expanding[MAX_MACRO_DEPTH];
    std::int32_t expansionDepth;
    Definition definition;
    // The line being read, when an expansion made it: where its columns
    // came from in the body line, which reports name.
    LineColumns lineColumns;
    std::int32_t macroCount;
    std::int32_t bodyLineCount;
    std::int32_t macroTextUsed;
    std::int32_t referenceCount;
    std::int32_t expansionCount;
    std::int32_t argumentTextUsed;
    // ORDER: the pools and tables of macros in a row, from macros to
    // argumentText: startStructure clears all but these, which nothing reads
    // past their counts.
    Macro macros[MAX_MACROS];
    BodyLine bodyLines[MAX_MACRO_LINES];
    BodyReference references[MAX_BODY_REFERENCES];
    Expansion expansions[MAX_EXPANSIONS];
    // Plain text, one line or argument after another: each one's length
    // stands beside it (BodyLine::length, Expansion::argumentLengths).
    char macroText[MACRO_TEXT_SIZE];
    char argumentText[ARGUMENT_TEXT_SIZE];
    ForwardCondition forwardConditions[ROW_MAP_SIZE];  // one a row at most
};

// The sources open inside one another now, files and expansions: a block
// (a conditional, a definition) closes at the level that opened it.
inline std::int32_t sourceLevel(const SourceStructure& structure) {
    return structure.depth + structure.expansionDepth;
}

// Forgets the conditional blocks opened at `level` and inside it, as a file
// or an expansion at that level ends.
inline void dropConditionsFrom(SourceStructure& structure, std::int32_t level) {
    while (structure.conditionCount > 0 && structure.conditions[structure.conditionCount - 1].depth >= level) {
        --structure.conditionCount;
    }
}

// Whether the next line comes from the innermost expansion: it was made
// inside the innermost included file open now.
inline bool expansionIsInnermost(const SourceStructure& structure) {
    return structure.expansionDepth > 0 &&
           structure.expansions[structure.expanding[structure.expansionDepth - 1]].fileDepth == structure.depth;
}

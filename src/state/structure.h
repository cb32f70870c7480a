// The tables of the extended language's source structure: the files that
// .INCLUDE opened, each inclusion of one, and for every row of the listing
// (a line read from any file) where it came from.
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

constexpr int LINE_MAP_SIZE = 4096;   // line numbers of the main file 0 to 4095
constexpr int MAX_SOURCE_FILES = 16;      // the main file and the files it includes
constexpr int MAX_INCLUDE_DEPTH = 8;      // included files open inside one another
constexpr int MAX_INCLUSIONS = 128;       // .INCLUDE directives that open a file, in a run
constexpr int MAX_INCLUDED_ROWS = 8192;   // listing rows from included files
constexpr int MAX_INCLUDE_FOLDERS = 32;   // -I options
constexpr int MAX_DEFINITIONS = 64;       // -D options
constexpr int INCLUDE_NAME_SIZE = 132;    // the name as written: it fits in a line
constexpr int MAX_CONDITION_DEPTH = 16;   // .IFDEF blocks inside one another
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
    std::int32_t linesRead;     // lines read from it, one more than rows when it was cut
    bool complete;              // read to its end
    ReadCheck readCheck;        // what the reading read
    char name[INCLUDE_NAME_SIZE + 1];  // as the directive wrote it, for the marker rows
};

// An open .IFDEF or .IFNDEF block.
struct Condition {
    std::int32_t openRow;   // for the report of a block left open
    std::int32_t openColumn;
    std::int16_t depth;     // of the file that opened it: it closes there
    bool outerAssembled;    // the lines around the block are assembled
    bool assembled;         // the lines of the current branch are
    bool taken;             // a branch before or at the current one assembled
    bool seenElse;
    std::uint8_t opener;    // the StructureDirective that opened it, for the reports
};

// How the listing and the echo mark a row in the blank after its number.
constexpr char ROW_SKIPPED = '-';  // in a branch that a conditional skipped

struct SourceStructure {
    SourceFile files[MAX_SOURCE_FILES];
    std::int32_t fileCount;
    Inclusion inclusions[MAX_INCLUSIONS];
    std::int32_t inclusionCount;
    std::int32_t includedRows;
    // Per row up to rowCount: its inclusion (-1: the main file) and its
    // line in that file.
    std::int16_t rowInclusion[ROW_MAP_SIZE];
    std::int32_t rowLine[ROW_MAP_SIZE];
    char rowMark[ROW_MAP_SIZE];  // ROW_SKIPPED, or 0 for a row assembled
    // The inclusions being read, innermost last, each on a channel of its
    // own: the first pass's chain, and the listing's again.
    std::int16_t open[MAX_INCLUDE_DEPTH];
    TextChannel channels[MAX_INCLUDE_DEPTH];
    std::int32_t depth;
    Condition conditions[MAX_CONDITION_DEPTH];
    std::int32_t conditionCount;
};

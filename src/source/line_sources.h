// The stack of line sources of the first pass: the main file, and the files
// that .INCLUDE opens inside it, each read to its end before the line after
// its directive. The tables it fills (state/structure.h) let the listing read
// the same files again and the reports name a row's file and line.
#pragma once

#include "isa/line_head.h"
#include "source/directive_list.h"
#include "state/state.h"

// The channel the next line comes from: the innermost included file, or the
// main file on workFile.
TextChannel& currentSource(AssemblyState& state);

// Whether a line is being read from an included file.
inline bool readingIncludedFile(const AssemblyState& state) {
    return state.structureInUse && state.structure.depth > 0;
}

// The directive that `head` shows on lineText, where the operation stands,
// or DIRECTIVE_NONE; base has only .EXTENDED.
StructureDirective structureDirective(const AssemblyState& state, const LineHead& head);

// Clears the structure tables at their first use in a run; the rows read
// so far are the main file's.
void startStructure(AssemblyState& state);

// Reads the .INCLUDE of lineText and opens its file as the innermost source;
// a file that cannot be included is reported at the line, which then stands
// for nothing.
void includeFile(AssemblyState& state, const LineHead& head, StructureDirective);

// Records the row just counted in state.lineNumber: the innermost source's
// line. Returns false when the row is one past the bound on included rows:
// it was reported, and every included file ended.
bool recordRow(AssemblyState& state);

// Ends the innermost included file after its last line (`complete`) or when
// it was cut short; the next line is the one after its directive.
void endInclusion(AssemblyState& state, bool complete);

// Ends the innermost included file or expansion when it was cut short.
void endInnermostSource(AssemblyState& state);

// Closes every file the run included: after the listing, or when the run
// fails.
void closeIncludedFiles(AssemblyState& state);

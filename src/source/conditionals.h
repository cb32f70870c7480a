// Conditional assembly of the extended language: .IFDEF, .IFNDEF, .ELSE and
// .ENDIF decide which lines the first pass assembles; the lines of a
// skipped branch are read, listed with a mark and define nothing. Also the
// source's own .ERROR and .WARNING, and the -D names of the command line.
#pragma once

#include "source/line_sources.h"
#include "state/state.h"

// Defines the command line's -D names, before the first line.
void defineCommandLineNames(AssemblyState& state);

// Whether a -D argument is NAME or NAME=VALUE, for the option reader.
bool isDefinition(const char* argument);

// Whether the lines read now are in a branch that is skipped.
inline bool skippingLines(const AssemblyState& state) {
    const SourceStructure& structure = state.structure;
    return state.structureInUse && structure.conditionCount > 0 &&
           !structure.conditions[structure.conditionCount - 1].assembled;
}

// Whether the row of one of the conditionals (DF_IN_SKIPPED) is skipped:
// one that opens a block stands in a skipped branch; one that goes on with
// or closes a block, in a branch skipped around that block.
bool conditionalRowSkipped(const AssemblyState& state, StructureDirective directive);

// Reads one of them, also in a skipped branch.
void readConditional(AssemblyState& state, const LineHead& head, StructureDirective directive);

// .ERROR or .WARNING: its text in double quotes, reported at its line.
void reportSourceMessage(AssemblyState& state, const LineHead& head, StructureDirective directive);

// At the end of the file or expansion at `level` (sourceLevel): each block
// it left open is reported at the line that opened it, and closed.
// After the last line: each condition that named a symbol not defined by
// its line, as a forward reference or, where nothing defines it, undefined.
void reportForwardConditions(AssemblyState& state);

void closeConditionsOfFile(AssemblyState& state, std::int32_t level);

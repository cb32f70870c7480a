// Macros of the extended language: .MACRO NAME [params] ... .ENDM keeps its
// body lines as text; a line that names the macro where an operation stands
// expands it, its rows following the call's, each body line with "\param"
// replaced by the call's argument and "\@" by the expansion's number.
// Expansions are line sources of the first pass, inside the stack of
// included files (line_sources.h).
#pragma once

#include "isa/line_head.h"
#include "source/directive_list.h"
#include "state/state.h"

// Whether the next line comes from an expansion.
inline bool readingExpansion(const AssemblyState& state) {
    return state.structureInUse && expansionIsInnermost(state.structure);
}

// Whether the lines read now are the body of a definition.
inline bool definingMacro(const AssemblyState& state) {
    return state.structureInUse && state.structure.definition.open;
}

// The .MACRO line: opens a definition, which records a macro at its .ENDM
// when the line was sound.
void openDefinition(AssemblyState& state, const LineHead& head, StructureDirective);

// A line inside a definition: kept as the body's next line.
void addBodyLine(AssemblyState& state);

// The .ENDM line.
void closeDefinition(AssemblyState& state, const LineHead& head, StructureDirective);

// At the end of the source at `level` (sourceLevel): a definition it left
// open is reported at its .MACRO line and defines nothing.
void closeDefinitionOfSource(AssemblyState& state, std::int32_t level);

// Whether lineText calls a macro: its index, or -1. A colon label before
// the call (head.labelEnd) is assembled first, as a line of its own, by the
// first pass.
int macroCall(const AssemblyState& state, const LineHead& head);

// Expands the macro the line calls. A call that cannot be expanded is
// reported.
void expandMacro(AssemblyState& state, const LineHead& head, int macro);

// The innermost expansion's next row into lineText, its length cut to
// LINE_TEXT_SIZE (`cut` tells), or -1 after its last.
int readExpandedLine(AssemblyState& state, bool& cut);

// Ends the innermost expansion after its last row (`complete`: blocks it
// left open are reported) or when the rows ran out.
void endExpansion(AssemblyState& state, bool complete);

// An operation word of the line being read that names no macro yet, whose
// error is record `record` (-1 when not kept): kept, so that a definition
// after it can say where the macro is and that it comes too late.
void rememberUnknownWord(AssemblyState& state, const LineHead& head, std::int32_t record);

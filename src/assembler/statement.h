// The statement assembler: the first pass's work on one source line.
//
// It defines the line's label or directive name, carries out the directives
// EQU, REG, DS, ORG and PRAM, and stores the line's instruction in the
// program image as one or two slots of mnemonic index and operand fields.
// Jump, call and address-load targets stay symbol indices until the first
// pass has ended (see resolve.h); every other symbol operand must already be
// defined when its line is read.
#pragma once

#include "state/state.h"

// Assembles lineText, which holds one character or more, as line lineNumber.
void assembleStatement(AssemblyState& state);

// Whether lineText's statement is .EXTENDED (in any case), the first
// statement of a source that is written in the extended language.
bool opensExtended(const AssemblyState& state);

// The statement assembler: the first pass's work on one source line.
//
// It defines the line's label or directive name, carries out the directives
// EQU, REG, DS, ORG and PRAM, and stores the line's instruction in the
// program image as one or two slots of mnemonic index and operand fields.
// Jump, call and address-load targets stay symbol indices until the first
// pass has ended (see resolve.h); every other symbol operand must already be
// defined when its line is read.
#pragma once

#include "isa/line_head.h"
#include "state/state.h"

// Assembles lineText, which holds one character or more, as line lineNumber.
// The extended language reads its `head` (the first pass reads it for that
// language only: base's tokens say all it needs).
void assembleStatement(AssemblyState& state, const LineHead& head);

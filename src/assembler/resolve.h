// Address resolution and word encoding, the two steps that end the first pass.
//
// resolveAddresses replaces the symbol indices left in jump, call and
// address-load slots by the offset, address or address byte the word needs,
// and reports every target that is undefined or out of range on a console
// line of its own (counted, no line number, no pause). encodeWords then folds
// each slot into its instruction word, baseWord + A + 16*B + 256*C, in the
// image's words.
//
// Both take every slot a statement stored a word in, wherever it lies, in
// ascending address order. A slot no statement stored reads as never
// written: NEVER_WRITTEN_WORD below the final paddr, 0 above it.
#pragma once

#include "state/state.h"

void resolveAddresses(AssemblyState& state);
void encodeWords(AssemblyState& state);

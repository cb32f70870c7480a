// The fix-its of a statement that no operation of the language begins: a
// near miss of a mnemonic, directive or macro, and the spellings of other
// assemblers, each with the advice of its own note. Called after the error
// is reported, so that a clean line never pays for them.
#pragma once

#include <cstdint>

#include "state/messages.h"
#include "state/state.h"

// A word of other assemblers where an operation stands, and what this
// language writes for it.
struct ForeignSpelling {
    const char* word;         // upper case; read in any case
    const char* replacement;
    MessageId advice;         // the note's text
    bool needsExtended;       // the replacement is the extended language's
};

// The row of `length` characters at `word`, or null.
const ForeignSpelling* findForeignSpelling(const char* word, int length);

// The fix-it of the operation of the line being read, just refused, if one
// is likely right.
void suggestOperation(AssemblyState& state);

// Base's "0x41", read as 0 and the text "x41" after it (`pos`, 0-based, is
// that text): after its warning, the '$' form.
void suggestHexNumber(AssemblyState& state, int pos);

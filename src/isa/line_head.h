// The head of a source line: its colon label and where its operation stands,
// read once per line by the first pass and handed to every reader after it
// (the directives, the macro calls, the statement assembler), so that they
// agree on where a label ends and an operation begins.
#pragma once

#include "state/state.h"

struct LineHead {
    int start;         // the first character that is no blank (0-based)
    int labelEnd;      // one past the colon after the first word; 0 for none
    bool named;        // a name (or "@") stands before that colon
    int operation;     // where the operation begins: past the colon, else `start`
    int operationEnd;  // past its word: "." and name characters, or name characters
    int next;          // the word after the operation ("NAME EQU 5" names a constant)
    int nextEnd;
};

// The head of the `length` characters of `text`. The first word is an
// optional "@" and name characters, which may be none: ": NOP" has a colon
// and no name.
LineHead readLineHead(const char* text, int length);

inline LineHead readLineHead(const AssemblyState& state) { return readLineHead(state.lineText, state.lineLength); }

// Whether a colon label stands before the operation.
inline bool hasLabel(const LineHead& head) { return head.labelEnd > 0 && head.named; }

// Whether the operation is "." and a name: a directive of the extended
// language, which a colon with no name before it never opens.
inline bool atDotWord(const char* text, const LineHead& head, int length) {
    return head.operation < length && text[head.operation] == '.' && (head.labelEnd == 0 || head.named);
}

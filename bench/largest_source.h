// The largest legal source: as many lines, symbols and program words as the
// assembler takes, with no error in it. The benchmarks run on it.
#pragma once

#include <string>

constexpr int LARGEST_SOURCE_LINES = 4095;    // the last line the line map holds
constexpr int LARGEST_SOURCE_SYMBOLS = 999;   // a full symbol table
constexpr int LARGEST_SOURCE_WORDS = 4096;    // every address of four block RAMs

struct LargestSource {
    std::string text;  // the file's bytes, every line ending in CR LF
    int lines;         // counted as they were written
    int symbols;       // distinct names written
    int words;         // the location counter after the last line
};

// Builds the source; the same text on every call. A mix of what programs
// for this processor hold: register aliases, constants, loops with short
// jumps back, short jumps forward, far CALLs, 16-bit LOADs and address
// loads, 8-bit loads, port I/O, data words, comments and blank lines.
LargestSource makeLargestSource();

// The same source in the extended language, of the same shape: every value
// and target operand that is not a register becomes an expression of the
// same value (`V+1-1`), so that jumps and calls to later labels are kept as
// forward references. It assembles with --extended to the same program-memory
// file as the base source.
struct LargestExtendedSource {
    std::string text;
    int lines;
    int expressions;  // operands written as expressions
};
LargestExtendedSource makeLargestExtendedSource();

// The symbol files of a run (formats/symbol_formats.h) from its symbol
// table: which symbols each declares and under which names, the check of
// those names before anything is written, and the files themselves.
//
// The Verilog and VHDL files and the C header declare the labels (PADDR),
// the DS labels (DADDR) and the constants (DATA, EQU and -D) by their names
// after the prefix; local labels ("scope@name") and the labels of macro
// expansions ("MACRO.N@name") are left out, as their names are no
// identifiers of these languages and an expansion's number moves with every
// edit. The JSON file holds every defined symbol by its own name.
#pragma once

#include "formats/symbol_formats.h"

// Where a symbol was defined: the file and line of its row, as the reports
// name them; a -D constant's is COMMAND_LINE_FILE, line 0.
struct SymbolPlace {
    const char* file;
    std::int32_t line;
};
SymbolPlace symbolPlace(const AssemblyState& state, int symbol);

// Whether every name that the file of `format` at `path` would declare with
// `prefix` is one the language takes and tells apart from the others.
// Else the first problem is reported (a run problem, with a note where
// each symbol is defined) and the answer is false.
bool checkSymbolNames(AssemblyState& state, SymbolFormat format, const char* path, const char* prefix);

// Creates the file of `format` at `path`; a file that cannot be created is
// reported through reportRunProblem and the reason.
void writeSymbolFile(AssemblyState& state, SymbolFormat format, const char* path, const char* prefix);

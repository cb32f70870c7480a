// The listing file, the second pass: the source read again and written with
// the address and instruction word of every line beside it, then a dump of
// the symbol table. Also the hex-digit writers that all output files share;
// they write on whatever file is open on workFile.
#pragma once

#include <cstdint>

#include "control/state.h"

// "0" to "9", "A" to "F" for bits 3-0 of value.
inline char hexDigit(std::int32_t value) { return "0123456789ABCDEF"[value & 0xF]; }
inline void writeHexDigit(AssemblyState& state, std::int32_t value) {
    writeChar(state.workFile, hexDigit(value));
}
// Bits 15-12, 11-8, 7-4, 3-0 of value; higher bits are ignored.
inline void writeHex4(AssemblyState& state, std::int32_t value) {
    writeHexDigit(state, value >> 12);
    writeHexDigit(state, value >> 8);
    writeHexDigit(state, value >> 4);
    writeHexDigit(state, value);
}
// Exactly 10 characters: "AAAA: WWWW" for an address, 10 blanks for -1.
void writeAddressColumn(AssemblyState& state, std::int32_t address);

// Writes baseName + ".txt", whatever the error count.
void writeListing(AssemblyState& state);

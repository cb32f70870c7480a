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
inline void formatHex4(std::int32_t value, char* out) {
    out[0] = hexDigit(value >> 12);
    out[1] = hexDigit(value >> 8);
    out[2] = hexDigit(value >> 4);
    out[3] = hexDigit(value);
}
inline void writeHex4(AssemblyState& state, std::int32_t value) {
    char digits[4];
    formatHex4(value, digits);
    writeChars(state.workFile, digits, 4);
}
// Exactly 10 characters: "AAAA: WWWW" for an address, 10 blanks for -1.
void writeAddressColumn(AssemblyState& state, std::int32_t address);
void formatAddressColumn(const AssemblyState& state, std::int32_t address, char* out);

// Writes baseName + ".txt", whatever the error count.
void writeListing(AssemblyState& state);

// The listing file, the second pass: the source read again and written with
// the address and instruction word of every line beside it, then a dump of
// the symbol table. Also the hex-digit writers that all output files share;
// they write on whatever file is open on workFile.
#pragma once

#include <cstdint>

#include "control/state.h"

// "0" to "9", "A" to "F" for 0 to 15.
void writeHexDigit(AssemblyState& state, std::int32_t value);
// Bits 15-12, 11-8, 7-4, 3-0 of value; higher bits are ignored.
void writeHex4(AssemblyState& state, std::int32_t value);
// Exactly 10 characters: "AAAA: WWWW" for an address, 10 blanks for -1.
void writeAddressColumn(AssemblyState& state, std::int32_t address);

// Writes baseName + ".txt", whatever the error count.
void writeListing(AssemblyState& state);

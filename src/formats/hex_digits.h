// The hex-digit writers that the listing, the hex image and the block RAM
// files share: upper-case digits, on whatever channel the file is open on.
#pragma once

#include <cstdint>

#include "platform/textio.h"

// "0" to "9", "A" to "F" for bits 3-0 of value.
inline char hexDigit(std::int32_t value) { return "0123456789ABCDEF"[value & 0xF]; }
inline void writeHexDigit(TextChannel& file, std::int32_t value) { writeChar(file, hexDigit(value)); }

// Bits 15-12, 11-8, 7-4, 3-0 of value; higher bits are ignored.
inline void formatHex4(std::int32_t value, char* out) {
    out[0] = hexDigit(value >> 12);
    out[1] = hexDigit(value >> 8);
    out[2] = hexDigit(value >> 4);
    out[3] = hexDigit(value);
}
inline void writeHex4(TextChannel& file, std::int32_t value) {
    char digits[4];
    formatHex4(value, digits);
    writeChars(file, digits, 4);
}

// The hex image's order: bits 3-0, 7-4, 11-8, 15-12 of value.
inline void writeHex4Reversed(TextChannel& file, std::int32_t value) {
    char digits[4] = {hexDigit(value), hexDigit(value >> 4), hexDigit(value >> 8),
                      hexDigit(value >> 12)};
    writeChars(file, digits, 4);
}

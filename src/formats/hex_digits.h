// The hex-digit writers that the listing, the hex image and the block RAM
// files share: upper-case digits, on whatever channel the file is open on.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/textio.h"

// "0" to "9", "A" to "F" for bits 3-0 of value.
inline char hexDigit(std::int32_t value) { return "0123456789ABCDEF"[value & 0xF]; }
inline void writeHexDigit(TextChannel& file, std::int32_t value) { writeChar(file, hexDigit(value)); }

// The two digits of every byte, so that a word is written a byte a step:
// the listing's two words a row and the memory files' words.
struct HexPairs {
    char of[2 * 256];
    constexpr HexPairs() : of() {
        for (int byte = 0; byte < 256; ++byte) {
            of[2 * byte] = "0123456789ABCDEF"[byte >> 4];
            of[2 * byte + 1] = "0123456789ABCDEF"[byte & 0xF];
        }
    }
};
inline constexpr HexPairs HEX_PAIRS;

// Bits 15-12, 11-8, 7-4, 3-0 of value; higher bits are ignored.
inline void formatHex4(std::int32_t value, char* out) {
    std::memcpy(out, HEX_PAIRS.of + 2 * ((value >> 8) & 0xFF), 2);
    std::memcpy(out + 2, HEX_PAIRS.of + 2 * (value & 0xFF), 2);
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

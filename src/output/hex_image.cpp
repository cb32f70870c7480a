#include "output/hex_image.h"

#include "output/listing.h"
#include "output/memory_formats.h"

namespace {

// Bits 3-0, 7-4, 11-8, 15-12 of value.
void formatHex4Reversed(std::int32_t value, char* out) {
    out[0] = hexDigit(value);
    out[1] = hexDigit(value >> 4);
    out[2] = hexDigit(value >> 8);
    out[3] = hexDigit(value >> 12);
}

}  // namespace

void writeHexImageText(const AssemblyState& state, TextChannel& channel) {
    writeChar(channel, '$');
    std::uint32_t sum = 0;
    char digits[4];
    for (std::int32_t address = 0; address < state.paddr; ++address) {
        std::int32_t word = programWord(state, address);
        formatHex4Reversed(word, digits);
        writeChars(channel, digits, 4);
        sum += static_cast<std::uint32_t>(word);
    }
    formatHex4Reversed(static_cast<std::int32_t>((0u - sum) & 0xFFFFu), digits);
    writeChars(channel, digits, 4);
    writeChar(channel, '#');
    writeLineEnd(channel);
}

void writeHexImage(AssemblyState& state) {
    if (!createForWriting(state.workFile, state.baseName, state.baseNameLength, ".orx")) {
        consoleText(state.console, "ERROR creating binary output file!");
        consoleLineEnd(state.console);
        return;
    }
    writeHexImageText(state, state.workFile);
    closeChannel(state.workFile);
}

#include "output/hex_image.h"

#include "output/listing.h"

void writeHex4Reversed(AssemblyState& state, std::int32_t value) {
    writeHexDigit(state, value);
    writeHexDigit(state, value >> 4);
    writeHexDigit(state, value >> 8);
    writeHexDigit(state, value >> 12);
}

void writeHexImage(AssemblyState& state) {
    if (!createForWriting(state.workFile, state.baseName, state.baseNameLength, ".orx")) {
        consoleText(state.console, "ERROR creating binary output file!");
        consoleLineEnd(state.console);
        return;
    }
    writeChar(state.workFile, '$');
    std::uint32_t sum = 0;
    for (std::int32_t address = 0; address < state.paddr; ++address) {
        // Addresses a trailing ORG or DS left beyond the image hold no word:
        // they read as never-written slots.
        std::int32_t word = address < IMAGE_SIZE ? state.opcodeIndex[address] : 0x8000;
        writeHex4Reversed(state, word);
        sum += static_cast<std::uint32_t>(word);
    }
    writeHex4Reversed(state, static_cast<std::int32_t>((0u - sum) & 0xFFFFu));
    writeChar(state.workFile, '#');
    writeLineEnd(state.workFile);
    closeChannel(state.workFile);
}

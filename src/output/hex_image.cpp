#include "output/hex_image.h"

#include <cerrno>

#include "output/hex_digits.h"

void writeHexImageText(const AssemblyState& state, TextChannel& channel) {
    writeChar(channel, '$');
    std::uint32_t sum = 0;
    for (std::int32_t address = 0; address < state.paddr; ++address) {
        std::uint16_t word = programWord(state, address);
        writeHex4Reversed(channel, word);
        sum += word;
    }
    writeHex4Reversed(channel, static_cast<std::int32_t>((0u - sum) & 0xFFFFu));
    writeChar(channel, '#');
    writeLineEnd(channel);
}

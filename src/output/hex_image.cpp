#include "output/hex_image.h"

#include "output/hex_digits.h"
#include "state/report.h"

void writeHexImage(AssemblyState& state) {
    TextChannel& file = state.workFile;
    if (!createForWriting(file, state.baseName, state.baseNameLength, ".orx")) {
        reportFileProblem(state, FILE_HEX_IMAGE, file.path, openFailureReason(file));
        return;
    }
    writeChar(file, '$');
    std::uint32_t sum = 0;
    for (std::int32_t address = 0; address < state.paddr; ++address) {
        std::uint16_t word = programWord(state, address);
        writeHex4Reversed(file, word);
        sum += word;
    }
    writeHex4Reversed(file, static_cast<std::int32_t>((0u - sum) & 0xFFFFu));
    writeChar(file, '#');
    writeLineEnd(file);
    closeChannel(file);
}

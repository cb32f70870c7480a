#include "assembler/resolve.h"

#include "isa/instruction_set.h"

namespace {

bool slotIsProcessed(const AssemblyState& state, int address) {
    return address < state.paddr || state.wordStored[address];
}

void reportTarget(AssemblyState& state, const char* prefix, int symbol, const char* suffix) {
    ++state.errorCount;
    consoleText(state.console, prefix);
    consoleChars(state.console, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
    consoleText(state.console, suffix);
    consoleLineEnd(state.console);
}

// Tests a target for being defined and within the memory size; the tests are
// independent, so one target can draw both messages. Returns its value.
std::int32_t checkedTarget(AssemblyState& state, int symbol, const char* prefix) {
    if (state.symbolKinds[symbol] == UNDEF) reportTarget(state, prefix, symbol, " is undefined!");
    std::int32_t value = state.symbolValues[symbol];
    if (value < 0 || value > state.maxaddr) reportTarget(state, prefix, symbol, " is too large!");
    return value;
}

}  // namespace

void resolveAddresses(AssemblyState& state) {
    for (int address = 0; address < IMAGE_SIZE; ++address) {
        if (!slotIsProcessed(state, address)) continue;
        OperandFormat format = MnemonicTable[state.opcodeIndex[address]].format;
        // A target that was no name has been reported by its reader already;
        // its address field becomes 0 and nothing more is said.
        switch (format) {
        case F_RELATIVE: {
            int symbol = state.fieldA[address];
            if (symbol < 0) {
                state.fieldA[address] = 0;
                break;
            }
            const char* prefix = "*** Relative address ";
            std::int64_t distance =
                std::int64_t{checkedTarget(state, symbol, prefix)} - (address + 1);
            state.fieldA[address] = static_cast<std::int32_t>(distance & 0x1FF);
            if (distance < -256 || distance > 255) {
                reportTarget(state, prefix, symbol, " is too far from jump!");
            }
            break;
        }
        case F_ABSOLUTE: {
            int symbol = state.fieldA[address];
            state.fieldA[address] =
                symbol < 0 ? 0 : checkedTarget(state, symbol, "*** Absolute address ");
            break;
        }
        case F_LOAD_ADDR_LO: {
            int symbol = state.fieldB[address];
            state.fieldB[address] =
                symbol < 0 ? 0 : checkedTarget(state, symbol, "*** Lower half of address ") & 0xFF;
            break;
        }
        case F_LOAD_ADDR_HI: {
            int symbol = state.fieldB[address];
            state.fieldB[address] =
                symbol < 0 ? 0
                           : (checkedTarget(state, symbol, "*** Upper half of address ") >> 8) & 0xFF;
            break;
        }
        default:
            break;
        }
    }
}

void encodeWords(AssemblyState& state) {
    for (int address = 0; address < IMAGE_SIZE; ++address) {
        if (!slotIsProcessed(state, address)) continue;
        // Unsigned, so that the sum is taken modulo 2^32 whatever the fields hold.
        std::uint32_t word =
            static_cast<std::uint32_t>(MnemonicTable[state.opcodeIndex[address]].baseWord) +
            static_cast<std::uint32_t>(state.fieldA[address]) +
            16u * static_cast<std::uint32_t>(state.fieldB[address]) +
            256u * static_cast<std::uint32_t>(state.fieldC[address]);
        state.opcodeIndex[address] = static_cast<std::int32_t>(word);
    }
}

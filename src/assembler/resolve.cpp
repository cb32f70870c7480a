#include "assembler/resolve.h"

#include "isa/instruction_set.h"
#include "isa/operands.h"
#include "state/report.h"

namespace {

// "Relative address LOOP1 is undefined" and the like: the format's words for
// its target, then the name.
// A number target (the extended language's) is named by its address.
void reportTargetError(AssemblyState& state, MessageId message, std::int32_t address,
                       const char* targetText, int symbol) {
    char number[DECIMAL_SIZE];
    MessageArgument name = isNumberTarget(symbol)
                               ? textArgument(number, formatDecimal(numberTargetAddress(symbol), number))
                               : textArgument(state.symbols.symbolNames[symbol],
                                              state.symbols.symbolNameLengths[symbol]);
    reportResolutionError(state, message, address, {textArgument(targetText), name});
}

// A REG name as an address that the source defines after the line that
// names it (one defined before is said at that line, by its reader).
void registerAsTarget(AssemblyState& state, std::int32_t address, int symbol) {
    std::int32_t line = state.image.slotLine[address];
    if (state.extended) {
        reportResolutionError(state, MSG_REGISTER_IN_EXPRESSION, address, {});
    } else if (state.symbols.symbolLine[symbol] >= line) {
        warnAboutRegisterTarget(state, line, state.image.slotColumn[address], symbol);
    }
}

// Tests a target for being defined and within the memory size; the tests are
// independent, so one target can draw both messages. Returns its value.
std::int32_t checkedTarget(AssemblyState& state, std::int32_t address, int symbol,
                           const char* targetText, bool secondWord) {
    std::int32_t value;
    if (isNumberTarget(symbol)) {
        value = numberTargetAddress(symbol);
    } else {
        SymbolKind kind = state.symbols.symbolKinds[symbol];
        if (kind == UNDEF) reportTargetError(state, MSG_TARGET_UNDEFINED, address, targetText, symbol);
        // An LDA's two words name one target: said once, at the first.
        if (kind == REG && !secondWord) registerAsTarget(state, address, symbol);
        value = state.symbols.symbolValues[symbol];
    }
    if (value < 0 || value > state.maxaddr) {
        reportTargetError(state, MSG_TARGET_TOO_LARGE, address, targetText, symbol);
    }
    return value;
}

}  // namespace

void resolveAddresses(AssemblyState& state) {
    for (int address = 0; address < IMAGE_SIZE; ++address) {
        if (!state.image.wordStored[address]) continue;
        // A later PRAM can lower the memory size under words already
        // stored: the program-memory file would lose them.
        if (address > state.maxaddr) {
            reportResolutionError(state, MSG_WORD_BEYOND_MEMORY, address, {decimalArgument(address)});
        }
        const FormatEntry& format = formatOf(MnemonicTable[state.image.opcodeIndex[address]].format);
        for (const OperandPlace& place : format.operands) {
            if (!isTarget(place.kind)) continue;
            std::int32_t& field = place.field == 0 ? state.image.fieldA[address] : state.image.fieldB[address];
            int symbol = field;
            // A target that was no name has been reported by its reader
            // already; its field becomes 0 and nothing more is said.
            if (symbol == -1) {
                field = 0;
                continue;
            }
            std::int32_t value = checkedTarget(state, address, symbol, format.targetText,
                                               place.kind == OP_ADDRESS_HIGH);
            switch (place.kind) {
            case OP_RELATIVE: {
                std::int64_t distance = std::int64_t{value} - (address + 1);
                std::int64_t reach = std::int64_t{1} << (place.bits - 1);
                field = static_cast<std::int32_t>(distance & ((1 << place.bits) - 1));
                if (distance < -reach || distance >= reach) {
                    reportTargetError(state, MSG_TARGET_TOO_FAR, address, format.targetText,
                                      symbol);
                }
                break;
            }
            case OP_ADDRESS_LOW:
                field = value & 0xFF;
                break;
            case OP_ADDRESS_HIGH:
                field = (value >> 8) & 0xFF;
                break;
            default:  // OP_ABSOLUTE
                field = value;
                break;
            }
        }
    }
}

void encodeWords(AssemblyState& state) {
    for (int address = 0; address < IMAGE_SIZE; ++address) {
        if (!state.image.wordStored[address]) {
            state.image.words[address] = address < state.paddr ? NEVER_WRITTEN_WORD : 0;
            continue;
        }
        // Unsigned, so that the sum is taken modulo 2^32 whatever the fields hold.
        std::uint32_t word =
            static_cast<std::uint32_t>(MnemonicTable[state.image.opcodeIndex[address]].baseWord) +
            static_cast<std::uint32_t>(state.image.fieldA[address]) +
            16u * static_cast<std::uint32_t>(state.image.fieldB[address]) +
            256u * static_cast<std::uint32_t>(state.image.fieldC[address]);
        state.image.words[address] = static_cast<std::uint16_t>(word);
    }
}

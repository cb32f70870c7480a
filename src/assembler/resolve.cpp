#include "assembler/resolve.h"

#include "isa/expression.h"
#include "isa/instruction_set.h"
#include "isa/operands.h"
#include "isa/suggestions.h"
#include "state/report.h"

namespace {

// A format names its target in reports exactly when it has one, so that the
// words without a target are passed over by their missing text.
constexpr bool targetTextMeansTarget() {
    for (const FormatEntry& entry : FormatTable) {
        bool target = false;
        for (const OperandPlace& place : entry.operands) target = target || isTarget(place.kind);
        if (target != (entry.targetText != nullptr)) return false;
    }
    return true;
}
static_assert(targetTextMeansTarget(), "a format has a target text exactly when it has a target operand");

// "Relative address LOOP1 is undefined" and the like: the format's words for
// its target, then the name.
// A number target (the extended language's) is named by its address.
void reportTargetError(AssemblyState& state, CheckedMessage<2> message, std::int32_t address,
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
        reportResolutionError(state, MSG_REGISTER_IN_EXPRESSION, address,
                              {shownArgument(state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol])});
    } else if (state.symbols.symbolLine[symbol] >= line) {
        warnAboutRegisterTarget(state, SourcePlace{line, state.image.slotColumn[address]}, symbol);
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
        if (kind == UNDEF) {
            reportTargetError(state, MSG_TARGET_UNDEFINED, address, targetText, symbol);
            suggestSymbol(state, symbol, SourcePlace{state.image.slotLine[address], state.image.slotColumn[address]},
                          symbolKindBit(PADDR));
        }
        // An LDA's two words name one target: said once, at the first.
        if (kind == REG && !secondWord) registerAsTarget(state, address, symbol);
        // The extended language's constants are 32-bit: a target is tested
        // on the whole value, never on its cut.
        value = state.extended && kind == DATA ? state.symbols.symbolFullValues[symbol] : state.symbols.symbolValues[symbol];
    }
    if (value < 0 || value > state.maxaddr) {
        reportTargetError(state, MSG_TARGET_TOO_LARGE, address, targetText, symbol);
    }
    return value;
}

// The EQUs that name later symbols, in the order they depend on each other:
// each round evaluates those whose names are all known; what is left when a
// round makes no progress is a cycle.
void resolveKeptConstants(AssemblyState& state) {
    ExpressionTables& tables = state.expressions;
    bool progress = true;
    while (progress) {
        progress = false;
        for (int i = 0; i < tables.keptCount; ++i) {
            KeptExpression& kept = tables.kept[i];
            if (kept.use != KEPT_EQU || kept.done) continue;
            std::int32_t value = 0;
            ExpressionOutcome outcome = evaluateKept(state, kept, value);
            if (outcome == EXPRESSION_FORWARD) continue;
            // A constant keeps its whole 32-bit value: each use checks its range.
            if (outcome != EXPRESSION_VALUE) value = 0;
            state.symbols.symbolValues[kept.where] = value & 0xFFFF;
            state.symbols.symbolFullValues[kept.where] = value;
            state.symbols.symbolPending[kept.where] = false;
            kept.done = true;
            progress = true;
        }
    }
    for (int i = 0; i < tables.keptCount; ++i) {
        KeptExpression& kept = tables.kept[i];
        if (kept.use != KEPT_EQU || kept.done) continue;
        reportLateError(state, MSG_CIRCULAR_DEFINITION, SourcePlace{kept.line, kept.column},
                        {shownArgument(state.symbols.symbolNames[kept.where],
                                       state.symbols.symbolNameLengths[kept.where])});
        kept.done = true;
    }
    // The values of a cycle stay 0.
    for (int i = 0; i < tables.keptCount; ++i) {
        if (tables.kept[i].use == KEPT_EQU) state.symbols.symbolPending[tables.kept[i].where] = false;
    }
}

// Whether the slot still holds the word of the statement that kept the
// expression: an ORG back can have a later line store its own word there,
// which the value must not change.
bool ownsSlot(const AssemblyState& state, const KeptExpression& kept, std::int32_t address) {
    return address < IMAGE_SIZE && state.image.slotLine[address] == kept.line;
}

// A kept operand's value, checked by its reader's range and cut as the
// reader cuts it, into the fields of its slot (and the next, for LOAD).
void fillKeptField(AssemblyState& state, const KeptExpression& kept, std::int32_t value) {
    OperandKind kind = static_cast<OperandKind>(kept.operandKind);
    std::int32_t lowest = -32768;
    std::int32_t highest = 65535;
    CheckedMessage<2> outOfRange = MSG_IMM16_RANGE;
    switch (kind) {
    case OP_CONST4: lowest = 0; highest = 15; outOfRange = MSG_CONSTANT_RANGE; break;
    case OP_PORT: lowest = 0; highest = 127; outOfRange = MSG_PORT_RANGE; break;
    case OP_IMM8:
    case OP_COUNT8: lowest = -128; highest = 255; outOfRange = MSG_IMM8_RANGE; break;
    default: break;
    }
    if (value < lowest || value > highest) {
        // The operand's text is gone with its line: the value alone.
        reportLateError(state, outOfRange, SourcePlace{kept.line, kept.column},
                        {decimalArgument(value), textArgument("", 0)});
        return;
    }
    std::int32_t address = kept.where;
    if (kind == OP_COUNT8) {
        value &= 0xFF;
        if (value < 2) {
            reportLateError(state, MSG_REPEAT_COUNT, SourcePlace{kept.line, kept.column},
                            {decimalArgument(value), textArgument("", 0)});
        }
        if (ownsSlot(state, kept, address)) state.image.fieldA[address] = value < 2 ? 0 : value - 2;
        return;
    }
    // The format of the statement that kept it, whatever stands there now.
    const FormatEntry& format = formatOf(static_cast<OperandFormat>(kept.format));
    for (const OperandPlace& place : format.operands) {
        if (place.kind != kind) continue;
        std::int32_t mask = (1 << place.bits) - 1;
        if (ownsSlot(state, kept, address)) {
            (place.field == 0 ? state.image.fieldA : state.image.fieldB)[address] = value & mask;
        }
        if (format.words == 2 && ownsSlot(state, kept, address + 1)) {
            (place.field == 0 ? state.image.fieldA : state.image.fieldB)[address + 1] =
                (value >> place.bits) & mask;
        }
        return;
    }
}

// A target expression that named a later label: its address, as a number
// target for the resolution that follows.
void fillKeptTarget(AssemblyState& state, const KeptExpression& kept, std::int32_t value) {
    if (value < 0 || value > HIGHEST_NUMBER_TARGET) {
        reportLateError(state, MSG_ADDRESS_RANGE, SourcePlace{kept.line, kept.column},
                        {decimalArgument(value), textArgument("", 0)});
        return;
    }
    std::int32_t address = kept.where;
    OperandKind kind = static_cast<OperandKind>(kept.operandKind);
    if (kind == OP_ADDRESS_LOW) {
        if (ownsSlot(state, kept, address)) state.image.fieldB[address] = NUMBER_TARGET - value;
        if (ownsSlot(state, kept, address + 1)) state.image.fieldB[address + 1] = NUMBER_TARGET - value;
    } else if (ownsSlot(state, kept, address)) {
        state.image.fieldA[address] = NUMBER_TARGET - value;
    }
}

void resolveKeptExpressions(AssemblyState& state) {
    resolveKeptConstants(state);
    ExpressionTables& tables = state.expressions;
    for (int i = 0; i < tables.keptCount; ++i) {
        const KeptExpression& kept = tables.kept[i];
        if (kept.use == KEPT_EQU) continue;
        std::int32_t value = 0;
        if (evaluateKept(state, kept, value) != EXPRESSION_VALUE) continue;
        if (kept.use == KEPT_TARGET) {
            fillKeptTarget(state, kept, value);
        } else {
            fillKeptField(state, kept, value);
        }
    }
}

}  // namespace

void resolveAddresses(AssemblyState& state) {
    if (state.expressions.keptCount > 0) resolveKeptExpressions(state);
    for (int address = 0; address < IMAGE_SIZE; ++address) {
        if (!state.image.wordStored[address]) continue;
        // A later PRAM can lower the memory size under words already
        // stored: the program-memory file would lose them.
        if (address > state.maxaddr) {
            reportResolutionError(state, MSG_WORD_BEYOND_MEMORY, address, {decimalArgument(address)});
        }
        const FormatEntry& format = formatOf(MnemonicTable[state.image.opcodeIndex[address]].format);
        if (format.targetText == nullptr) continue;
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

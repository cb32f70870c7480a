#include "isa/operands.h"

#include <cstdint>
#include <cstring>

#include "isa/expression.h"
#include "isa/instruction_set.h"
#include "isa/suggestions.h"
#include "isa/tokenizer.h"
#include "state/report.h"

namespace {

// An operand out of range, at the last token or expression read: its value
// and, where its text says more than the value (an expression, a name,
// another base), that text: "415 (CMD_JEDEC + 0x100)". The reports stay out
// of line: their buffers would widen the readers' frames on every operand.
[[gnu::noinline]] void reportOutOfRange(AssemblyState& state, CheckedMessage<2> message, std::int32_t value) {
    const char* text = state.lineText + state.tokenColumn - 1;
    int length = state.tokenEnd - state.tokenColumn;
    if (length > 0 && text[0] == '+') {
        ++text;
        --length;
    }
    char digits[DECIMAL_SIZE];
    int count = formatDecimal(value, digits);
    char shown[LINE_TEXT_SIZE + 3];
    int shownLength = 0;
    if (length > 0 && (length != count || std::memcmp(text, digits, static_cast<std::size_t>(count)) != 0)) {
        shown[0] = ' ';
        shown[1] = '(';
        std::memcpy(shown + 2, text, static_cast<std::size_t>(length));
        shown[length + 2] = ')';
        shownLength = length + 3;
    }
    reportError(state, message, state.tokenColumn, {decimalArgument(value), shownArgument(shown, shownLength)});
}

// A reader's "Missing" message, with what stands instead, if anything.
[[gnu::noinline]] void reportMissing(AssemblyState& state, CheckedMessage<1> message) {
    char shown[LINE_TEXT_SIZE + 16];
    reportError(state, message, state.tokenColumn, {foundArgument(state, shown)});
}

// A name that an operand refused, at the last token or expression read.
[[gnu::noinline]] void reportRefusedName(AssemblyState& state, CheckedMessage<1> message, int symbol) {
    reportError(state, message, state.tokenColumn,
                {shownArgument(state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol])});
}

// The extended language's operand: an expression. A forward reference is
// left in the scratch nodes for the statement to keep (forwardValue), and
// reads 0 until it is evaluated after the last line.
Expression readExtendedOperand(AssemblyState& state) {
    state.expressions.forwardValue = false;
    Expression expression = readExpression(state);
    state.tokenColumn = expression.column;
    state.tokenEnd = expression.endColumn;
    if (expression.outcome == EXPRESSION_FORWARD) {
        state.expressions.forwardValue = true;
        state.expressions.forwardColumn = expression.column;
    }
    return expression;
}

std::int32_t readExtendedTarget(AssemblyState& state, CheckedMessage<1> missing) {
    Expression expression = readExtendedOperand(state);
    int symbol = expression.symbol;
    switch (expression.outcome) {
    case EXPRESSION_MISSING:
        reportMissing(state, missing);
        return -1;
    case EXPRESSION_FAILED:
        return -1;
    case EXPRESSION_FORWARD:
        // A lone name stays the name, as in base: resolution names it.
        if (symbol != 0) {
            state.expressions.forwardValue = false;
            return symbol;
        }
        return -1;
    default:
        break;
    }
    if (symbol != 0) return symbol;
    if (expression.value >= 0 && expression.value <= HIGHEST_NUMBER_TARGET) return NUMBER_TARGET - expression.value;
    reportOutOfRange(state, MSG_ADDRESS_RANGE, expression.value);
    return -1;
}

// The small constants of the extended language: a lone name keeps base's
// rule (an EQU constant in range), any other expression its range.
std::int32_t readExtendedBounded(AssemblyState& state, std::int32_t highest, CheckedMessage<2> outOfRange,
                                 CheckedMessage<1> refusedSymbol, CheckedMessage<1> missing) {
    Expression expression = readExtendedOperand(state);
    int symbol = expression.symbol;
    switch (expression.outcome) {
    case EXPRESSION_MISSING:
        reportMissing(state, missing);
        return 0;
    case EXPRESSION_VALUE:
        if (symbol != 0 && state.symbols.symbolKinds[symbol] != DATA) {
            reportRefusedName(state, refusedSymbol, symbol);
            return 0;
        }
        if (expression.value >= 0 && expression.value <= highest) return expression.value;
        if (symbol != 0) {
            reportRefusedName(state, refusedSymbol, symbol);
        } else {
            reportOutOfRange(state, outOfRange, expression.value);
        }
        return 0;
    default:
        return 0;
    }
}

std::int32_t readExtendedValue(AssemblyState& state, std::int32_t lowest, std::int32_t highest,
                               std::uint32_t mask, CheckedMessage<2> outOfRange, CheckedMessage<1> missing,
                               bool& accepted) {
    accepted = false;
    Expression expression = readExtendedOperand(state);
    switch (expression.outcome) {
    case EXPRESSION_MISSING:
        reportMissing(state, missing);
        return 0;
    case EXPRESSION_FORWARD:
        accepted = true;
        state.valueRead = 0;
        return 0;
    case EXPRESSION_VALUE:
        if (expression.value >= lowest && expression.value <= highest) {
            accepted = true;
            state.valueRead = expression.value;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(expression.value) & mask);
        }
        reportOutOfRange(state, outOfRange, expression.value);
        return 0;
    default:
        return 0;
    }
}

// The extended language takes a number as the address itself; whether it
// lies within the memory is tested with the labels, after the last line.
std::int32_t readTarget(AssemblyState& state, CheckedMessage<1> missing) {
    if (state.extended) return readExtendedTarget(state, missing);
    Token token = nextToken(state);
    if (token.kind == TK_SYMBOL) {
        // A REG name already defined is said at its line; one defined
        // later, after the last line (see resolve.cpp).
        if (state.symbols.symbolKinds[token.value] == REG) {
            if (state.extended) {
                reportRefusedName(state, MSG_REGISTER_IN_EXPRESSION, token.value);
                return -1;
            }
            warnAboutRegisterTarget(state, here(state, state.tokenColumn), token.value);
        }
        return token.value;
    }
    if (token.kind == TK_NUMBER && state.extended) {
        if (token.value >= 0 && token.value <= HIGHEST_NUMBER_TARGET) return NUMBER_TARGET - token.value;
        reportOutOfRange(state, MSG_ADDRESS_RANGE, token.value);
        return -1;
    }
    reportMissing(state, missing);
    return -1;
}

// A name's value that the reader must cut to fit: base cuts it with a
// warning, the extended language refuses it as it refuses such a number.
bool nameValueFits(AssemblyState& state, int symbol, std::int32_t value, std::int32_t lowest,
                   std::int32_t highest, CheckedMessage<2> outOfRange) {
    if (value >= lowest && value <= highest) return true;
    if (state.extended) {
        reportOutOfRange(state, outOfRange, value);
        return false;
    }
    reportWarning(state, MSG_NAME_VALUE_CUT, here(state, state.tokenColumn),
                  {decimalArgument(value), decimalArgument(highest > 255 ? 16 : 8),
                   shownArgument(state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol])});
    return true;
}

// The shared rule of the small constants: a number in range, or a DATA
// symbol whose value is in range.
std::int32_t readBounded(AssemblyState& state, std::int32_t highest, CheckedMessage<2> outOfRange,
                         CheckedMessage<1> refusedSymbol, CheckedMessage<1> missing) {
    if (state.extended) return readExtendedBounded(state, highest, outOfRange, refusedSymbol, missing);
    Token token = nextToken(state);
    if (token.kind == TK_NUMBER) {
        if (token.value >= 0 && token.value <= highest) return token.value;
        reportOutOfRange(state, outOfRange, token.value);
    } else if (token.kind == TK_SYMBOL) {
        std::int32_t value = state.symbols.symbolValues[token.value];
        if (state.symbols.symbolKinds[token.value] == DATA && value >= 0 && value <= highest) return value;
        reportRefusedName(state, refusedSymbol, token.value);
    } else {
        reportMissing(state, missing);
    }
    return 0;
}

// The shared rule of the 8- and 16-bit values: a number in range, or a
// DATA or DADDR symbol of any value; the result is cut to its low bits.
std::int32_t readValue(AssemblyState& state, std::int32_t lowest, std::int32_t highest,
                       std::uint32_t mask, CheckedMessage<2> outOfRange, CheckedMessage<1> missing,
                       bool& accepted) {
    if (state.extended) return readExtendedValue(state, lowest, highest, mask, outOfRange, missing, accepted);
    accepted = false;
    Token token = nextToken(state);
    if (token.kind == TK_NUMBER) {
        if (token.value >= lowest && token.value <= highest) {
            accepted = true;
            state.valueRead = token.value;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(token.value) & mask);
        }
        reportOutOfRange(state, outOfRange, token.value);
    } else if (token.kind == TK_SYMBOL) {
        SymbolKind kind = state.symbols.symbolKinds[token.value];
        if (kind == DATA || kind == DADDR) {
            std::int32_t full = state.symbols.symbolFullValues[token.value];
            if (!nameValueFits(state, token.value, full, lowest, highest, outOfRange)) return 0;
            accepted = true;
            state.valueRead = full;
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(state.symbols.symbolValues[token.value]) & mask);
        }
        reportRefusedName(state, MSG_VALUE_SYMBOL, token.value);
    } else {
        reportMissing(state, missing);
    }
    return 0;
}

}  // namespace

std::int32_t readRelativeTarget(AssemblyState& state) {
    return readTarget(state, MSG_RELATIVE_MISSING);
}

std::int32_t readAbsoluteTarget(AssemblyState& state) {
    return readTarget(state, MSG_ABSOLUTE_MISSING);
}

std::int32_t readConst4(AssemblyState& state) {
    return readBounded(state, 15, MSG_CONSTANT_RANGE, MSG_CONSTANT_SYMBOL, MSG_CONSTANT_MISSING);
}

std::int32_t readPort(AssemblyState& state) {
    return readBounded(state, 127, MSG_PORT_RANGE, MSG_PORT_SYMBOL, MSG_PORT_MISSING);
}

std::int32_t readImm8(AssemblyState& state, bool& accepted) {
    return readValue(state, -128, 255, 0xFFu, MSG_IMM8_RANGE, MSG_IMM8_MISSING, accepted);
}

std::int32_t readImm16(AssemblyState& state) {
    bool accepted;
    return readValue(state, -32768, 65535, 0xFFFFu, MSG_IMM16_RANGE, MSG_IMM16_MISSING, accepted);
}

std::int32_t readConstantValue(AssemblyState& state) {
    if (!state.extended) return readImm16(state);
    // Expressions are 32-bit: the constant keeps its whole value, and each
    // use checks its own range.
    bool accepted;
    return readExtendedValue(state, INT32_MIN, INT32_MAX, 0xFFFFu, MSG_IMM16_RANGE, MSG_IMM16_MISSING, accepted);
}

void warnAboutRegisterTarget(AssemblyState& state, SourcePlace place, int symbol) {
    reportWarning(state, MSG_REGISTER_AS_ADDRESS, place,
                  {shownArgument(state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol])});
}

void expectComma(AssemblyState& state) {
    if (nextToken(state).kind != TK_COMMA) reportMissing(state, MSG_MISSING_COMMA);
}

std::int32_t readRegister(AssemblyState& state) {
    Token token = nextToken(state, PLACE_REGISTER);
    if (token.kind == TK_REGISTER) return token.value;
    if (token.kind == TK_SYMBOL) {
        if (state.symbols.symbolKinds[token.value] == REG) return state.symbols.symbolValues[token.value];
        reportRefusedName(state, MSG_REGISTER_SYMBOL, token.value);
        if (state.symbols.symbolKinds[token.value] == UNDEF) suggestRegister(state, token.value, state.tokenColumn);
    } else {
        reportMissing(state, MSG_INVALID_REGISTER);
    }
    return 0;
}

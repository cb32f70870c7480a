#include "isa/operands.h"

#include <cstdio>

#include "isa/tokenizer.h"
#include "state/report.h"

namespace {

// The extended language takes a number as the address itself; whether it
// lies within the memory is tested with the labels, after the last line.
std::int32_t readTarget(AssemblyState& state, const char* missing) {
    Token token = nextToken(state);
    if (token.kind == TK_SYMBOL) {
        // A REG name already defined is said at its line; one defined
        // later, after the last line (see resolve.cpp).
        if (state.symbols.symbolKinds[token.value] == REG) {
            if (state.extended) {
                reportError(state, "Register in expression", state.tokenColumn);
                return -1;
            }
            warnAboutRegisterTarget(state, state.lineNumber, state.tokenColumn, token.value);
        }
        return token.value;
    }
    if (token.kind == TK_NUMBER && state.extended) {
        if (token.value >= 0 && token.value <= HIGHEST_NUMBER_TARGET) return NUMBER_TARGET - token.value;
        reportError(state, "Address not 0-65535", state.tokenColumn);
        return -1;
    }
    reportError(state, missing, state.tokenColumn);
    return -1;
}

// A name's value that the reader must cut to fit: base cuts it with a
// warning, the extended language refuses it as it refuses such a number.
bool nameValueFits(AssemblyState& state, int symbol, std::int32_t value, std::int32_t lowest,
                   std::int32_t highest, const char* outOfRange) {
    if (value >= lowest && value <= highest) return true;
    if (state.extended) {
        reportError(state, outOfRange, state.tokenColumn);
        return false;
    }
    char message[96];
    std::snprintf(message, sizeof message, "the name's value %d does not fit, and only its low %d bits are kept: ",
                  static_cast<int>(value), highest > 255 ? 16 : 8);
    reportWarning(state, state.lineNumber, state.tokenColumn, message, state.symbols.symbolNames[symbol],
                  state.symbols.symbolNameLengths[symbol]);
    return true;
}

// The shared rule of the small constants: a number in range, or a DATA
// symbol whose value is in range.
std::int32_t readBounded(AssemblyState& state, std::int32_t highest, const char* outOfRange,
                         const char* refusedSymbol, const char* missing) {
    Token token = nextToken(state);
    if (token.kind == TK_NUMBER) {
        if (token.value >= 0 && token.value <= highest) return token.value;
        reportError(state, outOfRange, state.tokenColumn);
    } else if (token.kind == TK_SYMBOL) {
        std::int32_t value = state.symbols.symbolValues[token.value];
        if (state.symbols.symbolKinds[token.value] == DATA && value >= 0 && value <= highest) return value;
        reportError(state, refusedSymbol, state.tokenColumn);
    } else {
        reportError(state, missing, state.tokenColumn);
    }
    return 0;
}

// The shared rule of the 8- and 16-bit values: a number in range, or a
// DATA or DADDR symbol of any value; the result is cut to its low bits.
std::int32_t readValue(AssemblyState& state, std::int32_t lowest, std::int32_t highest,
                       std::uint32_t mask, const char* outOfRange, const char* missing,
                       bool& accepted) {
    accepted = false;
    Token token = nextToken(state);
    if (token.kind == TK_NUMBER) {
        if (token.value >= lowest && token.value <= highest) {
            accepted = true;
            state.valueRead = token.value;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(token.value) & mask);
        }
        reportError(state, outOfRange, state.tokenColumn);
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
        reportError(state, "Undefined symbol or wrong type of symbol", state.tokenColumn);
    } else {
        reportError(state, missing, state.tokenColumn);
    }
    return 0;
}

}  // namespace

std::int32_t readRelativeTarget(AssemblyState& state) {
    return readTarget(state, "Relative address missing");
}

std::int32_t readAbsoluteTarget(AssemblyState& state) {
    return readTarget(state, "Absolute address missing");
}

std::int32_t readConst4(AssemblyState& state) {
    return readBounded(state, 15, "Constant not 0-15",
                       "Undefined symbol or wrong type or value not 0-15", "Missing constant");
}

std::int32_t readPort(AssemblyState& state) {
    return readBounded(state, 127, "Port number not 0-127",
                       "Undefined symbol or wrong type or value not 0-127",
                       "Missing constant or port number");
}

std::int32_t readImm8(AssemblyState& state, bool& accepted) {
    return readValue(state, -128, 255, 0xFFu, "Immediate data not betwwen -128 and +255",
                     "Missing 8-bit data", accepted);
}

std::int32_t readImm16(AssemblyState& state) {
    bool accepted;
    return readValue(state, -32768, 65535, 0xFFFFu,
                     "Immediate data not betwwen -32,768 and +65,536", "Missing 16-bit data",
                     accepted);
}

void expectComma(AssemblyState& state) {
    if (nextToken(state).kind != TK_COMMA) reportError(state, "Missing comma", state.tokenColumn);
}

std::int32_t readRegister(AssemblyState& state) {
    state.tokenPlace = PLACE_REGISTER;
    Token token = nextToken(state);
    if (token.kind == TK_REGISTER) return token.value;
    if (token.kind == TK_SYMBOL) {
        if (state.symbols.symbolKinds[token.value] == REG) return state.symbols.symbolValues[token.value];
        reportError(state, "Undefined symbol or wrong type or value out of range", state.tokenColumn);
    } else {
        reportError(state, "Invalid register", state.tokenColumn);
    }
    return 0;
}

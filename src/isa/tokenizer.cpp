#include "isa/tokenizer.h"

#include <cstring>

#include "isa/instruction_set.h"

namespace {

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::uint32_t hashSymbolName(const char* name, int length) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    }
    return hash & (SYMBOL_INDEX_SIZE - 1);
}

bool sameName(const AssemblyState& state, int symbol, const char* name, int length) {
    return state.symbolNameLengths[symbol] == length &&
           std::memcmp(state.symbolNames[symbol], name, static_cast<std::size_t>(length)) == 0;
}

int enterSymbol(AssemblyState& state, const char* name, int length) {
    int symbol = ++state.symbolCount;
    std::memcpy(state.symbolNames[symbol], name, static_cast<std::size_t>(length));
    state.symbolNames[symbol][length] = '\0';
    state.symbolNameLengths[symbol] = static_cast<std::uint8_t>(length);
    state.symbolKinds[symbol] = UNDEF;
    state.symbolValues[symbol] = 0;
    std::uint32_t pos = hashSymbolName(name, length);
    while (state.symbolIndex[pos] != 0) pos = (pos + 1) & (SYMBOL_INDEX_SIZE - 1);
    state.symbolIndex[pos] = static_cast<std::int16_t>(symbol);
    return symbol;
}

// All arithmetic is unsigned, so that it wraps modulo 2^32 as the language
// says and never overflows a signed integer.
std::int32_t readNumber(AssemblyState& state) {
    const char* text = state.lineText;
    char first = text[state.scanPos - 1];
    std::uint32_t value = 0;
    if (first == '#') {
        ++state.scanPos;
        while (state.scanPos <= state.lineLength &&
               (text[state.scanPos - 1] == '0' || text[state.scanPos - 1] == '1')) {
            value = 2 * value + static_cast<std::uint32_t>(text[state.scanPos - 1] - '0');
            ++state.scanPos;
        }
    } else if (first == '$') {
        ++state.scanPos;
        while (state.scanPos <= state.lineLength) {
            unsigned char c = static_cast<unsigned char>(text[state.scanPos - 1]);
            std::uint32_t digit;
            if (isDigit(c)) {
                digit = c - '0';
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10u;
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10u;
            } else {
                break;
            }
            value = 16 * value + digit;
            ++state.scanPos;
        }
    } else {
        if (first == '+' || first == '-') ++state.scanPos;
        while (state.scanPos <= state.lineLength &&
               isDigit(static_cast<unsigned char>(text[state.scanPos - 1]))) {
            value = 10 * value + static_cast<std::uint32_t>(text[state.scanPos - 1] - '0');
            ++state.scanPos;
        }
        if (first == '-') value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

Token readIdentifier(AssemblyState& state) {
    // A longer name keeps its first 31 characters and its last one.
    char name[SYMBOL_NAME_SIZE];
    int length = 0;
    while (state.scanPos <= state.lineLength) {
        unsigned char c = static_cast<unsigned char>(state.lineText[state.scanPos - 1]);
        if (!isLetter(c) && !isDigit(c)) break;
        if (length < SYMBOL_NAME_SIZE) ++length;
        name[length - 1] = static_cast<char>(c);
        ++state.scanPos;
    }
    int found = findRegister(name, length);
    if (found >= 0) return {TK_REGISTER, found};
    found = findMnemonic(name, length);
    if (found >= 0) return {TK_MNEMONIC, found};
    found = findSymbol(state, name, length);
    if (found > 0) return {TK_SYMBOL, found};
    if (state.symbolCount < MAX_SYMBOL) return {TK_SYMBOL, enterSymbol(state, name, length)};
    reportError(state, "Symbol table overflow");
    return {TK_SYMBOL, state.symbolCount};
}

}  // namespace

int findSymbol(const AssemblyState& state, const char* name, int length) {
    std::uint32_t pos = hashSymbolName(name, length);
    for (;;) {
        int symbol = state.symbolIndex[pos];
        if (symbol == 0) return 0;
        if (sameName(state, symbol, name, length)) return symbol;
        pos = (pos + 1) & (SYMBOL_INDEX_SIZE - 1);
    }
}

Token nextToken(AssemblyState& state) {
    while (state.scanPos <= state.lineLength &&
           static_cast<unsigned char>(state.lineText[state.scanPos - 1]) <= 32) {
        ++state.scanPos;
    }
    if (state.scanPos > state.lineLength) return {TK_END, 0};
    unsigned char c = static_cast<unsigned char>(state.lineText[state.scanPos - 1]);
    switch (c) {
    case ';':
        state.scanPos = state.lineLength + 1;  // the rest of the line is a comment
        return {TK_END, 0};
    case ',':
        ++state.scanPos;
        return {TK_COMMA, 0};
    case ':':
        ++state.scanPos;
        return {TK_COLON, 0};
    case '#':
    case '$':
    case '+':
    case '-':
        return {TK_NUMBER, readNumber(state)};
    default:
        if (isDigit(c)) return {TK_NUMBER, readNumber(state)};
        if (isLetter(c)) return readIdentifier(state);
        reportError(state, "Syntax error");
        return {TK_ERROR, 0};
    }
}

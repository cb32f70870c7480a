#include "isa/tokenizer.h"

#include <cstring>

#include "isa/instruction_set.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

constexpr unsigned char LAST_BLANK = 32;  // codes 0 to 32 are blanks

// Character classes by code; codes 128 to 255 belong to none of them.
enum : std::uint8_t { CHAR_LETTER = 1, CHAR_DIGIT = 2 };

constexpr struct CharClasses {
    std::uint8_t of[256];
    constexpr CharClasses() : of() {
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = CHAR_LETTER;
        for (int c = 'a'; c <= 'z'; ++c) of[c] = CHAR_LETTER;
        for (int c = '0'; c <= '9'; ++c) of[c] = CHAR_DIGIT;
    }
} Classes;

bool isLetter(unsigned char c) { return Classes.of[c] == CHAR_LETTER; }
bool isDigit(unsigned char c) { return Classes.of[c] == CHAR_DIGIT; }
bool isIdentifierChar(unsigned char c) { return Classes.of[c] != 0; }

int hexDigitValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a number that starts at text[pos] and returns it; pos ends on the
// first character that is not a digit of its base. All arithmetic is
// unsigned, so that it wraps modulo 2^32 as the language says and never
// overflows a signed integer; `wrapped` tells that it did. A prefix or sign
// with no digit gives 0.
std::int32_t readNumber(const unsigned char* text, int& pos, int end, bool& wrapped) {
    unsigned char first = text[pos];
    std::uint32_t value = 0;
    wrapped = false;
    if (first == '#') {
        for (++pos; pos < end && (text[pos] == '0' || text[pos] == '1'); ++pos) {
            wrapped |= value >> 31 != 0;
            value = 2 * value + (text[pos] - '0');
        }
    } else if (first == '$') {
        int digit;
        for (++pos; pos < end && (digit = hexDigitValue(text[pos])) >= 0; ++pos) {
            wrapped |= value >> 28 != 0;
            value = 16 * value + static_cast<std::uint32_t>(digit);
        }
    } else {
        if (first == '+' || first == '-') ++pos;
        for (; pos < end && isDigit(text[pos]); ++pos) {
            std::uint64_t wide = 10 * std::uint64_t{value} + (text[pos] - '0');
            wrapped |= wide > 0xFFFFFFFFu;
            value = static_cast<std::uint32_t>(wide);
        }
        if (first == '-') value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

// The command line warns about a number that wrapped: the language keeps
// its value modulo 2^32 without a word.
Token numberToken(AssemblyState& state, const unsigned char* text, int& pos, int end) {
    int start = pos;
    bool wrapped;
    std::int32_t value = readNumber(text, pos, end, wrapped);
    if (wrapped) {
        reportWarning(state, MSG_NUMBER_WRAPPED, state.lineNumber, start + 1,
                      {shownArgument(reinterpret_cast<const char*>(text) + start, pos - start)});
    }
    return {TK_NUMBER, value};
}

// Reads the identifier that starts at text[pos] and looks it up: registers,
// then mnemonics, then symbols; a new name enters the symbol table.
Token readIdentifier(AssemblyState& state, const unsigned char* text, int& pos, int end) {
    // A longer name keeps its first 31 characters and its last one.
    int start = pos;
    while (pos < end && isIdentifierChar(text[pos])) ++pos;
    char name[SYMBOL_NAME_SIZE];
    int length = pos - start;
    if (length > SYMBOL_NAME_SIZE) {
        std::memcpy(name, text + start, SYMBOL_NAME_SIZE - 1);
        name[SYMBOL_NAME_SIZE - 1] = static_cast<char>(text[pos - 1]);
        length = SYMBOL_NAME_SIZE;
    } else {
        std::memcpy(name, text + start, static_cast<std::size_t>(length));
    }
    int found = findRegister(name, length);
    if (found >= 0) return {TK_REGISTER, found};
    std::uint32_t hash = hashName(name, length);
    found = findMnemonic(name, length, hash);
    if (found >= 0) return {TK_MNEMONIC, found};
    found = findSymbol(state, name, length, hash);
    if (found > 0) return {TK_SYMBOL, found};
    if (state.symbols.symbolCount < MAX_SYMBOL) return {TK_SYMBOL, enterSymbol(state, name, length, hash)};
    state.scanPos = pos + 1;  // the name is consumed before the error is reported
    reportError(state, MSG_SYMBOL_TABLE_OVERFLOW, state.tokenColumn);
    return {TK_SYMBOL, state.symbols.symbolCount};
}

}  // namespace

Token nextToken(AssemblyState& state) {
    // The scan runs on a 0-based index into lineText; scanPos is 1-based.
    const unsigned char* text = reinterpret_cast<const unsigned char*>(state.lineText);
    int end = state.lineLength;
    int pos = state.scanPos - 1;
    while (pos < end && text[pos] <= LAST_BLANK) ++pos;
    // The end of a statement, a comment included, stands one past the line.
    state.tokenColumn = pos < end && text[pos] != ';' ? pos + 1 : end + 1;
    Token token{TK_END, 0};
    if (pos >= end) {
        state.scanPos = pos + 1;
        return token;
    }
    unsigned char c = text[pos];
    switch (c) {
    case ';':
        pos = end;  // the rest of the line is a comment
        break;
    case ',':
        ++pos;
        token.kind = TK_COMMA;
        break;
    case ':':
        ++pos;
        token.kind = TK_COLON;
        break;
    case '#':
    case '$':
    case '+':
    case '-':
        token = numberToken(state, text, pos, end);
        break;
    default:
        if (isDigit(c)) {
            token = numberToken(state, text, pos, end);
        } else if (isLetter(c)) {
            token = readIdentifier(state, text, pos, end);
        } else {
            // The scan position stays on the character.
            state.scanPos = pos + 1;
            reportError(state, MSG_SYNTAX_ERROR, state.tokenColumn);
            return {TK_ERROR, 0};
        }
        break;
    }
    state.scanPos = pos + 1;
    return token;
}

bool holdsNoStatement(const AssemblyState& state) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(state.lineText);
    int pos = 0;
    while (pos < state.lineLength && text[pos] <= LAST_BLANK) ++pos;
    return pos == state.lineLength || text[pos] == ';';
}

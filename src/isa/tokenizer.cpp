#include "isa/tokenizer.h"

#include <cstring>

#include "isa/instruction_set.h"
#include "isa/names.h"
#include "isa/suggestions.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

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
        reportWarning(state, MSG_NUMBER_WRAPPED, here(state, start + 1),
                      {shownArgument(reinterpret_cast<const char*>(text) + start, pos - start)});
    }
    // Users of other assemblers write "$" for "here": base reads 0.
    if (text[start] == '$' && pos == start + 1 && reportWarning(state, MSG_LONE_DOLLAR, here(state, start + 1))) {
        reportNote(state, MSG_CURRENT_ADDRESS_EXTENDED, here(state, start + 1));
    }
    return {TK_NUMBER, value};
}

// The extended language's number: the whole run of letters, digits and "_"
// that starts with a digit, or that follows "$" or "#", read by the first
// form that matches all of it. A sign before a number negates it; alone it
// reads 0, as in base. A character literal is a number too.
enum RunResult : std::uint8_t { RUN_OK, RUN_INVALID, RUN_TOO_LARGE };

constexpr std::uint64_t LARGEST_NUMBER = 0xFFFFFFFFu;

// The run's characters as digits of `base`; `value` stops growing once it
// is too large, so it never overflows.
RunResult runDigits(const unsigned char* run, int length, int base, std::uint32_t& value) {
    std::uint64_t wide = 0;
    for (int i = 0; i < length; ++i) {
        int digit = hexDigitValue(run[i]);
        if (digit < 0 || digit >= base) return RUN_INVALID;
        if (wide <= LARGEST_NUMBER) wide = wide * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint32_t>(wide);
    return wide > LARGEST_NUMBER ? RUN_TOO_LARGE : RUN_OK;
}

bool allDigitsOf(const unsigned char* run, int length, int base) {
    for (int i = 0; i < length; ++i) {
        int digit = hexDigitValue(run[i]);
        if (digit < 0 || digit >= base) return false;
    }
    return true;
}

// A run that starts with a digit: 41h, 0x41, 0b101 or 65.
RunResult runValue(const unsigned char* run, int length, std::uint32_t& value) {
    unsigned char last = run[length - 1];
    if (length >= 2 && (last == 'h' || last == 'H') && allDigitsOf(run, length - 1, 16)) {
        return runDigits(run, length - 1, 16, value);
    }
    if (length >= 3 && run[0] == '0' && (run[1] == 'x' || run[1] == 'X')) {
        return runDigits(run + 2, length - 2, 16, value);
    }
    if (length >= 3 && run[0] == '0' && (run[1] == 'b' || run[1] == 'B') &&
        allDigitsOf(run + 2, length - 2, 2)) {
        return runDigits(run + 2, length - 2, 2, value);
    }
    return runDigits(run, length, 10, value);
}

// The byte of a character literal that starts at text[pos], its quote; pos
// ends past the closing quote, or where the literal broke off.
bool readCharacter(AssemblyState& state, const unsigned char* text, int& pos, int end,
                   std::uint32_t& value) {
    ++pos;
    if (pos < end && text[pos] == '\'') {
        ++pos;
        reportError(state, MSG_EMPTY_CHARACTER, state.tokenColumn);
        return false;
    }
    // Tab, CR, LF and NUL never stand inside: the literal is not closed.
    if (pos >= end || text[pos] < ' ') {
        reportError(state, MSG_MISSING_QUOTE, state.tokenColumn);
        return false;
    }
    if (text[pos] != '\\') {
        value = text[pos++];
    } else {
        int backslash = pos++;
        std::int32_t escaped = readEscape(text, pos, end);
        if (escaped < 0) {
            int stop = pos < end ? pos : end;
            reportError(state, MSG_INVALID_ESCAPE, state.tokenColumn,
                        {shownArgument(reinterpret_cast<const char*>(text) + backslash, stop - backslash)});
            if (pos > end) pos = end;
            return false;
        }
        value = static_cast<std::uint32_t>(escaped);
    }
    if (pos >= end || text[pos] != '\'') {
        reportError(state, MSG_MISSING_QUOTE, state.tokenColumn);
        return false;
    }
    ++pos;
    return true;
}

bool startsExtendedNumber(unsigned char c) { return isDigit(c) || c == '$' || c == '#' || c == '\''; }

// A number of the extended language. One that cannot be read is reported and
// reads 0, its whole run consumed, so that it costs one error.
Token extendedNumberToken(AssemblyState& state, const unsigned char* text, int& pos, int end) {
    unsigned char first = text[pos];
    if (first == '+' || first == '-') {
        ++pos;
        int after = pos;
        while (after < end && text[after] <= LAST_BLANK) ++after;
        if (after >= end || !startsExtendedNumber(text[after])) return {TK_NUMBER, 0};
        pos = after;
        Token number = extendedNumberToken(state, text, pos, end);
        if (first == '-') number.value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(number.value));
        return number;
    }
    std::uint32_t value = 0;
    if (first == '\'') {
        if (!readCharacter(state, text, pos, end, value)) value = 0;
        return {TK_NUMBER, static_cast<std::int32_t>(value)};
    }
    int base = first == '$' ? 16 : first == '#' ? 2 : 10;
    if (base != 10) ++pos;
    int start = pos;
    while (pos < end && isNameChar(text[pos])) ++pos;
    if (pos == start) {
        // "#" alone reads 0, as in base; "$" alone would, where other
        // assemblers read "here".
        if (base == 16) {
            reportErrorOver(state, MSG_LONE_DOLLAR_ERROR, state.tokenColumn, pos + 1);
            reportSuggestion(state, MSG_DID_YOU_MEAN, here(state, state.tokenColumn),
                             here(state, state.tokenColumn + 1).column, {textArgument(".", 1)});
        }
        return {TK_NUMBER, 0};
    }
    RunResult result = base == 10 ? runValue(text + start, pos - start, value)
                                  : runDigits(text + start, pos - start, base, value);
    if (result != RUN_OK) {
        // The number as written, its prefix and any sign before it included.
        int first = state.tokenColumn - 1;
        reportErrorOver(state,
                        result == RUN_INVALID ? CheckedMessage<1>(MSG_INVALID_NUMBER)
                                              : CheckedMessage<1>(MSG_NUMBER_TOO_LARGE),
                        state.tokenColumn, pos + 1,
                        {shownArgument(reinterpret_cast<const char*>(text) + first, pos - first)});
        value = 0;
    }
    return {TK_NUMBER, static_cast<std::int32_t>(value)};
}

// The mnemonic or register that a name in another case spells, where its
// place makes it one; TK_END for none. `found` is the name's symbol, or 0.
Token keywordInAnyCase(const AssemblyState& state, const char* name, int length, int found,
                       TokenPlace place) {
    char upper[SYMBOL_NAME_SIZE];
    foldToUpper(name, length, upper);
    if (place == PLACE_OPERATION) {
        int row = findMnemonic(upper, length, hashName(upper, length));
        if (row >= 0) return {TK_MNEMONIC, row};
    } else {
        // A REG name spelt like a register stays what the source made it.
        int reg = findRegister(upper, length);
        if (reg >= 0 && (found == 0 || state.symbols.symbolKinds[found] != REG)) return {TK_REGISTER, reg};
    }
    return {TK_END, 0};
}

// Reads the identifier that starts at text[pos] and looks it up: registers,
// then mnemonics, then symbols; a new name enters the symbol table. In the
// extended language a keyword in another case counts where its place says
// (see TokenPlace), and then enters nothing.
Token readIdentifier(AssemblyState& state, const unsigned char* text, int& pos, int end,
                     TokenPlace place) {
    // text[pos] begins a name: the caller saw it.
    int start = pos++;
    const std::uint8_t* classes = state.extended ? ExtendedClasses.of : BaseClasses.of;
    while (pos < end && classes[text[pos]] != 0) ++pos;
    // The tables are searched in the line itself: only a longer name is put
    // together apart.
    int length = pos - start;
    char kept[SYMBOL_NAME_SIZE];
    const char* name = keptName(reinterpret_cast<const char*>(text) + start, length, kept);
    int found = findRegister(name, length);
    if (found >= 0) return {TK_REGISTER, found};
    std::uint32_t hash = hashName(name, length);
    found = findMnemonic(name, length, hash);
    if (found >= 0) return {TK_MNEMONIC, found};
    found = findSymbol(state, name, length, hash);
    if (state.extended && place != PLACE_VALUE) {
        Token keyword = keywordInAnyCase(state, name, length, found, place);
        if (keyword.kind != TK_END) return keyword;
    }
    if (found > 0) return {TK_SYMBOL, found};
    if (state.symbols.symbolCount < MAX_SYMBOL) return {TK_SYMBOL, enterSymbol(state, name, length, hash)};
    state.scanPos = pos + 1;  // the name is consumed before the error is reported
    reportError(state, MSG_SYMBOL_TABLE_OVERFLOW, state.tokenColumn);
    return {TK_SYMBOL, state.symbols.symbolCount};
}

// A local label, "@" and a name, that starts at text[pos]: the symbol of
// its full name, the scope's name, "@" and its own ("start@wait"), which
// must fit a name. Its errors read as the symbol 0's fallback, a name that
// nothing defines. Kept out of line: its name buffers, inlined, would make
// every token's call of nextToken pay for a frame that only an extended
// source's "@" needs.
[[gnu::noinline]] Token readLocalName(AssemblyState& state, const unsigned char* text, int& pos, int end) {
    int start = pos++;
    while (pos < end && isNameChar(text[pos])) ++pos;
    int own = pos - start;  // with the "@"
    if (own == 1 || isDigit(text[start + 1])) {
        reportErrorOver(state, MSG_SYNTAX_ERROR, start + 1, pos + 1,
                        {shownArgument(reinterpret_cast<const char*>(text) + start, own)});
        pos = start;
        state.scanPos = pos + 1;
        return {TK_ERROR, 0};
    }
    state.scanPos = pos + 1;
    // On a row of an expansion the scope is the expansion: "NAME.N".
    char expansionScope[EXPANSION_SCOPE_SIZE];
    const char* scope;
    int scopeLength;
    std::int32_t row = state.lineNumber;
    std::int16_t expansion = state.structureInUse && row < ROW_MAP_SIZE ? state.structure.rows[row].expansion : -1;
    if (expansion >= 0) {
        const Macro& macro = state.structure.macros[state.structure.expansions[expansion].macro];
        std::memcpy(expansionScope, macro.name, macro.nameLength);
        expansionScope[macro.nameLength] = '.';
        scopeLength = macro.nameLength + 1 + formatDecimal(expansion + 1, expansionScope + macro.nameLength + 1);
        scope = expansionScope;
    } else if (state.localScope == 0) {
        reportErrorOver(state, MSG_LOCAL_WITHOUT_SCOPE, start + 1, pos + 1,
                        {shownArgument(reinterpret_cast<const char*>(text) + start, own)});
        return {TK_ERROR, 0};
    } else {
        scope = state.symbols.symbolNames[state.localScope];
        scopeLength = state.symbols.symbolNameLengths[state.localScope];
    }
    // The limit is on what the source wrote: in an expansion the "@name"
    // alone, never the decoration the expansion's number adds.
    int counted = expansion >= 0 ? own : scopeLength + own;
    if (counted > SYMBOL_NAME_SIZE) {
        char shown[EXPANSION_SCOPE_SIZE + LINE_TEXT_SIZE];
        int shownLength = 0;
        if (expansion < 0) {
            std::memcpy(shown, scope, static_cast<std::size_t>(scopeLength));
            shownLength = scopeLength;
        }
        std::memcpy(shown + shownLength, text + start, static_cast<std::size_t>(own));
        reportError(state, MSG_NAME_TOO_LONG, state.tokenColumn,
                    {shownArgument(shown, shownLength + own), decimalArgument(SYMBOL_NAME_SIZE)});
        return {TK_ERROR, 0};
    }
    char name[SYMBOL_STORED_SIZE];
    std::memcpy(name, scope, static_cast<std::size_t>(scopeLength));
    std::memcpy(name + scopeLength, text + start, static_cast<std::size_t>(own));
    int length = scopeLength + own;
    std::uint32_t hash = hashName(name, length);
    int found = findSymbol(state, name, length, hash);
    if (found > 0) return {TK_SYMBOL, found};
    if (state.symbols.symbolCount < MAX_SYMBOL) return {TK_SYMBOL, enterSymbol(state, name, length, hash)};
    reportError(state, MSG_SYMBOL_TABLE_OVERFLOW, state.tokenColumn);
    return {TK_SYMBOL, state.symbols.symbolCount};
}

Token readNumberToken(AssemblyState& state, const unsigned char* text, int& pos, int end) {
    return state.extended ? extendedNumberToken(state, text, pos, end) : numberToken(state, text, pos, end);
}

}  // namespace

std::int32_t readEscape(const unsigned char* text, int& pos, int end) {
    unsigned char escape = pos < end ? text[pos] : 0;
    ++pos;
    switch (escape) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '0': return 0;
    case '\\':
    case '\'':
    case '"': return escape;
    case 'x':
        if (pos + 1 < end && hexDigitValue(text[pos]) >= 0 && hexDigitValue(text[pos + 1]) >= 0) {
            std::int32_t value = 16 * hexDigitValue(text[pos]) + hexDigitValue(text[pos + 1]);
            pos += 2;
            return value;
        }
        return -1;
    default: return -1;
    }
}

bool readLiteral(const char* chars, int length, std::uint32_t& value) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(chars);
    if (length == 0) return false;
    if (text[0] == '\'') {
        int pos = 1;
        if (pos >= length || text[pos] < ' ' || text[pos] == '\'') return false;
        if (text[pos] == '\\') {
            ++pos;
            std::int32_t escaped = readEscape(text, pos, length);
            if (escaped < 0) return false;
            value = static_cast<std::uint32_t>(escaped);
        } else {
            value = text[pos++];
        }
        return pos + 1 == length && text[pos] == '\'';
    }
    if (text[0] == '$' || text[0] == '#') {
        return length > 1 && runDigits(text + 1, length - 1, text[0] == '$' ? 16 : 2, value) == RUN_OK;
    }
    return isDigit(text[0]) && runValue(text, length, value) == RUN_OK;
}

Token nextToken(AssemblyState& state, TokenPlace place) {
    // The scan runs on a 0-based index into lineText; scanPos is 1-based.
    const unsigned char* text = reinterpret_cast<const unsigned char*>(state.lineText);
    int end = state.lineLength;
    int pos = pastBlanks(state.lineText, state.scanPos - 1, end);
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
    // One call of each reader, so that the compiler puts them in line.
    case '#':
    case '$':
    case '+':
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        token = readNumberToken(state, text, pos, end);
        break;
    default:
        if (isLetter(c) || (state.extended && c == '_')) {
            token = readIdentifier(state, text, pos, end, place);
        } else if (state.extended && c == '\'') {
            token = extendedNumberToken(state, text, pos, end);
        } else if (state.extended && c == '@') {
            token = readLocalName(state, text, pos, end);
            if (token.kind == TK_ERROR) return token;
        } else {
            // The scan position stays on the character.
            state.scanPos = pos + 1;
            state.tokenEnd = pos + 2;
            reportError(state, MSG_SYNTAX_ERROR, state.tokenColumn,
                        {shownArgument(reinterpret_cast<const char*>(text) + pos, 1)});
            return {TK_ERROR, 0};
        }
        break;
    }
    state.scanPos = pos + 1;
    state.tokenEnd = pos + 1;
    return token;
}

void reportTextAfterOperands(AssemblyState& state, int pos) {
    int stop = pos;
    while (stop < state.lineLength && state.lineText[stop] != ';') ++stop;
    while (stop > pos && static_cast<unsigned char>(state.lineText[stop - 1]) <= ' ') --stop;
    reportErrorOver(state, MSG_TEXT_AFTER_OPERANDS_ERROR, pos + 1, stop + 1,
                    {shownArgument(state.lineText + pos, stop - pos)});
}

MessageArgument foundArgument(const AssemblyState& state, char* shown) {
    int length = state.tokenEnd - state.tokenColumn;
    if (length <= 0) return textArgument("", 0);
    constexpr char FOUND[] = ", found '";
    constexpr int FOUND_LENGTH = sizeof FOUND - 1;
    std::memcpy(shown, FOUND, FOUND_LENGTH);
    std::memcpy(shown + FOUND_LENGTH, state.lineText + state.tokenColumn - 1, static_cast<std::size_t>(length));
    shown[FOUND_LENGTH + length] = '\'';
    return shownArgument(shown, FOUND_LENGTH + length + 1);
}

MessageArgument foundWordAt(const AssemblyState& state, int pos, char* shown) {
    int stop = pos;
    while (stop < state.lineLength) {
        unsigned char c = static_cast<unsigned char>(state.lineText[stop]);
        if (c <= ' ' || c == ';' || c == ',') break;
        ++stop;
    }
    if (stop == pos && pos < state.lineLength && state.lineText[pos] == ',') stop = pos + 1;
    int length = stop - pos;
    if (length <= 0) return textArgument("", 0);
    constexpr char FOUND[] = ", found '";
    constexpr int FOUND_LENGTH = sizeof FOUND - 1;
    std::memcpy(shown, FOUND, FOUND_LENGTH);
    std::memcpy(shown + FOUND_LENGTH, state.lineText + pos, static_cast<std::size_t>(length));
    shown[FOUND_LENGTH + length] = '\'';
    return shownArgument(shown, FOUND_LENGTH + length + 1);
}

bool holdsNoStatement(const AssemblyState& state) {
    int pos = pastBlanks(state.lineText, 0, state.lineLength);
    return pos == state.lineLength || state.lineText[pos] == ';';
}

// The tokenizer: one token of the current source line per call.
//
// It reads lineText from scanPos on, recognises the end of a statement (the
// line used up, or a comment), commas, colons, numbers in three bases,
// registers, mnemonics and symbol names. A name that is none of the first two
// enters the symbol table at once, as UNDEF, so that every name a statement
// mentions has an index from its first mention on.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "state/report.h"
#include "state/state.h"

enum TokenKind : std::uint8_t {
    TK_END = 0,       // the line is used up or a comment begins
    TK_COLON = 1,
    TK_COMMA = 2,
    TK_NUMBER = 3,    // value: the number, wrapped to 32 bits
    TK_SYMBOL = 4,    // value: symbol index 1 to MAX_SYMBOL
    TK_MNEMONIC = 5,  // value: row of MnemonicTable
    TK_REGISTER = 6,  // value: register number
    TK_ERROR = 7,     // a character that begins no token; "Syntax error" reported
};

// Where a token stands, for the extended language, whose keywords count in
// any case only where nothing else can stand: the operation's place, and a
// register operand. Everywhere else a word is a name, as in base, which
// reads every word alike.
enum TokenPlace : std::uint8_t { PLACE_VALUE = 0, PLACE_OPERATION = 1, PLACE_REGISTER = 2 };

struct Token {
    TokenKind kind;
    std::int32_t value;
};

// Callers take a fixed number of tokens per statement: a TK_ERROR leaves
// scanPos on the offending character, so looping until TK_END would not end.
Token nextToken(AssemblyState& state, TokenPlace place = PLACE_VALUE);

constexpr unsigned char LAST_BLANK = 32;  // codes 0 to 32 are blanks

// The first position from `pos` on (0-based, at most `end`) that holds no
// blank.
inline int pastBlanks(const char* text, int pos, int end) {
    // Source lines are laid out in columns with runs of blanks: eight bytes
    // are tested at a time. A byte's top bit in `nonBlank` is set when the
    // byte is above LAST_BLANK: its low seven bits plus 127 - LAST_BLANK
    // reach 128, or its own top bit is set; no sum carries into the next byte.
    constexpr std::uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t TOP_BITS = 0x8080808080808080u;
    constexpr std::uint64_t TO_TOP = 0x0101010101010101u * (127 - LAST_BLANK);
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    while (end - pos >= 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text + pos, sizeof bytes);
        std::uint64_t nonBlank = (((bytes & LOW_BITS) + TO_TOP) | bytes) & TOP_BITS;
        if (nonBlank != 0) {
            int first = std::endian::native == std::endian::little ? std::countr_zero(nonBlank)
                                                                   : std::countl_zero(nonBlank);
            return pos + first / 8;
        }
        pos += 8;
    }
    while (pos < end && static_cast<unsigned char>(text[pos]) <= LAST_BLANK) ++pos;
    return pos;
}

// Whether the current line holds only blanks (codes 0 to 32) and perhaps a
// comment: no token but TK_END, and no name entered. Reads nothing.
bool holdsNoStatement(const AssemblyState& state);

// The extended language's refusal of what stands from `pos` (0-based) on,
// up to a comment: "Text after the operands: 'TEXT'", over that text.
void reportTextAfterOperands(AssemblyState& state, int pos);

// What a reader found where its operand should stand, for its "Missing"
// message: ", found 'TOKEN'" for the last token or expression read, or
// nothing where the statement ended. `shown` holds LINE_TEXT_SIZE + 16.
MessageArgument foundArgument(const AssemblyState& state, char* shown);

// The same for the word from `pos` (0-based) on, up to a blank, a comma or a
// comment: ", found 'WORD'", or ", found ','"; nothing at the line's end.
MessageArgument foundWordAt(const AssemblyState& state, int pos, char* shown);

// The value of a character or string escape whose letter stands at
// text[pos], just after the backslash (n r t 0, a backslash, either quote,
// xHH); pos moves past it. -1 for no escape, pos then one past the letter.
std::int32_t readEscape(const unsigned char* text, int& pos, int end);

// The value of the `length` characters of `text` when they are one whole
// literal, without a sign, as the extended language reads it: $1F, #101,
// 0x1F, 0b101, 1Fh, 31, 'A', '\n'. False for anything else and for 2^32 or
// more. For what does not come from a source line: the command line's -D.
bool readLiteral(const char* text, int length, std::uint32_t& value);

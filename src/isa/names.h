// The names of the language, for every reader of words: the source's
// tokenizer, expressions, directives and macros, and the memory files'
// scanner. One table of character classes says which characters make a
// name; words compare in any case by one rule; a name longer than a symbol
// is shortened one way. Kept in one place because copies of these drifted.
#pragma once

#include <cstdint>
#include <cstring>

#include "state/state.h"

// Character classes by code; codes 128 to 255 belong to none of them. The
// extended language's names and numbers also hold "_": its own table.
enum CharClass : std::uint8_t { CHAR_OTHER = 0, CHAR_LETTER = 1, CHAR_DIGIT = 2, CHAR_UNDERSCORE = 3 };

struct CharClasses {
    std::uint8_t of[256];
    constexpr explicit CharClasses(bool extended) : of() {
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = CHAR_LETTER;
        for (int c = 'a'; c <= 'z'; ++c) of[c] = CHAR_LETTER;
        for (int c = '0'; c <= '9'; ++c) of[c] = CHAR_DIGIT;
        if (extended) of[static_cast<unsigned char>('_')] = CHAR_UNDERSCORE;
    }
};
inline constexpr CharClasses BaseClasses(false);
inline constexpr CharClasses ExtendedClasses(true);

// Each takes a character, or the -1 a reader gives at the end of its input,
// which is of no class.
constexpr CharClass classOf(int c) {
    return static_cast<CharClass>(ExtendedClasses.of[static_cast<unsigned char>(c)]);
}
constexpr bool isLetter(int c) { return classOf(c) == CHAR_LETTER; }
constexpr bool isDigit(int c) { return classOf(c) == CHAR_DIGIT; }
// Of the extended language, whose words these readers take: base's names
// have no "_", which the tokenizer tells apart with BaseClasses.
constexpr bool isNameStart(int c) { return classOf(c) == CHAR_LETTER || classOf(c) == CHAR_UNDERSCORE; }
constexpr bool isNameChar(int c) { return classOf(c) != CHAR_OTHER; }

// Past the name characters from `pos` on, at most `end`.
inline int nameEnd(const char* text, int pos, int end) {
    while (pos < end && isNameChar(text[pos])) ++pos;
    return pos;
}

constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The `length` characters of `name` in upper case into `upper`: a keyword
// written in another case, spelt as the tables hold it.
inline void foldToUpper(const char* name, int length, char* upper) {
    for (int i = 0; i < length; ++i) upper[i] = upperCase(name[i]);
}

// Whether the `length` characters of `word` are `keyword` (ended by a
// NUL), letters compared in any case.
constexpr bool sameInAnyCase(const char* word, int length, const char* keyword) {
    int i = 0;
    for (; i < length && keyword[i] != '\0'; ++i) {
        if (upperCase(word[i]) != upperCase(keyword[i])) return false;
    }
    return i == length && keyword[i] == '\0';
}

// A name as the symbol table keeps it: one longer than SYMBOL_NAME_SIZE
// keeps its first SYMBOL_NAME_SIZE - 1 characters and its last, put
// together in `kept`, and `length` becomes SYMBOL_NAME_SIZE; one that fits
// is used where it stands, without a copy.
inline const char* keptName(const char* name, int& length, char (&kept)[SYMBOL_NAME_SIZE]) {
    if (length <= SYMBOL_NAME_SIZE) return name;
    std::memcpy(kept, name, SYMBOL_NAME_SIZE - 1);
    kept[SYMBOL_NAME_SIZE - 1] = name[length - 1];
    length = SYMBOL_NAME_SIZE;
    return kept;
}

// A MIF: WIDTH, DEPTH, hex radixes and the content, runs of equal words as
// address ranges.
//
// The reader takes WIDTH, DEPTH, ADDRESS_RADIX and DATA_RADIX, each
// "= value;", in any order; then CONTENT BEGIN, entries "address : word
// {word};" (the words go to consecutive addresses) or "[first..last] :
// word;", and END; "--" and "%...%" comments.

#include <cstring>

#include "formats/format_text.h"
#include "formats/formats.h"
#include "formats/hex_digits.h"

namespace {

// Base 0 is the mark for "not given yet" in readMif, so a real radix must have a base other than
// 0. `signedDecimal` only decides whether a '-' may stand before a number.
struct MifRadix {
    int base;
    bool signedDecimal;
};

bool readMifRadix(Scanner& s, const char* word, int length, int line, MifRadix& radix) {
    if (sameInAnyCase(word, length, "HEX")) {
        radix = {16, false};
    } else if (sameInAnyCase(word, length, "DEC")) {
        radix = {10, true};
    } else if (sameInAnyCase(word, length, "UNS")) {
        radix = {10, false};
    } else if (sameInAnyCase(word, length, "BIN")) {
        radix = {2, false};
    } else if (sameInAnyCase(word, length, "OCT")) {
        radix = {8, false};
    } else {
        return fail(s, line, MSG_READ_MIF_RADIX, {shownArgument(quote(word, length).text)});
    }
    return true;
}

// Moves to the next token of a MIF file past white space, "--" comments to
// the line end and "%...%" comments. A lone '-' is the sign of the number
// after it: it is read here and handed on in `minus`.
bool nextMifToken(Scanner& s, bool& minus) {
    // Cleared on each call, so a caller must use the sign before it asks for the next token.
    minus = false;
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        // Kept from before the comment is read, so that an unclosed '%' is reported where it opens
        // and not at the end of the file.
        int line = s.line;
        if (c == '%') {
            getChar(s);
            while ((c = getChar(s)) >= 0 && c != '%') {}
            if (c < 0) {
                return s.status != READ_OK ? false : fail(s, line, MSG_READ_MIF_COMMENT);
            }
            continue;
        }
        // The end of the file and a failed read also return true here, since peekChar then gives
        // -1. Callers must test for c < 0 themselves.
        if (c != '-') return true;
        getChar(s);
        // Two adjacent dashes are a comment, even after a sign: "- --note", then "5" on the next
        // line, still gives minus 5. Dashes with a space between them are two signs, and the
        // second is refused.
        if (peekChar(s) == '-') {
            skipLine(s);
            continue;
        }
        if (minus) return fail(s, line, MSG_READ_MIF_MINUS_TWICE);
        minus = true;
    }
}

bool expectMif(Scanner& s, char wanted, const char* after) {
    bool minus;
    if (!nextMifToken(s, minus)) return false;
    int c = peekChar(s);
    // A sign read on the way to the punctuation has already been consumed, so it counts as the
    // unexpected token although the next byte may be the wanted one.
    if (minus || c != wanted) {
        if (s.status != READ_OK) return false;
        return fail(s, s.line, MSG_READ_MIF_EXPECTED,
                    {textArgument(&wanted, 1), textArgument(after),
                     textArgument(minus ? "'-'" : describe(c).text)});
    }
    getChar(s);
    return true;
}

bool mifNumber(Scanner& s, int line, const char* word, int length, const MifRadix& radix, bool minus,
               std::int32_t low, std::int32_t high, const char* what, std::int32_t& value) {
    // The sign itself is refused, not the value: "-0" under HEX fails as well.
    if (minus && !radix.signedDecimal) {
        return fail(s, line, MSG_READ_MIF_NEGATIVE, {textArgument(what)});
    }
    return wordNumber(s, line, word, length, radix.base, minus, low, high, what, value);
}

bool readMifNumber(Scanner& s, const MifRadix& radix, bool minus, std::int32_t low,
                   std::int32_t high, const char* what, std::int32_t& value) {
    int line = s.line;
    char word[KEYWORD_SIZE];
    int length = readNumberWord(s, line, what, word);
    // An empty word would convert to 0, so the length must be tested before mifNumber sees it.
    // readNumberWord has already reported that case.
    return length > 0 && mifNumber(s, line, word, length, radix, minus, low, high, what, value);
}

// After END: an optional ';', then nothing but white space and comments.
bool readMifEnd(Scanner& s) {
    bool minus;
    if (!nextMifToken(s, minus)) return false;
    // The first call has already moved to the next token, so without a ';' there is nothing more
    // to skip. A second ';' is an error below.
    if (!minus && peekChar(s) == ';') {
        getChar(s);
        if (!nextMifToken(s, minus)) return false;
    }
    int c = peekChar(s);
    if (minus || c >= 0) {
        return fail(s, s.line, MSG_READ_MIF_AFTER_END,
                    {textArgument(minus ? "'-'" : describe(c).text)});
    }
    // peekChar gives -1 for a failed read as well as for the end, so only the status tells whether
    // the file really ended.
    return s.status == READ_OK;
}

}  // namespace

void writeMif(const MemoryImage& image, TextChannel& channel) {
    int depth = image.depth;
    writeHeaderLine(image, channel, "--");
    writeText(channel, "WIDTH=16;");
    writeLineEnd(channel);
    writeText(channel, "DEPTH=");
    writeNumber(channel, depth, 0);
    writeChar(channel, ';');
    writeLineEnd(channel);
    writeText(channel, "ADDRESS_RADIX=HEX;");
    writeLineEnd(channel);
    writeText(channel, "DATA_RADIX=HEX;");
    writeLineEnd(channel);
    writeText(channel, "CONTENT BEGIN");
    writeLineEnd(channel);

    std::int32_t address = 0;
    std::int32_t word = imageWord(image, 0);
    while (address < depth) {
        // The run of words equal to the one at `address`; `next` is the word after it.
        std::int32_t end = address + 1;
        // When a run reaches `depth` this holds no following word, but the outer loop then ends
        // before the value is used.
        std::int32_t next = 0;
        while (end < depth && (next = imageWord(image, end)) == word) ++end;
        // "    AAA : WWWW;" or "    [AAA..BBB] : WWWW;"
        char line[24];
        // The longest line fills the buffer exactly: 4 blanks, 10 for "[AAA..BBB]", 3 for " : ", 4
        // digits, ';' and CR LF make 24. There is no room for a terminating zero, so the length
        // goes along in `used`.
        std::memset(line, ' ', 4);
        int used = 4;
        if (end - address == 1) {
            formatAddress3(address, line + used);
            used += 3;
        } else {
            line[used++] = '[';
            formatAddress3(address, line + used);
            used += 3;
            line[used++] = '.';
            line[used++] = '.';
            // `end` is one past the run, while the range in the file includes its last address.
            // Words 5, 5, 5, 7 give end = 3 and "[000..002] : 0005;", then "003 : 0007;".
            formatAddress3(end - 1, line + used);
            used += 3;
            line[used++] = ']';
        }
        line[used++] = ' ';
        line[used++] = ':';
        line[used++] = ' ';
        formatHex4(word, line + used);
        used += 4;
        line[used++] = ';';
        line[used++] = '\r';
        line[used++] = '\n';
        writeChars(channel, line, used);
        address = end;
        // The word that ended this run starts the next one, so it is not fetched again.
        word = next;
    }
    writeText(channel, "END;");
    writeLineEnd(channel);
}

bool readMif(Scanner& s, const char*, MemoryImage& memory) {
    std::int32_t width = 0;
    std::int32_t depth = 0;
    MifRadix addressRadix = {0, false};
    MifRadix dataRadix = {0, false};
    bool minus;
    char word[KEYWORD_SIZE];
    for (;;) {
        if (!nextMifToken(s, minus)) return false;
        int line = s.line;
        int c = peekChar(s);
        if (c < 0) {
            if (s.status != READ_OK) return false;
            return fail(s, s.lastLine, MSG_READ_MIF_NO_CONTENT);
        }
        int length = minus ? 0 : readWord(s, word, KEYWORD_SIZE);
        if (length == 0) {
            return fail(s, line, MSG_READ_MIF_STATEMENT, {textArgument(minus ? "'-'" : describe(c).text)});
        }
        if (sameInAnyCase(word, length, "CONTENT")) {
            if (!nextMifToken(s, minus)) return false;
            int beginLine = s.line;
            length = minus ? 0 : readWord(s, word, KEYWORD_SIZE);
            if (!sameInAnyCase(word, length, "BEGIN")) {
                return fail(s, beginLine, MSG_READ_MIF_BEGIN);
            }
            const char* missing = width == 0               ? "WIDTH"
                                  : depth == 0             ? "DEPTH"
                                  : addressRadix.base == 0 ? "ADDRESS_RADIX"
                                  : dataRadix.base == 0    ? "DATA_RADIX"
                                                           : nullptr;
            if (missing != nullptr) return fail(s, line, MSG_READ_MIF_HEADER_MISSING, {textArgument(missing)});
            break;
        }
        bool isWidth = sameInAnyCase(word, length, "WIDTH");
        bool isDepth = sameInAnyCase(word, length, "DEPTH");
        bool isAddressRadix = sameInAnyCase(word, length, "ADDRESS_RADIX");
        bool isDataRadix = sameInAnyCase(word, length, "DATA_RADIX");
        if (!isWidth && !isDepth && !isAddressRadix && !isDataRadix) {
            return fail(s, line, MSG_READ_MIF_STATEMENT, {shownArgument(quote(word, length).text)});
        }
        if (!expectMif(s, '=', "after the keyword")) return false;
        if (!nextMifToken(s, minus)) return false;
        int valueLine = s.line;
        if (isWidth || isDepth) {
            const char* what = isWidth ? "WIDTH" : "DEPTH";
            std::int32_t value = 0;
            if (!readMifNumber(s, {10, false}, minus, 0, 0x7FFFFFFF, what, value)) return false;
            if (isWidth && value != 16) {
                return fail(s, valueLine, MSG_READ_MIF_WIDTH, {decimalArgument(value)});
            }
            if (isDepth && (value < 1 || value > IMAGE_SIZE)) {
                return fail(s, valueLine, MSG_READ_MIF_DEPTH,
                            {decimalArgument(value), decimalArgument(IMAGE_SIZE)});
            }
            (isWidth ? width : depth) = value;
        } else {
            int radixLength = minus ? 0 : readWord(s, word, KEYWORD_SIZE);
            if (!readMifRadix(s, word, radixLength, valueLine, isAddressRadix ? addressRadix : dataRadix)) {
                return false;
            }
        }
        if (!expectMif(s, ';', "after the value")) return false;
    }
    for (;;) {
        if (!nextMifToken(s, minus)) return false;
        int line = s.line;
        int c = peekChar(s);
        if (c < 0) {
            if (s.status != READ_OK) return false;
            return fail(s, s.lastLine, MSG_READ_MIF_NO_END);
        }
        std::int32_t first = 0;
        std::int32_t last = 0;
        bool range = !minus && c == '[';
        if (range) {
            getChar(s);
            if (!nextMifToken(s, minus)) return false;
            if (!readMifNumber(s, addressRadix, minus, 0, 0xFFFF, "the address", first)) return false;
            if (!expectMif(s, '.', "in the range") || !expectMif(s, '.', "in the range")) return false;
            if (!nextMifToken(s, minus)) return false;
            if (!readMifNumber(s, addressRadix, minus, 0, 0xFFFF, "the address", last)) return false;
            if (!expectMif(s, ']', "after the range")) return false;
            if (last < first) return fail(s, line, MSG_READ_MIF_BACKWARDS, {hexArgument(first, 1), hexArgument(last, 1)});
        } else {
            int length = readNumberText(s, word, KEYWORD_SIZE);
            if (length == 0) {
                return fail(s, line, MSG_READ_MIF_ENTRY, {textArgument(minus ? "'-'" : describe(c).text)});
            }
            if (!minus && sameInAnyCase(word, length, "END")) {
                if (!readMifEnd(s)) return false;
                memory.depth = depth;
                return true;
            }
            if (!mifNumber(s, line, word, length, addressRadix, minus, 0, 0xFFFF, "the address", first)) {
                return false;
            }
            last = first;
        }
        if (!expectMif(s, ':', "after the address")) return false;
        std::int32_t address = first;
        int values = 0;
        for (;;) {
            if (!nextMifToken(s, minus)) return false;
            int valueLine = s.line;
            c = peekChar(s);
            if (!minus && c == ';') {
                getChar(s);
                break;
            }
            if (!minus && c < 0) {
                if (s.status != READ_OK) return false;
                return fail(s, line, MSG_READ_MIF_ENTRY_END);
            }
            if (range && values > 0) return fail(s, valueLine, MSG_READ_MIF_RANGE_WORDS);
            std::int32_t value = 0;
            if (!readMifNumber(s, dataRadix, minus, dataRadix.signedDecimal ? -32768 : 0, 0xFFFF,
                               "the word", value)) {
                return false;
            }
            std::int32_t end = range ? last : address;
            for (; address <= end; ++address) {
                if (!storeAt(s, memory, address, depth, static_cast<std::uint16_t>(value), valueLine)) {
                    return false;
                }
            }
            ++values;
        }
        if (values == 0) return fail(s, line, MSG_READ_MIF_NO_WORD);
    }
}

bool recognisesMif(const ContentLead& lead) {
    static constexpr const char* MifKeywords[] = {"WIDTH", "DEPTH", "ADDRESS_RADIX", "DATA_RADIX",
                                                  "CONTENT"};
    for (const char* keyword : MifKeywords) {
        if (sameInAnyCase(lead.word, lead.length, keyword)) return true;
    }
    return false;
}

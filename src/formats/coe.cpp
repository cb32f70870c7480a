// A COE file for a block memory generator: a header comment, radix 16 and
// the vector of words, comma-separated and ended by ';'.
//
// The reader takes "keyword = value ;" statements; a ';' also begins a
// comment that runs to the line end, and a line that begins with ';' is a
// comment. The vector comes last, and its ';' begins no comment: after it
// only blanks and comments may follow, since a ';' typed for a ',' would
// otherwise end the vector early without a word.

#include "formats/format_text.h"
#include "formats/formats.h"
#include "formats/hex_digits.h"

void writeCoe(const MemoryImage& image, TextChannel& channel) {
    writeHeaderLine(image, channel, ";");
    writeText(channel, "memory_initialization_radix=16;");
    writeLineEnd(channel);
    writeText(channel, "memory_initialization_vector=");
    writeLineEnd(channel);
    int depth = image.depth;
    char line[7] = {0, 0, 0, 0, ',', '\r', '\n'};
    for (std::int32_t address = 0; address < depth; ++address) {
        formatHex4(imageWord(image, address), line);
        line[4] = address + 1 < depth ? ',' : ';';
        writeChars(channel, line, 7);
    }
}

bool readCoe(Scanner& s, const char*, MemoryImage& memory) {
    int radix = 0;
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        if (c < 0) {
            if (s.status != READ_OK) return false;
            return fail(s, s.lastLine, MSG_READ_COE_NO_VECTOR);
        }
        int line = s.line;
        if (c == ';') {
            skipLine(s);
            continue;
        }
        char keyword[KEYWORD_SIZE];
        int length = readWord(s, keyword, KEYWORD_SIZE);
        if (length == 0) return fail(s, line, MSG_READ_COE_STATEMENT, {textArgument(describe(c).text)});
        skipSpace(s);
        if (getChar(s) != '=') {
            return fail(s, line, MSG_READ_COE_EQUALS, {shownArgument(quote(keyword, length).text)});
        }
        skipSpace(s);
        if (sameInAnyCase(keyword, length, "memory_initialization_radix")) {
            std::int32_t value = 0;
            if (!readNumber(s, 10, false, 0, 99, "the radix", value)) return false;
            if (value != 2 && value != 10 && value != 16) {
                return fail(s, line, MSG_READ_COE_RADIX, {decimalArgument(value)});
            }
            radix = value;
            skipBlanks(s);
            if (getChar(s) != ';') return fail(s, line, MSG_READ_COE_RADIX_END);
            skipLine(s);
        } else if (sameInAnyCase(keyword, length, "memory_initialization_vector")) {
            if (radix == 0) {
                return fail(s, line, MSG_READ_COE_RADIX_FIRST);
            }
            std::int32_t count = 0;
            bool separated = true;  // a value may follow
            for (;;) {
                skipSpace(s);
                c = peekChar(s);
                if (c == ';') break;
                if (c < 0) {
                    if (s.status != READ_OK) return false;
                    return fail(s, s.lastLine, MSG_READ_COE_VECTOR_END);
                }
                int valueLine = s.line;
                if (c == ',') {
                    if (separated && count > 0) return fail(s, valueLine, MSG_READ_COE_EMPTY_VALUE);
                    if (count == 0) return fail(s, valueLine, MSG_READ_COE_LEADING_COMMA);
                    getChar(s);
                    separated = true;
                    continue;
                }
                if (count == IMAGE_SIZE) {
                    return fail(s, valueLine, MSG_READ_COE_VECTOR_SIZE, {decimalArgument(IMAGE_SIZE)});
                }
                std::int32_t value = 0;
                if (!readNumber(s, radix, false, 0, 0xFFFF, "the value", value)) return false;
                memory.words[count] = static_cast<std::uint16_t>(value);
                memory.given[count] = true;
                ++count;
                separated = false;
            }
            getChar(s);
            if (count == 0) return fail(s, line, MSG_READ_COE_NO_WORDS);
            memory.depth = count;
            for (;;) {
                skipSpace(s);
                c = peekChar(s);
                if (c < 0) return s.status == READ_OK;
                if (c != ';') return fail(s, s.line, MSG_READ_COE_AFTER_VECTOR, {textArgument(describe(c).text)});
                skipLine(s);
            }
        } else {
            // Another core's keyword: not for a memory.
            return fail(s, line, MSG_READ_COE_KEYWORD, {shownArgument(quote(keyword, length).text)});
        }
    }
}

bool recognisesCoe(const ContentLead& lead) {
    return sameInAnyCase(lead.word, lead.length, "memory_initialization_radix") ||
           sameInAnyCase(lead.word, lead.length, "memory_initialization_vector");
}

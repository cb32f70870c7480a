// $readmemh text: one word per line as 4 hex digits, the memory's depth of
// lines and nothing else, as the writer gives it.
//
// The reader takes hex words separated by white space, "@address" lines that
// set the address of the next word, and Verilog comments; '_' may stand
// between digits.

#include "formats/formats.h"
#include "formats/hex_digits.h"

namespace {

// Skips white space and the comments of Verilog, "//" to the line end and
// "/* ... */". Returns false after an error.
bool skipVerilogSpace(Scanner& s) {
    for (;;) {
        skipSpace(s);
        if (peekChar(s) != '/') return true;
        int line = s.line;
        getChar(s);
        int c = getChar(s);
        if (c == '/') {
            skipLine(s);
        } else if (c == '*') {
            int previous = 0;
            while ((c = getChar(s)) >= 0 && !(previous == '*' && c == '/')) previous = c;
            if (c < 0) {
                return s.status != READ_OK ? false : fail(s, line, MSG_READ_MEMH_COMMENT);
            }
        } else {
            return fail(s, line, MSG_READ_MEMH_SLASH);
        }
    }
}

}  // namespace

void writeMem(const MemoryImage& image, TextChannel& channel) {
    int depth = image.depth;
    char line[6] = {0, 0, 0, 0, '\r', '\n'};
    for (std::int32_t address = 0; address < depth; ++address) {
        formatHex4(imageWord(image, address), line);
        writeChars(channel, line, 6);
    }
}

bool readReadmemh(Scanner& s, const char*, MemoryImage& memory) {
    std::int32_t address = 0;
    for (;;) {
        if (!skipVerilogSpace(s)) return false;
        int c = peekChar(s);
        if (c < 0) break;
        int line = s.line;
        bool isAddress = c == '@';
        if (isAddress) getChar(s);
        char token[KEYWORD_SIZE];
        int length = 0;
        std::uint32_t value = 0;
        int digits = 0;
        for (c = peekChar(s); c >= 0 && !isSpace(c) && c != '/' && c != '@'; c = peekChar(s)) {
            getChar(s);
            if (length < KEYWORD_SIZE) token[length] = static_cast<char>(c);
            ++length;
            if (c == '_' && digits > 0) continue;
            if (c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
                return fail(s, line, MSG_READ_MEMH_UNDEFINED, {textArgument(describe(c).text)});
            }
            if (!isHexDigit(c)) return fail(s, line, MSG_READ_BAD_HEX_DIGIT, {textArgument(describe(c).text)});
            if (value <= 0xFFFFFF) value = 16 * value + static_cast<std::uint32_t>(hexValue(c));
            ++digits;
        }
        if (digits == 0) {
            if (s.status != READ_OK) return false;
            return isAddress ? fail(s, line, MSG_READ_MEMH_NO_ADDRESS)
                             : fail(s, line, MSG_READ_BAD_HEX_DIGIT, {textArgument(describe(c).text)});
        }
        if (isAddress) {
            if (value >= IMAGE_SIZE) {
                return fail(s, line, MSG_READ_MEMH_ADDRESS,
                            {shownArgument(token, length < KEYWORD_SIZE ? length : KEYWORD_SIZE),
                             decimalArgument(IMAGE_SIZE)});
            }
            address = static_cast<std::int32_t>(value);
            continue;
        }
        if (value > 0xFFFF) return fail(s, line, MSG_READ_MEMH_WIDE, {shownArgument(quote(token, length).text)});
        if (!storeAt(s, memory, address, IMAGE_SIZE, static_cast<std::uint16_t>(value), line)) {
            return false;
        }
        ++address;
    }
    if (s.status != READ_OK) return false;
    if (memory.depth == 0) return fail(s, s.lastLine, MSG_READ_NO_WORDS);
    return true;
}

// An '@' line, or a first word that holds only hex digits and '_'.
bool recognisesReadmemh(const ContentLead& lead) {
    if (lead.first == '@') return true;
    if (lead.length == 0) return false;
    for (int k = 0; k < lead.length; ++k) {
        if (!isHexDigit(static_cast<unsigned char>(lead.word[k])) && lead.word[k] != '_') return false;
    }
    return true;
}

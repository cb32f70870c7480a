#include "formats/scanner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void reportIoFailure(Scanner& s, const char* action, const char* reason) {
    s.status = READ_IO_FAILURE;
    if (!s.quiet) reportCannot(s.state, action, s.path, reason);
}

bool failWith(Scanner& s, int line, MessageId message, MessageArguments arguments) {
    if (s.status != READ_OK) return false;
    s.status = READ_BAD_INPUT;
    if (!s.quiet) report_detail::fileError(s.state, s.path, line, message, arguments);
    return false;
}

int peekChar(Scanner& s) {
    TextChannel& in = s.in;
    if (s.status != READ_OK) return -1;
    if (in.bufferPos == in.bufferEnd) {
        // fread need not set errno, so an older value could otherwise be shown as the reason.
        errno = 0;
        std::size_t count = std::fread(in.buffer, 1, CHANNEL_BUFFER_SIZE, in.file);
        if (count == 0) {
            if (std::ferror(in.file)) reportIoFailure(s, "read", errno != 0 ? std::strerror(errno) : "I/O error");
            return -1;
        }
        in.bufferPos = 0;
        in.bufferEnd = static_cast<int>(count);
    }
    // Without the cast, byte 0xFF could come out as -1 where char is signed, and would read as the
    // end of the file.
    return static_cast<unsigned char>(in.buffer[in.bufferPos]);
}

int getChar(Scanner& s) {
    int c = peekChar(s);
    if (c >= 0) {
        // Moved on before the look past a CR below, which may refill the buffer; a CR LF pair
        // split between two fills is thus still seen as a pair.
        ++s.in.bufferPos;
        if (c == '\n') {
            ++s.line;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            s.lastLine = s.line;
        }
        // Lines that end in CR alone are one long line to every format's
        // comments, which would then hide the words after them.
        if (c == '\r' && peekChar(s) >= 0 && peekChar(s) != '\n') {
            fail(s, s.line, MSG_READ_CR_LINE_ENDS);
        }
    }
    return c;
}

// Returned by value: the text lasts until the end of the full expression, long enough for a fail
// call that takes it as an argument, but a pointer to it must not be kept.
ByteText describe(int c) {
    ByteText shown;
    if (c > ' ' && c < 127) {
        std::snprintf(shown.text, sizeof shown.text, "'%c'", c);
    } else if (c == ' ') {
        std::snprintf(shown.text, sizeof shown.text, "a blank");
    } else if (c == '\n') {
        std::snprintf(shown.text, sizeof shown.text, "the line end");
    } else if (c < 0) {
        std::snprintf(shown.text, sizeof shown.text, "the end of the file");
    } else {
        std::snprintf(shown.text, sizeof shown.text, "byte 0x%02X", c);
    }
    return shown;
}

void skipSpace(Scanner& s) {
    while (isSpace(peekChar(s))) getChar(s);
}
void skipBlanks(Scanner& s) {
    while (isBlank(peekChar(s))) getChar(s);
}
void skipLine(Scanner& s) {
    // The line end stays unread, so the caller's next getChar counts it.
    for (int c = peekChar(s); c >= 0 && c != '\n'; c = peekChar(s)) getChar(s);
}

int readWord(Scanner& s, char* word, int capacity) {
    int length = 0;
    while (isNameChar(peekChar(s))) {
        int c = getChar(s);
        if (length < capacity) word[length] = static_cast<char>(c);
        ++length;
    }
    return length;
}

int readNumberText(Scanner& s, char* word, int capacity) {
    int length = 0;
    while (isNameChar(peekChar(s))) {
        int c = getChar(s);
        int next = peekChar(s);
        if (length == 0 && c == '0' && next >= '0' && next <= '9') continue;
        if (length < capacity) word[length] = static_cast<char>(c);
        ++length;
    }
    return length;
}

WordText quote(const char* word, int length) {
    WordText shown;
    int kept = length < KEYWORD_SIZE ? length : KEYWORD_SIZE;
    std::snprintf(shown.text, sizeof shown.text, "'%.*s%s'", kept, word, length > kept ? "..." : "");
    return shown;
}

bool storeAt(Scanner& s, MemoryImage& memory, std::int32_t address, std::int32_t limit,
             std::uint16_t word, int line) {
    // Only the upper end is tested, so callers must pass an address of 0 or more.
    if (address >= limit) {
        if (limit == IMAGE_SIZE) {
            return fail(s, line, MSG_READ_PAST_MEMORY,
                        {hexArgument(address), decimalArgument(IMAGE_SIZE)});
        }
        return fail(s, line, MSG_READ_PAST_DEPTH, {hexArgument(address), decimalArgument(limit)});
    }
    // A second word for an address is refused even if it equals the first.
    if (memory.given[address]) return fail(s, line, MSG_READ_ADDRESS_TWICE, {hexArgument(address)});
    memory.given[address] = true;
    memory.words[address] = word;
    // Entries may come in any order, so the depth only ever grows here: addresses 7 and then 2
    // leave it at 8.
    if (address + 1 > memory.depth) memory.depth = address + 1;
    return true;
}

bool wordNumber(Scanner& s, int line, const char* word, int length, int radix, bool negative,
                std::int32_t low, std::int32_t high, const char* what, std::int32_t& value) {
    // Beyond 32 bits every number is out of range: the magnitude stops
    // there, and every digit is still checked.
    constexpr std::int64_t BEYOND = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (int i = 0; i < length && i < KEYWORD_SIZE; ++i) {
        // A character that is no hex digit gets the value `radix`, so the one test below refuses
        // it along with digits too large for the base, such as '8' in octal.
        int digit = isHexDigit(static_cast<unsigned char>(word[i])) ? hexValue(word[i]) : radix;
        if (digit >= radix) {
            return fail(s, line, MSG_READ_NOT_IN_BASE,
                        {textArgument(what), shownArgument(quote(word, length).text),
                         decimalArgument(radix)});
        }
        magnitude = magnitude * radix + digit;
        if (magnitude > BEYOND) magnitude = BEYOND;
    }
    // Characters past KEYWORD_SIZE were not kept, so the value is unknown, but with leading zeros
    // gone a number that long is out of range anyway.
    if (length > KEYWORD_SIZE) magnitude = BEYOND;
    std::int64_t number = negative ? -magnitude : magnitude;
    if (number < low || number > high) {
        return fail(s, line, MSG_READ_OUT_OF_RANGE,
                    {textArgument(what), textArgument(negative ? "-" : ""),
                     shownArgument(quote(word, length).text)});
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

int readNumberWord(Scanner& s, int line, const char* what, char* word) {
    int length = readNumberText(s, word, KEYWORD_SIZE);
    if (length == 0 && s.status == READ_OK) {
        fail(s, line, MSG_READ_NUMBER_EXPECTED,
             {textArgument(what), textArgument(describe(peekChar(s)).text)});
    }
    return length;
}

bool readNumber(Scanner& s, int radix, bool negative, std::int32_t low, std::int32_t high,
                const char* what, std::int32_t& value) {
    int line = s.line;
    char word[KEYWORD_SIZE];
    int length = readNumberWord(s, line, what, word);
    // An empty word would pass wordNumber as 0, so it must stop here.
    return length > 0 &&
           wordNumber(s, line, word, length, radix, negative, low, high, what, value);
}

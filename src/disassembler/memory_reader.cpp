#include "disassembler/memory_reader.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "state/report.h"

namespace {

constexpr int MESSAGE_SIZE = 400;       // one error message, quoted names included
constexpr int KEYWORD_SIZE = 40;        // characters kept of a keyword or number
constexpr int TCL_WORD_SIZE = 600;      // characters kept of one word of an XDC command
constexpr int TCL_WORDS_KEPT = 5;       // words kept of one XDC command
constexpr int INIT_LINES = 64;          // INIT_00 to INIT_3F per block RAM
constexpr int INIT_DIGITS = 64;         // 256 bits in hex
constexpr int INIT_VALUE_SIZE = INIT_DIGITS + 8;  // characters kept of an INIT value: "256'h" and the digits
constexpr int MAX_BLOCKS = 4;
constexpr int BLOCK_WORDS = 1024;       // 16384 bits per block RAM, in 16-bit words
constexpr int INIT_CANDIDATES = 1 + MAX_BLOCKS;  // the first name, and base0 to base3

// ------------------------------------------------------------ the scanner

// The file as a stream of bytes with a line count. Once an error has been
// reported, the stream reads as ended, so every loop of the readers stops.
struct Scanner {
    AssemblyState& state;
    TextChannel& in;
    const char* path;
    int line;       // the line of the next byte
    int lastLine;   // the line of the last byte that was not white space
    int status;
};

void reportIoFailure(Scanner& s, const char* action, const char* reason) {
    s.status = READ_IO_FAILURE;
    reportCannot(s.state, action, s.path, reason);
}

// Reports the first fault of the file and stops the reading. Returns false,
// so that a reader can end with `return fail(...)`.
bool fail(Scanner& s, int line, const char* format, ...) {
    if (s.status != READ_OK) return false;
    s.status = READ_BAD_INPUT;
    char message[MESSAGE_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    reportMemoryError(s.state, s.path, line, message);
    return false;
}

int peekChar(Scanner& s) {
    TextChannel& in = s.in;
    if (s.status != READ_OK) return -1;
    if (in.bufferPos == in.bufferEnd) {
        errno = 0;
        std::size_t count = std::fread(in.buffer, 1, CHANNEL_BUFFER_SIZE, in.file);
        if (count == 0) {
            if (std::ferror(in.file)) reportIoFailure(s, "read", errno != 0 ? std::strerror(errno) : "I/O error");
            return -1;
        }
        in.bufferPos = 0;
        in.bufferEnd = static_cast<int>(count);
    }
    return static_cast<unsigned char>(in.buffer[in.bufferPos]);
}

int getChar(Scanner& s) {
    int c = peekChar(s);
    if (c >= 0) {
        ++s.in.bufferPos;
        if (c == '\n') {
            ++s.line;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            s.lastLine = s.line;
        }
    }
    return c;
}

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isSpace(int c) { return isBlank(c) || c == '\n'; }
bool isHexDigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int hexValue(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool isWordChar(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
char upper(int c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); }

// A byte as the messages show it: 'G', or "byte 0x07" for one that does not print.
struct ByteText {
    char text[24];
};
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

bool sameWord(const char* word, int length, const char* keyword) {
    int i = 0;
    for (; i < length && keyword[i] != '\0'; ++i) {
        if (upper(word[i]) != upper(keyword[i])) return false;
    }
    return i == length && keyword[i] == '\0';
}

void skipSpace(Scanner& s) {
    while (isSpace(peekChar(s))) getChar(s);
}
void skipBlanks(Scanner& s) {
    while (isBlank(peekChar(s))) getChar(s);
}
void skipLine(Scanner& s) {
    for (int c = peekChar(s); c >= 0 && c != '\n'; c = peekChar(s)) getChar(s);
}

// Reads a run of letters, digits and underscores. Keeps at most `capacity`
// characters in `word`; returns the length of the whole run.
int readWord(Scanner& s, char* word, int capacity) {
    int length = 0;
    while (isWordChar(peekChar(s))) {
        int c = getChar(s);
        if (length < capacity) word[length] = static_cast<char>(c);
        ++length;
    }
    return length;
}

// A word too long to be a keyword or a number is shown cut.
struct WordText {
    char text[KEYWORD_SIZE + 8];
};
WordText quote(const char* word, int length) {
    WordText shown;
    int kept = length < KEYWORD_SIZE ? length : KEYWORD_SIZE;
    std::snprintf(shown.text, sizeof shown.text, "'%.*s%s'", kept, word, length > kept ? "..." : "");
    return shown;
}

void clearMemory(ProgramMemory& memory, InputFormat format) {
    std::memset(&memory, 0, sizeof memory);
    memory.format = format;
}

// Stores one word of a format that gives addresses (readmemh, MIF).
bool storeAt(Scanner& s, ProgramMemory& memory, std::int32_t address, std::int32_t limit,
             std::uint16_t word, int line) {
    if (address >= limit) {
        if (limit == IMAGE_SIZE) {
            return fail(s, line, "address %04X lies past the %d words of the program memory", address,
                        IMAGE_SIZE);
        }
        return fail(s, line, "address %04X lies past the DEPTH of %d words", address, limit);
    }
    if (memory.given[address]) return fail(s, line, "address %04X is given a second time", address);
    memory.given[address] = true;
    memory.words[address] = word;
    if (address + 1 > memory.depth) memory.depth = address + 1;
    return true;
}

// Converts a word of digits in `radix` (2, 8, 10 or 16) into a number that
// must lie in [low, high]; `negative` when a '-' stood before it.
bool wordNumber(Scanner& s, int line, const char* word, int length, int radix, bool negative,
                std::int32_t low, std::int32_t high, const char* what, std::int32_t& value) {
    std::int64_t magnitude = 0;
    for (int i = 0; i < length && i < KEYWORD_SIZE; ++i) {
        int digit = isHexDigit(static_cast<unsigned char>(word[i])) ? hexValue(word[i]) : radix;
        if (digit >= radix) {
            return fail(s, line, "%s %s is no number in base %d", what, quote(word, length).text, radix);
        }
        magnitude = magnitude * radix + digit;
        if (magnitude > 0xFFFFFFF) break;  // far out of range already
    }
    if (length > KEYWORD_SIZE) magnitude = 0x10000000;
    std::int64_t number = negative ? -magnitude : magnitude;
    if (number < low || number > high) {
        return fail(s, line, "%s %s%s is out of range", what, negative ? "-" : "",
                    quote(word, length).text);
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

// Reads the word of a number that begins on `line` into `word`: its length,
// or 0 when there is none (the failure reported, or a read that failed).
int readNumberWord(Scanner& s, int line, const char* what, char* word) {
    int length = readWord(s, word, KEYWORD_SIZE);
    if (length == 0 && s.status == READ_OK) {
        fail(s, line, "%s expected, found %s", what, describe(peekChar(s)).text);
    }
    return length;
}

bool readNumber(Scanner& s, int radix, bool negative, std::int32_t low, std::int32_t high,
                const char* what, std::int32_t& value) {
    int line = s.line;
    char word[KEYWORD_SIZE];
    int length = readNumberWord(s, line, what, word);
    return length > 0 &&
           wordNumber(s, line, word, length, radix, negative, low, high, what, value);
}

// ------------------------------------------------------------ the hex image

bool storeHexWord(Scanner& s, ProgramMemory& memory, std::int32_t address, std::uint16_t word) {
    if (address >= HEX_IMAGE_MAX_WORDS) {
        return fail(s, s.line, "the hex image holds more than %d words, more than a program can leave",
                    HEX_IMAGE_MAX_WORDS);
    }
    // Past the image only an ORG or a DS on its last address can have moved
    // the location counter, and it stored nothing from that address on.
    if (address >= IMAGE_SIZE) {
        std::int32_t last = IMAGE_SIZE - 1;
        if (address == IMAGE_SIZE && memory.words[last] != NEVER_WRITTEN_WORD) {
            return fail(s, s.line,
                        "address %04X holds %04X: a hex image longer than %d words holds 8000 from "
                        "address %04X on",
                        last, memory.words[last], IMAGE_SIZE, last);
        }
        if (word != NEVER_WRITTEN_WORD) {
            return fail(s, s.line,
                        "address %04X holds %04X: a hex image longer than %d words holds 8000 from "
                        "address %04X on",
                        address, word, IMAGE_SIZE, last);
        }
        return true;
    }
    memory.words[address] = word;
    memory.given[address] = true;
    return true;
}

// "$", four hex digits per word with the least significant digit first, the
// checksum in the same order, "#", and at most a line end.
bool readHexImage(Scanner& s, ProgramMemory& memory) {
    skipSpace(s);
    int startLine = s.line;
    if (getChar(s) != '$') return fail(s, startLine, "a hex image begins with '$'");
    std::uint32_t group = 0;
    int groupDigits = 0;
    bool pending = false;  // the last whole group: a word, unless it is the checksum
    std::uint32_t pendingValue = 0;
    char pendingText[5] = {0};
    char groupText[5] = {0};
    std::int32_t count = 0;
    std::uint32_t sum = 0;
    for (;;) {
        int c = peekChar(s);
        if (c == '#') break;
        if (c < 0) {
            return s.status != READ_OK ? false : fail(s, s.line, "the hex image ends before its '#'");
        }
        if (isSpace(c)) return fail(s, s.line, "the hex image ends before its '#'");
        if (!isHexDigit(c)) {
            return fail(s, s.line, "bad hex digit %s in the hex image", describe(c).text);
        }
        getChar(s);
        groupText[groupDigits] = static_cast<char>(c);
        group |= static_cast<std::uint32_t>(hexValue(c)) << (4 * groupDigits);
        if (++groupDigits == 4) {
            if (pending) {
                if (!storeHexWord(s, memory, count, static_cast<std::uint16_t>(pendingValue))) {
                    return false;
                }
                sum += pendingValue;
                ++count;
            }
            pending = true;
            pendingValue = group;
            std::memcpy(pendingText, groupText, 4);
            group = 0;
            groupDigits = 0;
        }
    }
    int endLine = s.line;
    getChar(s);
    if (groupDigits != 0) {
        return fail(s, endLine, "the digits of the hex image do not make whole words of 4 digits");
    }
    if (!pending) return fail(s, endLine, "the hex image has no checksum before its '#'");
    std::uint32_t needed = (0u - sum) & 0xFFFFu;
    if (pendingValue != needed) {
        char neededText[5];
        for (int i = 0; i < 4; ++i) neededText[i] = "0123456789ABCDEF"[(needed >> (4 * i)) & 0xF];
        neededText[4] = '\0';
        return fail(s, endLine, "wrong checksum '%s': the words of the hex image need '%s'",
                    pendingText, neededText);
    }
    skipSpace(s);
    int c = peekChar(s);
    if (c >= 0) return fail(s, s.line, "%s after the '#' that ends the hex image", describe(c).text);
    if (s.status != READ_OK) return false;
    memory.depth = count;
    return true;
}

// ------------------------------------------------------------ UCF and XDC

// The INIT lines of one block RAM instance, as read so far.
struct InitBlock {
    char name[MEMORY_INSTANCE_SIZE + 1];
    int nameLength;
    int firstLine;  // 0 while the block has no line
    bool seen[INIT_LINES];
    std::uint8_t digits[INIT_LINES][INIT_DIGITS];  // leftmost digit first
};

// The instances whose INIT lines are kept: the first name met (or the one
// given), and the names of a layout of several block RAMs built on it.
struct InitBlocks {
    InitBlock block[INIT_CANDIDATES];
    int count;
    bool chosen;  // the candidates are known
    const char* given;
    char base[MEMORY_INSTANCE_SIZE + 1];
    int baseLength;
    bool haveBase;
};

void addCandidate(InitBlocks& blocks, const char* name, int length, const char* suffix) {
    int suffixLength = static_cast<int>(std::strlen(suffix));
    if (length + suffixLength > MEMORY_INSTANCE_SIZE) return;
    for (int i = 0; i < blocks.count; ++i) {
        InitBlock& known = blocks.block[i];
        if (known.nameLength == length + suffixLength &&
            std::memcmp(known.name, name, static_cast<std::size_t>(length)) == 0 &&
            std::memcmp(known.name + length, suffix, static_cast<std::size_t>(suffixLength)) == 0) {
            return;
        }
    }
    InitBlock& block = blocks.block[blocks.count++];
    std::memcpy(block.name, name, static_cast<std::size_t>(length));
    std::memcpy(block.name + length, suffix, static_cast<std::size_t>(suffixLength));
    block.nameLength = length + suffixLength;
    block.name[block.nameLength] = '\0';
}

void chooseCandidates(InitBlocks& blocks, const char* first, int firstLength) {
    const char* base = first;
    int baseLength = firstLength;
    bool layout = false;
    if (blocks.given != nullptr) {
        base = blocks.given;
        baseLength = static_cast<int>(std::strlen(blocks.given));
        if (baseLength > MEMORY_INSTANCE_SIZE) baseLength = MEMORY_INSTANCE_SIZE;
        layout = true;
    } else if (firstLength > 1 && first[firstLength - 1] >= '0' && first[firstLength - 1] <= '3') {
        baseLength = firstLength - 1;
        layout = true;
    }
    addCandidate(blocks, base, blocks.given != nullptr ? baseLength : firstLength, "");
    if (layout) {
        static constexpr const char* Digits[MAX_BLOCKS] = {"0", "1", "2", "3"};
        for (const char* digit : Digits) addCandidate(blocks, base, baseLength, digit);
        std::memcpy(blocks.base, base, static_cast<std::size_t>(baseLength));
        blocks.baseLength = baseLength;
        blocks.base[baseLength] = '\0';
        blocks.haveBase = true;
    }
    blocks.chosen = true;
}

InitBlock* findBlock(InitBlocks& blocks, const char* name, int length) {
    for (int i = 0; i < blocks.count; ++i) {
        InitBlock& block = blocks.block[i];
        if (block.nameLength == length &&
            std::memcmp(block.name, name, static_cast<std::size_t>(length)) == 0) {
            return &block;
        }
    }
    return nullptr;
}

// Reads "INIT_hh" into its index, or -1 when the word is another attribute.
int initIndex(const char* word, int length) {
    if (length != 7 || !sameWord(word, 5, "INIT_") || !isHexDigit(word[5]) || !isHexDigit(word[6])) {
        return -1;
    }
    return 16 * hexValue(word[5]) + hexValue(word[6]);
}

// Checks an INIT value, "256'h" (optional) and 64 hex digits, and keeps it
// for the instance when it is one of the candidates.
bool noteInitLine(Scanner& s, InitBlocks& blocks, const char* name, int nameLength, int index,
                  const char* value, int valueLength, int line) {
    if (!blocks.chosen) chooseCandidates(blocks, name, nameLength);
    InitBlock* block = findBlock(blocks, name, nameLength);
    if (block == nullptr) return true;  // another RAM of the design
    if (index >= INIT_LINES) {
        return fail(s, line, "INIT_%02X of %s: a block RAM has INIT_00 to INIT_3F only", index,
                    block->name);
    }
    int start = 0;
    if (valueLength >= 5 && value[0] == '2' && value[1] == '5' && value[2] == '6' &&
        value[3] == '\'' && (value[4] == 'h' || value[4] == 'H')) {
        start = 5;
    }
    int digits = valueLength - start;
    int kept = valueLength < INIT_VALUE_SIZE ? valueLength : INIT_VALUE_SIZE;
    for (int i = start; i < kept; ++i) {
        if (!isHexDigit(value[i])) {
            return fail(s, line, "bad hex digit %s in INIT_%02X of %s",
                        describe(static_cast<unsigned char>(value[i])).text, index, block->name);
        }
    }
    if (digits != INIT_DIGITS) {
        return fail(s, line, "INIT_%02X of %s has %d hex digits, not %d", index, block->name, digits,
                    INIT_DIGITS);
    }
    if (block->seen[index]) {
        return fail(s, line, "INIT_%02X of %s is given a second time", index, block->name);
    }
    block->seen[index] = true;
    if (block->firstLine == 0) block->firstLine = line;
    for (int i = 0; i < INIT_DIGITS; ++i) {
        block->digits[index][i] = static_cast<std::uint8_t>(hexValue(value[start + i]));
    }
    return true;
}

// Puts the INIT lines of the chosen layout together into words. Block b of
// a layout of n holds bits 16/n x b up of every word; line i holds the
// 16 x n words from 16 x n x i, the lowest address at the right-hand end.
bool assembleBlocks(Scanner& s, InitBlocks& blocks, ProgramMemory& memory) {
    int endLine = s.lastLine;
    InitBlock* layout[MAX_BLOCKS] = {};
    int count = 0;
    if (!blocks.chosen) return fail(s, endLine, "the file holds no INIT lines");
    InitBlock* single = findBlock(blocks, blocks.given != nullptr ? blocks.given : blocks.block[0].name,
                                  blocks.given != nullptr ? static_cast<int>(std::strlen(blocks.given))
                                                          : blocks.block[0].nameLength);
    InitBlock* numbered[MAX_BLOCKS] = {};
    if (blocks.haveBase) {
        for (int b = 0; b < MAX_BLOCKS; ++b) {
            char digit[2] = {static_cast<char>('0' + b), '\0'};
            char name[MEMORY_INSTANCE_SIZE + 2];
            std::memcpy(name, blocks.base, static_cast<std::size_t>(blocks.baseLength));
            std::memcpy(name + blocks.baseLength, digit, 2);
            InitBlock* block = findBlock(blocks, name, blocks.baseLength + 1);
            numbered[b] = block != nullptr && block->firstLine != 0 ? block : nullptr;
        }
    }
    // A given name may stand for one block or for the base of several: the
    // one that comes first in the file wins. The first name met stands for
    // one block unless it is one of several numbered from 0.
    bool useSingle = blocks.given != nullptr
                         ? single != nullptr && single->firstLine != 0 &&
                               (numbered[0] == nullptr || single->firstLine < numbered[0]->firstLine)
                         : numbered[0] == nullptr;
    if (useSingle) {
        layout[count++] = single;
        std::memcpy(memory.instance, single->name, static_cast<std::size_t>(single->nameLength) + 1);
        memory.instanceLength = single->nameLength;
    } else if (numbered[0] != nullptr) {
        int present = 0;
        while (present < MAX_BLOCKS && numbered[present] != nullptr) ++present;
        // pgmram0 alone is the low part of a layout whose other blocks are
        // missing; one block of that name is read only when it is given.
        int expected = present <= 2 ? 2 : 4;
        for (int b = 0; b < MAX_BLOCKS; ++b) {
            if (b < expected && numbered[b] == nullptr) {
                return fail(s, endLine, "the INIT lines of %s%d are missing", blocks.base, b);
            }
            if (b >= expected && numbered[b] != nullptr) {
                return fail(s, endLine, "the INIT lines of %s%d are missing", blocks.base, present);
            }
        }
        for (int b = 0; b < expected; ++b) layout[count++] = numbered[b];
        std::memcpy(memory.instance, blocks.base, static_cast<std::size_t>(blocks.baseLength) + 1);
        memory.instanceLength = blocks.baseLength;
    } else {
        return fail(s, endLine, "the file holds no INIT lines of the instance %s",
                    blocks.given != nullptr ? blocks.given : blocks.block[0].name);
    }
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < INIT_LINES; ++i) {
            if (!layout[b]->seen[i]) {
                return fail(s, endLine, "INIT_%02X of %s is missing", i, layout[b]->name);
            }
        }
    }
    int bits = 16 / count;                // bits of a word in each block
    int digitsPerElement = bits / 4;
    int elements = INIT_DIGITS / digitsPerElement;
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < INIT_LINES; ++i) {
            for (int j = 0; j < elements; ++j) {
                std::uint32_t value = 0;
                const std::uint8_t* digits = layout[b]->digits[i] + (elements - 1 - j) * digitsPerElement;
                for (int d = 0; d < digitsPerElement; ++d) value = 16 * value + digits[d];
                int address = elements * i + j;
                memory.words[address] =
                    static_cast<std::uint16_t>(memory.words[address] | (value << (bits * b)));
            }
        }
    }
    memory.blocks = count;
    memory.depth = count * BLOCK_WORDS;
    for (int address = 0; address < memory.depth; ++address) memory.given[address] = true;
    return true;
}

// Skips a UCF statement up to its ';', quoted names and comments included.
bool skipUcfStatement(Scanner& s, int line) {
    for (;;) {
        int c = getChar(s);
        if (c == ';') return true;
        if (c < 0) return fail(s, line, "the statement does not end with ';'");
        if (c == '"') {
            while ((c = getChar(s)) >= 0 && c != '"' && c != '\n') {}
            if (c != '"') return fail(s, line, "a quoted name is not closed on its line");
        } else if (c == '#') {
            skipLine(s);
        }
    }
}

// Reads a UCF name: in double quotes, or up to a blank or ';'.
bool readUcfName(Scanner& s, char* name, int& length) {
    int line = s.line;
    length = 0;
    int c = peekChar(s);
    if (c == '"') {
        getChar(s);
        while ((c = getChar(s)) >= 0 && c != '"' && c != '\n') {
            if (length == MEMORY_INSTANCE_SIZE) {
                return fail(s, line, "an instance name is longer than %d characters",
                            MEMORY_INSTANCE_SIZE);
            }
            name[length++] = static_cast<char>(c);
        }
        if (c != '"') return fail(s, line, "a quoted name is not closed on its line");
    } else {
        while ((c = peekChar(s)) >= 0 && !isSpace(c) && c != ';' && c != '"' && c != '#') {
            if (length == MEMORY_INSTANCE_SIZE) {
                return fail(s, line, "an instance name is longer than %d characters",
                            MEMORY_INSTANCE_SIZE);
            }
            name[length++] = static_cast<char>(getChar(s));
        }
    }
    name[length] = '\0';
    if (length == 0) return fail(s, line, "an instance name is expected after INST");
    return true;
}

constexpr const char* UcfKeywords[] = {"NET", "PIN", "TIMESPEC", "TIMEGRP", "CONFIG", "AREA_GROUP",
                                       "INST"};

bool isUcfKeyword(const char* word, int length) {
    for (const char* keyword : UcfKeywords) {
        if (sameWord(word, length, keyword)) return true;
    }
    return false;
}

// Statements end with ';' and may run over several lines; '#' begins a
// comment. `INST name INIT_hh = value ;` lines are read, every other
// statement is skipped.
bool readUcf(Scanner& s, InitBlocks& blocks, ProgramMemory& memory) {
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        if (c < 0) break;
        int line = s.line;
        if (c == '#') {
            skipLine(s);
            continue;
        }
        char word[KEYWORD_SIZE];
        int length = readWord(s, word, KEYWORD_SIZE);
        if (length == 0) return fail(s, line, "%s begins no UCF statement", describe(c).text);
        if (!isUcfKeyword(word, length)) {
            return fail(s, line, "%s begins no UCF statement", quote(word, length).text);
        }
        if (!sameWord(word, length, "INST")) {
            if (!skipUcfStatement(s, line)) return false;
            continue;
        }
        skipSpace(s);
        char name[MEMORY_INSTANCE_SIZE + 1];
        int nameLength = 0;
        if (!readUcfName(s, name, nameLength)) return false;
        skipSpace(s);
        length = readWord(s, word, KEYWORD_SIZE);
        int index = initIndex(word, length < KEYWORD_SIZE ? length : 0);
        if (index < 0) {
            if (!skipUcfStatement(s, line)) return false;
            continue;
        }
        skipSpace(s);
        if (getChar(s) != '=') return fail(s, s.line, "'=' expected after INIT_%02X", index);
        skipSpace(s);
        int valueLine = s.line;
        char value[INIT_VALUE_SIZE];
        int valueLength = 0;  // of the whole value, when it is longer than the part kept
        for (c = peekChar(s); c >= 0 && !isSpace(c) && c != ';' && c != '#'; c = peekChar(s)) {
            getChar(s);
            if (valueLength < INIT_VALUE_SIZE) value[valueLength] = static_cast<char>(c);
            ++valueLength;
        }
        skipSpace(s);
        c = peekChar(s);
        if (c != ';') {
            if (s.status != READ_OK) return false;
            return fail(s, s.line, "';' expected after the value of INIT_%02X, found %s", index,
                        describe(c).text);
        }
        getChar(s);
        if (!noteInitLine(s, blocks, name, nameLength, index, value, valueLength, valueLine)) {
            return false;
        }
    }
    if (s.status != READ_OK) return false;
    return assembleBlocks(s, blocks, memory);
}

// One word of a Tcl command, as written (braces, quotes and brackets kept).
struct TclWord {
    char text[TCL_WORD_SIZE];
    int length;  // of the whole word; more than TCL_WORD_SIZE when cut
    int line;
};

// Reads one word of a command; returns false at the end of the command (a
// line end or ';' outside braces, brackets and quotes) or of the file. A
// backslash takes the byte after it as it is; before a line end it joins
// the lines.
bool readTclWord(Scanner& s, TclWord& word, bool& commandEnded) {
    commandEnded = false;
    word.length = 0;
    auto keep = [&word](int c) {
        if (word.length < TCL_WORD_SIZE) word.text[word.length] = static_cast<char>(c);
        ++word.length;
    };
    for (;;) {
        skipBlanks(s);
        int c = peekChar(s);
        word.line = s.line;
        if (c < 0 || c == '\n' || c == ';') {
            if (c >= 0) getChar(s);
            commandEnded = true;
            return false;
        }
        if (c != '\\') break;
        getChar(s);
        if (peekChar(s) == '\r') getChar(s);
        if (peekChar(s) == '\n') {
            getChar(s);
            continue;
        }
        keep('\\');  // the backslash begins the word
        if (peekChar(s) >= 0) keep(getChar(s));
        break;
    }
    int depth = 0;  // of braces and brackets
    bool quoted = false;
    for (;;) {
        int c = peekChar(s);
        if (c < 0) break;
        if (depth == 0 && !quoted && (isSpace(c) || c == ';')) break;
        keep(getChar(s));
        if (c == '\\') {
            if (peekChar(s) >= 0) keep(getChar(s));
        } else if (c == '"' && depth == 0) {
            quoted = !quoted;
        } else if (!quoted && (c == '{' || c == '[')) {
            ++depth;
        } else if (!quoted && (c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    if (depth != 0 || quoted) {
        if (s.status != READ_OK) return false;
        return fail(s, word.line, "a brace, bracket or quote of this command is not closed");
    }
    return true;
}

// The text inside one pair of braces or quotes around a whole word.
void unwrap(const char*& text, int& length) {
    if (length >= 2 && ((text[0] == '{' && text[length - 1] == '}') ||
                        (text[0] == '"' && text[length - 1] == '"'))) {
        ++text;
        length -= 2;
    }
}

// The cell name of "[get_cells NAME]" (NAME bare, in braces or in quotes,
// after an optional -quiet); false for any other object.
bool cellName(const char* text, int length, const char*& name, int& nameLength) {
    if (length < 2 || text[0] != '[' || text[length - 1] != ']') return false;
    const char* at = text + 1;
    const char* end = text + length - 1;
    auto nextPart = [&](const char*& part, int& partLength) {
        while (at < end && isSpace(static_cast<unsigned char>(*at))) ++at;
        part = at;
        if (at < end && (*at == '{' || *at == '"')) {
            char close = *at == '{' ? '}' : '"';
            ++at;
            while (at < end && *at != close) ++at;
            if (at < end) ++at;
        } else {
            while (at < end && !isSpace(static_cast<unsigned char>(*at))) ++at;
        }
        partLength = static_cast<int>(at - part);
        return partLength > 0;
    };
    const char* part;
    int partLength;
    if (!nextPart(part, partLength) || !sameWord(part, partLength, "get_cells")) return false;
    if (!nextPart(part, partLength)) return false;
    if (sameWord(part, partLength, "-quiet") && !nextPart(part, partLength)) return false;
    if (part[0] == '-') return false;
    unwrap(part, partLength);
    const char* rest;
    int restLength;
    if (nextPart(rest, restLength)) return false;
    for (int i = 0; i < partLength; ++i) {
        char c = part[i];
        if (c == '{' || c == '}' || c == '"' || c == '[' || c == ']' || c == '*' || c == '?' ||
            isSpace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    name = part;
    nameLength = partLength;
    return true;
}

// The commands an XDC file can begin with, to tell it from other files.
constexpr const char* XdcCommands[] = {
    "set_property",    "create_clock",   "create_generated_clock", "set_input_delay",
    "set_output_delay", "set_false_path", "set_max_delay",          "set_clock_groups",
    "current_instance",
};

// Tcl commands, one a line or separated by ';'; '#' at the start of a
// command begins a comment. "set_property INIT_hh VALUE [get_cells NAME]"
// commands are read; every other command is skipped.
bool readXdc(Scanner& s, InitBlocks& blocks, ProgramMemory& memory) {
    TclWord words[TCL_WORDS_KEPT];
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        if (c < 0) break;
        if (c == '#') {
            skipLine(s);
            continue;
        }
        if (c == ';') {
            getChar(s);
            continue;
        }
        int count = 0;
        bool ended = false;
        TclWord scratch;
        while (!ended) {
            TclWord& word = count < TCL_WORDS_KEPT ? words[count] : scratch;
            if (!readTclWord(s, word, ended)) break;
            ++count;
        }
        if (s.status != READ_OK) return false;
        if (count == 0) continue;
        TclWord& command = words[0];
        if (count != 4 || !sameWord(command.text, command.length, "set_property")) continue;
        int index = words[1].length <= TCL_WORD_SIZE ? initIndex(words[1].text, words[1].length) : -1;
        if (index < 0) continue;
        const char* name;
        int nameLength;
        if (words[3].length > TCL_WORD_SIZE ||
            !cellName(words[3].text, words[3].length, name, nameLength)) {
            continue;  // not one named cell: not a memory this reader can tell
        }
        if (nameLength > MEMORY_INSTANCE_SIZE) {
            return fail(s, words[3].line, "an instance name is longer than %d characters",
                        MEMORY_INSTANCE_SIZE);
        }
        if (words[2].length > TCL_WORD_SIZE) {
            return fail(s, words[2].line, "the value of INIT_%02X is longer than %d characters", index,
                        TCL_WORD_SIZE);
        }
        const char* value = words[2].text;
        int valueLength = words[2].length;
        unwrap(value, valueLength);
        char cell[MEMORY_INSTANCE_SIZE + 1];
        std::memcpy(cell, name, static_cast<std::size_t>(nameLength));
        cell[nameLength] = '\0';
        if (!noteInitLine(s, blocks, cell, nameLength, index, value, valueLength, words[2].line)) {
            return false;
        }
    }
    if (s.status != READ_OK) return false;
    return assembleBlocks(s, blocks, memory);
}

// ------------------------------------------------------------ $readmemh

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
                return s.status != READ_OK ? false : fail(s, line, "the comment '/*' is not closed");
            }
        } else {
            return fail(s, line, "'/' begins no comment");
        }
    }
}

// Hex words separated by white space, "@address" lines that set the address
// of the next word, and Verilog comments; '_' may stand between digits.
bool readReadmemh(Scanner& s, ProgramMemory& memory) {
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
                return fail(s, line, "the digit %s leaves a word undefined", describe(c).text);
            }
            if (!isHexDigit(c)) return fail(s, line, "bad hex digit %s", describe(c).text);
            if (value <= 0xFFFFFF) value = 16 * value + static_cast<std::uint32_t>(hexValue(c));
            ++digits;
        }
        if (digits == 0) {
            if (s.status != READ_OK) return false;
            return isAddress ? fail(s, line, "'@' without an address")
                             : fail(s, line, "bad hex digit %s", describe(c).text);
        }
        if (isAddress) {
            if (value >= IMAGE_SIZE) {
                return fail(s, line, "the address @%.*s lies past the %d words of the program memory",
                            length < KEYWORD_SIZE ? length : KEYWORD_SIZE, token, IMAGE_SIZE);
            }
            address = static_cast<std::int32_t>(value);
            continue;
        }
        if (value > 0xFFFF) return fail(s, line, "the word %s is wider than 16 bits", quote(token, length).text);
        if (!storeAt(s, memory, address, IMAGE_SIZE, static_cast<std::uint16_t>(value), line)) {
            return false;
        }
        ++address;
    }
    if (s.status != READ_OK) return false;
    if (memory.depth == 0) return fail(s, s.lastLine, "the file holds no words");
    return true;
}

// ------------------------------------------------------------ COE

// "keyword = value ;" statements; a ';' also begins a comment that runs to
// the line end, and a line that begins with ';' is a comment. The vector
// comes last; what follows it is not read.
bool readCoe(Scanner& s, ProgramMemory& memory) {
    int radix = 0;
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        if (c < 0) {
            if (s.status != READ_OK) return false;
            return fail(s, s.lastLine, "the file has no memory_initialization_vector");
        }
        int line = s.line;
        if (c == ';') {
            skipLine(s);
            continue;
        }
        char keyword[KEYWORD_SIZE];
        int length = readWord(s, keyword, KEYWORD_SIZE);
        if (length == 0) return fail(s, line, "%s begins no COE statement", describe(c).text);
        skipSpace(s);
        if (getChar(s) != '=') {
            return fail(s, line, "'=' expected after %s", quote(keyword, length).text);
        }
        skipSpace(s);
        if (sameWord(keyword, length, "memory_initialization_radix")) {
            std::int32_t value = 0;
            if (!readNumber(s, 10, false, 0, 99, "the radix", value)) return false;
            if (value != 2 && value != 10 && value != 16) {
                return fail(s, line, "radix %d: a COE radix is 2, 10 or 16", value);
            }
            radix = value;
            skipBlanks(s);
            if (getChar(s) != ';') return fail(s, line, "';' expected after the radix");
            skipLine(s);
        } else if (sameWord(keyword, length, "memory_initialization_vector")) {
            if (radix == 0) {
                return fail(s, line, "memory_initialization_radix must come before the vector");
            }
            std::int32_t count = 0;
            bool separated = true;  // a value may follow
            for (;;) {
                skipSpace(s);
                c = peekChar(s);
                if (c == ';') break;
                if (c < 0) {
                    if (s.status != READ_OK) return false;
                    return fail(s, s.lastLine, "the vector does not end with ';'");
                }
                int valueLine = s.line;
                if (c == ',') {
                    if (separated && count > 0) return fail(s, valueLine, "an empty value between commas");
                    if (count == 0) return fail(s, valueLine, "an empty value before the first comma");
                    getChar(s);
                    separated = true;
                    continue;
                }
                if (count == IMAGE_SIZE) {
                    return fail(s, valueLine, "the vector holds more than the %d words of the program memory",
                                IMAGE_SIZE);
                }
                std::int32_t value = 0;
                if (!readNumber(s, radix, false, 0, 0xFFFF, "the value", value)) return false;
                memory.words[count] = static_cast<std::uint16_t>(value);
                memory.given[count] = true;
                ++count;
                separated = false;
            }
            getChar(s);
            if (count == 0) return fail(s, line, "the vector holds no words");
            memory.depth = count;
            return true;  // keywords after the vector are ignored
        } else {
            // Another core's keyword: not for a memory.
            return fail(s, line, "%s is no keyword of a memory's COE file", quote(keyword, length).text);
        }
    }
}

// ------------------------------------------------------------ MIF

struct MifRadix {
    int base;
    bool signedDecimal;
};

bool readMifRadix(Scanner& s, const char* word, int length, int line, MifRadix& radix) {
    if (sameWord(word, length, "HEX")) {
        radix = {16, false};
    } else if (sameWord(word, length, "DEC")) {
        radix = {10, true};
    } else if (sameWord(word, length, "UNS")) {
        radix = {10, false};
    } else if (sameWord(word, length, "BIN")) {
        radix = {2, false};
    } else if (sameWord(word, length, "OCT")) {
        radix = {8, false};
    } else {
        return fail(s, line, "radix %s: a MIF radix is HEX, DEC, UNS, BIN or OCT",
                    quote(word, length).text);
    }
    return true;
}

// Moves to the next token of a MIF file past white space, "--" comments to
// the line end and "%...%" comments. A lone '-' is the sign of the number
// after it: it is read here and handed on in `minus`.
bool nextMifToken(Scanner& s, bool& minus) {
    minus = false;
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        int line = s.line;
        if (c == '%') {
            getChar(s);
            while ((c = getChar(s)) >= 0 && c != '%') {}
            if (c < 0) {
                return s.status != READ_OK ? false : fail(s, line, "the comment '%%' is not closed");
            }
            continue;
        }
        if (c != '-') return true;
        getChar(s);
        if (peekChar(s) == '-') {
            skipLine(s);
            continue;
        }
        if (minus) return fail(s, line, "'-' stands twice before a number");
        minus = true;
    }
}

bool expectMif(Scanner& s, char wanted, const char* after) {
    bool minus;
    if (!nextMifToken(s, minus)) return false;
    int c = peekChar(s);
    if (minus || c != wanted) {
        if (s.status != READ_OK) return false;
        return fail(s, s.line, "'%c' expected %s, found %s", wanted, after,
                    minus ? "'-'" : describe(c).text);
    }
    getChar(s);
    return true;
}

bool mifNumber(Scanner& s, int line, const char* word, int length, const MifRadix& radix, bool minus,
               std::int32_t low, std::int32_t high, const char* what, std::int32_t& value) {
    if (minus && !radix.signedDecimal) {
        return fail(s, line, "%s cannot be negative in this radix", what);
    }
    return wordNumber(s, line, word, length, radix.base, minus, low, high, what, value);
}

bool readMifNumber(Scanner& s, const MifRadix& radix, bool minus, std::int32_t low,
                   std::int32_t high, const char* what, std::int32_t& value) {
    int line = s.line;
    char word[KEYWORD_SIZE];
    int length = readNumberWord(s, line, what, word);
    return length > 0 && mifNumber(s, line, word, length, radix, minus, low, high, what, value);
}

// After END: an optional ';', then nothing but white space and comments.
bool readMifEnd(Scanner& s) {
    bool minus;
    if (!nextMifToken(s, minus)) return false;
    if (!minus && peekChar(s) == ';') {
        getChar(s);
        if (!nextMifToken(s, minus)) return false;
    }
    int c = peekChar(s);
    if (minus || c >= 0) {
        return fail(s, s.line, "%s after the END of the CONTENT", minus ? "'-'" : describe(c).text);
    }
    return s.status == READ_OK;
}

// WIDTH, DEPTH, ADDRESS_RADIX and DATA_RADIX, each "= value;", in any order;
// then CONTENT BEGIN, entries "address : word {word};" (the words go to
// consecutive addresses) or "[first..last] : word;", and END.
bool readMif(Scanner& s, ProgramMemory& memory) {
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
            return fail(s, s.lastLine, "the file has no CONTENT BEGIN");
        }
        int length = minus ? 0 : readWord(s, word, KEYWORD_SIZE);
        if (length == 0) {
            return fail(s, line, "%s begins no MIF statement", minus ? "'-'" : describe(c).text);
        }
        if (sameWord(word, length, "CONTENT")) {
            if (!nextMifToken(s, minus)) return false;
            int beginLine = s.line;
            length = minus ? 0 : readWord(s, word, KEYWORD_SIZE);
            if (!sameWord(word, length, "BEGIN")) {
                return fail(s, beginLine, "BEGIN expected after CONTENT");
            }
            const char* missing = width == 0               ? "WIDTH"
                                  : depth == 0             ? "DEPTH"
                                  : addressRadix.base == 0 ? "ADDRESS_RADIX"
                                  : dataRadix.base == 0    ? "DATA_RADIX"
                                                           : nullptr;
            if (missing != nullptr) return fail(s, line, "%s must be given before CONTENT", missing);
            break;
        }
        bool isWidth = sameWord(word, length, "WIDTH");
        bool isDepth = sameWord(word, length, "DEPTH");
        bool isAddressRadix = sameWord(word, length, "ADDRESS_RADIX");
        bool isDataRadix = sameWord(word, length, "DATA_RADIX");
        if (!isWidth && !isDepth && !isAddressRadix && !isDataRadix) {
            return fail(s, line, "%s begins no MIF statement", quote(word, length).text);
        }
        if (!expectMif(s, '=', "after the keyword")) return false;
        if (!nextMifToken(s, minus)) return false;
        int valueLine = s.line;
        if (isWidth || isDepth) {
            const char* what = isWidth ? "WIDTH" : "DEPTH";
            std::int32_t value = 0;
            if (!readMifNumber(s, {10, false}, minus, 0, 0x7FFFFFFF, what, value)) return false;
            if (isWidth && value != 16) {
                return fail(s, valueLine, "WIDTH %d: the words of the program memory are 16 bits wide",
                            value);
            }
            if (isDepth && (value < 1 || value > IMAGE_SIZE)) {
                return fail(s, valueLine, "DEPTH %d: the program memory holds 1 to %d words", value,
                            IMAGE_SIZE);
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
            return fail(s, s.lastLine, "the CONTENT has no END");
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
            if (last < first) return fail(s, line, "the range [%X..%X] runs backwards", first, last);
        } else {
            int length = readWord(s, word, KEYWORD_SIZE);
            if (length == 0) {
                return fail(s, line, "%s begins no entry", minus ? "'-'" : describe(c).text);
            }
            if (!minus && sameWord(word, length, "END")) {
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
                return fail(s, line, "the entry does not end with ';'");
            }
            if (range && values > 0) return fail(s, valueLine, "a range takes one word");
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
        if (values == 0) return fail(s, line, "the entry has no word");
    }
}

// ------------------------------------------------------------ recognition

// The format from the first thing in the file that is not white space or a
// comment of any of the formats, looked for in the first buffer of the file.
InputFormat recognise(const char* text, int length, int& line) {
    int i = 0;
    line = 1;
    auto at = [&](int k) { return i + k < length ? static_cast<unsigned char>(text[i + k]) : -1; };
    for (;;) {
        int c = at(0);
        if (c < 0) return INPUT_AUTO;
        if (c == '\n') {
            ++line;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#' || c == ';' || (c == '/' && at(1) == '/') || (c == '-' && at(1) == '-')) {
            while (at(0) >= 0 && at(0) != '\n') ++i;
        } else if (c == '/' && at(1) == '*') {
            i += 2;
            while (at(0) >= 0 && !(at(0) == '*' && at(1) == '/')) {
                if (at(0) == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == '%') {
            ++i;
            while (at(0) >= 0 && at(0) != '%') {
                if (at(0) == '\n') ++line;
                ++i;
            }
            ++i;
        } else {
            break;
        }
    }
    if (at(0) == '$') return INPUT_HEX_IMAGE;
    if (at(0) == '@') return INPUT_READMEMH;
    int start = i;
    while (at(0) >= 0 && isWordChar(at(0))) ++i;
    const char* word = text + start;
    int wordLength = i - start;
    if (wordLength == 0) return INPUT_AUTO;
    if (isUcfKeyword(word, wordLength)) return INPUT_UCF;
    for (const char* command : XdcCommands) {
        if (sameWord(word, wordLength, command)) return INPUT_XDC;
    }
    if (sameWord(word, wordLength, "memory_initialization_radix") ||
        sameWord(word, wordLength, "memory_initialization_vector")) {
        return INPUT_COE;
    }
    static constexpr const char* MifKeywords[] = {"WIDTH", "DEPTH", "ADDRESS_RADIX", "DATA_RADIX",
                                                  "CONTENT"};
    for (const char* keyword : MifKeywords) {
        if (sameWord(word, wordLength, keyword)) return INPUT_MIF;
    }
    bool hex = true;
    for (int k = 0; k < wordLength; ++k) {
        if (!isHexDigit(static_cast<unsigned char>(word[k])) && word[k] != '_') hex = false;
    }
    return hex ? INPUT_READMEMH : INPUT_AUTO;
}

bool readBlockRamFile(Scanner& s, const char* instance, InputFormat format, ProgramMemory& memory) {
    // The INIT lines of the candidates are kept until the layout is known.
    InitBlocks blocks;
    std::memset(&blocks, 0, sizeof blocks);
    blocks.given = instance;
    return format == INPUT_UCF ? readUcf(s, blocks, memory) : readXdc(s, blocks, memory);
}

}  // namespace

void reportMemoryError(AssemblyState& state, const char* path, int line, const char* message) {
    char text[HOST_PATH_SIZE + MESSAGE_SIZE + 32];
    int length = line > 0 ? std::snprintf(text, sizeof text, "%s:%d: error: %s", path, line, message)
                          : std::snprintf(text, sizeof text, "%s: error: %s", path, message);
    if (length < 0) return;
    if (length >= static_cast<int>(sizeof text)) length = sizeof text - 1;
    // What the console holds comes first; bytes of the file quoted in the
    // message are made visible when standard error is a terminal. The line
    // ends in LF alone, as compilers end theirs.
    consoleFlush(state.console);
    consoleErrorText(state.console, text, length);
    std::fputc('\n', state.console.err);
    std::fflush(state.console.err);
}

const char* inputFormatName(InputFormat format) {
    switch (format) {
    case INPUT_HEX_IMAGE: return "hex image";
    case INPUT_UCF: return "UCF";
    case INPUT_XDC: return "XDC";
    case INPUT_READMEMH: return "$readmemh";
    case INPUT_COE: return "COE";
    case INPUT_MIF: return "MIF";
    default: return "program memory";
    }
}

int readProgramMemory(AssemblyState& state, const char* path, const char* instance,
                      InputFormat format, ProgramMemory& memory) {
    TextChannel& in = state.rereadFile;
    Scanner s{state, in, path, 1, 1, READ_OK};
    clearMemory(memory, format);
    if (!openPathForReading(in, path)) {
        reportIoFailure(s, "open", openFailureReason(in));
        return s.status;
    }
    in.bufferPos = 0;
    in.bufferEnd = 0;
    peekChar(s);  // the first buffer, in which the format is recognised
    if (format == INPUT_AUTO && s.status == READ_OK) {
        int line = 1;
        format = recognise(in.buffer, in.bufferEnd, line);
        if (format == INPUT_AUTO) {
            bool empty = true;
            for (int i = 0; i < in.bufferEnd && empty; ++i) {
                empty = isSpace(static_cast<unsigned char>(in.buffer[i]));
            }
            if (empty && in.bufferEnd < CHANNEL_BUFFER_SIZE) {
                fail(s, 1, "the file is empty: no program memory in it");
            } else {
                fail(s, line, "not a program-memory file (hex image, UCF, XDC, $readmemh, COE or MIF)");
            }
        }
    }
    memory.format = format;
    if (s.status == READ_OK) {
        switch (format) {
        case INPUT_HEX_IMAGE: readHexImage(s, memory); break;
        case INPUT_UCF:
        case INPUT_XDC: readBlockRamFile(s, instance, format, memory); break;
        case INPUT_READMEMH: readReadmemh(s, memory); break;
        case INPUT_COE: readCoe(s, memory); break;
        case INPUT_MIF: readMif(s, memory); break;
        default: break;
        }
    }
    closeChannel(in);
    return s.status;
}

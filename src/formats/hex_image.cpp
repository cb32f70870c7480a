// The hex image file, the dialogue's file for PRAM 0: one line holding every
// program word from address 0 to the location counter, digits least
// significant first, and a checksum that makes the 16-bit sum of all words
// come out 0: "$", four hex digits per word, the checksum in the same order,
// "#", and a line end.

#include <cstring>

#include "formats/formats.h"
#include "formats/hex_digits.h"

namespace {

bool storeHexWord(Scanner& s, MemoryImage& memory, std::int32_t address, std::uint16_t word) {
    if (address >= HEX_IMAGE_MAX_WORDS) {
        return fail(s, s.line, MSG_READ_HEX_TOO_LONG, {decimalArgument(HEX_IMAGE_MAX_WORDS)});
    }
    // Past the image only an ORG or a DS on its last address can have moved
    // the location counter, and it stored nothing from that address on.
    if (address >= IMAGE_SIZE) {
        std::int32_t last = IMAGE_SIZE - 1;
        if (address == IMAGE_SIZE && memory.words[last] != NEVER_WRITTEN_WORD) {
            return fail(s, s.line, MSG_READ_HEX_PAST_END,
                        {hexArgument(last), hexArgument(memory.words[last]), decimalArgument(IMAGE_SIZE),
                         hexArgument(last)});
        }
        if (word != NEVER_WRITTEN_WORD) {
            return fail(s, s.line, MSG_READ_HEX_PAST_END,
                        {hexArgument(address), hexArgument(word), decimalArgument(IMAGE_SIZE),
                         hexArgument(last)});
        }
        return true;
    }
    memory.words[address] = word;
    memory.given[address] = true;
    return true;
}

// "$", four hex digits per word with the least significant digit first, the
}  // namespace

void writeHexImageText(const MemoryImage& image, TextChannel& channel) {
    writeChar(channel, '$');
    std::uint32_t sum = 0;
    for (std::int32_t address = 0; address < image.depth; ++address) {
        std::uint16_t word = imageWord(image, address);
        writeHex4Reversed(channel, word);
        sum += word;
    }
    writeHex4Reversed(channel, static_cast<std::int32_t>((0u - sum) & 0xFFFFu));
    writeChar(channel, '#');
    writeLineEnd(channel);
}

// The reader takes at most a line end after the '#'.
bool readHexImage(Scanner& s, const char*, MemoryImage& memory) {
    skipSpace(s);
    int startLine = s.line;
    if (getChar(s) != '$') return fail(s, startLine, MSG_READ_HEX_DOLLAR);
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
            return s.status != READ_OK ? false : fail(s, s.line, MSG_READ_HEX_UNENDED);
        }
        if (isSpace(c)) return fail(s, s.line, MSG_READ_HEX_UNENDED);
        if (!isHexDigit(c)) {
            return fail(s, s.line, MSG_READ_HEX_DIGIT, {textArgument(describe(c).text)});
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
        return fail(s, endLine, MSG_READ_HEX_PART_WORD);
    }
    if (!pending) return fail(s, endLine, MSG_READ_HEX_NO_CHECKSUM);
    std::uint32_t needed = (0u - sum) & 0xFFFFu;
    if (pendingValue != needed) {
        char neededText[5];
        for (int i = 0; i < 4; ++i) neededText[i] = "0123456789ABCDEF"[(needed >> (4 * i)) & 0xF];
        neededText[4] = '\0';
        return fail(s, endLine, MSG_READ_HEX_CHECKSUM,
                    {shownArgument(pendingText), textArgument(neededText)});
    }
    skipSpace(s);
    int c = peekChar(s);
    if (c >= 0) return fail(s, s.line, MSG_READ_HEX_AFTER_END, {textArgument(describe(c).text)});
    if (s.status != READ_OK) return false;
    memory.depth = count;
    return true;
}

bool recognisesHexImage(const ContentLead& lead) { return lead.first == '$'; }

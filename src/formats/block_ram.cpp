#include "formats/block_ram.h"

#include <cstring>

#include "formats/hex_digits.h"

void formatInitData(const MemoryImage& image, int blocks, int block, int lineIndex, char* out) {
    // One loop per layout: the field width is then a constant, and this runs
    // for every digit of the block RAM file.
    int elements = 16 * blocks;
    std::int32_t address = elements * (lineIndex + 1) - 1;  // the leftmost element
    int shift = 16 / blocks * block;
    switch (blocks) {
    case 1:
        for (int element = 0; element < 16; ++element, --address, out += 4) {
            formatHex4(imageWord(image, address), out);
        }
        break;
    case 2:
        for (int element = 0; element < 32; ++element, --address, out += 2) {
            std::int32_t field = imageWord(image, address) >> shift;
            out[0] = hexDigit(field >> 4);
            out[1] = hexDigit(field);
        }
        break;
    default:  // 4
        for (int element = 0; element < 64; ++element, --address) {
            *out++ = hexDigit(imageWord(image, address) >> shift);
        }
        break;
    }
}

void readLayoutComment(Scanner& s, InitBlocks& blocks) {
    char text[LAYOUT_COMMENT_SIZE];
    int length = 0;
    for (int c = peekChar(s); c >= 0 && c != '\n'; c = peekChar(s)) {
        getChar(s);
        if (length < LAYOUT_COMMENT_SIZE) text[length++] = static_cast<char>(c);
    }
    while (length > 0 && isBlank(static_cast<unsigned char>(text[length - 1]))) --length;
    auto is = [&](const char* comment) {
        return static_cast<int>(std::strlen(comment)) == length &&
               std::memcmp(text, comment, static_cast<std::size_t>(length)) == 0;
    };
    auto begins = [&](const char* prefix) {
        int prefixLength = static_cast<int>(std::strlen(prefix));
        return prefixLength <= length && std::memcmp(text, prefix, static_cast<std::size_t>(prefixLength)) == 0;
    };
    int declared = 0;
    if (is("# RAM 0") || is("# RAM 1") || is("# RAM 2") || is("# RAM 3")) {
        declared = 4;
    } else if (is("# instruction LSB") || is("# instruction MSB")) {
        declared = 2;
    } else if (begins("# orvexasm ")) {
        static constexpr char Suffix[] = " - ORVEX program memory, do not edit";
        constexpr int SuffixLength = sizeof Suffix - 1;
        blocks.marked = blocks.marked || (length >= SuffixLength &&
                                          std::memcmp(text + length - SuffixLength, Suffix, SuffixLength) == 0);
    } else if (begins("# ORVEX program memory: ")) {
        blocks.marked = true;
        static constexpr char Prefix[] = "# ORVEX program memory: ";
        int at = sizeof Prefix - 1;
        int words = 0;
        while (at < length && text[at] >= '0' && text[at] <= '9' && words <= IMAGE_SIZE) {
            words = 10 * words + (text[at++] - '0');
        }
        static constexpr char Suffix[] = " words of 16 bits";
        constexpr int SuffixLength = sizeof Suffix - 1;
        bool suffixed = at + SuffixLength <= length &&
                        std::memcmp(text + at, Suffix, SuffixLength) == 0;
        if (suffixed && (words == 1024 || words == 2048 || words == 4096)) declared = words / 1024;
    }
    if (blocks.declared == 0) blocks.declared = declared;
}

namespace {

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
    if (blocks.given != nullptr && std::strchr(blocks.given, ',') != nullptr) {
        // One path per block, in the order of the blocks.
        for (const char* path = blocks.given; blocks.listed < MAX_BLOCK_RAMS; ++path) {
            const char* end = std::strchr(path, ',');
            int length = end != nullptr ? static_cast<int>(end - path) : static_cast<int>(std::strlen(path));
            addCandidate(blocks, path, length, "");
            ++blocks.listed;
            if (end == nullptr) break;
            path = end;
        }
        blocks.chosen = true;
        return;
    }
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
        static constexpr const char* Digits[MAX_BLOCK_RAMS] = {"0", "1", "2", "3"};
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

}  // namespace

int initIndex(const char* word, int length) {
    if (length != 7 || !sameInAnyCase(word, 5, "INIT_") || !isHexDigit(word[5]) || !isHexDigit(word[6])) {
        return -1;
    }
    return 16 * hexValue(word[5]) + hexValue(word[6]);
}

bool noteInitLine(Scanner& s, InitBlocks& blocks, const char* name, int nameLength, int index,
                  const char* value, int valueLength, int line) {
    if (!blocks.chosen) chooseCandidates(blocks, name, nameLength);
    InitBlock* block = findBlock(blocks, name, nameLength);
    if (block == nullptr) return true;  // another RAM of the design
    if (index >= INIT_LINES_PER_BLOCK) {
        return fail(s, line, MSG_READ_INIT_BEYOND, {hexArgument(index, 2), shownArgument(block->name)});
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
            return fail(s, line, MSG_READ_INIT_BAD_DIGIT,
                        {textArgument(describe(static_cast<unsigned char>(value[i])).text),
                         hexArgument(index, 2), shownArgument(block->name)});
        }
    }
    if (digits != INIT_DATA_DIGITS) {
        return fail(s, line, MSG_READ_INIT_DIGIT_COUNT,
                    {hexArgument(index, 2), shownArgument(block->name), decimalArgument(digits),
                     decimalArgument(INIT_DATA_DIGITS)});
    }
    if (block->seen[index]) {
        return fail(s, line, MSG_READ_INIT_TWICE, {hexArgument(index, 2), shownArgument(block->name)});
    }
    block->seen[index] = true;
    if (block->firstLine == 0) block->firstLine = line;
    for (int i = 0; i < INIT_DATA_DIGITS; ++i) {
        block->digits[index][i] = static_cast<std::uint8_t>(hexValue(value[start + i]));
    }
    return true;
}

namespace {

// Checks that the blocks of the chosen layout are whole, and as many as the
// file's comments give, and puts their INIT digits together into words.
// `picked`: one block named by the user out of what may be a larger layout.
bool assembleLayout(Scanner& s, const InitBlocks& blocks, InitBlock* const* layout, int count,
                    bool picked, MemoryImage& memory) {
    int endLine = s.lastLine;
    // A file that says its layout must hold all of it: cut after a block,
    // it would read as a smaller memory of other words. One block picked by
    // name out of a larger layout is the user's choice.
    if (blocks.declared != 0 && count != blocks.declared && !picked) {
        if (blocks.haveBase && blocks.listed == 0 && count > 1 && count < blocks.declared) {
            return fail(s, endLine, MSG_READ_BLOCKS_CUT,
                        {shownArgument(blocks.base), decimalArgument(count),
                         decimalArgument(blocks.declared)});
        }
        if (count == 1 && blocks.listed == 0) {
            // Blocks named each its own way (a generate loop's) look like one.
            return fail(s, endLine, MSG_READ_BLOCKS_ONE,
                        {decimalArgument(blocks.declared), shownArgument(layout[0]->name)});
        }
        return fail(s, endLine, MSG_READ_BLOCKS_COUNT,
                    {decimalArgument(blocks.declared), decimalArgument(count)});
    }
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < INIT_LINES_PER_BLOCK; ++i) {
            if (!layout[b]->seen[i]) {
                return fail(s, endLine, MSG_READ_INIT_MISSING,
                            {hexArgument(i, 2), shownArgument(layout[b]->name)});
            }
        }
    }
    int bits = 16 / count;                // bits of a word in each block
    int digitsPerElement = bits / 4;
    int elements = INIT_DATA_DIGITS / digitsPerElement;
    for (int b = 0; b < count; ++b) {
        for (int i = 0; i < INIT_LINES_PER_BLOCK; ++i) {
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
    memory.pram = count;
    memory.depth = count * BLOCK_RAM_WORDS;
    for (int address = 0; address < memory.depth; ++address) memory.given[address] = true;
    return true;
}

}  // namespace

bool assembleBlocks(Scanner& s, InitBlocks& blocks, MemoryImage& memory) {
    int endLine = s.lastLine;
    InitBlock* layout[MAX_BLOCK_RAMS] = {};
    int count = 0;
    if (!blocks.chosen) return fail(s, endLine, MSG_READ_NO_INIT_LINES);
    memory.marked = blocks.marked;
    if (blocks.listed > 0) {
        for (int b = 0; b < blocks.listed; ++b) {
            InitBlock& block = blocks.block[b];
            if (block.firstLine == 0) {
                return fail(s, endLine, MSG_READ_INSTANCE_MISSING, {shownArgument(block.name)});
            }
            layout[count++] = &block;
        }
        std::size_t length = std::strlen(blocks.given);
        if (length > INSTANCE_LIST_SIZE) length = INSTANCE_LIST_SIZE;
        std::memcpy(memory.instance, blocks.given, length);
        memory.instance[length] = '\0';
        memory.instanceLength = static_cast<std::int32_t>(length);
        return assembleLayout(s, blocks, layout, count, false, memory);
    }
    InitBlock* single = findBlock(blocks, blocks.given != nullptr ? blocks.given : blocks.block[0].name,
                                  blocks.given != nullptr ? static_cast<int>(std::strlen(blocks.given))
                                                          : blocks.block[0].nameLength);
    InitBlock* numbered[MAX_BLOCK_RAMS] = {};
    if (blocks.haveBase) {
        for (int b = 0; b < MAX_BLOCK_RAMS; ++b) {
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
        while (present < MAX_BLOCK_RAMS && numbered[present] != nullptr) ++present;
        // pgmram0 alone is the low part of a layout whose other blocks are
        // missing; one block of that name is read only when it is given.
        int expected = present <= 2 ? 2 : 4;
        for (int b = 0; b < MAX_BLOCK_RAMS; ++b) {
            if (b < expected && numbered[b] == nullptr) {
                return fail(s, endLine, MSG_READ_BLOCK_MISSING,
                            {shownArgument(blocks.base), decimalArgument(b)});
            }
            if (b >= expected && numbered[b] != nullptr) {
                return fail(s, endLine, MSG_READ_BLOCK_MISSING,
                            {shownArgument(blocks.base), decimalArgument(present)});
            }
        }
        for (int b = 0; b < expected; ++b) layout[count++] = numbered[b];
        std::memcpy(memory.instance, blocks.base, static_cast<std::size_t>(blocks.baseLength) + 1);
        memory.instanceLength = blocks.baseLength;
    } else {
        return fail(s, endLine, MSG_READ_NO_INSTANCE_LINES,
                    {shownArgument(blocks.given != nullptr ? blocks.given : blocks.block[0].name)});
    }
    return assembleLayout(s, blocks, layout, count, useSingle && blocks.given != nullptr, memory);
}

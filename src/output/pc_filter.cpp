#include "output/pc_filter.h"

#include <cstring>

#include "state/report.h"

namespace {

// What the file begins with: the viewer reads a line starting with '#' as a
// comment, and the removal of a stale file looks for these words.
constexpr char HEADER_START[] = "# GTKWave translate filter of the program addresses, written by orvexasm";
constexpr int FILTER_LINE_SIZE = 2 * HOST_PATH_SIZE;  // a line read back: key, name, file and line

// A name in the text: bytes that would end the line or not print are '?'.
void writeShown(TextChannel& file, const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        writeChar(file, byte < ' ' || byte == 127 ? '?' : text[i]);
    }
}

void writeKey(TextChannel& file, std::int32_t address, int digits) {
    for (int digit = digits - 1; digit >= 0; --digit) {
        writeChar(file, "0123456789ABCDEF"[(address >> (4 * digit)) & 0xF]);
    }
}

bool isKeyDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

int defaultPcWidth(std::int32_t maxaddr) {
    int bits = MIN_PC_WIDTH;
    while (bits < MAX_PC_WIDTH && (std::int32_t{1} << bits) <= maxaddr) ++bits;
    return bits;
}

void writePcFilter(AssemblyState& state, const char* path, int width) {
    // The label of each address: the first one defined there.
    std::int16_t labelAt[IMAGE_SIZE];  // 8 KB, for this call only
    std::memset(labelAt, 0, sizeof labelAt);
    const SymbolTable& symbols = state.symbols;
    for (int symbol = symbols.symbolCount; symbol >= 1; --symbol) {
        std::int32_t value = symbols.symbolValues[symbol];
        if (symbols.symbolKinds[symbol] == PADDR && value >= 0 && value < IMAGE_SIZE) {
            labelAt[value] = static_cast<std::int16_t>(symbol);
        }
    }
    TextChannel& file = state.workFile;
    if (!createPathForWriting(file, path)) {
        reportRunProblem(state, MSG_PC_FILTER_NOT_CREATED);
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(file.path), textArgument(openFailureReason(file))});
        return;
    }
    writeText(file, HEADER_START);
    writeText(file, " " ORVEXASM_VERSION " for a ");
    writeNumber(file, width, 0);
    writeText(file, "-bit program counter shown in hex; do not edit\n");
    int digits = (width + 3) / 4;
    std::int32_t end = state.paddr < IMAGE_SIZE ? state.paddr : IMAGE_SIZE;
    if (width < MAX_PC_WIDTH && end > (std::int32_t{1} << width)) end = std::int32_t{1} << width;
    int label = 0;
    std::int32_t labelAddress = 0;
    for (std::int32_t address = 0; address < end; ++address) {
        if (labelAt[address] != 0) {
            label = labelAt[address];
            labelAddress = address;
        }
        if (!state.image.wordStored[address]) continue;
        writeKey(file, address, digits);
        writeChar(file, ' ');
        if (label != 0) {
            writeShown(file, symbols.symbolNames[label], symbols.symbolNameLengths[label]);
            if (address != labelAddress) {
                writeChar(file, '+');
                writeNumber(file, address - labelAddress, 0);
            }
            writeChar(file, ' ');
        }
        std::int32_t line;
        const char* source = rowFilePath(state, rowFile(state, state.image.slotLine[address], line));
        writeShown(file, source, static_cast<int>(std::strlen(source)));
        writeChar(file, ':');
        writeNumber(file, line, 0);
        writeChar(file, '\n');
    }
    closeChannel(file);
}

bool pcFilterReadsBackAsWritten(TextChannel& in, const char* path, FileStamp& read) {
    read = {};
    if (!openPathForReading(in, path)) return false;
    char line[FILTER_LINE_SIZE];
    int length = readLine(in, line, FILTER_LINE_SIZE);
    constexpr int headerLength = static_cast<int>(sizeof HEADER_START - 1);
    bool written = length > headerLength && std::memcmp(line, HEADER_START, headerLength) == 0;
    while (written && (length = readLine(in, line, FILTER_LINE_SIZE)) >= 0) {
        int key = 0;
        while (key < length && isKeyDigit(line[key])) ++key;
        written = key > 0 && key < length && line[key] == ' ';
    }
    written = written && !channelFailed(in);
    read = in.source;
    closeChannel(in);
    return written;
}

#include "output/listing.h"

#include <cstring>
#include <limits>

#include "output/memory_formats.h"

namespace {

constexpr const char* KindTexts[] = {"UNDEF ", "REG   ", "PADDR ", "DADDR ", "DATA  "};

void writeSourceRows(AssemblyState& state) {
    TextChannel& listing = state.workFile;
    std::int32_t line = 0;
    for (;;) {
        int length = readLine(state.rereadFile, state.lineText, LINE_TEXT_SIZE);
        if (length < 0) break;
        if (line < std::numeric_limits<std::int32_t>::max()) ++line;
        // Lines the first pass did not map (past the line map, or a source
        // that grew in between) show no address.
        bool mapped = line < LINE_MAP_SIZE && line <= state.lineNumber;
        std::int32_t address = mapped ? state.lineAddress[line] : -1;

        // The row, made in one piece: number, blank, address column, blank, text.
        char row[11 + 1 + 10 + 1 + LINE_TEXT_SIZE + 2];
        int used = formatNumber(line, 4, row);
        row[used++] = ' ';
        formatAddressColumn(state, address, row + used);
        used += 10;
        row[used++] = ' ';
        std::memcpy(row + used, state.lineText, static_cast<std::size_t>(length));
        used += length;
        row[used++] = '\r';
        row[used++] = '\n';
        writeChars(listing, row, used);
        if (mapped && state.lineWords[line] > 1) {
            writeChars(listing, "     ", 5);
            writeAddressColumn(state, address + 1);
            writeLineEnd(listing);
        }
    }
}

void writeSymbolDump(AssemblyState& state) {
    TextChannel& listing = state.workFile;
    writeLineEnd(listing);
    writeText(listing, "Sym  Type  Hex. Dec. Name");
    writeLineEnd(listing);
    for (int symbol = 0; symbol <= state.symbolCount; ++symbol) {
        writeNumber(listing, symbol, 3);
        writeChars(listing, ": ", 2);
        writeText(listing, KindTexts[state.symbolKinds[symbol]]);
        writeHex4(state, state.symbolValues[symbol]);
        writeChar(listing, ' ');
        writeNumber(listing, state.symbolValues[symbol], 4);
        writeChar(listing, ' ');
        writeChars(listing, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
        writeLineEnd(listing);
    }
}

}  // namespace

void formatAddressColumn(const AssemblyState& state, std::int32_t address, char* out) {
    if (address < 0 || address >= IMAGE_SIZE) {
        std::memset(out, ' ', 10);
        return;
    }
    formatHex4(address, out);
    out[4] = ':';
    out[5] = ' ';
    formatHex4(programWord(state, address), out + 6);
}

void writeAddressColumn(AssemblyState& state, std::int32_t address) {
    char column[10];
    formatAddressColumn(state, address, column);
    writeChars(state.workFile, column, 10);
}

void writeListing(AssemblyState& state) {
    if (!openForReading(state.rereadFile, state.baseName, state.baseNameLength, ".asm")) {
        consoleText(state.console, "ERROR opening source file on second pass!");
        consoleLineEnd(state.console);
        return;
    }
    if (!createForWriting(state.workFile, state.baseName, state.baseNameLength, ".txt")) {
        consoleText(state.console, "ERROR creating listing file!");
        consoleLineEnd(state.console);
        closeChannel(state.rereadFile);
        return;
    }
    TextChannel& listing = state.workFile;
    writeText(listing, "ORVEX Assembler v0.9  orvexasm " ORVEXASM_VERSION " program listing");
    writeLineEnd(listing);
    writeNumber(listing, state.errorCount, 0);
    writeText(listing, " errors, ");
    writeNumber(listing, state.symbolCount, 0);
    writeText(listing, " symbols used, ");
    writeNumber(listing, state.paddr, 0);
    writeText(listing, " instructions.");
    writeLineEnd(listing);
    writeLineEnd(listing);
    writeText(listing, "Line Addr  Inst Source");
    writeLineEnd(listing);

    writeSourceRows(state);
    closeChannel(state.rereadFile);
    writeSymbolDump(state);
    closeChannel(listing);
}

#include "output/listing.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>

#include "formats/hex_digits.h"
#include "source/expansions.h"
#include "state/report.h"

namespace {

constexpr const char* KindTexts[] = {"UNDEF ", "REG   ", "PADDR ", "DADDR ", "DATA  "};
static_assert(std::size(KindTexts) == SYMBOL_KIND_COUNT, "one text per SymbolKind");

constexpr int LINE_NUMBER_WIDTH = 4;
constexpr int ADDRESS_COLUMN_WIDTH = 10;  // "AAAA: WWWW"

// Exactly ADDRESS_COLUMN_WIDTH characters: "AAAA: WWWW" for an address in the
// image, blanks for -1.
void formatAddressColumn(const AssemblyState& state, std::int32_t address, char* out) {
    if (address < 0 || address >= IMAGE_SIZE) {
        std::memset(out, ' ', ADDRESS_COLUMN_WIDTH);
        return;
    }
    formatHex4(address, out);
    out[4] = ':';
    out[5] = ' ';
    formatHex4(state.image.words[address], out + 6);
}

// "MARK NAME", a row of its own where an included file's rows begin or end.
void writeMarkerRow(TextChannel& listing, const char* marker, const char* name) {
    writeText(listing, marker);
    writeText(listing, name);
    writeLineEnd(listing);
}

// An included file that cannot be read again as the first pass read it
// gives no listing.
bool refuseIncludedFile(AssemblyState& state, TextChannel& channel, const char* reason) {
    reportRunProblem(state, MSG_SOURCE_NOT_REREAD);
    reportTrouble(state, MSG_CANNOT_READ_AGAIN, {shownArgument(channel.path), textArgument(reason)});
    channel.file = nullptr;
    return false;
}

// Ends the included file listed innermost, after its last row: it is read
// as far as the first pass read it, and must have read the same.
bool endListedFile(AssemblyState& state, std::int32_t* linesRead, int& depth) {
    SourceStructure& structure = state.structure;
    TextChannel& source = structure.channels[depth - 1];
    const Inclusion& inclusion = structure.inclusions[structure.open[depth - 1]];
    char* text = state.lineText;
    // To its end when it was read whole: one more line finds it, or finds
    // that the file grew; else to the line where the first pass stopped.
    std::int32_t wanted = inclusion.complete ? inclusion.rows + 1 : inclusion.linesRead;
    while (linesRead[depth - 1] < wanted && readLine(source, text, LINE_TEXT_SIZE) >= 0) ++linesRead[depth - 1];
    if (channelFailed(source) || !sameReadCheck(source.readCheck, inclusion.readCheck)) {
        return refuseIncludedFile(state, source, CHANGED_SINCE_READ);
    }
    source.file = nullptr;
    --depth;
    writeMarkerRow(state.workFile, "<<< ",
                   inclusion.parent < 0 ? state.sourcePath : structure.inclusions[inclusion.parent].name);
    return true;
}

// The rows of the source, each as the first pass recorded it: read again
// from its file, or made again from its expansion. An included file's rows
// follow its directive's, between marker rows. Returns false when an
// included file changed in between.
bool writeSourceRows(AssemblyState& state) {
    TextChannel& listing = state.workFile;
    SourceStructure& structure = state.structure;
    std::int32_t row = 0;
    std::int32_t mainLine = 0;
    std::int32_t linesRead[MAX_INCLUDE_DEPTH];
    int depth = 0;
    int nextInclusion = 0;
    for (;;) {
        int length;
        // Rows past the records (past the line map, or of a source that
        // grew in between) are the main file's, and show no address.
        std::int32_t next = row + 1;
        bool recorded = state.structureInUse && next < ROW_MAP_SIZE && next <= state.lineNumber;
        const RowRecord* record = recorded ? &structure.rows[next] : nullptr;
        if (record != nullptr && record->expansion >= 0) {
            length = expandBodyLine(structure, record->expansion, record->bodyLine, state.lineText, nullptr);
            if (length > LINE_TEXT_SIZE) length = LINE_TEXT_SIZE;
        } else if (depth == 0) {
            length = readLine(state.rereadFile, state.lineText, LINE_TEXT_SIZE);
            if (length < 0) break;
            if (mainLine < std::numeric_limits<std::int32_t>::max()) ++mainLine;
        } else {
            TextChannel& source = structure.channels[depth - 1];
            length = readLine(source, state.lineText, LINE_TEXT_SIZE);
            if (length < 0) return refuseIncludedFile(state, source, CHANGED_SINCE_READ);
            ++linesRead[depth - 1];
        }
        if (row < std::numeric_limits<std::int32_t>::max()) ++row;
        bool mapped = row < ROW_MAP_SIZE && row <= state.lineNumber;
        std::int32_t address = mapped ? state.lineMap.lineAddress[row] : -1;
        std::int32_t line = record != nullptr ? record->line : mainLine;

        // The row, made in one piece: number, blank, address column, blank, text.
        char text[DECIMAL_SIZE + 1 + ADDRESS_COLUMN_WIDTH + 1 + LINE_TEXT_SIZE + 2];
        int used = formatNumber(line, LINE_NUMBER_WIDTH, text);
        // A skipped or expanded row is marked in the blank after its number.
        char mark = record != nullptr ? record->mark : '\0';
        text[used++] = mark != '\0' ? mark : ' ';
        formatAddressColumn(state, address, text + used);
        used += ADDRESS_COLUMN_WIDTH;
        text[used++] = ' ';
        std::memcpy(text + used, state.lineText, static_cast<std::size_t>(length));
        used += length;
        text[used++] = '\r';
        text[used++] = '\n';
        writeChars(listing, text, used);
        // Each further word's row (LOAD's and LDA's second, a DW list's):
        // no line number, the next address.
        std::int32_t words = mapped ? state.lineMap.lineWords[row] : 0;
        for (std::int32_t further = 1; further < words; ++further) {
            char second[LINE_NUMBER_WIDTH + 1 + ADDRESS_COLUMN_WIDTH + 2];
            std::memset(second, ' ', LINE_NUMBER_WIDTH + 1);
            formatAddressColumn(state, address + further, second + LINE_NUMBER_WIDTH + 1);
            second[LINE_NUMBER_WIDTH + 1 + ADDRESS_COLUMN_WIDTH] = '\r';
            second[LINE_NUMBER_WIDTH + 2 + ADDRESS_COLUMN_WIDTH] = '\n';
            writeChars(listing, second, sizeof second);
        }
        if (record == nullptr) continue;
        if (nextInclusion < structure.inclusionCount && structure.inclusions[nextInclusion].directiveRow == row) {
            // The included file's rows follow its directive's.
            const Inclusion& inclusion = structure.inclusions[nextInclusion++];
            const SourceFile& file = structure.files[inclusion.file];
            TextChannel& channel = structure.channels[depth];
            channel.file = file.file;
            channel.source = file.stamp;
            std::memcpy(channel.path, file.path, std::strlen(file.path) + 1);
            if (!rereadFromStart(channel)) return refuseIncludedFile(state, channel, openFailureReason(channel));
            writeMarkerRow(listing, ">>> ", inclusion.name);
            structure.open[depth] = static_cast<std::int16_t>(nextInclusion - 1);
            linesRead[depth++] = 0;
        }
        // The files whose last row this was end, innermost first.
        while (depth > 0 && structure.inclusions[structure.open[depth - 1]].lastRow == row) {
            if (!endListedFile(state, linesRead, depth)) return false;
        }
    }
    return true;
}

void writeSymbolDump(AssemblyState& state) {
    TextChannel& listing = state.workFile;
    writeLineEnd(listing);
    writeText(listing, "Sym  Type  Hex. Dec. Name");
    writeLineEnd(listing);
    for (int symbol = 0; symbol <= state.symbols.symbolCount; ++symbol) {
        writeNumber(listing, symbol, 3);
        writeChars(listing, ": ", 2);
        writeText(listing, KindTexts[state.symbols.symbolKinds[symbol]]);
        std::int32_t full = state.symbols.symbolFullValues[symbol];
        if (state.symbols.symbolKinds[symbol] == DATA && (full < -32768 || full > 65535)) {
            // Only an extended constant holds more than 16 bits: all 32 of
            // them in hex, and the signed value.
            writeHex4(listing, static_cast<std::int32_t>(static_cast<std::uint32_t>(full) >> 16));
            writeHex4(listing, full & 0xFFFF);
            writeChar(listing, ' ');
            writeNumber(listing, full, 4);
        } else {
            writeHex4(listing, state.symbols.symbolValues[symbol]);
            writeChar(listing, ' ');
            writeNumber(listing, state.symbols.symbolValues[symbol], 4);
        }
        writeChar(listing, ' ');
        writeChars(listing, state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol]);
        writeLineEnd(listing);
    }
}

}  // namespace

void writeListing(AssemblyState& state, const char* path) {
    // The source is the file the first pass read, still open: only a file
    // that changed since then gives no listing.
    if (!rereadFromStart(state.rereadFile)) {
        reportRunProblem(state, MSG_SOURCE_NOT_REREAD);
        reportTrouble(state, MSG_CANNOT_READ_AGAIN,
                      {shownArgument(state.rereadFile.path),
                       textArgument(openFailureReason(state.rereadFile))});
        abandonChannel(state.rereadFile);
        return;
    }
    if (!createPathForWriting(state.workFile, path)) {
        reportRunProblem(state, MSG_LISTING_NOT_CREATED);
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(state.workFile.path),
                       textArgument(openFailureReason(state.workFile))});
        closeChannel(state.rereadFile);
        return;
    }
    TextChannel& listing = state.workFile;
    writeText(listing, "ORVEX Assembler v0.9  orvexasm " ORVEXASM_VERSION " program listing");
    if (state.extended) writeText(listing, ", extended language");
    writeLineEnd(listing);
    writeNumber(listing, state.errorCount, 0);
    writeText(listing, " errors, ");
    writeNumber(listing, state.symbols.symbolCount, 0);
    writeText(listing, " symbols used, ");
    writeNumber(listing, state.paddr, 0);
    writeText(listing, " instructions.");
    writeLineEnd(listing);
    writeLineEnd(listing);
    writeText(listing, "Line Addr  Inst Source");
    writeLineEnd(listing);

    bool included = writeSourceRows(state);
    closeChannel(state.rereadFile);
    if (!included) {
        abandonChannel(listing);
        return;
    }
    if (channelFailed(state.rereadFile)) {
        // A source that could not be read to its end gives no listing.
        abandonChannel(listing);
        return;
    }
    if (!sameBytesAsFirstRead(state.rereadFile)) {
        // Cut short or rewritten after the check of its size and time: the
        // rows would not be the lines that were assembled.
        reportRunProblem(state, MSG_SOURCE_NOT_REREAD);
        reportTrouble(state, MSG_CANNOT_READ_AGAIN,
                      {shownArgument(state.rereadFile.path),
                       textArgument(openFailureReason(state.rereadFile))});
        abandonChannel(listing);
        return;
    }
    writeSymbolDump(state);
    closeChannel(listing);
}

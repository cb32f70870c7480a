#include "source/line_sources.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "source/macros.h"
#include "isa/names.h"
#include "isa/tokenizer.h"
#include "platform/host.h"
#include "state/report.h"

namespace {

// A drive letter begins an absolute path only where "\" separates folders.
bool isAbsolutePath(const char* path) {
    if (isPathSeparator(path[0])) return true;
    return isLetter(path[0]) && path[1] == ':' && isPathSeparator('\\');
}

bool sameFile(const FileStamp& one, const FileStamp& other) {
    return one.device == other.device && one.file == other.file;
}

// `folder`, a separator where it needs one, and `name`; false when it does
// not fit.
bool joinPath(const char* folder, int folderLength, const char* name, int nameLength, char* out) {
    bool separator = folderLength > 0 && !isPathSeparator(folder[folderLength - 1]);
    if (folderLength + (separator ? 1 : 0) + nameLength >= HOST_PATH_SIZE) return false;
    std::memcpy(out, folder, static_cast<std::size_t>(folderLength));
    int used = folderLength;
    if (separator) out[used++] = '/';
    std::memcpy(out + used, name, static_cast<std::size_t>(nameLength));
    out[used + nameLength] = '\0';
    return true;
}

// The file of the row being read: for a row of an expansion, the file that
// defined the macro.
const char* includingPath(const AssemblyState& state) {
    const SourceStructure& structure = state.structure;
    std::int16_t inclusion = structure.rows[state.lineNumber].inclusion;
    if (inclusion < 0) return state.sourcePath;
    return structure.files[structure.inclusions[inclusion].file].path;
}

void echoMarker(AssemblyState& state, const char* marker, const char* name) {
    if (!state.echo) return;
    Console& console = state.console;
    consoleText(console, marker);
    int length = static_cast<int>(std::strlen(name));
    if (console.outIsTerminal) {
        char shown[SHOWN_TEXT_FACTOR * HOST_PATH_SIZE];
        if (length > HOST_PATH_SIZE) length = HOST_PATH_SIZE;
        consoleChars(console, shown, showControls(name, length, shown));
    } else {
        consoleChars(console, name, length);
    }
    consoleLineEnd(console);
}

}  // namespace

// The macros' pools and tables, which startStructure leaves as they are:
// nothing reads them past their counts. Everything else of the record is
// zeroed, whatever is added to it.
constexpr TableSpan MacroTables = TABLE_SPAN(SourceStructure, macros, forwardConditions);
static_assert(TABLES_FOLLOW(SourceStructure, macros, bodyLines) &&
                  TABLES_FOLLOW(SourceStructure, bodyLines, references) &&
                  TABLES_FOLLOW(SourceStructure, references, expansions) &&
                  TABLES_FOLLOW(SourceStructure, expansions, macroText) &&
                  TABLES_FOLLOW(SourceStructure, macroText, argumentText) &&
                  TABLES_FOLLOW(SourceStructure, argumentText, forwardConditions),
              "the macros' tables in a row, and nothing among them");

void startStructure(AssemblyState& state) {
    if (state.structureInUse) return;
    clearAllButTables(state.structure, MacroTables, false);
    state.structureInUse = true;
    for (std::int32_t row = 1; row <= state.lineNumber && row < ROW_MAP_SIZE; ++row) {
        state.structure.rows[row] = RowRecord{row, -1, -1, 0, '\0'};
    }
}

namespace {

// The row and column of the outermost .INCLUDE or call open now: where a
// report about all of them stands.
void outermostSource(const AssemblyState& state, std::int32_t& row, std::int32_t& column) {
    const SourceStructure& structure = state.structure;
    if (structure.expansionDepth > 0 && structure.expansions[structure.expanding[0]].fileDepth == 0) {
        row = structure.expansions[structure.expanding[0]].callRow;
        column = structure.expansions[structure.expanding[0]].callColumn;
        return;
    }
    row = structure.inclusions[structure.open[0]].directiveRow;
    column = structure.inclusions[structure.open[0]].directiveColumn;
}

// Opens the first of the places `name` may be: as given when absolute, else
// beside the including file, then in each -I folder in order. The names
// tried go to `tried` for the report of a file that is nowhere.
bool openIncluded(AssemblyState& state, TextChannel& channel, const char* name, int nameLength,
                  char* tried, int& triedLength, std::int32_t column) {
    int places = isAbsolutePath(name) ? 1 : 1 + state.includeFolderCount;
    for (int place = 0; place < places; ++place) {
        char path[HOST_PATH_SIZE];
        bool fits;
        if (place == 0) {
            const char* including = isAbsolutePath(name) ? "" : includingPath(state);
            int folder = static_cast<int>(std::strlen(including));
            while (folder > 0 && !isPathSeparator(including[folder - 1])) --folder;
            fits = joinPath(including, folder, name, nameLength, path);
        } else {
            const char* folder = state.includeFolders[place - 1];
            fits = joinPath(folder, static_cast<int>(std::strlen(folder)), name, nameLength, path);
        }
        if (fits && openPathForReading(channel, path)) return true;
        if (fits && channel.openFailure.error != ENOENT && channel.openFailure.error != ENOTDIR) {
            reportError(state, MSG_INCLUDE_NOT_OPENED, column,
                        {shownArgument(path), textArgument(openFailureReason(channel))});
            return false;
        }
        const char* shown = fits ? path : "(a name too long)";
        int length = static_cast<int>(std::strlen(shown));
        if (triedLength + length + 4 < IO_REPORT_SIZE) {
            if (triedLength > 0) {
                std::memcpy(tried + triedLength, ", ", 2);
                triedLength += 2;
            }
            tried[triedLength++] = '\'';
            std::memcpy(tried + triedLength, shown, static_cast<std::size_t>(length));
            triedLength += length;
            tried[triedLength++] = '\'';
        }
    }
    MessageArgument shownName = shownArgument(name, nameLength);
    reportError(state, MSG_INCLUDE_NOT_FOUND, column, {shownName, shownArgument(tried, triedLength)});
    return false;
}

}  // namespace

TextChannel& currentSource(AssemblyState& state) {
    if (!readingIncludedFile(state)) return state.workFile;
    return state.structure.channels[state.structure.depth - 1];
}

StructureDirective findDirective(const char* word, int length) {
    for (int directive = 0; directive < DIRECTIVE_COUNT; ++directive) {
        if (sameInAnyCase(word, length, DirectiveTable[directive].name)) return static_cast<StructureDirective>(directive);
    }
    return DIRECTIVE_NONE;
}

StructureDirective structureDirective(const AssemblyState& state, const LineHead& head) {
    if (!atDotWord(state.lineText, head, state.lineLength)) return DIRECTIVE_NONE;
    StructureDirective directive =
        findDirective(state.lineText + head.operation, head.operationEnd - head.operation);
    return state.extended || !(directiveFlags(directive) & DF_EXTENDED) ? directive : DIRECTIVE_NONE;
}

void includeFile(AssemblyState& state, const LineHead& head, StructureDirective) {
    const char* text = state.lineText;
    int end = state.lineLength;
    int pos = pastBlanks(text, head.operationEnd, end);
    std::int32_t column = pos + 1;
    const char* close = pos < end && text[pos] == '"'
                            ? static_cast<const char*>(std::memchr(text + pos + 1, '"', static_cast<std::size_t>(end - pos - 1)))
                            : nullptr;
    if (close == nullptr || close == text + pos + 1) {
        char shown[LINE_TEXT_SIZE + 16];
        reportError(state, MSG_INCLUDE_NAME, column, {foundWordAt(state, pos, shown)});
        return;
    }
    int after = pastBlanks(text, static_cast<int>(close - text) + 1, end);
    if (after < end && text[after] != ';') {
        reportTextAfterOperands(state, after);
        return;
    }
    char name[INCLUDE_NAME_SIZE + 1];
    int nameLength = static_cast<int>(close - text) - pos - 1;
    std::memcpy(name, text + pos + 1, static_cast<std::size_t>(nameLength));
    name[nameLength] = '\0';
    if (std::memchr(name, '\0', static_cast<std::size_t>(nameLength)) != nullptr) {
        char shown[LINE_TEXT_SIZE + 16];
        reportError(state, MSG_INCLUDE_NAME, column, {foundWordAt(state, pos, shown)});
        return;
    }

    startStructure(state);
    SourceStructure& structure = state.structure;
    // Past the bound on rows, the rest of every file is not read: said once.
    if (structure.rowsRunOut) return;
    if (structure.depth == MAX_INCLUDE_DEPTH) {
        reportError(state, MSG_INCLUDE_TOO_DEEP, column, {decimalArgument(MAX_INCLUDE_DEPTH)});
        return;
    }
    if (structure.inclusionCount == MAX_INCLUSIONS) {
        reportError(state, MSG_TOO_MANY_INCLUSIONS, column, {decimalArgument(MAX_INCLUSIONS)});
        return;
    }
    TextChannel& channel = structure.channels[structure.depth];
    char tried[IO_REPORT_SIZE];
    int triedLength = 0;
    if (!openIncluded(state, channel, name, nameLength, tried, triedLength, column)) return;

    // A file is told by what it is, not by how it was named.
    bool recursive = sameFile(channel.source, state.workFile.source);
    for (int level = 0; level < structure.depth; ++level) {
        const SourceFile& open = structure.files[structure.inclusions[structure.open[level]].file];
        if (sameFile(channel.source, open.stamp)) recursive = true;
    }
    if (recursive) {
        closeChannel(channel);
        reportError(state, MSG_RECURSIVE_INCLUDE, column, {shownArgument(name, nameLength)});
        return;
    }
    int file = 0;
    while (file < structure.fileCount && !sameFile(structure.files[file].stamp, channel.source)) ++file;
    if (file < structure.fileCount) {
        // Included before: read again through the file opened then.
        closeChannel(channel);
        SourceFile& known = structure.files[file];
        channel.file = known.file;
        channel.source = known.stamp;
        std::memcpy(channel.path, known.path, std::strlen(known.path) + 1);
        if (!rereadFromStart(channel)) {
            channel.file = nullptr;
            reportError(state, MSG_INCLUDE_NOT_OPENED, column,
                        {shownArgument(known.path), textArgument(openFailureReason(channel))});
            return;
        }
    } else {
        if (structure.fileCount == MAX_SOURCE_FILES - 1) {
            closeChannel(channel);
            reportError(state, MSG_TOO_MANY_SOURCE_FILES, column, {decimalArgument(MAX_SOURCE_FILES)});
            return;
        }
        SourceFile& added = structure.files[structure.fileCount++];
        std::memcpy(added.path, channel.path, std::strlen(channel.path) + 1);
        added.file = channel.file;
        added.stamp = channel.source;
    }
    Inclusion& inclusion = structure.inclusions[structure.inclusionCount];
    inclusion.directiveRow = state.lineNumber;
    inclusion.directiveColumn = here(state, column).column;
    inclusion.file = static_cast<std::int16_t>(file);
    inclusion.parent = structure.depth > 0 ? structure.open[structure.depth - 1] : -1;
    inclusion.outerScope = state.localScope;
    std::memcpy(inclusion.name, name, static_cast<std::size_t>(nameLength) + 1);
    structure.open[structure.depth++] = static_cast<std::int16_t>(structure.inclusionCount++);
    // An included file may open with .EXTENDED, as the main file may.
    state.statementSeen = false;
    echoMarker(state, ">>> ", name);
}

bool recordRow(AssemblyState& state) {
    if (!state.structureInUse) return true;
    SourceStructure& structure = state.structure;
    std::int32_t row = state.lineNumber;
    std::int16_t inclusion = -1;
    std::int16_t expansion = -1;
    std::int16_t bodyLine = 0;
    std::int32_t line = state.mainLine;
    if (sourceLevel(structure) > 0) {
        if (structure.includedRows == MAX_INCLUDED_ROWS) {
            structure.rowsRunOut = true;
            --state.lineNumber;
            std::int32_t directiveRow;
            std::int32_t directiveColumn;
            outermostSource(state, directiveRow, directiveColumn);
            // The line just read was the innermost file's, or an expansion's.
            if (!expansionIsInnermost(structure)) ++structure.inclusions[structure.open[structure.depth - 1]].linesRead;
            while (sourceLevel(structure) > 1) endInnermostSource(state);
            reportErrorAt(state, MSG_TOO_MANY_INCLUDED_LINES, SourcePlace{directiveRow, directiveColumn},
                          {decimalArgument(MAX_INCLUDED_ROWS)});
            endInnermostSource(state);
            return false;
        }
        ++structure.includedRows;
        if (expansionIsInnermost(structure)) {
            expansion = structure.expanding[structure.expansionDepth - 1];
            const Expansion& reading = structure.expansions[expansion];
            const Macro& macro = structure.macros[reading.macro];
            inclusion = macro.inclusion;
            bodyLine = static_cast<std::int16_t>(reading.nextLine - 1);
            line = structure.bodyLines[macro.firstBodyLine + bodyLine].line;
        } else {
            inclusion = structure.open[structure.depth - 1];
            Inclusion& reading = structure.inclusions[inclusion];
            ++reading.linesRead;
            line = ++reading.rows;
        }
    }
    if (row < ROW_MAP_SIZE) {
        structure.rows[row] = RowRecord{line, inclusion, expansion, bodyLine, expansion >= 0 ? ROW_EXPANDED : '\0'};
    }
    return true;
}

void endInclusion(AssemblyState& state, bool complete) {
    SourceStructure& structure = state.structure;
    TextChannel& channel = structure.channels[structure.depth - 1];
    std::int16_t index = structure.open[structure.depth - 1];
    Inclusion& inclusion = structure.inclusions[index];
    inclusion.complete = complete;
    inclusion.lastRow = state.lineNumber;
    inclusion.readCheck = channel.readCheck;
    if (channelFailed(channel)) {
        ++state.fileFailures;
        reportTrouble(state, MSG_INCLUDE_NOT_READ,
                      {shownArgument(channel.path),
                       textArgument(channel.failure.error != 0 ? std::strerror(channel.failure.error) : "I/O error")});
    }
    std::int32_t next = state.lineNumber + 1;
    if (complete && channel.endedEarly && next < ROW_MAP_SIZE) {
        // The warning stands at the line after the last: a row not yet read.
        structure.rows[next] = RowRecord{inclusion.rows + 1, index, -1, 0, '\0'};
        reportWarning(state, MSG_CTRL_Z_ENDS_SOURCE, SourcePlace{next, 1});
    }
    // The file stays open for the listing (closeIncludedFiles). Blocks it
    // left open were reported, unless it was cut short.
    channel.file = nullptr;
    dropConditionsFrom(structure, sourceLevel(structure));
    --structure.depth;
    // A scope that a label of the file opened ends with it.
    state.localScope = inclusion.outerScope;
    state.statementSeen = true;
    echoMarker(state, "<<< ", inclusion.parent < 0 ? state.sourcePath : structure.inclusions[inclusion.parent].name);
}

void endInnermostSource(AssemblyState& state) {
    if (expansionIsInnermost(state.structure)) {
        endExpansion(state, false);
    } else {
        endInclusion(state, false);
    }
}

void closeIncludedFiles(AssemblyState& state) {
    if (!state.structureInUse) return;
    SourceStructure& structure = state.structure;
    for (TextChannel& channel : structure.channels) channel.file = nullptr;
    structure.depth = 0;
    for (int file = 0; file < structure.fileCount; ++file) {
        if (structure.files[file].file != nullptr) std::fclose(structure.files[file].file);
        structure.files[file].file = nullptr;
    }
}

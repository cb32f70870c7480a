#include "state/report.h"

#include <cstring>
#include <iterator>

#include "platform/host_files.h"

namespace {

constexpr int DIAGNOSTIC_SIZE = HOST_PATH_SIZE + 4 * LINE_TEXT_SIZE + 256;

// One report line, built in a fixed buffer and written in one piece. A line
// bound for standard error (`sink`) that outgrows the buffer is written in
// pieces; a console line is cut.
struct Diagnostic {
    char text[DIAGNOSTIC_SIZE];
    int length;
    std::FILE* sink;
};

void add(Diagnostic& line, const char* text, int length) {
    while (length > 0) {
        int room = DIAGNOSTIC_SIZE - 2 - line.length;  // a line end still fits
        if (room == 0 && line.sink != nullptr) {
            std::fwrite(line.text, 1, static_cast<std::size_t>(line.length), line.sink);
            line.length = 0;
            continue;
        }
        int part = length < room ? length : room;
        if (part == 0) return;
        std::memcpy(line.text + line.length, text, static_cast<std::size_t>(part));
        line.length += part;
        text += part;
        length -= part;
    }
}
void add(Diagnostic& line, const char* text) { add(line, text, static_cast<int>(std::strlen(text))); }
void addNumber(Diagnostic& line, std::int32_t value) {
    char digits[DECIMAL_SIZE];
    add(line, digits, formatDecimal(value, digits));
}

void addArgument(Diagnostic& line, const MessageArgument& argument, bool terminal) {
    switch (argument.form) {
    case ARG_DECIMAL:
        addNumber(line, argument.number);
        return;
    case ARG_HEX4:
    case ARG_HEX: {
        char digits[8];
        std::uint32_t value = static_cast<std::uint32_t>(argument.number);
        int count = argument.form == ARG_HEX4 ? 4 : argument.length;
        while (count < 8 && (value >> (4 * count)) != 0) ++count;
        for (int i = 0; i < count; ++i) {
            digits[i] = "0123456789ABCDEF"[(value >> (4 * (count - 1 - i))) & 0xF];
        }
        add(line, digits, count);
        return;
    }
    case ARG_TEXT:
        add(line, argument.text, argument.length);
        return;
    case ARG_SHOWN:
        if (!terminal) {
            add(line, argument.text, argument.length);
            return;
        }
        // A terminal would act on the control characters of the user's text.
        constexpr int PIECE = 256;
        for (int start = 0; start < argument.length; start += PIECE) {
            char shown[SHOWN_TEXT_FACTOR * PIECE];
            int count = argument.length - start < PIECE ? argument.length - start : PIECE;
            add(line, shown, showControls(argument.text + start, count, shown));
        }
        return;
    }
}

// A message's text with each "{name}" replaced by the next argument. The
// funnels take exactly as many as the texts name (CheckedMessage).
void addMessage(Diagnostic& line, const char* text, MessageArguments arguments, bool terminal) {
    int next = 0;
    for (;;) {
        const char* open = std::strchr(text, '{');
        if (open == nullptr) {
            add(line, text);
            return;
        }
        add(line, text, static_cast<int>(open - text));
        if (next < arguments.count) addArgument(line, arguments.items[next++], terminal);
        text = std::strchr(open, '}') + 1;
    }
}

Diagnostic& startLine(Diagnostic& line, std::FILE* sink) {
    line.length = 0;
    line.sink = sink;
    return line;
}

constexpr const char* COMMAND_LINE_PATH = "<command-line>";

// gcc's colours and its escapes (each colour ends with an erase to the end
// of the line, so that a line that wraps keeps the terminal's background).
constexpr char COLOUR_LOCUS[] = "\33[01m\33[K";
constexpr char COLOUR_ERROR[] = "\33[01;31m\33[K";
constexpr char COLOUR_WARNING[] = "\33[01;35m\33[K";
constexpr char COLOUR_NOTE[] = "\33[01;36m\33[K";
constexpr char COLOUR_CARET[] = "\33[01;32m\33[K";
constexpr char COLOUR_END[] = "\33[m\33[K";

// ": KIND: " after a diagnostic's place, the place's colour ended after its
// colon. The plain line takes the pieces it always took.
void addKind(const AssemblyState& state, Diagnostic& line, const char* kind) {
    if (!state.colourDiagnostics) {
        add(line, ": ");
        add(line, kind);
        add(line, ": ");
        return;
    }
    add(line, ":");
    add(line, COLOUR_END);
    add(line, " ");
    add(line, kind[0] == 'w' ? COLOUR_WARNING : kind[0] == 'n' ? COLOUR_NOTE : COLOUR_ERROR);
    add(line, kind);
    add(line, ": ");
    add(line, COLOUR_END);
}

// "FILE" in the place's colour, where it is on.
void startPlace(const AssemblyState& state, Diagnostic& line, const char* path) {
    startLine(line, state.console.err);
    if (state.colourDiagnostics) add(line, COLOUR_LOCUS);
    addArgument(line, shownArgument(path), state.console.errIsTerminal);
}

// A report as a funnel makes it: the fields of its record, and its arguments
// as the call gave them. The table keeps a copy; the texts render it.
struct Report {
    MessageId message;
    MessageSeverity severity;
    std::int16_t file;
    std::int32_t line;
    std::int32_t column;
    const char* path;  // of `file`, or null
    MessageArguments arguments;
    std::int32_t endColumn;  // one past the extent at fault; `column` where it is not known
};

Report reportAt(const AssemblyState& state, MessageId message, MessageSeverity severity, SourcePlace place,
                MessageArguments arguments) {
    Report report{message, severity, DIAGNOSTIC_MAIN_FILE, 0, place.column, nullptr, arguments, place.column};
    if (place.row == COMMAND_LINE_ROW) {
        report.file = DIAGNOSTIC_COMMAND_LINE;
        report.column = 0;
        report.endColumn = 0;
        report.path = COMMAND_LINE_PATH;
        return report;
    }
    if (place.row < COMMAND_LINE_ROW) {  // a -D of an @FILE: its file and line
        const DefinitionPlace& given = state.definitionPlaces[COMMAND_LINE_ROW - 1 - place.row];
        report.file = DIAGNOSTIC_OTHER_FILE;
        report.line = given.line;
        report.column = 0;
        report.path = given.file;
        return report;
    }
    report.file = rowFile(state, place.row, report.line);
    report.path = rowFilePath(state, report.file);
    return report;
}

Report reportOfRun(MessageId message, MessageSeverity severity, std::int16_t file, const char* path,
                   MessageArguments arguments) {
    return {message, severity, file, 0, 0, path, arguments, 0};
}

// The parent of a note that adds to the last report.
constexpr std::int32_t LAST_REPORT = -2;

// Keeps a report in the table, linked to the report it adds to when it is a
// note (`parent`, or the last report); the table left as it was when the
// report does not fit whole.
const DiagnosticRecord* keep(AssemblyState& state, const Report& report, std::int32_t parent = LAST_REPORT) {
    DiagnosticTable& table = state.diagnostics;
    bool note = report.severity == SEVERITY_NOTE;
    int text = 0;
    for (int i = 0; i < report.arguments.count; ++i) {
        if (report.arguments.items[i].text != nullptr) text += report.arguments.items[i].length;
    }
    int pathLength = report.file == DIAGNOSTIC_OTHER_FILE ? static_cast<int>(std::strlen(report.path)) : 0;
    if (table.count == MAX_DIAGNOSTICS || table.argumentsUsed + report.arguments.count > MAX_DIAGNOSTIC_ARGUMENTS ||
        text + pathLength > DIAGNOSTIC_TEXT_SIZE - table.textUsed) {
        ++table.dropped;
        if (!note) table.lastReport = 0;
        return nullptr;
    }
    DiagnosticRecord& record = table.records[table.count];
    record.message = report.message;
    record.severity = report.severity;
    record.argumentCount = static_cast<std::uint8_t>(report.arguments.count);
    record.file = report.file;
    record.line = report.line;
    record.column = report.column;
    record.endColumn = report.endColumn;
    record.parent = !note ? -1 : parent == LAST_REPORT ? table.lastReport - 1 : parent;
    record.noteCount = 0;
    record.firstArgument = table.argumentsUsed;
    record.path = table.textUsed;
    record.pathLength = pathLength;
    if (pathLength > 0) std::memcpy(table.text + table.textUsed, report.path, static_cast<std::size_t>(pathLength));
    table.textUsed += pathLength;
    for (int i = 0; i < report.arguments.count; ++i) {
        const MessageArgument& given = report.arguments.items[i];
        DiagnosticArgument& kept = table.arguments[table.argumentsUsed++];
        kept.form = given.form;
        kept.number = given.number;
        kept.text = table.textUsed;
        kept.length = given.text != nullptr || given.form == ARG_HEX ? given.length : 0;
        if (given.text != nullptr && given.length > 0) {
            std::memcpy(table.text + table.textUsed, given.text, static_cast<std::size_t>(given.length));
            table.textUsed += given.length;
        }
    }
    if (note) {
        if (record.parent >= 0) ++table.records[record.parent].noteCount;
    } else {
        table.lastReport = table.count + 1;
    }
    ++table.count;
    return &record;
}

// "FILE:LINE:COLUMN: kind: ", or "<command-line>: kind: ". The plain line
// is built as it always was: it is the one editors and CI read, and a run
// with many errors writes it many times.
void startAt(const AssemblyState& state, Diagnostic& line, const Report& report, const char* kind) {
    if (state.colourDiagnostics) {
        startPlace(state, line, report.path);
        if (report.file != DIAGNOSTIC_COMMAND_LINE) {
            add(line, ":");
            addNumber(line, report.line);
            add(line, ":");
            addNumber(line, report.column);
        }
        addKind(state, line, kind);
        return;
    }
    startLine(line, state.console.err);
    addArgument(line, shownArgument(report.path), state.console.errIsTerminal);
    if (report.file == DIAGNOSTIC_COMMAND_LINE) {
        add(line, ": ");
        add(line, kind);
        add(line, ": ");
        return;
    }
    add(line, ":");
    addNumber(line, report.line);
    if (report.file != DIAGNOSTIC_OTHER_FILE) {  // a line of a file of arguments has no column
        add(line, ":");
        addNumber(line, report.column);
    }
    add(line, ": ");
    add(line, kind);
    add(line, ": ");
}

// The command line's lines end with LF alone: editors would keep a CR in the
// message. With the echo on, what the echo holds comes first, as in the
// dialogue. A run that writes a document of its diagnostics writes no line:
// the records are the document's.
void emitLine(AssemblyState& state, Diagnostic& line) {
    if (state.diagnosticsFormat != DIAGNOSTICS_TEXT) return;
    if (state.echo) consoleFlush(state.console);
    line.text[line.length++] = '\n';
    std::fwrite(line.text, 1, static_cast<std::size_t>(line.length), state.console.err);
    std::fflush(state.console.err);
}

// The expansion that made a row, or -1.
std::int16_t rowExpansion(const AssemblyState& state, std::int32_t row) {
    if (!state.structureInUse || row <= 0 || row >= ROW_MAP_SIZE) return -1;
    return state.structure.rows[row].expansion;
}

// Line `wanted` (1-based) of the file at `path` read again, as readLine
// reads it: up to LINE_TEXT_SIZE characters, CRs left out, a Ctrl-Z ending
// the text. -1 when the file cannot be read again or ends first. Only a
// terminal's reader sees it, so a line costs a read of the file up to it.
int rereadLine(const char* path, std::int32_t wanted, char* out) {
    FileStamp stamp{};
    OpenFailure why{};
    std::FILE* file = openRegularFile(path, stamp, why);
    if (file == nullptr) return -1;
    std::setvbuf(file, nullptr, _IONBF, 0);  // the chunk below is the buffer
    char chunk[4096];
    std::int32_t line = 1;
    int length = 0;
    bool ended = false;  // a Ctrl-Z met on the line
    bool found = false;
    bool begun = false;  // the line has a byte: a file's last LF begins no line
    std::size_t got;
    while (!found && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            char c = chunk[i];
            if (line == wanted) begun = true;
            if (c == '\n') {
                if (line == wanted) {
                    found = true;
                    break;
                }
                ++line;
                continue;
            }
            if (line != wanted || ended || c == '\r') continue;
            if (c == '\x1a') {
                ended = true;
            } else if (length < LINE_TEXT_SIZE) {
                out[length++] = c;
            }
        }
    }
    std::fclose(file);
    return found || begun ? length : -1;
}

// The text of the row a report names, as the first pass read it: an
// expanded row's body line (the columns are the body line's), the line being
// read, or the line of its file read again. -1 when there is none to show.
int rowText(const AssemblyState& state, const Report& report, std::int32_t row, char* out) {
    std::int16_t expansion = rowExpansion(state, row);
    if (expansion >= 0) {
        const SourceStructure& structure = state.structure;
        const Macro& macro = structure.macros[structure.expansions[expansion].macro];
        const BodyLine& body = structure.bodyLines[macro.firstBodyLine + structure.rows[row].bodyLine];
        std::memcpy(out, structure.macroText + body.offset, body.length);
        return body.length;
    }
    if (row == state.lineNumber) {
        std::memcpy(out, state.lineText, static_cast<std::size_t>(state.lineLength));
        return state.lineLength;
    }
    return rereadLine(report.path, report.line, out);
}

constexpr int TAB_STOP = 8;

// What one byte of a source line shows as, at display column `shown`: a tab
// up to the next tab stop, a control character as showControls shows it,
// the bytes after the first of a UTF-8 character as nothing, any other one
// as itself.
int shownWidth(unsigned char c, int shown) {
    if (c == '\t') return TAB_STOP - shown % TAB_STOP;
    if (c < 32 || c == 127) return 2;
    if ((c & 0xC0) == 0x80) return 0;
    return 1;
}

// After a located diagnostic on a terminal, its source line and the line
// that underlines it (showSourceLine).
void emitSourceLine(AssemblyState& state, const Report& report, std::int32_t row, std::int32_t endColumn) {
    if (report.line <= 0 || report.column <= 0) return;
    if (report.file == DIAGNOSTIC_COMMAND_LINE || report.file == DIAGNOSTIC_NO_FILE) return;
    char text[LINE_TEXT_SIZE + 1];
    int length = rowText(state, report, row, text);
    if (length < 0) return;
    static ShownSourceLine shown;  // two kilobytes: off the stack
    showSourceLine(text, length, report.line, report.column, endColumn, state.colourDiagnostics, shown);
    Diagnostic out;
    startLine(out, state.console.err);
    add(out, shown.source, shown.sourceLength);
    emitLine(state, out);
    startLine(out, state.console.err);
    add(out, shown.caret, shown.caretLength);
    emitLine(state, out);
}

// The command line's report of `report`, kept and rendered as `kind`, at
// `row`, with its source line on a terminal; after it, where the row came
// from an expansion, a note at each call that made it, innermost first, as
// compilers write.
void emitAt(AssemblyState& state, const Report& report, const char* kind, std::int32_t row) {
    const DiagnosticRecord* kept = keep(state, report);
    Diagnostic line;
    startAt(state, line, report, kind);
    addMessage(line, MessageTable[report.message].commandLine, report.arguments, state.console.errIsTerminal);
    emitLine(state, line);
    if (state.showSourceLines) {
        emitSourceLine(state, report, row, kept != nullptr ? kept->endColumn : report.column);
    }
    for (std::int16_t expansion = rowExpansion(state, row); expansion >= 0;) {
        const Expansion& made = state.structure.expansions[expansion];
        const Macro& macro = state.structure.macros[made.macro];
        MessageArgument name = shownArgument(macro.name, macro.nameLength);
        Report note = reportAt(state, MSG_IN_EXPANSION, SEVERITY_NOTE, SourcePlace{made.callRow, made.callColumn},
                               {&name, 1});
        const DiagnosticRecord* keptNote = keep(state, note);
        Diagnostic text;
        startAt(state, text, note, "note");
        addMessage(text, MessageTable[MSG_IN_EXPANSION].commandLine, note.arguments, state.console.errIsTerminal);
        emitLine(state, text);
        if (state.showSourceLines) {
            emitSourceLine(state, note, made.callRow, keptNote != nullptr ? keptNote->endColumn : note.column);
        }
        expansion = rowExpansion(state, made.callRow);
    }
}

// One line of the dialogue's console, in its buffer.
void consoleMessage(AssemblyState& state, const char* prefix, const char* text,
                    MessageArguments arguments) {
    Diagnostic line;
    startLine(line, nullptr);
    add(line, prefix);
    addMessage(line, text, arguments, state.console.outIsTerminal);
    consoleChars(state.console, line.text, line.length);
}

void count(AssemblyState& state, const MessageEntry& entry) {
    if (entry.severity == SEVERITY_ERROR) ++state.errorCount;
    if (entry.severity == SEVERITY_TROUBLE) ++state.fileFailures;
}

}  // namespace

SourcePlace hereInStructure(const AssemblyState& state, std::int32_t column) {
    std::int32_t row = state.lineNumber;
    if (!lineIsExpanded(state)) return {row, column};
    return {row, bodyColumn(state.structure.lineColumns, column)};
}

namespace report_detail {

void errorHere(AssemblyState& state, MessageId message, std::int32_t column, MessageArguments arguments) {
    // A report at the last token read is about that token: its extent is
    // known. Elsewhere it is the caller's to give (errorOver).
    std::int32_t end = column == state.tokenColumn && state.tokenEnd > column ? state.tokenEnd : column;
    errorOver(state, message, column, end, arguments);
}

void errorOver(AssemblyState& state, MessageId message, std::int32_t column, std::int32_t endColumn,
               MessageArguments arguments) {
    SourcePlace place = here(state, column);
    // One past the extent maps as a column of its own: past a parameter's
    // argument, it is past the parameter in the body line.
    std::int32_t end = endColumn > column ? here(state, endColumn).column : place.column;
    if (end <= place.column && endColumn > column) end = here(state, endColumn - 1).column + 1;
    errorWithExtent(state, message, place, end, arguments);
}

void error(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    errorWithExtent(state, message, place, place.column, arguments);
}

void errorWithExtent(AssemblyState& state, MessageId message, SourcePlace place, std::int32_t endColumn,
                     MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    ++state.errorCount;
    Report report = reportAt(state, message, SEVERITY_ERROR, place, arguments);
    report.endColumn = endColumn;
    if (state.mode == MODE_COMMAND_LINE) {
        if (entry.commandLine == nullptr) {
            keep(state, report);
            return;
        }
        emitAt(state, report, "error", place.row);
        return;
    }
    keep(state, report);
    if (entry.dialogue == nullptr) return;
    Console& console = state.console;
    consoleMessage(state, "*** ", entry.dialogue, arguments);
    consoleText(console, " on line ");
    consoleNumber(console, place.row);
    consoleText(console, "!");
    consoleLineEnd(console);
    consoleText(console, "Press ENTER to continue...");
    consoleFlush(console);
    consoleReadLine(console, nullptr, 0);
}

bool warning(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    if (state.mode != MODE_COMMAND_LINE || state.warnings == WARNINGS_OFF) return false;
    if (entry.commandLine == nullptr) return false;
    bool asError = state.warnings == WARNINGS_AS_ERRORS;
    if (asError) ++state.errorCount;
    Report report = reportAt(state, message, asError ? SEVERITY_ERROR : SEVERITY_WARNING, place, arguments);
    emitAt(state, report, asError ? "error" : "warning", place.row);
    return true;
}

void note(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    noteOn(state, LAST_REPORT, message, place, arguments);
}

bool noteOn(AssemblyState& state, std::int32_t parent, MessageId message, SourcePlace place,
            MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    Report report = reportAt(state, message, SEVERITY_NOTE, place, arguments);
    if (state.mode != MODE_COMMAND_LINE) {
        if (entry.dialogue == nullptr) return false;
        keep(state, report, parent);
        consoleMessage(state, "", entry.dialogue, arguments);
        consoleLineEnd(state.console);
        return true;
    }
    if (entry.commandLine == nullptr) return false;
    const DiagnosticRecord* kept = keep(state, report, parent);
    Diagnostic text;
    startAt(state, text, report, "note");
    addMessage(text, entry.commandLine, arguments, state.console.errIsTerminal);
    emitLine(state, text);
    if (state.showSourceLines) {
        emitSourceLine(state, report, place.row, kept != nullptr ? kept->endColumn : report.column);
    }
    return true;
}

void suggestion(AssemblyState& state, MessageId message, SourcePlace place, std::int32_t endColumn,
                MessageArguments arguments) {
    // The dialogue's texts are the ones it always had: it suggests nothing.
    if (state.mode != MODE_COMMAND_LINE) return;
    DiagnosticTable& table = state.diagnostics;
    std::int32_t mended = table.lastReport - 1;
    std::int32_t before = table.count;
    if (!noteOn(state, LAST_REPORT, message, place, arguments)) return;
    // The note was kept, and with it the replacement, its first argument.
    if (table.count == before || mended < 0 || table.suggestionCount == MAX_SUGGESTIONS) return;
    const DiagnosticRecord& said = table.records[table.count - 1];
    DiagnosticSuggestion& kept = table.suggestions[table.suggestionCount++];
    kept.record = mended;
    kept.note = table.count - 1;
    kept.file = said.file;
    kept.line = said.line;
    kept.column = said.column;
    kept.endColumn = endColumn;
    kept.text = table.arguments[said.firstArgument].text;
    kept.length = table.arguments[said.firstArgument].length;
}

void resolutionError(AssemblyState& state, MessageId message, std::int32_t address, MessageArguments arguments) {
    lateError(state, message, SourcePlace{state.image.slotLine[address], state.image.slotColumn[address]},
              arguments);
}

void lateError(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    ++state.errorCount;
    Report report = reportAt(state, message, SEVERITY_ERROR, place, arguments);
    if (state.mode == MODE_COMMAND_LINE) {
        emitAt(state, report, "error", place.row);
        return;
    }
    keep(state, report);
    consoleMessage(state, "*** ", entry.dialogue, arguments);
    consoleLineEnd(state.console);
}

void runProblem(AssemblyState& state, MessageId message, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    count(state, entry);
    Report report = reportOfRun(message, entry.severity, DIAGNOSTIC_MAIN_FILE, state.sourcePath, arguments);
    if (state.mode != MODE_COMMAND_LINE) {
        if (entry.dialogue == nullptr) return;
        keep(state, report);
        consoleMessage(state, "", entry.dialogue, arguments);
        consoleLineEnd(state.console);
        return;
    }
    if (entry.commandLine == nullptr) return;
    keep(state, report);
    // "FILE: error: ...": the source as a whole.
    Diagnostic line;
    startPlace(state, line, state.sourcePath);
    addKind(state, line, "error");
    addMessage(line, entry.commandLine, arguments, state.console.errIsTerminal);
    emitLine(state, line);
}

}  // namespace report_detail

namespace {

// `prefix` and the mode's text of the message on standard error.
void troubleLine(AssemblyState& state, RunMode mode, const char* prefix, MessageId message,
                 MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    bool dialogue = mode != MODE_COMMAND_LINE;
    const char* text = dialogue ? entry.dialogue : entry.commandLine;
    if (text == nullptr) return;
    keep(state, reportOfRun(message, entry.severity, DIAGNOSTIC_NO_FILE, nullptr, arguments));
    Diagnostic line;
    startLine(line, state.console.err);
    add(line, prefix);
    addMessage(line, text, arguments, state.console.errIsTerminal);
    if (!dialogue) {
        emitLine(state, line);
        return;
    }
    // What the console holds comes first, so that a terminal shows the two
    // streams in the order of the run; the dialogue ends its lines in CR LF.
    consoleFlush(state.console);
    line.text[line.length++] = '\r';
    line.text[line.length++] = '\n';
    std::fwrite(line.text, 1, static_cast<std::size_t>(line.length), state.console.err);
    std::fflush(state.console.err);
}

}  // namespace

void report_detail::trouble(AssemblyState& state, MessageId message, MessageArguments arguments) {
    troubleLine(state, state.mode, "orvexasm: ", message, arguments);
}

void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason) {
    const MessageArgument arguments[] = {textArgument(action), shownArgument(name), textArgument(reason)};
    static_assert(std::size(arguments) == messageArgumentCount(MSG_CANNOT));
    troubleLine(state, MODE_COMMAND_LINE, "orvexasm: ", MSG_CANNOT, {arguments, std::size(arguments)});
}

void report_detail::fileError(AssemblyState& state, const char* path, int line, MessageId message,
                              MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    if (entry.commandLine == nullptr) return;
    Report report = reportOfRun(message, entry.severity, DIAGNOSTIC_OTHER_FILE, path, arguments);
    report.line = line;
    keep(state, report);
    if (state.diagnosticsFormat != DIAGNOSTICS_TEXT) return;
    bool terminal = state.console.errIsTerminal;
    Diagnostic text;
    startPlace(state, text, path);
    if (line > 0) {
        add(text, ":");
        addNumber(text, line);
    }
    addKind(state, text, "error");
    addMessage(text, entry.commandLine, arguments, terminal);
    // The disassembler's text on standard output comes first.
    consoleFlush(state.console);
    text.text[text.length++] = '\n';
    std::fwrite(text.text, 1, static_cast<std::size_t>(text.length), state.console.err);
    std::fflush(state.console.err);
}

void report_detail::usage(AssemblyState& state, MessageId message, MessageArguments arguments) {
    troubleLine(state, state.mode, "orvexasm: ", message, arguments);
    troubleLine(state, state.mode, "", MSG_TRY_HELP, {nullptr, 0});
}

namespace {
// The most arguments a message takes: a record's are rendered from a copy.
constexpr int mostArguments() {
    int most = 0;
    for (int id = 0; id < MESSAGE_COUNT; ++id) {
        int count = messageArgumentCount(static_cast<MessageId>(id));
        if (count > most) most = count;
    }
    return most;
}
constexpr int MAX_MESSAGE_ARGUMENTS = mostArguments();
}  // namespace

namespace {
void append(char* out, int& length, const char* text, int count) {
    std::memcpy(out + length, text, static_cast<std::size_t>(count));
    length += count;
}
void append(char* out, int& length, const char* text) {
    append(out, length, text, static_cast<int>(std::strlen(text)));
}
}  // namespace

void showSourceLine(const char* text, int length, std::int32_t line, std::int32_t column, std::int32_t endColumn,
                    bool colour, ShownSourceLine& shown) {
    if (length > LINE_TEXT_SIZE) length = LINE_TEXT_SIZE;
    shown.sourceLength = 0;
    shown.caretLength = 0;
    char digits[DECIMAL_SIZE];
    int digitCount = formatDecimal(line, digits);
    constexpr int GUTTER = 5;  // gcc's least width of the line number
    int gutter = digitCount > GUTTER ? digitCount : GUTTER;
    for (int i = digitCount; i < gutter; ++i) append(shown.source, shown.sourceLength, " ");
    append(shown.source, shown.sourceLength, digits, digitCount);
    append(shown.source, shown.sourceLength, " | ");
    for (int i = 0; i <= gutter; ++i) append(shown.caret, shown.caretLength, " ");
    append(shown.caret, shown.caretLength, "| ");
    // The caret may stand one past the line's end, where it ended early;
    // a range goes no further.
    if (column > length + 1) column = length + 1;
    std::int32_t last = endColumn > column ? endColumn : column + 1;
    if (last > length + 2) last = length + 2;
    std::int32_t end = length > last - 1 ? length : last - 1;
    int at = 0;  // the display column
    for (std::int32_t c = 1; c <= end; ++c) {
        bool inText = c <= length;
        char byte = inText ? text[c - 1] : ' ';
        int width = shownWidth(static_cast<unsigned char>(byte), at);
        if (inText && byte == '\t') {
            for (int i = 0; i < width; ++i) append(shown.source, shown.sourceLength, " ");
        } else if (inText) {
            char visible[SHOWN_TEXT_FACTOR];
            append(shown.source, shown.sourceLength, visible, showControls(&byte, 1, visible));
        }
        if (c < last) {
            if (c == column && colour) append(shown.caret, shown.caretLength, COLOUR_CARET);
            for (int i = 0; i < width; ++i) {
                append(shown.caret, shown.caretLength, c < column ? " " : c == column && i == 0 ? "^" : "~");
            }
            if (c == last - 1 && colour) append(shown.caret, shown.caretLength, COLOUR_END);
        }
        at += width;
    }
}

int diagnosticText(const AssemblyState& state, const DiagnosticRecord& record, char* out, int capacity) {
    const DiagnosticTable& table = state.diagnostics;
    MessageArgument arguments[MAX_MESSAGE_ARGUMENTS];
    int count = record.argumentCount < MAX_MESSAGE_ARGUMENTS ? record.argumentCount : MAX_MESSAGE_ARGUMENTS;
    for (int i = 0; i < count; ++i) {
        const DiagnosticArgument& kept = table.arguments[record.firstArgument + i];
        bool text = kept.form == ARG_TEXT || kept.form == ARG_SHOWN;
        arguments[i] = {kept.form, kept.number, text ? table.text + kept.text : nullptr, kept.length};
    }
    const char* message = MessageTable[record.message].commandLine;
    if (message == nullptr) message = MessageTable[record.message].dialogue;
    Diagnostic line;
    startLine(line, nullptr);
    if (message != nullptr) addMessage(line, message, {arguments, count}, false);
    int length = line.length < capacity ? line.length : capacity;
    std::memcpy(out, line.text, static_cast<std::size_t>(length));
    return length;
}

int diagnosticText(const AssemblyState& state, std::int32_t record, char* out, int capacity) {
    if (capacity <= 0) return 0;
    return diagnosticText(state, state.diagnostics.records[record], out, capacity);
}

const char* diagnosticPath(const AssemblyState& state, const DiagnosticRecord& record, int& length) {
    const char* path = nullptr;
    if (record.file == DIAGNOSTIC_MAIN_FILE) path = state.sourcePath;
    if (record.file >= 0) path = state.structure.files[record.file].path;
    if (record.file == DIAGNOSTIC_COMMAND_LINE) path = COMMAND_LINE_PATH;
    if (record.file == DIAGNOSTIC_OTHER_FILE) {
        length = record.pathLength;
        return state.diagnostics.text + record.path;
    }
    length = path != nullptr ? static_cast<int>(std::strlen(path)) : 0;
    return path;
}

#include "state/report.h"

#include <cstring>
#include <iterator>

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
};

Report reportAt(const AssemblyState& state, MessageId message, MessageSeverity severity, SourcePlace place,
                MessageArguments arguments) {
    Report report{message, severity, DIAGNOSTIC_MAIN_FILE, 0, place.column, nullptr, arguments};
    if (place.row == COMMAND_LINE_ROW) {
        report.file = DIAGNOSTIC_COMMAND_LINE;
        report.column = 0;
        report.path = COMMAND_LINE_PATH;
        return report;
    }
    report.file = rowFile(state, place.row, report.line);
    report.path = rowFilePath(state, report.file);
    return report;
}

Report reportOfRun(MessageId message, MessageSeverity severity, std::int16_t file, const char* path,
                   MessageArguments arguments) {
    return {message, severity, file, 0, 0, path, arguments};
}

// The parent of a note that adds to the last report.
constexpr std::int32_t LAST_REPORT = -2;

// Keeps a report in the table, linked to the report it adds to when it is a
// note (`parent`, or the last report); the table left as it was when the
// report does not fit whole.
void keep(AssemblyState& state, const Report& report, std::int32_t parent = LAST_REPORT) {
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
        return;
    }
    DiagnosticRecord& record = table.records[table.count];
    record.message = report.message;
    record.severity = report.severity;
    record.argumentCount = static_cast<std::uint8_t>(report.arguments.count);
    record.file = report.file;
    record.line = report.line;
    record.column = report.column;
    record.endColumn = report.column;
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
}

// "FILE:LINE:COLUMN: kind: ", or "<command-line>: kind: ".
void startAt(const AssemblyState& state, Diagnostic& line, const Report& report, const char* kind) {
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
    add(line, ":");
    addNumber(line, report.column);
    add(line, ": ");
    add(line, kind);
    add(line, ": ");
}

// The command line's lines end with LF alone: editors would keep a CR in the
// message. With the echo on, what the echo holds comes first, as in the
// dialogue.
void emitLine(AssemblyState& state, Diagnostic& line) {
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

// The command line's report of `report`, kept and rendered as `kind`, at
// `row`; after it, where the row came from an expansion, a note at each
// call that made it, innermost first, as compilers write.
void emitAt(AssemblyState& state, const Report& report, const char* kind, std::int32_t row) {
    keep(state, report);
    Diagnostic line;
    startAt(state, line, report, kind);
    addMessage(line, MessageTable[report.message].commandLine, report.arguments, state.console.errIsTerminal);
    emitLine(state, line);
    for (std::int16_t expansion = rowExpansion(state, row); expansion >= 0;) {
        const Expansion& made = state.structure.expansions[expansion];
        const Macro& macro = state.structure.macros[made.macro];
        MessageArgument name = shownArgument(macro.name, macro.nameLength);
        Report note = reportAt(state, MSG_IN_EXPANSION, SEVERITY_NOTE, SourcePlace{made.callRow, made.callColumn},
                               {&name, 1});
        keep(state, note);
        Diagnostic text;
        startAt(state, text, note, "note");
        addMessage(text, MessageTable[MSG_IN_EXPANSION].commandLine, note.arguments, state.console.errIsTerminal);
        emitLine(state, text);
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
    error(state, message, here(state, column), arguments);
}

void error(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    ++state.errorCount;
    Report report = reportAt(state, message, SEVERITY_ERROR, place, arguments);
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
    keep(state, report, parent);
    Diagnostic text;
    startAt(state, text, report, "note");
    addMessage(text, entry.commandLine, arguments, state.console.errIsTerminal);
    emitLine(state, text);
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
    startLine(line, state.console.err);
    addArgument(line, shownArgument(state.sourcePath), state.console.errIsTerminal);
    add(line, ": error: ");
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
    bool terminal = state.console.errIsTerminal;
    Diagnostic text;
    startLine(text, state.console.err);
    addArgument(text, shownArgument(path), terminal);
    if (line > 0) {
        add(text, ":");
        addNumber(text, line);
    }
    add(text, ": error: ");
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

int diagnosticText(const AssemblyState& state, std::int32_t record, char* out, int capacity) {
    const DiagnosticTable& table = state.diagnostics;
    const DiagnosticRecord& kept = table.records[record];
    const char* text = MessageTable[kept.message].commandLine;
    if (text == nullptr) text = MessageTable[kept.message].dialogue;
    if (text == nullptr || capacity <= 0) return 0;
    MessageArgument arguments[MAX_DIAGNOSTIC_ARGUMENTS_OF_ONE];
    int count = kept.argumentCount < MAX_DIAGNOSTIC_ARGUMENTS_OF_ONE ? kept.argumentCount : MAX_DIAGNOSTIC_ARGUMENTS_OF_ONE;
    for (int i = 0; i < count; ++i) {
        const DiagnosticArgument& argument = table.arguments[kept.firstArgument + i];
        arguments[i] = {argument.form, argument.number,
                        argument.form == ARG_TEXT || argument.form == ARG_SHOWN ? table.text + argument.text : nullptr,
                        argument.length};
    }
    Diagnostic line;
    startLine(line, nullptr);
    addMessage(line, text, {arguments, count}, false);
    int length = line.length < capacity ? line.length : capacity;
    std::memcpy(out, line.text, static_cast<std::size_t>(length));
    return length;
}

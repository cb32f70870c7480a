#include "state/report.h"

#include <cstring>

namespace {

static_assert(BASE_NAME_SIZE - 3 == 124, "the text of MSG_NAME_CUT names the longest name");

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

// A message's text with each "{name}" replaced by the next argument.
void addMessage(Diagnostic& line, const char* text, MessageArguments arguments, bool terminal) {
    const MessageArgument* next = arguments.begin();
    for (;;) {
        const char* open = std::strchr(text, '{');
        if (open == nullptr) {
            add(line, text);
            return;
        }
        add(line, text, static_cast<int>(open - text));
        if (next != arguments.end()) addArgument(line, *next++, terminal);
        text = std::strchr(open, '}') + 1;
    }
}

Diagnostic& startLine(Diagnostic& line, std::FILE* sink) {
    line.length = 0;
    line.sink = sink;
    return line;
}

// The file and line of a row: the main file's line until a file is
// included, then what the structure tables recorded. Rows past them are the
// main file's, read after every inclusion.
const char* rowPlace(const AssemblyState& state, std::int32_t row, std::int32_t& line) {
    line = row;
    if (!state.structureInUse) return state.sourcePath;
    const SourceStructure& structure = state.structure;
    if (row <= 0 || row >= ROW_MAP_SIZE) {
        if (row >= ROW_MAP_SIZE) line = row - structure.includedRows;
        return state.sourcePath;
    }
    line = structure.rows[row].line;
    int inclusion = structure.rows[row].inclusion;
    if (inclusion < 0) return state.sourcePath;
    return structure.files[structure.inclusions[inclusion].file].path;
}

// The expansion that made a row, or -1.
std::int16_t rowExpansion(const AssemblyState& state, std::int32_t row) {
    if (!state.structureInUse || row <= 0 || row >= ROW_MAP_SIZE) return -1;
    return state.structure.rows[row].expansion;
}

// "FILE:LINE:COLUMN: kind: ", the column as the place names it.
void startAt(const AssemblyState& state, Diagnostic& line, SourcePlace place, const char* kind) {
    std::int32_t lineNumber;
    const char* path = rowPlace(state, place.row, lineNumber);
    std::int32_t column = place.column;
    startLine(line, state.console.err);
    addArgument(line, shownArgument(path), state.console.errIsTerminal);
    add(line, ":");
    addNumber(line, lineNumber);
    add(line, ":");
    addNumber(line, column);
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

// A report about `row`, and after it, where the row came from an expansion,
// a note at each call that made it, innermost first, as compilers write.
void emit(AssemblyState& state, Diagnostic& line, std::int32_t row) {
    emitLine(state, line);
    for (std::int16_t expansion = rowExpansion(state, row); expansion >= 0;) {
        const Expansion& made = state.structure.expansions[expansion];
        const Macro& macro = state.structure.macros[made.macro];
        Diagnostic note;
        startAt(state, note, SourcePlace{made.callRow, made.callColumn}, "note");
        addMessage(note, MessageTable[MSG_IN_EXPANSION].commandLine, {shownArgument(macro.name, macro.nameLength)},
                   state.console.errIsTerminal);
        emitLine(state, note);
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

void commandLineError(AssemblyState& state, const MessageEntry& entry, SourcePlace place,
                      MessageArguments arguments) {
    if (entry.commandLine == nullptr) return;
    Diagnostic line;
    startAt(state, line, place, "error");
    addMessage(line, entry.commandLine, arguments, state.console.errIsTerminal);
    emit(state, line, place.row);
}

void count(AssemblyState& state, const MessageEntry& entry) {
    if (entry.severity == SEVERITY_ERROR) ++state.errorCount;
    if (entry.severity == SEVERITY_TROUBLE) ++state.fileFailures;
}

}  // namespace

void reportError(AssemblyState& state, MessageId message, std::int32_t column,
                 MessageArguments arguments) {
    reportErrorAt(state, message, here(state, column), arguments);
}

void reportErrorAt(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        commandLineError(state, entry, place, arguments);
        return;
    }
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

bool reportWarning(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    if (state.mode != MODE_COMMAND_LINE || state.warnings == WARNINGS_OFF) return false;
    if (entry.commandLine == nullptr) return false;
    bool asError = state.warnings == WARNINGS_AS_ERRORS;
    if (asError) ++state.errorCount;
    Diagnostic text;
    startAt(state, text, place, asError ? "error" : "warning");
    addMessage(text, entry.commandLine, arguments, state.console.errIsTerminal);
    emit(state, text, place.row);
    return true;
}

void reportNote(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    if (state.mode != MODE_COMMAND_LINE) {
        if (entry.dialogue == nullptr) return;
        consoleMessage(state, "", entry.dialogue, arguments);
        consoleLineEnd(state.console);
        return;
    }
    if (entry.commandLine == nullptr) return;
    Diagnostic text;
    startAt(state, text, place, "note");
    addMessage(text, entry.commandLine, arguments, state.console.errIsTerminal);
    emitLine(state, text);
}

void reportResolutionError(AssemblyState& state, MessageId message, std::int32_t address,
                           MessageArguments arguments) {
    reportLateError(state, message, SourcePlace{state.image.slotLine[address], state.image.slotColumn[address]},
                    arguments);
}

void reportLateError(AssemblyState& state, MessageId message, SourcePlace place, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        Diagnostic line;
        startAt(state, line, place, "error");
        addMessage(line, entry.commandLine, arguments, state.console.errIsTerminal);
        emit(state, line, place.row);
        return;
    }
    consoleMessage(state, "*** ", entry.dialogue, arguments);
    consoleLineEnd(state.console);
}

void reportRunProblem(AssemblyState& state, MessageId message, MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    count(state, entry);
    if (state.mode != MODE_COMMAND_LINE) {
        if (entry.dialogue == nullptr) return;
        consoleMessage(state, "", entry.dialogue, arguments);
        consoleLineEnd(state.console);
        return;
    }
    if (entry.commandLine == nullptr) return;
    // "FILE: error: ...": the source as a whole.
    Diagnostic line;
    startLine(line, state.console.err);
    addArgument(line, shownArgument(state.sourcePath), state.console.errIsTerminal);
    add(line, ": error: ");
    addMessage(line, entry.commandLine, arguments, state.console.errIsTerminal);
    emitLine(state, line);
}

namespace {

// `prefix` and the mode's text of the message on standard error.
void troubleLine(AssemblyState& state, RunMode mode, const char* prefix, MessageId message,
                 MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    bool dialogue = mode != MODE_COMMAND_LINE;
    const char* text = dialogue ? entry.dialogue : entry.commandLine;
    if (text == nullptr) return;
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

void reportTrouble(AssemblyState& state, MessageId message, MessageArguments arguments) {
    troubleLine(state, state.mode, "orvexasm: ", message, arguments);
}

void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason) {
    troubleLine(state, MODE_COMMAND_LINE, "orvexasm: ", MSG_CANNOT,
                {textArgument(action), shownArgument(name), textArgument(reason)});
}

void reportFileError(AssemblyState& state, const char* path, int line, MessageId message,
                     MessageArguments arguments) {
    const MessageEntry& entry = MessageTable[message];
    if (entry.commandLine == nullptr) return;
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

void reportUsage(AssemblyState& state, MessageId message, MessageArguments arguments) {
    troubleLine(state, state.mode, "orvexasm: ", message, arguments);
    troubleLine(state, state.mode, "", MSG_TRY_HELP, {});
}

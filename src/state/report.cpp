#include "state/report.h"

#include <cstring>
#include <iterator>

namespace {

constexpr const char* FileProblemTexts[] = {
    "ERROR opening source file on second pass!",
    "ERROR creating listing file!",
    "ERROR creating binary output file!",
    "ERROR creating UCF output file!",
    "Invalid number of memory blocks - no output file generated!",
    "ERROR creating output file!",
    "ERROR creating output file!",
};
static_assert(std::size(FileProblemTexts) == FILE_PROBLEM_COUNT);

constexpr int DIAGNOSTIC_SIZE = HOST_PATH_SIZE + 4 * LINE_TEXT_SIZE + 256;

// One diagnostic line of the command line, built in a fixed buffer and
// written on standard error in one piece. It ends with LF alone: editors
// would keep a CR in the message.
struct Diagnostic {
    char text[DIAGNOSTIC_SIZE];
    int length;
};

void add(Diagnostic& line, const char* text, int length) {
    int room = DIAGNOSTIC_SIZE - 1 - line.length;
    if (length > room) length = room;
    std::memcpy(line.text + line.length, text, static_cast<std::size_t>(length));
    line.length += length;
}
void add(Diagnostic& line, const char* text) { add(line, text, static_cast<int>(std::strlen(text))); }
void addNumber(Diagnostic& line, std::int32_t value) {
    char digits[DECIMAL_SIZE];
    add(line, digits, formatDecimal(value, digits));
}
// Source text in double quotes, made visible when standard error is a
// terminal, as the echo is on standard output.
void addQuoted(const AssemblyState& state, Diagnostic& line, const char* text, int length) {
    add(line, "\"");
    if (state.console.errIsTerminal) {
        char visible[4 * LINE_TEXT_SIZE];
        int count = formatVisible(text, length, visible, static_cast<int>(sizeof visible));
        add(line, visible, count);
    } else {
        add(line, text, length);
    }
    add(line, "\"");
}
// "FILE:LINE:COLUMN: kind: "
void startAt(const AssemblyState& state, Diagnostic& line, std::int32_t lineNumber,
             std::int32_t column, const char* kind) {
    line.length = 0;
    add(line, state.sourcePath);
    add(line, ":");
    addNumber(line, lineNumber);
    add(line, ":");
    addNumber(line, column);
    add(line, ": ");
    add(line, kind);
    add(line, ": ");
}
void emit(AssemblyState& state, Diagnostic& line) {
    // With the echo on, what the echo holds comes first, as in the dialogue.
    if (state.echo) consoleFlush(state.console);
    line.text[line.length++] = '\n';
    std::fwrite(line.text, 1, static_cast<std::size_t>(line.length), state.console.err);
    std::fflush(state.console.err);
}

void addSymbolName(const AssemblyState& state, Diagnostic& line, int symbol) {
    addQuoted(state, line, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
}

void commandLineError(AssemblyState& state, const char* message, std::int32_t column,
                      std::int32_t detail) {
    Diagnostic line;
    startAt(state, line, state.lineNumber, column, "error");
    add(line, message);
    if (message == DUPLICATE_SYMBOL) {
        add(line, " ");
        addSymbolName(state, line, detail);
    } else if (message == MEMORY_EXHAUSTED) {
        std::int32_t highest = state.maxaddr < IMAGE_SIZE - 1 ? state.maxaddr : IMAGE_SIZE - 1;
        add(line, " (address ");
        addNumber(line, detail);
        add(line, ", memory ends at ");
        addNumber(line, highest);
        add(line, " with PRAM ");
        addNumber(line, state.romsize);
        add(line, ")");
    }
    emit(state, line);
    if (message == DUPLICATE_SYMBOL && state.symbolLine[detail] > 0) {
        startAt(state, line, state.symbolLine[detail], state.symbolColumn[detail], "note");
        addSymbolName(state, line, detail);
        add(line, " is defined here");
        emit(state, line);
    }
}

}  // namespace

void reportError(AssemblyState& state, const char* message, std::int32_t column,
                 std::int32_t detail) {
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        commandLineError(state, message, column, detail);
        return;
    }
    Console& console = state.console;
    consoleText(console, "*** ");
    consoleText(console, message);
    consoleText(console, " on line ");
    consoleNumber(console, state.lineNumber);
    consoleText(console, "!");
    consoleLineEnd(console);
    consoleText(console, "Press ENTER to continue...");
    consoleFlush(console);
    consoleReadLine(console, nullptr, 0);
    if (message == MEMORY_EXHAUSTED) {
        consoleText(console, " paddr = ");
        consoleNumber(console, state.paddr);
        consoleText(console, " maxaddr = ");
        consoleNumber(console, state.maxaddr);
        consoleText(console, " romsize = ");
        consoleNumber(console, state.romsize);
        consoleLineEnd(console);
    }
}

void reportWarning(AssemblyState& state, std::int32_t line, std::int32_t column,
                   const char* message, const char* quoted, int quotedLength,
                   std::int32_t noteLine, std::int32_t noteColumn, const char* noteText) {
    if (state.mode != MODE_COMMAND_LINE || state.warnings == WARNINGS_OFF) return;
    bool asError = state.warnings == WARNINGS_AS_ERRORS;
    if (asError) ++state.errorCount;
    Diagnostic text;
    startAt(state, text, line, column, asError ? "error" : "warning");
    add(text, message);
    if (quoted != nullptr) addQuoted(state, text, quoted, quotedLength);
    emit(state, text);
    if (noteLine > 0) {
        startAt(state, text, noteLine, noteColumn, "note");
        add(text, noteText);
        emit(state, text);
    }
}

void reportTargetError(AssemblyState& state, std::int32_t address, const char* targetText,
                       int symbol, const char* problem) {
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        Diagnostic line;
        startAt(state, line, state.slotLine[address], state.slotColumn[address], "error");
        add(line, targetText);
        add(line, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
        // The dialogue's texts end in "!"; a diagnostic does not.
        int length = static_cast<int>(std::strlen(problem));
        if (length > 0 && problem[length - 1] == '!') --length;
        add(line, problem, length);
        emit(state, line);
        return;
    }
    Console& console = state.console;
    consoleText(console, "*** ");
    consoleText(console, targetText);
    consoleChars(console, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
    consoleText(console, problem);
    consoleLineEnd(console);
}

void reportFileProblem(AssemblyState& state, FileProblem problem, const char* path, int error) {
    if (state.mode == MODE_DIALOGUE) {
        consoleText(state.console, FileProblemTexts[problem]);
        consoleLineEnd(state.console);
        return;
    }
    if (problem == FILE_NO_LAYOUT) {
        // An error of the source: no file fits what it selected.
        ++state.errorCount;
        Diagnostic line;
        line.length = 0;
        add(line, state.sourcePath);
        add(line, ": error: PRAM ");
        addNumber(line, state.romsize);
        add(line, " selects no program-memory file; choose one with -f");
        emit(state, line);
        return;
    }
    state.fileFailed = true;
    if (problem == FILE_NEEDS_BLOCK_RAMS) {
        Diagnostic line;
        line.length = 0;
        add(line, state.sourcePath);
        add(line, ": error: the ");
        add(line, path);
        add(line, " format needs a block RAM layout (PRAM 1, 2 or 4), not PRAM ");
        addNumber(line, state.romsize);
        emit(state, line);
        return;
    }
    reportCannot(state, problem == FILE_SOURCE_AGAIN ? "read" : "create", path, error);
}

void reportCannot(AssemblyState& state, const char* action, const char* name, int error) {
    Diagnostic line;
    line.length = 0;
    add(line, "orvexasm: cannot ");
    add(line, action);
    add(line, " '");
    add(line, name);
    add(line, "': ");
    add(line, error != 0 ? std::strerror(error) : "I/O error");
    emit(state, line);
}

#include "state/report.h"

#include <cstring>
#include <iterator>

namespace {

constexpr const char* ResolutionTexts[] = {
    " is undefined!",
    " is too large!",
    " is too far from jump!",
    " is beyond the program memory!",
};
static_assert(std::size(ResolutionTexts) == RESOLUTION_PROBLEM_COUNT);

struct FileProblemEntry {
    const char* console;      // the dialogue's console line, or nullptr
    const char* errorBefore;  // standard error: before the file name, or nullptr for no line
    const char* errorAfter;   // after the file name
    bool failsRun;
};

constexpr FileProblemEntry FileProblems[] = {
    {nullptr, "cannot open ", "", false},
    {nullptr, "the typed name is longer than 124 characters and was cut", "", false},
    {"ERROR opening source file on second pass!", "cannot read ", " again", true},
    {"ERROR creating listing file!", "cannot create ", "", true},
    {"ERROR creating binary output file!", "cannot create ", "", true},
    {"ERROR creating UCF output file!", "cannot create ", "", true},
    {"Invalid number of memory blocks - no output file generated!", nullptr, "", false},
    {nullptr, "cannot create ", "", true},
    {nullptr, nullptr, "", true},
};
static_assert(std::size(FileProblems) == FILE_PROBLEM_COUNT);
static_assert(BASE_NAME_SIZE - 3 == 124, "the text of FILE_NAME_CUT names the longest name");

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
        char visible[SHOWN_TEXT_FACTOR * DIAGNOSTIC_SIZE];
        if (length > DIAGNOSTIC_SIZE) length = DIAGNOSTIC_SIZE;
        add(line, visible, showControls(text, length, visible));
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

// A target as the source named it: a symbol, or in the extended language
// the address itself, in decimal.
int formatTarget(const AssemblyState& state, int symbol, char* out) {
    if (isNumberTarget(symbol)) return formatDecimal(numberTargetAddress(symbol), out);
    int length = state.symbols.symbolNameLengths[symbol];
    std::memcpy(out, state.symbols.symbolNames[symbol], static_cast<std::size_t>(length));
    return length;
}

void addSymbolName(const AssemblyState& state, Diagnostic& line, int symbol) {
    addQuoted(state, line, state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol]);
}

void commandLineError(AssemblyState& state, std::int32_t lineNumber, const char* message,
                      std::int32_t column, std::int32_t detail) {
    Diagnostic line;
    startAt(state, line, lineNumber, column, "error");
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
    if (message == DUPLICATE_SYMBOL && state.symbols.symbolLine[detail] > 0) {
        startAt(state, line, state.symbols.symbolLine[detail], state.symbols.symbolColumn[detail], "note");
        addSymbolName(state, line, detail);
        add(line, " is defined here");
        emit(state, line);
    }
}

// "FILE: error: ...", for a problem of the source as a whole.
void startWithoutLine(const AssemblyState& state, Diagnostic& line) {
    line.length = 0;
    add(line, state.sourcePath);
    add(line, ": error: ");
}

void commandLineFileProblem(AssemblyState& state, FileProblem problem, const char* file,
                            const char* reason) {
    Diagnostic line;
    if (problem == FILE_NO_LAYOUT) {
        // An error of the source: no file fits what it selected.
        ++state.errorCount;
        startWithoutLine(state, line);
        add(line, "PRAM ");
        addNumber(line, state.romsize);
        add(line, " selects no program-memory file; choose one with -f");
        emit(state, line);
        return;
    }
    if (FileProblems[problem].failsRun) ++state.fileFailures;
    if (problem == FILE_NEEDS_BLOCK_RAMS) {
        startWithoutLine(state, line);
        add(line, "the ");
        add(line, file);
        add(line, " format needs a block RAM layout (PRAM 1, 2 or 4), not PRAM ");
        addNumber(line, state.romsize);
        emit(state, line);
        return;
    }
    reportCannot(state, problem == FILE_SOURCE_AGAIN ? "read" : "create", file, reason);
}

}  // namespace

void reportError(AssemblyState& state, const char* message, std::int32_t column,
                 std::int32_t detail) {
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        commandLineError(state, state.lineNumber, message, column, detail);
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

void reportErrorAt(AssemblyState& state, std::int32_t line, std::int32_t column,
                   const char* message) {
    ++state.errorCount;
    commandLineError(state, line, message, column, 0);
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

void warnAboutRegisterTarget(AssemblyState& state, std::int32_t line, std::int32_t column, int symbol) {
    reportWarning(state, line, column,
                  "a register name as an address: its register number is taken as the address: ",
                  state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol]);
}

void reportResolutionError(AssemblyState& state, std::int32_t address, ResolutionProblem problem,
                           const char* targetText, int symbol) {
    ++state.errorCount;
    if (state.mode == MODE_COMMAND_LINE) {
        Diagnostic line;
        startAt(state, line, state.image.slotLine[address], state.image.slotColumn[address], "error");
        if (problem == WORD_BEYOND_MEMORY) {
            add(line, "Word at address ");
            addNumber(line, address);
        } else {
            add(line, targetText);
            char name[SYMBOL_NAME_SIZE + DECIMAL_SIZE];
            add(line, name, formatTarget(state, symbol, name));
        }
        // The dialogue's texts end in "!"; a diagnostic does not.
        const char* text = ResolutionTexts[problem];
        add(line, text, static_cast<int>(std::strlen(text)) - 1);
        emit(state, line);
        return;
    }
    Console& console = state.console;
    consoleText(console, "*** ");
    if (problem == WORD_BEYOND_MEMORY) {
        consoleText(console, "Word at address ");
        consoleNumber(console, address);
    } else {
        consoleText(console, targetText);
        char name[SYMBOL_NAME_SIZE + DECIMAL_SIZE];
        consoleChars(console, name, formatTarget(state, symbol, name));
    }
    consoleText(console, ResolutionTexts[problem]);
    consoleLineEnd(console);
}

void reportFileProblem(AssemblyState& state, FileProblem problem, const char* file,
                       const char* reason) {
    if (state.mode == MODE_COMMAND_LINE) {
        commandLineFileProblem(state, problem, file, reason);
        return;
    }
    const FileProblemEntry& entry = FileProblems[problem];
    Console& console = state.console;
    if (entry.console != nullptr) {
        consoleText(console, entry.console);
        consoleLineEnd(console);
    }
    if (entry.failsRun) ++state.fileFailures;
    if (entry.errorBefore == nullptr) return;
    // What the console holds comes first, so that a terminal shows the two
    // streams in the order of the run.
    consoleFlush(console);
    consoleErrorText(console, "orvexasm: ");
    consoleErrorText(console, entry.errorBefore);
    if (file != nullptr) {
        consoleErrorText(console, file);
        consoleErrorText(console, entry.errorAfter);
        consoleErrorText(console, ": ");
        consoleErrorText(console, reason);
    }
    consoleErrorLineEnd(console);
}

void reportCannot(AssemblyState& state, const char* action, const char* name, const char* reason) {
    Diagnostic line;
    line.length = 0;
    add(line, "orvexasm: cannot ");
    add(line, action);
    add(line, " '");
    add(line, name);
    add(line, "': ");
    add(line, reason);
    emit(state, line);
}

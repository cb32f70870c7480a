#include "state/report.h"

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
    const char* console;      // the console line, or nullptr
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
};
static_assert(std::size(FileProblems) == FILE_PROBLEM_COUNT);
static_assert(BASE_NAME_SIZE - 3 == 124, "the text of FILE_NAME_CUT names the longest name");

}  // namespace

void reportError(AssemblyState& state, const char* message, std::int32_t column) {
    (void)column;  // the dialogue names the line only
    Console& console = state.console;
    ++state.errorCount;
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

void reportResolutionError(AssemblyState& state, std::int32_t address, ResolutionProblem problem,
                           const char* targetText, int symbol) {
    Console& console = state.console;
    ++state.errorCount;
    consoleText(console, "*** ");
    if (problem == WORD_BEYOND_MEMORY) {
        consoleText(console, "Word at address ");
        consoleNumber(console, address);
    } else {
        consoleText(console, targetText);
        consoleChars(console, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
    }
    consoleText(console, ResolutionTexts[problem]);
    consoleLineEnd(console);
}

void reportFileProblem(AssemblyState& state, FileProblem problem, const char* file,
                       const char* reason) {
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

#include "state/report.h"

#include <iterator>

namespace {

constexpr const char* FileProblemTexts[] = {
    "ERROR opening source file on second pass!",
    "ERROR creating listing file!",
    "ERROR creating binary output file!",
    "ERROR creating UCF output file!",
    "Invalid number of memory blocks - no output file generated!",
};
static_assert(std::size(FileProblemTexts) == FILE_PROBLEM_COUNT);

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

void reportTargetError(AssemblyState& state, std::int32_t address, const char* targetText,
                       int symbol, const char* problem) {
    (void)address;  // the dialogue names the target only
    Console& console = state.console;
    ++state.errorCount;
    consoleText(console, "*** ");
    consoleText(console, targetText);
    consoleChars(console, state.symbolNames[symbol], state.symbolNameLengths[symbol]);
    consoleText(console, problem);
    consoleLineEnd(console);
}

void reportFileProblem(AssemblyState& state, FileProblem problem) {
    consoleText(state.console, FileProblemTexts[problem]);
    consoleLineEnd(state.console);
}

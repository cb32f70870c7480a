#include "control/state.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AssemblyState>,
              "the state is reset by zeroing it, so it must stay a plain record");

void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::memset(&state, 0, sizeof state);
    state.console.in = in;
    state.console.out = out;
    state.console.err = err;
}

void reportError(AssemblyState& state, const char* message) {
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
}

#include "control/run.h"

#include <cstring>

#include "state/report.h"

void writeSummary(AssemblyState& state) {
    Console& console = state.console;
    consoleNumber(console, state.errorCount);
    consoleText(console, " errors, ");
    consoleNumber(console, state.symbols.symbolCount);
    consoleText(console, " symbols used, ");
    consoleNumber(console, state.paddr);
    consoleText(console, " instructions.");
    consoleLineEnd(console);
}

bool ioFailed(const AssemblyState& state) {
    return consoleFailed(state.console) || channelFailed(state.workFile) ||
           channelFailed(state.rereadFile);
}

// What the run wrote on the console before the failure still shows, unless
// the console itself is what failed.
int endFailedRun(AssemblyState& state) {
    abandonChannel(state.workFile);
    abandonChannel(state.rereadFile);
    abandonConsole(state.console);
    const IoFailure* failure = &state.console.inFailure;
    const char* name = "standard input";
    if (channelFailed(state.workFile)) {
        failure = &state.workFile.failure;
        name = state.workFile.path;
    } else if (channelFailed(state.rereadFile)) {
        failure = &state.rereadFile.failure;
        name = state.rereadFile.path;
    } else if (channelFailed(state.console.out)) {
        failure = &state.console.out.failure;
        name = "standard output";
    }
    reportTrouble(state, MSG_CANNOT,
                  {textArgument(failure->action), shownArgument(name),
                   textArgument(failure->error != 0 ? std::strerror(failure->error) : "I/O error")});
    return state.mode == MODE_COMMAND_LINE ? 2 : 1;
}

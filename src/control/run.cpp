#include "control/run.h"

#include <cstdio>
#include <cstring>

#include "source/line_sources.h"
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

namespace {

// "'<a>', '<b>' ..." for the held files [first, last): one line.
void reportHeldFiles(AssemblyState& state, int first, int last, CheckedMessage<1> message) {
    if (first >= last) return;
    char names[IO_REPORT_SIZE];  // as long as a diagnostic line can be
    std::size_t used = 0;
    for (int i = first; i < last; ++i) {
        int wrote = std::snprintf(names + used, sizeof names - used, "%s'%s'",
                                  i > first ? ", " : "", state.heldOutputs.files[i].path);
        if (wrote < 0 || static_cast<std::size_t>(wrote) >= sizeof names - used) break;
        used += static_cast<std::size_t>(wrote);
    }
    reportTrouble(state, message, {shownArgument(names, static_cast<int>(used))});
}

}  // namespace

void leaveHeldOutputs(AssemblyState& state) {
    HeldFiles& held = state.heldOutputs;
    reportHeldFiles(state, 0, held.count, MSG_NOT_WRITTEN);
    discardHeldFiles(held);
}

void commitHeldOutputs(AssemblyState& state) {
    HeldFiles& held = state.heldOutputs;
    if (held.count == 0) return;
    if (state.fileFailures > 0) {
        leaveHeldOutputs(state);
        return;
    }
    int error = 0;
    int failed = commitHeldFiles(held, error);
    if (failed >= 0) {
        ++state.fileFailures;
        reportCannot(state, "replace", held.files[failed].path,
                     error != 0 ? std::strerror(error) : "I/O error");
        reportHeldFiles(state, 0, failed, MSG_ALREADY_REPLACED);
        reportHeldFiles(state, failed + 1, held.count, MSG_NOT_WRITTEN);
    }
    held.count = 0;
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
    closeIncludedFiles(state);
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
    if (state.mode == MODE_DIALOGUE) return 1;
    leaveHeldOutputs(state);
    return 2;
}

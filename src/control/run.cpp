#include "control/run.h"

#include <cstdio>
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

namespace {

// "'<a>', '<b>' <what>" for the held files [first, last): one line.
void reportHeldFiles(AssemblyState& state, int first, int last, const char* what) {
    if (first >= last) return;
    char text[IO_REPORT_SIZE];  // as long as a diagnostic line can be
    std::size_t used = 0;
    for (int i = first; i < last; ++i) {
        int wrote = std::snprintf(text + used, sizeof text - used, "%s'%s'", i > first ? ", " : "",
                                  state.heldOutputs.files[i].path);
        if (wrote < 0 || static_cast<std::size_t>(wrote) >= sizeof text - used) break;
        used += static_cast<std::size_t>(wrote);
    }
    std::snprintf(text + used, sizeof text - used, " %s", what);
    reportRunProblem(state, text);
}

constexpr char NOT_WRITTEN[] =
    "not written: the files of a source are written all together or not at all";

}  // namespace

void leaveHeldOutputs(AssemblyState& state) {
    HeldFiles& held = state.heldOutputs;
    reportHeldFiles(state, 0, held.count, NOT_WRITTEN);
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
        reportHeldFiles(state, 0, failed, "already replaced");
        reportHeldFiles(state, failed + 1, held.count, NOT_WRITTEN);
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
    if (state.mode == MODE_COMMAND_LINE) {
        reportCannot(state, failure->action, name,
                     failure->error != 0 ? std::strerror(failure->error) : "I/O error");
        leaveHeldOutputs(state);
        return 2;
    }
    char report[IO_REPORT_SIZE];
    formatFailure(*failure, name, report, IO_REPORT_SIZE);
    consoleErrorText(state.console, report);
    consoleErrorLineEnd(state.console);
    return 1;
}

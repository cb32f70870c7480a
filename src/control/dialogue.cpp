#include "control/dialogue.h"

#include <cstring>

#include "control/first_pass.h"
#include "output/block_ram.h"
#include "output/hex_image.h"
#include "output/listing.h"
#include "state/report.h"

namespace {

constexpr int TYPED_NAME_SIZE = 127;  // characters kept of the typed answer

// Prompts until a source opens on workFile. Returns false when standard
// input has ended, or the console failed: the prompt would otherwise come
// back for ever.
bool openSource(AssemblyState& state) {
    Console& console = state.console;
    for (;;) {
        consoleText(console, "Enter source file name: C:\\");
        consoleFlush(console);
        char typed[TYPED_NAME_SIZE];
        int typedLength = consoleReadLine(console, typed, TYPED_NAME_SIZE);
        if (typedLength < 0) return false;

        std::memcpy(state.baseName, "C:\\", 3);
        int kept = typedLength < BASE_NAME_SIZE - 3 ? typedLength : BASE_NAME_SIZE - 3;
        std::memcpy(state.baseName + 3, typed, static_cast<std::size_t>(kept));
        state.baseNameLength = 3 + kept;
        state.baseName[state.baseNameLength] = '\0';
        if (kept < typedLength) reportFileProblem(state, FILE_NAME_CUT, nullptr, nullptr);

        if (openForReading(state.workFile, state.baseName, state.baseNameLength, ".asm")) {
            return true;
        }
        reportFileProblem(state, FILE_SOURCE, state.workFile.path,
                          openFailureReason(state.workFile));
    }
}

void writeProgramMemoryFile(AssemblyState& state) {
    switch (state.romsize) {
    case 0:
        writeHexImage(state);
        break;
    case 1:
    case 2:
    case 4:
        writeBlockRamFile(state, state.romsize);
        break;
    default:
        reportFileProblem(state, FILE_NO_LAYOUT, nullptr, nullptr);
        break;
    }
}

bool ioFailed(const AssemblyState& state) {
    return consoleFailed(state.console) || channelFailed(state.workFile) ||
           channelFailed(state.rereadFile);
}

void reportOnStandardError(AssemblyState& state, const char* report) {
    consoleErrorText(state.console, report);
    consoleErrorLineEnd(state.console);
}

// The one report of an unexpected I/O failure: the stream that failed, what
// it was doing and why. What the run wrote on the console before the failure
// still shows, unless the console itself is what failed.
int endFailedRun(AssemblyState& state) {
    abandonChannel(state.workFile);
    abandonChannel(state.rereadFile);
    abandonConsole(state.console);
    char report[IO_REPORT_SIZE];
    if (channelFailed(state.workFile)) {
        formatFailure(state.workFile.failure, state.workFile.path, report, IO_REPORT_SIZE);
    } else if (channelFailed(state.rereadFile)) {
        formatFailure(state.rereadFile.failure, state.rereadFile.path, report, IO_REPORT_SIZE);
    } else if (channelFailed(state.console.out)) {
        formatFailure(state.console.out.failure, "standard output", report, IO_REPORT_SIZE);
    } else {
        formatFailure(state.console.inFailure, "standard input", report, IO_REPORT_SIZE);
    }
    reportOnStandardError(state, report);
    return 1;
}

// The run from the banner to the exit prompt; false when an unexpected I/O
// failure cut it short.
bool runStages(AssemblyState& state) {
    Console& console = state.console;
    consoleText(console, "VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.");
    consoleLineEnd(console);
    if (!openSource(state)) return false;
    runFirstPass(state);
    if (ioFailed(state)) return false;
    writeListing(state);
    if (ioFailed(state)) return false;

    consoleNumber(console, state.errorCount);
    consoleText(console, " errors, ");
    consoleNumber(console, state.symbolCount);
    consoleText(console, " symbols used, ");
    consoleNumber(console, state.paddr);
    consoleText(console, " instructions.");
    consoleLineEnd(console);

    if (state.errorCount == 0) writeProgramMemoryFile(state);
    if (ioFailed(state)) return false;

    consoleText(console, "Press ENTER to exit...");
    consoleFlush(console);
    consoleReadLine(console, nullptr, 0);
    return !ioFailed(state);
}

}  // namespace

int runAssembler(AssemblyState& state) {
    // A listing or program-memory file that could not be made fails the
    // run, though the dialogue went on to its end.
    if (runStages(state)) return state.fileFailures > 0 ? 1 : 0;
    if (ioFailed(state)) return endFailedRun(state);
    reportOnStandardError(state, "orvexasm: standard input ended before a source file was opened");
    return 1;
}

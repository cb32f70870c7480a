#include "control/dialogue.h"

#include <cstring>

#include "control/first_pass.h"
#include "control/run.h"
#include "output/listing.h"
#include "output/block_ram.h"
#include "output/hex_image.h"
#include "output/memory_formats.h"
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
        if (kept < typedLength) reportTrouble(state, MSG_NAME_CUT, {decimalArgument(BASE_NAME_SIZE - 3)});

        if (openForReading(state.workFile, state.baseName, state.baseNameLength, ".asm")) {
            std::memcpy(state.sourcePath, state.workFile.path, sizeof state.sourcePath);
            return true;
        }
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("open"), shownArgument(state.workFile.path),
                       textArgument(openFailureReason(state.workFile))});
    }
}

// The host path of one of the run's files, baseName + extension. A name
// that no file can have gives the empty path, under which nothing opens.
void runFileName(const AssemblyState& state, const char* extension, char* path) {
    if (!hostFileName(state.baseName, state.baseNameLength, extension, path, HOST_PATH_SIZE)) {
        path[0] = '\0';
    }
}

// The run from the banner to the exit prompt; false when it was cut short.
bool runStages(AssemblyState& state) {
    Console& console = state.console;
    consoleText(console, "VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.");
    consoleLineEnd(console);
    if (!openSource(state)) return false;
    runFirstPass(state);
    if (ioFailed(state)) return false;
    char path[HOST_PATH_SIZE];
    runFileName(state, ".txt", path);
    writeListing(state, path);
    if (ioFailed(state)) return false;
    writeSummary(state);

    if (state.errorCount == 0) {
        int format = autoMemoryFormat(state.romsize);
        if (format < 0) {
            reportRunProblem(state, MSG_INVALID_BLOCK_COUNT);
        } else {
            runFileName(state, MemoryFormatTable[format].extension, path);
            if (format == MF_ORX) {
                writeHexImage(state, path);
            } else {
                writeBlockRamFile(state, state.romsize, path);
            }
        }
    }
    if (ioFailed(state)) return false;

    consoleText(console, "Press ENTER to exit...");
    consoleFlush(console);
    consoleReadLine(console, nullptr, 0);
    return !ioFailed(state);
}

}  // namespace

int runDialogue(AssemblyState& state) {
    // A listing or program-memory file that could not be made fails the
    // run, though the dialogue went on to its end.
    if (runStages(state)) return state.fileFailures > 0 ? 1 : 0;
    if (ioFailed(state)) return endFailedRun(state);
    reportTrouble(state, MSG_INPUT_ENDED);
    return 1;
}

#include "control/dialogue.h"

#include <cstring>

#include "control/first_pass.h"
#include "output/block_ram.h"
#include "output/hex_image.h"
#include "output/listing.h"

namespace {

constexpr int TYPED_NAME_SIZE = 127;  // characters kept of the typed answer

// Prompts until a source opens on workFile. Returns false when standard
// input has ended: the prompt would otherwise come back for ever.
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

        if (openForReading(state.workFile, state.baseName, state.baseNameLength, ".asm")) {
            return true;
        }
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
        consoleText(state.console, "Invalid number of memory blocks - no output file generated!");
        consoleLineEnd(state.console);
        break;
    }
}

void reportFailure(AssemblyState& state, const char* report) {
    std::fputs(report, state.console.err);
    std::fputs("\r\n", state.console.err);
    std::fflush(state.console.err);
}

// The run from the banner to the exit prompt. An unexpected I/O failure
// leaves it from wherever it happens, through failIo.
int runStages(AssemblyState& state) {
    Console& console = state.console;
    consoleText(console, "VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.");
    consoleLineEnd(console);
    if (!openSource(state)) {
        reportFailure(state, "orvexasm: standard input ended before a source file was opened");
        return 1;
    }
    runFirstPass(state);
    writeListing(state);

    consoleNumber(console, state.errorCount);
    consoleText(console, " errors, ");
    consoleNumber(console, state.symbolCount);
    consoleText(console, " symbols used, ");
    consoleNumber(console, state.paddr);
    consoleText(console, " instructions.");
    consoleLineEnd(console);

    if (state.errorCount == 0) writeProgramMemoryFile(state);

    consoleText(console, "Press ENTER to exit...");
    consoleFlush(console);
    consoleReadLine(console, nullptr, 0);
    return 0;
}

}  // namespace

int runAssembler(AssemblyState& state) {
    state.lineNumber = 0;
    state.errorCount = 0;
    state.symbolCount = 0;
    state.paddr = 0;
    state.romsize = 2;
    state.maxaddr = 2047;
    if (setjmp(ioFailure.jump) != 0) {
        ioFailure.armed = false;
        abandonChannel(state.workFile);
        abandonChannel(state.rereadFile);
        // What the run wrote on the console before the failure still shows,
        // unless the console itself is what failed.
        abandonConsole(state.console);
        reportFailure(state, ioFailure.report);
        return 1;
    }
    ioFailure.armed = true;
    int status = runStages(state);
    ioFailure.armed = false;
    return status;
}

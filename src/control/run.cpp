#include "control/run.h"

#include "output/block_ram.h"
#include "output/hex_image.h"
#include "state/report.h"

MemoryFile memoryFileOf(std::int32_t romsize) {
    switch (romsize) {
    case 0:
        return MEMORY_HEX_IMAGE;
    case 1:
    case 2:
    case 4:
        return MEMORY_BLOCK_RAM;
    default:
        return MEMORY_NONE;
    }
}

const char* extensionOf(MemoryFile file) {
    return file == MEMORY_HEX_IMAGE ? ".orx" : file == MEMORY_BLOCK_RAM ? ".ucf" : "";
}

void writeMemoryFile(AssemblyState& state, MemoryFile file, const char* path) {
    switch (file) {
    case MEMORY_HEX_IMAGE:
        writeHexImage(state, path);
        break;
    case MEMORY_BLOCK_RAM:
        writeBlockRamFile(state, state.romsize, path);
        break;
    default:
        reportFileProblem(state, FILE_NO_LAYOUT, path, 0);
        break;
    }
}

void writeSummary(AssemblyState& state) {
    Console& console = state.console;
    consoleNumber(console, state.errorCount);
    consoleText(console, " errors, ");
    consoleNumber(console, state.symbolCount);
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
    if (state.mode == MODE_COMMAND_LINE) {
        reportCannot(state, failure->action, name, failure->error);
        return 2;
    }
    char report[IO_REPORT_SIZE];
    formatFailure(*failure, name, report, IO_REPORT_SIZE);
    std::fputs(report, state.console.err);
    std::fputs("\r\n", state.console.err);
    std::fflush(state.console.err);
    return 1;
}

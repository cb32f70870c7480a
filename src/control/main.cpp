// The program entry: one run of the console dialogue on the process's own
// console streams. Command-line arguments are ignored.
#include <cstdio>

#include "control/dialogue.h"
#include "platform/host_files.h"

namespace {
AssemblyState state;  // a few hundred kilobytes: static, not on the stack
}

int main() {
    // The console keeps a buffer of its own and flushes it at every prompt
    // and pause; a second buffer in stdio would only copy.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // An interrupted run leaves no temporary file beside its outputs.
    installTemporaryFileCleanup();
    resetState(state, stdin, stdout, stderr);
    return runAssembler(state);
}

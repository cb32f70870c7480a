// The program entry. Without arguments, one run of the console dialogue on
// the process's own console streams; with any, the command-line mode.
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "control/command_line.h"
#include "control/dialogue.h"
#include "platform/host_files.h"

namespace {
AssemblyState state;  // a few hundred kilobytes: static, not on the stack
}

int main(int argc, char** argv) {
    // The console keeps a buffer of its own and flushes it at every prompt
    // and pause; a second buffer in stdio would only copy.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#ifdef _WIN32
    // The program writes its line ends itself (CR LF on the console, LF in
    // the failure report); the C runtime's text mode would add a CR to each.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // An interrupted run leaves no temporary file beside its outputs.
    installTemporaryFileCleanup();
    if (argc > 1) return runCommandLine(state, argc, argv, stdin, stdout, stderr);
    resetState(state, stdin, stdout, stderr);
    return runAssembler(state);
}

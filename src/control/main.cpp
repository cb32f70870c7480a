// The program entry: one run of the console dialogue on the process's own
// console streams. Command-line arguments are ignored.
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "control/dialogue.h"

namespace {
AssemblyState state;  // a few hundred kilobytes: static, not on the stack
}

int main() {
    // The console keeps a buffer of its own and flushes it at every prompt
    // and pause; a second buffer in stdio would only copy.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#ifdef _WIN32
    // The program writes its line ends itself (CR LF on the console, LF in
    // the failure report); the C runtime's text mode would add a CR to each.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    resetState(state, stdin, stdout, stderr);
    return runAssembler(state);
}

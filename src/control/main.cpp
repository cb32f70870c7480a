// The program entry. Without arguments, one run of the console dialogue on
// the process's own console streams; with any, the command-line mode.
#include <cstdio>
#include <cstring>

#include "control/command_line.h"
#include "control/dialogue.h"
#include "control/lsp.h"
#include "platform/host.h"
#include "platform/host_files.h"

namespace {
AssemblyState state;  // a few hundred kilobytes: static, not on the stack
}

int main(int argc, char** argv) {
    // The console keeps a buffer of its own and flushes it at every prompt
    // and pause; a second buffer in stdio would only copy.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    useBinaryStandardStreams();
    // An interrupted run leaves no temporary file beside its outputs.
    installTemporaryFileCleanup();
    // The language server's standard output carries the protocol alone.
    if (argc == 2 && std::strcmp(argv[1], "--lsp") == 0) {
        useBinaryStandardInput();
        return runLanguageServer(state, stdin, stdout, stderr);
    }
    if (argc > 1) return runCommandLine(state, argc, argv, stdin, stdout, stderr);
    resetState(state, stdin, stdout, stderr);
    return runDialogue(state);
}

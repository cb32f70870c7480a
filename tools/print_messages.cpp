// Prints the error table of the language reference (docs/language.md) as
// markdown, from the message list itself, so that the document cannot drift
// from the assembler. The reference keeps this output between two HTML
// comment markers, and test_docs fails when the two differ. To refresh the
// document, replace the lines between the markers with this program's output.
//
// One row per error of a source line that has a cause, in the list's order;
// neighbours with the same cause share a row. The row gives both modes'
// texts: the dialogue's, and the command line's, whose "{name}"s stand for
// what the message names (the word, the value, the expression); a message
// the dialogue never says has no dialogue's text.
//
// With --patterns, one line per message that both modes say, for the tools
// that match a mode's text to its message: the identifier, the dialogue's
// text and the command line's, separated by tabs.
#include <cstdio>
#include <cstring>
#include <string>

#include "state/messages.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--patterns") == 0) {
        for (const MessageEntry& entry : MessageTable) {
            if (entry.dialogue == nullptr || entry.commandLine == nullptr) continue;
            std::printf("%s\t%s\t%s\n", entry.identifier, entry.dialogue, entry.commandLine);
        }
        return 0;
    }
    std::printf("| Dialogue | Command line | Cause |\n");
    std::printf("|---|---|---|\n");
    std::string dialogue;
    std::string commandLine;
    const char* cause = nullptr;
    for (const MessageEntry& entry : MessageTable) {
        if (entry.severity != SEVERITY_ERROR || entry.cause == nullptr) continue;
        const char* said = entry.dialogue != nullptr ? entry.dialogue : "";
        const char* written = entry.commandLine != nullptr ? entry.commandLine : "";
        if (cause != nullptr && std::strcmp(cause, entry.cause) == 0) {
            dialogue.append(", ").append(said);
            commandLine.append(", ").append(written);
            continue;
        }
        if (cause != nullptr) std::printf("| %s | %s | %s |\n", dialogue.c_str(), commandLine.c_str(), cause);
        dialogue = said;
        commandLine = written;
        cause = entry.cause;
    }
    if (cause != nullptr) std::printf("| %s | %s | %s |\n", dialogue.c_str(), commandLine.c_str(), cause);
    return 0;
}

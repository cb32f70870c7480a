// Prints the error table of the language reference (docs/language.md) as
// markdown, from the message list itself, so that the document cannot drift
// from the assembler. The reference keeps this output between two HTML
// comment markers, and test_docs fails when the two differ. To refresh the
// document, replace the lines between the markers with this program's output.
//
// One row per error of a source line that has a cause, in the list's order;
// neighbours with the same cause share a row. A message the dialogue never
// says shows the command line's text.
#include <cstdio>
#include <cstring>
#include <string>

#include "state/messages.h"

int main() {
    std::printf("| Message | Cause |\n");
    std::printf("|---|---|\n");
    std::string messages;
    const char* cause = nullptr;
    for (const MessageEntry& entry : MessageTable) {
        if (entry.severity != SEVERITY_ERROR || entry.cause == nullptr) continue;
        const char* text = entry.dialogue != nullptr ? entry.dialogue : entry.commandLine;
        if (cause != nullptr && std::strcmp(cause, entry.cause) == 0) {
            messages.append(", ").append(text);
            continue;
        }
        if (cause != nullptr) std::printf("| %s | %s |\n", messages.c_str(), cause);
        messages = text;
        cause = entry.cause;
    }
    if (cause != nullptr) std::printf("| %s | %s |\n", messages.c_str(), cause);
    return 0;
}

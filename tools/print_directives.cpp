// Prints the directive table of the language reference (docs/language.md)
// as markdown, from the directive list itself, so that the document cannot
// drift from the first pass. The reference keeps this output between two
// HTML comment markers, and test_docs fails when the two differ. To refresh
// the document, replace the lines between the markers with this program's
// output.
//
// One row per directive, in the list's order: its operands and each flag
// in the reference's words. A label before a directive that may carry one
// is read with the statement, as the statement assembler reads it.
#include <cstdio>

#include "source/directive_list.h"

namespace {

const char* blockOf(std::uint8_t flags) {
    bool opens = (flags & DF_OPENS) != 0;
    bool closes = (flags & DF_CLOSES) != 0;
    return opens && closes ? "ends a branch, begins the next" : opens ? "opens" : closes ? "closes" : "";
}

}  // namespace

int main() {
    std::printf("| Directive | Operands | Block | In a skipped branch | In a macro definition | Label before it | "
                "Base |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const DirectiveEntry& entry : DirectiveTable) {
        std::uint8_t flags = entry.flags;
        std::printf("| `%s` | %s%s%s | %s | %s | %s | %s | %s |\n", entry.name, entry.operands[0] != '\0' ? "`" : "",
                    entry.operands, entry.operands[0] != '\0' ? "`" : "", blockOf(flags),
                    flags & DF_IN_SKIPPED ? "acts" : "skipped", flags & DF_DEFINITION ? "acts" : "a body line",
                    flags & DF_LABEL ? "the statement's" : "refused", flags & DF_EXTENDED ? "no" : "yes");
    }
    return 0;
}

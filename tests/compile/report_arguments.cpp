// Compiled by the tests twice: as it is, it compiles; with
// REPORT_MISSING_ARGUMENT it must not, since the report leaves out the
// argument that its message's text names.
#include "state/report.h"

void reportDuplicate(AssemblyState& state) {
#ifdef REPORT_MISSING_ARGUMENT
    reportError(state, MSG_DUPLICATE_SYMBOL, 1);
#else
    reportError(state, MSG_DUPLICATE_SYMBOL, 1, {shownArgument("A")});
#endif
}

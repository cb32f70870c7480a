#include "control/first_pass.h"

#include <cstdint>
#include <limits>

#include "assembler/resolve.h"
#include "assembler/statement.h"

void runFirstPass(AssemblyState& state) {
    Console& console = state.console;
    for (;;) {
        int length = readLine(state.workFile, state.lineText, LINE_TEXT_SIZE);
        if (length < 0) break;
        state.lineText[length] = '\0';
        state.lineLength = length;
        if (state.lineNumber < std::numeric_limits<std::int32_t>::max()) ++state.lineNumber;

        // Lines past the line map are still read, counted and echoed, but
        // not assembled: the first of them says so, once.
        bool mapped = state.lineNumber < LINE_MAP_SIZE;
        if (mapped) {
            state.lineAddress[state.lineNumber] = -1;
            state.lineWords[state.lineNumber] = 0;
        }

        consoleNumber(console, state.lineNumber);
        consoleChars(console, ": ", 2);
        consoleChars(console, state.lineText, length);
        consoleChars(console, " (", 2);
        consoleNumber(console, length);
        consoleChars(console, ")", 1);
        consoleLineEnd(console);

        if (!mapped) {
            if (state.lineNumber == LINE_MAP_SIZE) reportError(state, "Too many source lines");
        } else if (length > 0) {
            assembleStatement(state);
        }
    }
    closeChannel(state.workFile);
    resolveAddresses(state);
    encodeWords(state);
}

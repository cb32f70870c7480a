#include "control/first_pass.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "assembler/resolve.h"
#include "assembler/statement.h"
#include "source/conditionals.h"
#include "source/line_sources.h"
#include "source/directive_list.h"
#include "source/macros.h"
#include "isa/tokenizer.h"
#include "state/report.h"

namespace {

// What the line reader left out of the line just read, which the language
// drops without a word: the command line warns about it.
// A skipped branch's line says nothing of its text, only of what changes
// how the file is read: a lone CR could hide an .ENDIF inside a comment.
void warnAboutLine(AssemblyState& state, const TextChannel& source, bool skipped) {
    if (skipped) {
        if (source.loneCrColumn > 0) reportWarning(state, MSG_LONE_CR, here(state, source.loneCrColumn));
        return;
    }
    if (source.cutColumn > 0) {
        reportWarning(state, MSG_LINE_TOO_LONG, here(state, source.cutColumn), {decimalArgument(LINE_TEXT_SIZE)});
    }
    if (source.ctrlZColumn > 0) {
        reportWarning(state, MSG_CTRL_Z_IN_LINE, here(state, source.ctrlZColumn));
    }
    if (source.loneCrColumn > 0) {
        reportWarning(state, MSG_LONE_CR, here(state, source.loneCrColumn));
    }
}

// The echo of the line just read, made in one piece: number, `mark` (":",
// or "-" for a skipped row, "+" for an expanded one), " ", text, " (",
// length, ")". On a terminal the text shows its control characters, so that
// a line cannot take the terminal over; the length stays as read.
void echoLine(AssemblyState& state, std::int32_t shownLine, char mark) {
    Console& console = state.console;
    int length = state.lineLength;
    char echo[DECIMAL_SIZE + 2 + SHOWN_TEXT_FACTOR * LINE_TEXT_SIZE + 2 + DECIMAL_SIZE + 3];
    int used = formatDecimal(shownLine, echo);
    echo[used++] = mark;
    echo[used++] = ' ';
    if (console.outIsTerminal) {
        used += showControls(state.lineText, length, echo + used);
    } else {
        std::memcpy(echo + used, state.lineText, static_cast<std::size_t>(length));
        used += length;
    }
    echo[used++] = ' ';
    echo[used++] = '(';
    used += formatDecimal(length, echo + used);
    echo[used++] = ')';
    echo[used++] = '\r';
    echo[used++] = '\n';
    consoleChars(console, echo, used);
}

// After the last line of the innermost source: its blocks and definition
// left open are reported. False after the main file's.
bool endSource(AssemblyState& state, bool expanded) {
    std::int32_t level = state.structureInUse ? sourceLevel(state.structure) : 0;
    if (expanded) {
        endExpansion(state, true);
        return true;
    }
    closeConditionsOfFile(state, level);
    closeDefinitionOfSource(state, level);
    if (!readingIncludedFile(state)) return false;
    endInclusion(state, true);
    return true;
}

// A line that calls a macro: the label first, as on a line of its own (the
// arguments stay in the text after it), then the expansion.
void callMacro(AssemblyState& state, const LineHead& head, int macro) {
    if (head.labelEnd > 0) {
        int length = state.lineLength;
        state.lineLength = head.labelEnd;
        state.tokenColumn = 1;
        assembleStatement(state, head);
        state.lineLength = length;
    }
    expandMacro(state, head, macro);
    state.statementSeen = true;
}

// A line for the statement assembler. The command line reads the extended
// language from a first statement .EXTENDED on; the dialogue reads base,
// where it is a syntax error. Only the lines up to the first statement are
// looked at twice.
void assembleLine(AssemblyState& state, const LineHead& head, StructureDirective directive) {
    bool first = !state.statementSeen && !holdsNoStatement(state);
    if (first && !state.extended && directive == DIRECTIVE_EXTENDED && head.labelEnd == 0) state.extended = true;
    state.tokenColumn = 1;
    assembleStatement(state, head);
    if (first) state.statementSeen = true;
}

using DirectiveHandler = void (*)(AssemblyState&, const LineHead&, StructureDirective);

constexpr DirectiveHandler DirectiveHandlers[DIRECTIVE_COUNT] = {
#define DIRECTIVE_HANDLER(id, name, handler, ...) handler,
    DIRECTIVES(DIRECTIVE_HANDLER)
#undef DIRECTIVE_HANDLER
};

}  // namespace

void runFirstPass(AssemblyState& state) {
    Console& console = state.console;
    if (state.mode == MODE_COMMAND_LINE) defineCommandLineNames(state);
    // A console that failed ends the reading; the driver reports it.
    while (!consoleFailed(console)) {
        TextChannel& source = currentSource(state);
        bool expanded = readingExpansion(state);
        bool cut = false;
        int length = expanded ? readExpandedLine(state, cut) : readLine(source, state.lineText, LINE_TEXT_SIZE);
        if (length < 0) {
            if (!endSource(state, expanded)) break;
            continue;
        }
        state.lineText[length] = '\0';
        state.lineLength = length;
        if (state.lineNumber < std::numeric_limits<std::int32_t>::max()) ++state.lineNumber;
        bool included = expanded || readingIncludedFile(state);
        if (!included && state.mainLine < std::numeric_limits<std::int32_t>::max()) ++state.mainLine;
        if (!recordRow(state)) continue;
        std::int32_t shownLine =
            included ? state.structure.rows[state.lineNumber].line : state.mainLine;

        // Lines of the main file past the line map are still read, counted
        // and echoed, but not assembled: the first of them says so, once.
        bool mapped = included || state.mainLine < LINE_MAP_SIZE;
        if (state.lineNumber < ROW_MAP_SIZE) {
            state.lineMap.lineAddress[state.lineNumber] = -1;
            state.lineMap.lineWords[state.lineNumber] = 0;
        }

        // The head of the line, read once for every reader after it: the
        // extended language's, and base's up to its first statement, which
        // may be .EXTENDED.
        bool headed = state.mode == MODE_COMMAND_LINE && (state.extended || !state.statementSeen);
        LineHead head{};
        if (headed) head = readLineHead(state);
        StructureDirective directive = headed && mapped ? structureDirective(state, head) : DIRECTIVE_NONE;
        // A definition's lines are its body, up to its .ENDM.
        bool defining = definingMacro(state);
        if (defining && !(directiveFlags(directive) & DF_DEFINITION)) directive = DIRECTIVE_NONE;
        std::uint8_t flags = directiveFlags(directive);
        bool skipped = flags & DF_IN_SKIPPED ? conditionalRowSkipped(state, directive) : mapped && skippingLines(state);
        if (skipped && state.lineNumber < ROW_MAP_SIZE) state.structure.rows[state.lineNumber].mark = ROW_SKIPPED;
        // The directive acts here, a skipped branch's lines and a
        // definition's body never reach the statement assembler.
        DirectiveHandler handler = directive != DIRECTIVE_NONE ? DirectiveHandlers[directive] : nullptr;
        bool acts = handler != nullptr && (!skipped || flags & DF_IN_SKIPPED);
        // A label names an address, which none of them has: refused, and
        // the directive still acts, so that its block is read as one.
        bool labelled = directive != DIRECTIVE_NONE && !skipped && !(flags & DF_LABEL) && hasLabel(head);

        if (state.echo) echoLine(state, shownLine, skipped ? ROW_SKIPPED : expanded ? ROW_EXPANDED : ':');
        if (state.mode == MODE_COMMAND_LINE && !expanded) warnAboutLine(state, source, skipped);
        if (labelled) reportError(state, MSG_LABEL_ON_DIRECTIVE, head.start + 1);

        if (!mapped) {
            if (state.mainLine == LINE_MAP_SIZE) reportError(state, MSG_TOO_MANY_LINES, 1);
        } else if (cut && !skipped) {
            reportError(state, MSG_EXPANDED_LINE_TOO_LONG, 1, {decimalArgument(LINE_TEXT_SIZE)});
        } else if (acts) {
            // Before the handler: .INCLUDE clears it again, so that the
            // included file may open with .EXTENDED as the main file may.
            state.statementSeen = true;
            handler(state, head, directive);
        } else if (defining) {
            addBodyLine(state);
        } else if (skipped) {
            // Read and listed, never assembled: it defines nothing.
        } else if (int macro = state.structureInUse && state.structure.macroCount > 0 ? macroCall(state, head) : -1;
                   macro >= 0) {
            callMacro(state, head, macro);
        } else if (length > 0) {
            assembleLine(state, head, directive);
        }
    }
    // A console that failed inside an included file leaves it open: the
    // driver ends the run.
    while (state.structureInUse && sourceLevel(state.structure) > 0) endInnermostSource(state);
    if (state.workFile.endedEarly && state.lineNumber < std::numeric_limits<std::int32_t>::max()) {
        std::int32_t next = state.lineNumber + 1;
        if (state.structureInUse && next < ROW_MAP_SIZE) {
            // The warning stands at the line after the last: a row not yet read.
            state.structure.rows[next] = RowRecord{state.mainLine + 1, -1, -1, 0, '\0'};
        }
        reportWarning(state, MSG_CTRL_Z_ENDS_SOURCE, SourcePlace{next, 1});
    }
    reportForwardConditions(state);
    // The listing reads the same file again, from its start: a save by
    // renaming in the meantime leaves it untouched.
    passForRereading(state.workFile, state.rereadFile);
    if (channelFailed(state.workFile) || consoleFailed(console)) return;
    resolveAddresses(state);
    encodeWords(state);
}

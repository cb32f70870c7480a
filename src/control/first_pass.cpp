#include "control/first_pass.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "assembler/resolve.h"
#include "assembler/statement.h"
#include "source/conditionals.h"
#include "source/line_sources.h"
#include "source/macros.h"
#include "isa/tokenizer.h"
#include "state/report.h"

namespace {

// What the line reader left out of the line just read, which the language
// drops without a word: the command line warns about it.
void warnAboutLine(AssemblyState& state, const TextChannel& source) {
    std::int32_t line = state.lineNumber;
    if (source.cutColumn > 0) {
        reportWarning(state, MSG_LINE_TOO_LONG, line, source.cutColumn);
    }
    if (source.ctrlZColumn > 0) {
        reportWarning(state, MSG_CTRL_Z_IN_LINE, line, source.ctrlZColumn);
    }
    if (source.loneCrColumn > 0) {
        reportWarning(state, MSG_LONE_CR, line, source.loneCrColumn);
    }
}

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
            std::int32_t level = state.structureInUse ? sourceLevel(state.structure) : 0;
            if (expanded) {
                endExpansion(state, true);
                continue;
            }
            closeConditionsOfFile(state, level);
            closeDefinitionOfSource(state, level);
            if (!readingIncludedFile(state)) break;
            endInclusion(state, true);
            continue;
        }
        state.lineText[length] = '\0';
        state.lineLength = length;
        if (state.lineNumber < std::numeric_limits<std::int32_t>::max()) ++state.lineNumber;
        bool included = expanded || readingIncludedFile(state);
        if (!included && state.mainLine < std::numeric_limits<std::int32_t>::max()) ++state.mainLine;
        if (!recordRow(state)) continue;
        std::int32_t shownLine =
            included ? state.structure.rowLine[state.lineNumber] : state.mainLine;

        // Lines of the main file past the line map are still read, counted
        // and echoed, but not assembled: the first of them says so, once.
        bool mapped = included || state.mainLine < LINE_MAP_SIZE;
        if (state.lineNumber < ROW_MAP_SIZE) {
            state.lineMap.lineAddress[state.lineNumber] = -1;
            state.lineMap.lineWords[state.lineNumber] = 0;
        }

        // The extended language's own directives, and a skipped branch's
        // lines, which the statement assembler never sees.
        // The head of the line, read once for every reader after it; base
        // needs it only to find its .EXTENDED.
        LineHead head{};
        if (state.mode == MODE_COMMAND_LINE && (state.extended || !state.statementSeen)) head = readLineHead(state);
        StructureDirective directive =
            mapped && state.extended && state.mode == MODE_COMMAND_LINE ? structureDirective(state, head) : DIRECTIVE_NONE;
        // A definition's lines are its body, up to its .ENDM.
        bool defining = definingMacro(state);
        if (defining && directive != DIRECTIVE_MACRO && directive != DIRECTIVE_ENDM) directive = DIRECTIVE_NONE;
        bool conditional = directive >= DIRECTIVE_IFDEF && directive <= DIRECTIVE_ENDIF;
        bool skipped = conditional ? conditionalRowSkipped(state, directive) : mapped && skippingLines(state);
        if (skipped && state.lineNumber < ROW_MAP_SIZE) state.structure.rowMark[state.lineNumber] = ROW_SKIPPED;
        // A label names an address, which none of them has: refused, and
        // the directive still acts, so that its block is read as one.
        bool labelled = directive != DIRECTIVE_NONE && !skipped && hasLabel(head);

        // The echo, made in one piece: number, ": ", text, " (", length, ")";
        // a skipped row has "-" for the colon, an expanded one "+".
        // On a terminal the text shows its control characters, so that a
        // line cannot take the terminal over; the length stays as read.
        if (state.echo) {
            char echo[DECIMAL_SIZE + 2 + SHOWN_TEXT_FACTOR * LINE_TEXT_SIZE + 2 + DECIMAL_SIZE + 3];
            int used = formatDecimal(shownLine, echo);
            echo[used++] = skipped ? ROW_SKIPPED : expanded ? ROW_EXPANDED : ':';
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
        if (state.mode == MODE_COMMAND_LINE && !expanded) warnAboutLine(state, source);
        if (labelled) reportError(state, MSG_LABEL_ON_DIRECTIVE, head.start + 1);

        if (!mapped) {
            if (state.mainLine == LINE_MAP_SIZE) reportError(state, MSG_TOO_MANY_LINES, 1);
        } else if (cut && !skipped) {
            reportError(state, MSG_EXPANDED_LINE_TOO_LONG, 1, {decimalArgument(LINE_TEXT_SIZE)});
        } else if (directive == DIRECTIVE_MACRO && !skipped) {
            openDefinition(state, head);
            state.statementSeen = true;
        } else if (defining) {
            if (directive == DIRECTIVE_ENDM) {
                closeDefinition(state, head);
            } else {
                addBodyLine(state);
            }
        } else if (conditional) {
            readConditional(state, head, directive);
            state.statementSeen = true;
        } else if (skipped) {
            // Read and listed, never assembled: it defines nothing.
        } else if (directive == DIRECTIVE_INCLUDE) {
            includeFile(state, head);
            state.statementSeen = true;
        } else if (directive == DIRECTIVE_ERROR || directive == DIRECTIVE_WARNING) {
            reportSourceMessage(state, head, directive);
            state.statementSeen = true;
        } else if (directive == DIRECTIVE_ENDM) {
            closeDefinition(state, head);
            state.statementSeen = true;
        } else if (int macro = state.structureInUse && state.structure.macroCount > 0 ? macroCall(state, head) : -1;
                   macro >= 0) {
            if (head.labelEnd > 0) {
                // The label alone, as on a line of its own; the arguments
                // stay in the text after it.
                state.lineLength = head.labelEnd;
                state.tokenColumn = 1;
                assembleStatement(state, head);
                state.lineLength = length;
            }
            expandMacro(state, head, macro);
            state.statementSeen = true;
        } else if (length > 0) {
            // The command line reads the extended language from a first
            // statement .EXTENDED on; the dialogue reads base, where it is
            // a syntax error.
            // Only the lines up to the first statement are looked at twice.
            bool first = !state.statementSeen && !holdsNoStatement(state);
            if (first && !state.extended && state.mode == MODE_COMMAND_LINE && opensExtended(state, head)) {
                state.extended = true;
            }
            state.tokenColumn = 1;
            assembleStatement(state, head);
            if (first) state.statementSeen = true;
        }
    }
    // A console that failed inside an included file leaves it open: the
    // driver ends the run.
    while (state.structureInUse && sourceLevel(state.structure) > 0) endInnermostSource(state);
    if (state.workFile.endedEarly && state.lineNumber < std::numeric_limits<std::int32_t>::max()) {
        std::int32_t next = state.lineNumber + 1;
        if (state.structureInUse && next < ROW_MAP_SIZE) {
            // The warning stands at the line after the last: a row not yet read.
            state.structure.rowInclusion[next] = -1;
            state.structure.rowLine[next] = state.mainLine + 1;
            state.structure.rowExpansion[next] = -1;
        }
        reportWarning(state, MSG_CTRL_Z_ENDS_SOURCE, next, 1);
    }
    // The listing reads the same file again, from its start: a save by
    // renaming in the meantime leaves it untouched.
    passForRereading(state.workFile, state.rereadFile);
    if (channelFailed(state.workFile) || consoleFailed(console)) return;
    resolveAddresses(state);
    encodeWords(state);
}

#include "source/macros.h"

#include <cstring>

#include "source/conditionals.h"
#include "source/expansions.h"
#include "source/line_sources.h"
#include "isa/instruction_set.h"
#include "isa/names.h"
#include "isa/tokenizer.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

bool atLineEnd(const AssemblyState& state, int pos) {
    return pos >= state.lineLength || state.lineText[pos] == ';';
}

// Where the string or character literal that opens at `pos` ends: past its
// closing quote, or at `end`. A backslash escapes the character after it.
int pastQuoted(const char* text, int pos, int end) {
    char quote = text[pos];
    for (++pos; pos < end; ++pos) {
        if (text[pos] == '\\') {
            ++pos;
        } else if (text[pos] == quote) {
            return pos + 1;
        }
    }
    return end;
}

// The next "\\name" or "\\@" of `text` from `pos` on, outside strings,
// character literals and the comment: the position of its "\\" and the
// length of what follows it, or -1.
int nextParameterReference(const char* text, int length, int pos, int& nameLength) {
    while (pos < length) {
        char c = text[pos];
        if (c == ';') return -1;
        if (c == '"' || c == '\'') {
            pos = pastQuoted(text, pos, length);
            continue;
        }
        if (c == '\\' && pos + 1 < length && text[pos + 1] == '@') {
            nameLength = 1;
            return pos;
        }
        if (c == '\\' && nameEnd(text, pos + 1, length) > pos + 1) {
            nameLength = nameEnd(text, pos + 1, length) - pos - 1;
            return pos;
        }
        ++pos;
    }
    return -1;
}

int findParameter(const Macro& macro, const char* name, int length) {
    for (int parameter = 0; parameter < macro.parameterCount; ++parameter) {
        if (macro.parameterLengths[parameter] == length &&
            std::memcmp(macro.parameters[parameter], name, static_cast<std::size_t>(length)) == 0) {
            return parameter;
        }
    }
    return -1;
}

int findMacro(const SourceStructure& structure, const char* name, int length) {
    for (int macro = 0; macro < structure.macroCount; ++macro) {
        const Macro& known = structure.macros[macro];
        if (known.nameLength == length && std::memcmp(known.name, name, static_cast<std::size_t>(length)) == 0) {
            return macro;
        }
    }
    return -1;
}

// A name of the .MACRO line at `pos`, reported when missing or too long:
// its length, or 0.
int readName(AssemblyState& state, int pos, CheckedMessage<1> missing) {
    int end = isNameStart(state.lineText[pos]) ? nameEnd(state.lineText, pos, state.lineLength) : pos;
    if (end == pos) {
        // Where the name should be: at a comment, at its ';', as for the
        // operands of the other statements.
        char shown[LINE_TEXT_SIZE + 16];
        reportError(state, missing, pos + 1, {foundWordAt(state, pos, shown)});
        return 0;
    }
    if (end - pos > SYMBOL_NAME_SIZE) {
        reportError(state, MSG_NAME_TOO_LONG, pos + 1,
                    {shownArgument(state.lineText + pos, end - pos), decimalArgument(SYMBOL_NAME_SIZE)});
        return 0;
    }
    return end - pos;
}

// The parameter list after the name; false after an error.
bool readParameters(AssemblyState& state, Macro& macro, int pos) {
    const char* text = state.lineText;
    pos = pastBlanks(text, pos, state.lineLength);
    if (atLineEnd(state, pos)) return true;
    for (;;) {
        int length = readName(state, pos, MSG_PARAMETER_NAME);
        if (length == 0) return false;
        if (findParameter(macro, text + pos, length) >= 0) {
            reportErrorOver(state, MSG_PARAMETER_TWICE, pos + 1, pos + 1 + length, {shownArgument(text + pos, length)});
            return false;
        }
        if (macro.parameterCount == MAX_MACRO_PARAMETERS) {
            reportError(state, MSG_TOO_MANY_PARAMETERS, pos + 1, {decimalArgument(MAX_MACRO_PARAMETERS)});
            return false;
        }
        std::memcpy(macro.parameters[macro.parameterCount], text + pos, static_cast<std::size_t>(length));
        macro.parameterLengths[macro.parameterCount++] = static_cast<std::uint8_t>(length);
        pos = pastBlanks(text, pos + length, state.lineLength);
        if (atLineEnd(state, pos)) return true;
        if (text[pos] != ',') {
            int stop = pos + 1;
            while (stop < state.lineLength && isNameChar(static_cast<unsigned char>(text[stop]))) ++stop;
            char shown[LINE_TEXT_SIZE + 16];
            int shownLength = 0;
            for (const char* c = ", found '"; *c != '\0'; ++c) shown[shownLength++] = *c;
            std::memcpy(shown + shownLength, text + pos, static_cast<std::size_t>(stop - pos));
            shownLength += stop - pos;
            shown[shownLength++] = '\'';
            reportErrorOver(state, MSG_MISSING_COMMA, pos + 1, stop + 1, {shownArgument(shown, shownLength)});
            return false;
        }
        pos = pastBlanks(text, pos + 1, state.lineLength);
    }
}

// Where the call's arguments begin and end, split at the commas outside
// parentheses, strings and character literals: up to MAX_MACRO_PARAMETERS
// of them in `starts` and `ends`; returns how many there are.
int splitArguments(const AssemblyState& state, int pos, int* starts, int* ends) {
    const char* text = state.lineText;
    int end = state.lineLength;
    pos = pastBlanks(text, pos, end);
    if (atLineEnd(state, pos)) return 0;
    int count = 0;
    int start = pos;
    int nesting = 0;
    for (;; ++pos) {
        bool last = pos >= end || text[pos] == ';';
        if (!last && (text[pos] == '"' || text[pos] == '\'')) {
            pos = pastQuoted(text, pos, end) - 1;
            continue;
        }
        if (!last && text[pos] == '(') ++nesting;
        if (!last && text[pos] == ')' && nesting > 0) --nesting;
        if (last || (text[pos] == ',' && nesting == 0)) {
            int finish = pos < end ? pos : end;
            while (finish > start && static_cast<unsigned char>(text[finish - 1]) <= 32) --finish;
            if (count < MAX_MACRO_PARAMETERS) {
                starts[count] = start;
                ends[count] = finish;
            }
            ++count;
            if (last) return count;
            start = pastBlanks(text, pos + 1, end);
        }
    }
}

// Gives the body of the macro being defined back to the pools: it defines
// nothing.
void discardBody(SourceStructure& structure) {
    const Macro& macro = structure.macros[structure.macroCount];
    if (macro.bodyLineCount > 0) {
        const BodyLine& first = structure.bodyLines[macro.firstBodyLine];
        structure.macroTextUsed = first.offset;
        structure.referenceCount = first.firstReference;
    }
    structure.bodyLineCount = macro.firstBodyLine;
}

}  // namespace

void openDefinition(AssemblyState& state, const LineHead& head, StructureDirective) {
    startStructure(state);
    SourceStructure& structure = state.structure;
    int column = head.operation + 1;
    if (structure.definition.open) {
        reportError(state, MSG_MACRO_IN_DEFINITION, column);
        return;
    }
    Definition& definition = structure.definition;
    definition.open = true;
    definition.recorded = false;
    definition.level = sourceLevel(structure);
    definition.openRow = state.lineNumber;
    definition.openColumn = here(state, column).column;

    int pos = pastBlanks(state.lineText, head.operationEnd, state.lineLength);
    int length = readName(state, pos, MSG_MACRO_NAME);
    if (length == 0) return;
    const char* name = state.lineText + pos;
    if (findMnemonicInAnyCase(name, length) >= 0) {
        reportError(state, MSG_MACRO_RESERVED, pos + 1, {shownArgument(name, length)});
        return;
    }
    int known = findMacro(structure, name, length);
    if (known >= 0) {
        reportError(state, MSG_MACRO_TWICE, pos + 1, {shownArgument(name, length)});
        const Macro& first = structure.macros[known];
        reportNote(state, MSG_DEFINED_HERE, SourcePlace{first.row, first.column},
                   {shownArgument(first.name, first.nameLength)});
        return;
    }
    if (structure.macroCount == MAX_MACROS) {
        reportError(state, MSG_TOO_MANY_MACROS, pos + 1, {decimalArgument(MAX_MACROS)});
        return;
    }
    Macro& macro = structure.macros[structure.macroCount];
    std::memcpy(macro.name, name, static_cast<std::size_t>(length));
    macro.name[length] = '\0';
    macro.nameLength = static_cast<std::uint8_t>(length);
    macro.parameterCount = 0;
    if (!readParameters(state, macro, pos + length)) return;
    macro.firstBodyLine = structure.bodyLineCount;
    macro.bodyLineCount = 0;
    macro.inclusion = structure.depth > 0 ? structure.open[structure.depth - 1] : -1;
    macro.row = state.lineNumber;
    macro.column = here(state, pos + 1).column;
    definition.recorded = true;
}

void addBodyLine(AssemblyState& state) {
    SourceStructure& structure = state.structure;
    if (!structure.definition.recorded) return;
    Macro& macro = structure.macros[structure.macroCount];
    const char* text = state.lineText;
    int length = state.lineLength;
    if (structure.bodyLineCount == MAX_MACRO_LINES || structure.macroTextUsed + length > MACRO_TEXT_SIZE) {
        reportError(state, MSG_MACRO_TEXT_FULL, 1, {decimalArgument(MACRO_TEXT_SIZE), decimalArgument(MAX_MACRO_LINES)});
        structure.definition.recorded = false;
        discardBody(structure);
        return;
    }
    BodyLine& line = structure.bodyLines[structure.bodyLineCount++];
    line.offset = structure.macroTextUsed;
    line.line = structure.rows[state.lineNumber].line;
    line.firstReference = structure.referenceCount;
    line.referenceCount = 0;
    line.length = static_cast<std::uint8_t>(length);
    int nameLength = 0;
    for (int pos = nextParameterReference(text, length, 0, nameLength); pos >= 0;
         pos = nextParameterReference(text, length, pos + 1 + nameLength, nameLength)) {
        int parameter = REFERENCE_NUMBER;
        if (text[pos + 1] != '@') {
            parameter = findParameter(macro, text + pos + 1, nameLength);
            if (parameter < 0) {
                reportError(state, MSG_UNKNOWN_PARAMETER, pos + 1, {shownArgument(text + pos + 1, nameLength)});
                parameter = REFERENCE_UNKNOWN;
            }
        }
        // Two characters each: the table cannot run out before the text.
        BodyReference& reference = structure.references[structure.referenceCount++];
        reference.position = static_cast<std::uint8_t>(pos);
        reference.length = static_cast<std::uint8_t>(nameLength);
        reference.parameter = static_cast<std::int8_t>(parameter);
        ++line.referenceCount;
    }
    std::memcpy(structure.macroText + structure.macroTextUsed, text, static_cast<std::size_t>(length));
    structure.macroTextUsed += length;
    ++macro.bodyLineCount;
}

namespace {

// The uses of the macro just defined that came before it, each told where it is.
void noteEarlierUses(AssemblyState& state, const Macro& macro) {
    const DiagnosticTable& table = state.diagnostics;
    for (int i = 0; i < table.unknownWordCount; ++i) {
        const UnknownWord& word = table.unknownWords[i];
        if (word.length != macro.nameLength || std::memcmp(word.name, macro.name, macro.nameLength) != 0) continue;
        reportNoteOn(state, word.record, MSG_MACRO_DEFINED_LATER, SourcePlace{macro.row, macro.column},
                     {shownArgument(macro.name, macro.nameLength)});
    }
}

}  // namespace

void closeDefinition(AssemblyState& state, const LineHead& head, StructureDirective) {
    int column = head.operation + 1;
    if (!definingMacro(state)) {
        reportError(state, MSG_ENDM_WITHOUT_MACRO, column);
        return;
    }
    SourceStructure& structure = state.structure;
    structure.definition.open = false;
    int pos = pastBlanks(state.lineText, head.operationEnd, state.lineLength);
    if (!atLineEnd(state, pos)) reportTextAfterOperands(state, pos);
    if (structure.definition.recorded) {
        ++structure.macroCount;
        noteEarlierUses(state, structure.macros[structure.macroCount - 1]);
    }
}

void rememberUnknownWord(AssemblyState& state, const LineHead& head, std::int32_t record) {
    DiagnosticTable& table = state.diagnostics;
    int start = head.operation;
    int length = head.operationEnd - start;
    if (table.unknownWordCount == MAX_UNKNOWN_WORDS || start >= state.lineLength || !isNameStart(state.lineText[start]) ||
        length > SYMBOL_NAME_SIZE || length >= UNKNOWN_WORD_SIZE) {
        return;
    }
    UnknownWord& word = table.unknownWords[table.unknownWordCount++];
    SourcePlace place = here(state, start + 1);
    word.record = record;
    word.row = place.row;
    word.column = place.column;
    word.length = length;
    std::memcpy(word.name, state.lineText + start, static_cast<std::size_t>(length));
}


void closeDefinitionOfSource(AssemblyState& state, std::int32_t level) {
    if (!definingMacro(state) || state.structure.definition.level != level) return;
    SourceStructure& structure = state.structure;
    Definition& definition = structure.definition;
    definition.open = false;
    if (definition.recorded) discardBody(structure);
    reportErrorAt(state, MSG_UNCLOSED_MACRO, SourcePlace{definition.openRow, definition.openColumn});
}

int macroCall(const AssemblyState& state, const LineHead& head) {
    const char* text = state.lineText;
    int pos = head.operation;
    // A local label without a colon stands where the operation would: no call.
    if (pos >= state.lineLength || !isNameChar(text[pos])) return -1;
    int macro = findMacro(state.structure, text + pos, head.operationEnd - pos);
    if (macro < 0) return -1;
    // "NAME EQU 5" names a constant: the macro's name is not a symbol's.
    for (const char* keyword : {"EQU", "REG", "DS"}) {
        if (sameInAnyCase(text + head.next, head.nextEnd - head.next, keyword)) return -1;
    }
    return macro;
}

void expandMacro(AssemblyState& state, const LineHead& head, int macroIndex) {
    SourceStructure& structure = state.structure;
    const Macro& macro = structure.macros[macroIndex];
    const char* text = state.lineText;
    int pos = head.operation;
    std::int32_t column = pos + 1;
    int starts[MAX_MACRO_PARAMETERS];
    int ends[MAX_MACRO_PARAMETERS];
    int given = splitArguments(state, pos + macro.nameLength, starts, ends);
    int needed = 0;
    for (int argument = 0; argument < given && argument < MAX_MACRO_PARAMETERS; ++argument) {
        needed += ends[argument] - starts[argument];
    }

    // Past the bound on rows nothing more is expanded: said once.
    if (structure.rowsRunOut) return;
    if (given != macro.parameterCount) {
        reportError(state, MSG_ARGUMENT_COUNT, column,
                    {shownArgument(macro.name, macro.nameLength), decimalArgument(given),
                     decimalArgument(macro.parameterCount)});
        return;
    }
    if (structure.expansionDepth == MAX_MACRO_DEPTH) {
        reportError(state, MSG_MACRO_TOO_DEEP, column);
        return;
    }
    if (structure.expansionCount == MAX_EXPANSIONS) {
        reportError(state, MSG_TOO_MANY_EXPANSIONS, column, {decimalArgument(MAX_EXPANSIONS)});
        return;
    }
    if (structure.argumentTextUsed + needed > ARGUMENT_TEXT_SIZE) {
        reportError(state, MSG_ARGUMENT_TEXT_FULL, column, {decimalArgument(ARGUMENT_TEXT_SIZE)});
        return;
    }
    Expansion& expansion = structure.expansions[structure.expansionCount];
    expansion.macro = static_cast<std::int16_t>(macroIndex);
    expansion.fileDepth = static_cast<std::int16_t>(structure.depth);
    expansion.callRow = state.lineNumber;
    expansion.callColumn = here(state, column).column;
    expansion.arguments = structure.argumentTextUsed;
    expansion.nextLine = 0;
    expansion.outerScope = state.localScope;
    for (int argument = 0; argument < given; ++argument) {
        int length = ends[argument] - starts[argument];
        std::memcpy(structure.argumentText + structure.argumentTextUsed, text + starts[argument],
                    static_cast<std::size_t>(length));
        expansion.argumentLengths[argument] = static_cast<std::uint8_t>(length);
        structure.argumentTextUsed += length;
    }
    structure.expanding[structure.expansionDepth++] = static_cast<std::int16_t>(structure.expansionCount++);
}

int readExpandedLine(AssemblyState& state, bool& cut) {
    SourceStructure& structure = state.structure;
    std::int32_t index = structure.expanding[structure.expansionDepth - 1];
    Expansion& expansion = structure.expansions[index];
    if (expansion.nextLine == structure.macros[expansion.macro].bodyLineCount) return -1;
    int length = expandBodyLine(structure, index, expansion.nextLine++, state.lineText, &structure.lineColumns);
    cut = length > LINE_TEXT_SIZE;
    return cut ? LINE_TEXT_SIZE : length;
}

void endExpansion(AssemblyState& state, bool complete) {
    SourceStructure& structure = state.structure;
    if (complete) closeConditionsOfFile(state, sourceLevel(structure));
    dropConditionsFrom(structure, sourceLevel(structure));
    // A scope that a label of the body opened ends with the expansion.
    state.localScope = structure.expansions[structure.expanding[structure.expansionDepth - 1]].outerScope;
    --structure.expansionDepth;
}

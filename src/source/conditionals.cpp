#include "source/conditionals.h"

#include <cstring>

#include "isa/expression.h"
#include "isa/instruction_set.h"
#include "isa/names.h"
#include "isa/tokenizer.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

// Nothing but blanks and a comment from `pos` on; else the error is reported.
bool restIsEmpty(AssemblyState& state, int pos) {
    pos = pastBlanks(state.lineText, pos, state.lineLength);
    if (pos >= state.lineLength || state.lineText[pos] == ';') return true;
    reportTextAfterOperands(state, pos);
    return false;
}

// The value of a -D: a literal of any form the extended language reads,
// with a sign if need be ("-5", "+0x1F", "0b101", "41h", "'A'"); false for
// anything else.
bool readDefinitionValue(const char* text, std::int32_t& value) {
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    std::uint32_t bits;
    if (!readLiteral(text, static_cast<int>(std::strlen(text)), bits)) return false;
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
}

int nameLength(const char* text) {
    if (!isNameStart(text[0])) return 0;
    int length = 1;
    while (isNameChar(text[length])) ++length;
    return length;
}

const char* blockName(const Condition& condition) {
    return directiveName(static_cast<StructureDirective>(condition.opener));
}

// .IFDEF, .IFNDEF and .IF open a block; the others go on with the one open.
bool opensBlock(StructureDirective directive) { return !(directiveFlags(directive) & DF_CLOSES); }

// The condition of .IF and .ELSEIF: an expression known on its line, true
// when not 0. One that cannot be read or evaluated is reported and false.
bool readCondition(AssemblyState& state, int pos) {
    state.scanPos = pos + 1;
    state.statementAddress = state.paddr;
    std::int32_t errorsBefore = state.errorCount;
    Expression condition = readExpression(state);
    switch (condition.outcome) {
    case EXPRESSION_VALUE:
        break;
    case EXPRESSION_MISSING:
        if (state.errorCount == errorsBefore) {
            char shown[LINE_TEXT_SIZE + 16];
            reportError(state, MSG_CONDITION_EXPRESSION, condition.column,
                        {foundWordAt(state, condition.column - 1, shown)});
        }
        return false;
    case EXPRESSION_FORWARD: {
        // Whether the name is defined later or nowhere is known after the
        // last line: said then.
        const ExpressionTables& tables = state.expressions;
        int symbol = 0;
        for (int node = 0; node < tables.scratchCount && symbol == 0; ++node) {
            const ExpressionNode& read = tables.scratch[node];
            if (read.op == XOP_SYMBOL && state.symbols.symbolKinds[read.value] == UNDEF) symbol = read.value;
        }
        SourceStructure& structure = state.structure;
        ForwardCondition& kept = structure.forwardConditions[structure.forwardConditionCount++];
        kept.row = state.lineNumber;
        kept.column = static_cast<std::int16_t>(here(state, condition.column).column);
        kept.symbol = static_cast<std::int16_t>(symbol);
        return false;
    }
    case EXPRESSION_FAILED:
        return false;
    }
    if (state.errorCount != errorsBefore) return false;
    return restIsEmpty(state, state.scanPos - 1) && condition.value != 0;
}

}  // namespace

bool isDefinition(const char* argument) {
    int length = nameLength(argument);
    if (length == 0) return false;
    // A name that "NAME EQU 1" defines: a register or a mnemonic, spelt as
    // the tables spell them, never is (ldl is a name; LDL and R1 are not).
    if (findRegister(argument, length) >= 0 || findMnemonic(argument, length, hashName(argument, length)) >= 0) {
        return false;
    }
    if (argument[length] == '\0') return true;
    std::int32_t value;
    return argument[length] == '=' && readDefinitionValue(argument + length + 1, value);
}

void defineCommandLineNames(AssemblyState& state) {
    for (int i = 0; i < state.definitionCount; ++i) {
        const char* argument = state.definitions[i];
        int length = nameLength(argument);
        std::int32_t value = 1;
        if (argument[length] == '=') readDefinitionValue(argument + length + 1, value);
        // A long name is kept as a line's is, so that the source's spelling
        // of it finds it.
        char kept[SYMBOL_NAME_SIZE];
        const char* name = keptName(argument, length, kept);
        std::uint32_t hash = hashName(name, length);
        int symbol = findSymbol(state, name, length, hash);
        // A name given twice takes its last value, as a C compiler's -D does.
        if (symbol == 0) {
            if (state.symbols.symbolCount == MAX_SYMBOL) return;
            symbol = enterSymbol(state, name, length, hash);
        }
        // Defined on no line of the source: a duplicate's note names the
        // command line, or the file and line of an @FILE's -D.
        state.symbols.symbolLine[symbol] = static_cast<std::int16_t>(definitionRow(state, i));
        state.symbols.symbolKinds[symbol] = DATA;
        state.symbols.symbolValues[symbol] = value & 0xFFFF;
        state.symbols.symbolFullValues[symbol] = value;
    }
}

bool conditionalRowSkipped(const AssemblyState& state, StructureDirective directive) {
    if (opensBlock(directive)) {
        return skippingLines(state);
    }
    const SourceStructure& structure = state.structure;
    if (!state.structureInUse || structure.conditionCount == 0) return false;
    const Condition& top = structure.conditions[structure.conditionCount - 1];
    return top.depth == sourceLevel(structure) && !top.outerAssembled;
}

void readConditional(AssemblyState& state, const LineHead& head, StructureDirective directive) {
    startStructure(state);
    SourceStructure& structure = state.structure;
    bool outer = !skippingLines(state);
    int pos = head.operationEnd;
    int column = head.operation + 1;
    if (opensBlock(directive)) {
        if (structure.conditionCount == MAX_CONDITION_DEPTH) {
            reportError(state, MSG_CONDITION_TOO_DEEP, column, {decimalArgument(MAX_CONDITION_DEPTH)});
            return;
        }
        int start = pastBlanks(state.lineText, pos, state.lineLength);
        int length = start < state.lineLength ? nameLength(state.lineText + start) : 0;
        if (start + length > state.lineLength) length = state.lineLength - start;
        bool defined = false;
        if (outer && directive == DIRECTIVE_IF) {
            defined = readCondition(state, pos);
        } else if (outer) {
            if (length == 0) {
                bool ended = start >= state.lineLength || state.lineText[start] == ';';
                char shown[LINE_TEXT_SIZE + 16];
                reportError(state, MSG_CONDITION_NAME, ended ? state.lineLength + 1 : start + 1,
                            {foundWordAt(state, start, shown)});
            } else if (restIsEmpty(state, start + length)) {
                // Defined on an earlier line or by -D; the look-up enters no name.
                char kept[SYMBOL_NAME_SIZE];
                const char* name = keptName(state.lineText + start, length, kept);
                int symbol = findSymbol(state, name, length, hashName(name, length));
                defined = symbol > 0 && state.symbols.symbolKinds[symbol] != UNDEF;
            }
        }
        Condition& opened = structure.conditions[structure.conditionCount++];
        opened.openRow = state.lineNumber;
        opened.openColumn = here(state, column).column;
        opened.depth = static_cast<std::int16_t>(sourceLevel(structure));
        opened.outerAssembled = outer;
        opened.opener = static_cast<std::uint8_t>(directive);
        opened.assembled = outer && defined != (directive == DIRECTIVE_IFNDEF);
        opened.taken = opened.assembled;
        opened.seenElse = false;
        return;
    }
    Condition* top = structure.conditionCount > 0 ? &structure.conditions[structure.conditionCount - 1] : nullptr;
    if (top == nullptr || top->depth != sourceLevel(structure)) {
        reportError(state,
                    directive == DIRECTIVE_ELSE     ? CheckedMessage<0>(MSG_ELSE_WITHOUT_IF)
                    : directive == DIRECTIVE_ELSEIF ? CheckedMessage<0>(MSG_ELSEIF_WITHOUT_IF)
                                                    : CheckedMessage<0>(MSG_ENDIF_WITHOUT_IF),
                    column);
        return;
    }
    bool skipped = !top->outerAssembled;
    // Text after .ELSE or .ENDIF is reported and the directive still acts:
    // a block left open would make every later line's branch wrong.
    if (directive != DIRECTIVE_ELSEIF && !skipped) restIsEmpty(state, pos);
    if (!(directiveFlags(directive) & DF_OPENS)) {
        --structure.conditionCount;
        return;
    }
    if (top->seenElse) {
        if (!skipped) {
            reportError(state, MSG_ELSE_AFTER_ELSE, column,
                        {textArgument(directiveName(directive))});
        }
        return;
    }
    if (directive == DIRECTIVE_ELSE) {
        top->seenElse = true;
        top->assembled = !skipped && !top->taken;
    } else {
        // Evaluated only where no branch before it assembled.
        top->assembled = !skipped && !top->taken && readCondition(state, pos);
    }
    top->taken = top->taken || top->assembled;
}

void reportSourceMessage(AssemblyState& state, const LineHead& head, StructureDirective directive) {
    const char* text = state.lineText;
    int end = state.lineLength;
    int pos = pastBlanks(text, head.operationEnd, end);
    const char* close = pos < end && text[pos] == '"'
                            ? static_cast<const char*>(std::memchr(text + pos + 1, '"', static_cast<std::size_t>(end - pos - 1)))
                            : nullptr;
    if (close == nullptr) {
        char shown[LINE_TEXT_SIZE + 16];
        reportError(state, MSG_MESSAGE_TEXT, pos + 1, {foundWordAt(state, pos, shown)});
        return;
    }
    if (!restIsEmpty(state, static_cast<int>(close - text) + 1)) return;
    int column = head.operation + 1;
    MessageArgument message = shownArgument(text + pos + 1, static_cast<int>(close - text) - pos - 1);
    if (directive == DIRECTIVE_ERROR) {
        reportError(state, MSG_SOURCE_ERROR, column, {message});
    } else {
        reportWarning(state, MSG_SOURCE_WARNING, here(state, column), {message});
    }
}

void reportForwardConditions(AssemblyState& state) {
    if (!state.structureInUse) return;
    const SourceStructure& structure = state.structure;
    for (int i = 0; i < structure.forwardConditionCount; ++i) {
        const ForwardCondition& kept = structure.forwardConditions[i];
        SourcePlace place{kept.row, kept.column};
        if (kept.symbol == 0 || state.symbols.symbolKinds[kept.symbol] != UNDEF) {
            reportLateError(state, MSG_FORWARD_NOT_ALLOWED, place);
        } else {
            reportLateError(state, MSG_CONDITION_UNDEFINED, place,
                            {shownArgument(state.symbols.symbolNames[kept.symbol],
                                           state.symbols.symbolNameLengths[kept.symbol])});
        }
    }
}

void closeConditionsOfFile(AssemblyState& state, std::int32_t depth) {
    if (!state.structureInUse) return;
    SourceStructure& structure = state.structure;
    int first = structure.conditionCount;
    while (first > 0 && structure.conditions[first - 1].depth == depth) --first;
    // Each at the line that opened it, in the order of the lines.
    for (int i = first; i < structure.conditionCount; ++i) {
        const Condition& open = structure.conditions[i];
        reportErrorAt(state, MSG_UNCLOSED_CONDITION, SourcePlace{open.openRow, open.openColumn},
                      {textArgument(blockName(open))});
    }
    structure.conditionCount = first;
}

#include "assembler/statement.h"

#include <cstring>

#include "assembler/suggestions.h"
#include "isa/expression.h"
#include "isa/instruction_set.h"
#include "isa/operands.h"
#include "isa/tokenizer.h"
#include "source/directive_list.h"
#include "source/macros.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

// The highest address a statement may still store a word at: the memory
// size that PRAM selected, and never past the program image.
std::int32_t highestProgramAddress(const AssemblyState& state) {
    return state.maxaddr < IMAGE_SIZE - 1 ? state.maxaddr : IMAGE_SIZE - 1;
}

// The capacity test refuses the whole line, at its start; `address` is the
// one that does not fit.
void refuseLine(AssemblyState& state, std::int32_t address) {
    reportError(state, MSG_MEMORY_EXHAUSTED, 1,
                {decimalArgument(address), decimalArgument(highestProgramAddress(state)),
                 decimalArgument(state.romsize)});
    // The dialogue shows the counters after the pause.
    reportNote(state, MSG_MEMORY_STATE, here(state, 1),
               {decimalArgument(state.paddr), decimalArgument(state.maxaddr),
                decimalArgument(state.romsize)});
}

// A name defined a second time; the command line shows where it was defined.
void reportDuplicate(AssemblyState& state, int symbol, std::int32_t column) {
    MessageArgument name =
        shownArgument(state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol]);
    reportError(state, MSG_DUPLICATE_SYMBOL, column, {name});
    if (state.symbols.symbolLine[symbol] > 0) {
        reportNote(state, MSG_DEFINED_HERE,
                   SourcePlace{state.symbols.symbolLine[symbol], state.symbols.symbolColumn[symbol]}, {name});
    } else if (isDefinitionRow(state.symbols.symbolLine[symbol])) {
        std::int32_t row = state.symbols.symbolLine[symbol];
        if (row == COMMAND_LINE_ROW) {
            reportNote(state, MSG_DEFINED_BY_OPTION, SourcePlace{row, 0}, {name});
        } else {
            reportNote(state, MSG_DEFINED_BY_OPTION_HERE, SourcePlace{row, 0}, {name});
        }
    }
}

void defineSymbol(AssemblyState& state, int symbol, SymbolKind kind, std::int32_t value,
                  std::int32_t column) {
    state.symbols.symbolValues[symbol] = value;
    state.symbols.symbolFullValues[symbol] = value;
    state.symbols.symbolKinds[symbol] = kind;
    state.symbols.symbolLine[symbol] = static_cast<std::int16_t>(state.lineNumber);
    state.symbols.symbolColumn[symbol] = static_cast<std::int16_t>(here(state, column).column);
}

// An operation the line could not take, just reported: a fix-it where one
// is likely right, and a name the extended language kept to tell when a
// macro of that name is defined later.
void refusedOperation(AssemblyState& state, const LineHead& head) {
    suggestOperation(state);
    if (state.extended) rememberUnknownWord(state, head, lastReportRecord(state));
}

// A name at the start of a line that no directive takes and no colon makes
// a label: the statement goes on without it. A lower-case mnemonic is such
// a name too, since mnemonics are upper case.
// The extended language ignores nothing: such a name is an error there.
// The word that stands as the operation: the token read there, or, where
// a name came first and what follows is no word ("BLINK 4"), that name.
void reportInvalidOpcode(AssemblyState& state, Token token, int pendingName, std::int32_t nameColumn,
                         std::int32_t nameEnd) {
    std::int32_t column = state.tokenColumn;
    std::int32_t end = state.tokenEnd > column ? state.tokenEnd : column + 1;
    if (pendingName != 0 && token.kind != TK_SYMBOL && token.kind != TK_ERROR) {
        column = nameColumn;
        end = nameEnd;
    }
    reportErrorOver(state, MSG_INVALID_OPCODE, column, end, {shownArgument(state.lineText + column - 1, end - column)});
}

// `alone`: the name is all the line holds, and may be a misspelt operation.
void warnAboutIgnoredName(AssemblyState& state, const LineHead& head, int symbol, std::int32_t column,
                          std::int32_t end, bool alone) {
    if (state.extended) {
        reportErrorOver(state, MSG_LABEL_WITHOUT_COLON, column, end,
                        {shownArgument(state.lineText + column - 1, end - column)});
        if (alone) refusedOperation(state, head);
        return;
    }
    if (state.mode != MODE_COMMAND_LINE) return;
    const char* name = state.symbols.symbolNames[symbol];
    int length = state.symbols.symbolNameLengths[symbol];
    bool mnemonic = findMnemonicInAnyCase(name, length) >= 0;
    reportWarning(state,
                  mnemonic ? CheckedMessage<1>(MSG_NAME_NOT_MNEMONIC) : CheckedMessage<1>(MSG_NAME_WITHOUT_COLON),
                  here(state, column),
                  {shownArgument(name, length)});
}

// Text after a complete statement, up to a comment.
void warnAboutRest(AssemblyState& state) {
    const char* text = state.lineText;
    int end = state.lineLength;
    int pos = pastBlanks(text, state.scanPos - 1, end);
    if (pos >= end || text[pos] == ';') return;
    int stop = pos;
    while (stop < end && text[stop] != ';') ++stop;
    while (stop > pos && static_cast<unsigned char>(text[stop - 1]) <= 32) --stop;
    if (state.extended) {
        reportTextAfterOperands(state, pos);
        return;
    }
    if (reportWarning(state, MSG_TEXT_AFTER_OPERANDS, here(state, pos + 1),
                      {shownArgument(text + pos, stop - pos)})) {
        suggestHexNumber(state, pos);
    }
}

// A word stored where an earlier line stored one (an ORG back over code):
// the listing then shows the later word beside the earlier line.
void warnAboutOverwrite(AssemblyState& state, std::int32_t address, std::int32_t column,
                        std::int32_t earlierLine, std::int32_t earlierColumn) {
    if (reportWarning(state, MSG_WORD_REPLACED, here(state, column),
                      {hexArgument(address), decimalArgument(earlierLine)})) {
        reportNote(state, MSG_REPLACED_WORD_HERE, SourcePlace{earlierLine, earlierColumn});
    }
}

// Reads one operand of the given kind. A target is left as its symbol
// index, or -1 when it is missing. `accepted` tells an accepted 0 from the
// fallback 0 where that matters (the repeat count).
std::int32_t readOperand(AssemblyState& state, OperandKind kind, bool& accepted) {
    accepted = true;
    switch (kind) {
    case OP_REGISTER:
        return readRegister(state);
    case OP_CONST4:
        return readConst4(state);
    case OP_PORT:
        return readPort(state);
    case OP_IMM8:
    case OP_COUNT8:
        return readImm8(state, accepted);
    case OP_IMM16:
        return readImm16(state);
    case OP_RELATIVE:
        return readRelativeTarget(state);
    case OP_ABSOLUTE:
    case OP_ADDRESS_LOW:
    case OP_ADDRESS_HIGH:
        return readAbsoluteTarget(state);
    default:
        return 0;
    }
}

// Whether the operand just read names a symbol defined later (the
// extended language's forward reference), its nodes waiting to be kept.
bool forwardValue(const AssemblyState& state) {
    return state.extended && state.expressions.forwardValue;
}

// ORG, DS and PRAM decide addresses, which the first pass fixes line by
// line: their value must be known on their line.
bool addressKnown(AssemblyState& state) {
    if (!forwardValue(state)) return true;
    reportError(state, MSG_FORWARD_NOT_ALLOWED, state.expressions.forwardColumn);
    return false;
}

// EQU, REG, DS, ORG and PRAM: they store no word. The first three need the
// name that began the line without a colon.
void assembleDirective(AssemblyState& state, OperandFormat format, int pendingName,
                       std::int32_t nameColumn) {
    OperandKind kind = formatOf(format).operands[0].kind;
    bool accepted;
    switch (format) {
    case F_EQU:
    case F_REGDEF:
    case F_DS:
        if (pendingName == 0) {
            reportError(state,
                        format == F_EQU      ? CheckedMessage<0>(MSG_MISSING_LABEL_EQU)
                        : format == F_REGDEF ? CheckedMessage<0>(MSG_MISSING_LABEL_REG)
                                             : CheckedMessage<0>(MSG_MISSING_LABEL_DS),
                        state.tokenColumn);
            return;
        }
        if (state.symbols.symbolKinds[pendingName] != UNDEF) {
            reportDuplicate(state, pendingName, nameColumn);
            return;
        }
        if (format == F_EQU) {
            // The operand is read while the name is still UNDEF, so a name
            // cannot stand in its own definition.
            state.valueRead = 0;
            std::int32_t value = readConstantValue(state);
            defineSymbol(state, pendingName, DATA, value, nameColumn);
            // The value before its cut, for the range tests of later readers.
            state.symbols.symbolFullValues[pendingName] = state.valueRead;
            if (forwardValue(state)) {
                state.symbols.symbolPending[pendingName] =
                    keepExpression(state, KEPT_EQU, pendingName, kind, F_EQU, state.expressions.forwardColumn);
            }
        } else if (format == F_REGDEF) {
            std::int32_t value = readOperand(state, kind, accepted);
            defineSymbol(state, pendingName, REG, value, nameColumn);
        } else {
            defineSymbol(state, pendingName, DADDR, state.paddr, nameColumn);
            std::int32_t size = readOperand(state, kind, accepted);
            if (!addressKnown(state)) return;
            state.paddr += size;
        }
        return;
    case F_ORG: {
        std::int32_t origin = readOperand(state, kind, accepted);
        if (addressKnown(state)) state.paddr = origin;
        return;
    }
    case F_PRAM: {
        std::int32_t romsize = readOperand(state, kind, accepted);
        if (!addressKnown(state)) return;
        state.romsize = romsize;
        state.maxaddr = state.romsize == 0 ? 16383 : state.romsize * 1024 - 1;
        return;
    }
    default:
        return;
    }
}

void storeSlot(AssemblyState& state, std::int32_t address, int row, std::int32_t a,
               std::int32_t b, std::int32_t column) {
    state.image.opcodeIndex[address] = row;
    state.image.fieldA[address] = a;
    state.image.fieldB[address] = b;
    state.image.fieldC[address] = 0;
    state.image.wordStored[address] = true;
    state.image.slotLine[address] = static_cast<std::int16_t>(state.lineNumber);
    state.image.slotColumn[address] = static_cast<std::int16_t>(here(state, column).column);
}

// The extended language's DW: a list of values and strings, one word per
// value and per character. The words are read first, so that the whole list
// is refused when it does not fit, as a two-word statement is.
void assembleWordList(AssemblyState& state, int row) {
    std::int32_t words[LINE_TEXT_SIZE];  // a line holds fewer values and characters
    std::int32_t address = state.paddr;
    std::int32_t keptBefore = state.expressions.keptCount;
    std::int32_t poolBefore = state.expressions.poolUsed;
    std::int32_t mnemonicColumn = state.tokenColumn;
    int count = 0;
    for (;;) {
        int pos = pastBlanks(state.lineText, state.scanPos - 1, state.lineLength);
        if (pos < state.lineLength && state.lineText[pos] == '"') {
            int read = readString(state, words + count, LINE_TEXT_SIZE - count);
            if (read < 0) words[count++] = 0;  // the fallback word keeps the addresses
            if (read > 0) count += read;
        } else if (count < LINE_TEXT_SIZE) {
            words[count] = readImm16(state);
            if (forwardValue(state)) {
                keepExpression(state, KEPT_FIELD, address + count, OP_IMM16, F_WORD,
                               state.expressions.forwardColumn);
            }
            ++count;
        }
        pos = pastBlanks(state.lineText, state.scanPos - 1, state.lineLength);
        if (pos >= state.lineLength || state.lineText[pos] != ',') break;
        state.scanPos = pos + 2;
    }
    if (count > 1 && address + count - 1 > highestProgramAddress(state)) {
        state.expressions.keptCount = keptBefore;
        state.expressions.poolUsed = poolBefore;
        refuseLine(state, address + count - 1);
        return;
    }
    state.lineMap.lineAddress[state.lineNumber] = address;
    state.lineMap.lineWords[state.lineNumber] = count;
    std::int32_t replaced = -1;
    for (int i = 0; i < count && replaced < 0; ++i) {
        if (state.image.wordStored[address + i]) replaced = address + i;
    }
    std::int32_t earlierLine = replaced >= 0 ? state.image.slotLine[replaced] : 0;
    std::int32_t earlierColumn = replaced >= 0 ? state.image.slotColumn[replaced] : 0;
    for (int i = 0; i < count; ++i) {
        storeSlot(state, address + i, row, words[i] & 0xFFFF, 0, mnemonicColumn);
    }
    if (replaced >= 0) warnAboutOverwrite(state, replaced, mnemonicColumn, earlierLine, earlierColumn);
    state.paddr += count;
}

// Reads the operands the row's format lists, in order, and stores its one or
// two words. A value goes into its field cut to the bits it has there; a
// two-word format puts the next byte up into the second word.
void assembleInstruction(AssemblyState& state, int row) {
    if (state.extended && MnemonicTable[row].format == F_WORD) {
        assembleWordList(state, row);
        return;
    }
    const FormatEntry& format = formatOf(MnemonicTable[row].format);
    // The second word must fit as well: past the memory size it would be
    // lost from the loaded program.
    if (format.words == 2 && state.paddr + 1 > highestProgramAddress(state)) {
        refuseLine(state, state.paddr + 1);
        return;
    }
    std::int32_t address = state.paddr;
    state.lineMap.lineAddress[state.lineNumber] = address;
    state.lineMap.lineWords[state.lineNumber] = format.words;

    std::int32_t fields[2] = {0, 0};
    std::int32_t second = 0;  // the second word's field B
    std::int32_t value = 0;
    std::int32_t mnemonicColumn = state.tokenColumn;
    std::int32_t column = mnemonicColumn;  // the mnemonic's, or the target's
    OperandKind keptKind = OP_NONE;  // the operand that is a forward reference
    std::int32_t keptColumn = 0;
    // One fault, one error: past an operand the extended language refused,
    // it reads no more of the statement, whose word keeps the fallback
    // fields (a missing comma would otherwise take the next operand along).
    std::int32_t operandErrors = state.errorCount;
    for (int i = 0; i < MAX_OPERANDS; ++i) {
        const OperandPlace& place = format.operands[i];
        if (place.kind == OP_NONE) break;
        if (place.kind != OP_SAME) {
            bool refused = state.extended && state.errorCount != operandErrors;
            if (!refused && i > 0) expectComma(state);
            if (refused || (state.extended && state.errorCount != operandErrors)) {
                // An operand not read is a missing one: a target -1, which
                // resolution leaves silent, any other field 0.
                for (int rest = i; rest < MAX_OPERANDS && format.operands[rest].kind != OP_NONE; ++rest) {
                    if (!isTarget(format.operands[rest].kind)) continue;
                    fields[format.operands[rest].field] = -1;
                    second = -1;
                }
                break;
            }
            bool accepted;
            value = readOperand(state, place.kind, accepted);
            if (isTarget(place.kind)) column = state.tokenColumn;
            if (forwardValue(state)) {
                keptKind = place.kind;
                keptColumn = state.expressions.forwardColumn;
            }
            if (place.kind == OP_COUNT8 && keptKind == OP_COUNT8) {
                value = 0;  // stored once the count is known
            } else if (place.kind == OP_COUNT8) {
                // Counts below 2 would borrow into the opcode bits; 0 and 1
                // are refused, and the word stays a REP 2.
                if (accepted && value < 2) {
                    reportError(state, MSG_REPEAT_COUNT, state.tokenColumn,
                                {decimalArgument(state.valueRead), textArgument("", 0)});
                }
                value = value < 2 ? 0 : value - 2;
            }
        }
        std::int32_t mask = (1 << place.bits) - 1;
        fields[place.field] = isTarget(place.kind) ? value : value & mask;
        second = isTarget(place.kind) ? value : (value >> place.bits) & mask;
    }
    // The first earlier word this statement replaces, if any.
    std::int32_t replaced = state.image.wordStored[address]                        ? address
                            : format.words == 2 && state.image.wordStored[address + 1] ? address + 1
                                                                                 : -1;
    std::int32_t earlierLine = replaced >= 0 ? state.image.slotLine[replaced] : 0;
    std::int32_t earlierColumn = replaced >= 0 ? state.image.slotColumn[replaced] : 0;
    if (format.words == 2) storeSlot(state, address + 1, row - 1, fields[0], second, column);
    storeSlot(state, address, row, fields[0], fields[1], column);
    if (keptKind != OP_NONE) {
        keepExpression(state, isTarget(keptKind) ? KEPT_TARGET : KEPT_FIELD, address, keptKind,
                       static_cast<std::uint8_t>(MnemonicTable[row].format), keptColumn);
    }
    if (replaced >= 0 && state.mode == MODE_COMMAND_LINE) {
        warnAboutOverwrite(state, replaced, mnemonicColumn, earlierLine, earlierColumn);
    }
    state.paddr += format.words;
}

// A label on an ORG line: base gives it the address before the ORG, which
// is seldom what was meant, and says so; the extended language gives it the
// ORG's address.
void labelOrigin(AssemblyState& state, int label, std::int32_t column, std::int32_t errorsBefore) {
    if (state.extended) {
        state.symbols.symbolValues[label] = state.paddr;
        state.symbols.symbolFullValues[label] = state.paddr;
    } else if (state.errorCount == errorsBefore) {
        reportWarning(state, MSG_LABEL_ON_ORG, here(state, column),
                      {shownArgument(state.symbols.symbolNames[label], state.symbols.symbolNameLengths[label])});
    }
}

// Whether the operation of `head` is "." and a name: a directive of the
// extended language. `afterLabel` looks past a colon label, else the line
// must open with it.
bool atDirective(const AssemblyState& state, const LineHead& head, bool afterLabel) {
    return (afterLabel || head.labelEnd == 0) && atDotWord(state.lineText, head, state.lineLength);
}

// Where the first word of an extended line stands: before ":" it is a label,
// before EQU, REG or DS (in any case) the name they define; otherwise it is
// where the operation stands, and a keyword in any case is the keyword.
TokenPlace firstWordPlace(const AssemblyState& state, const LineHead& head) {
    if (head.labelEnd > 0) return PLACE_VALUE;
    int length = head.nextEnd - head.next;
    if (length < 2 || length > 3) return PLACE_OPERATION;
    int row = findMnemonicInAnyCase(state.lineText + head.next, length);
    if (row < 0) return PLACE_OPERATION;
    OperandFormat format = MnemonicTable[row].format;
    return format == F_EQU || format == F_REGDEF || format == F_DS ? PLACE_VALUE : PLACE_OPERATION;
}

// A directive of the extended language, "." and a name where the operation
// stands, that the first pass handed on: .EXTENDED, the first statement of a
// source written in it, or one unknown.
void assembleDotDirective(AssemblyState& state, const LineHead& head, bool labelled) {
    int start = head.operation;
    int stop = head.operationEnd;
    state.scanPos = stop + 1;
    if (findDirective(state.lineText + start, stop - start) != DIRECTIVE_EXTENDED) {
        reportErrorOver(state, MSG_UNKNOWN_DIRECTIVE, start + 1, stop + 1,
                        {shownArgument(state.lineText + start, stop - start)});
        suggestOperation(state);
    } else if (labelled || state.statementSeen) {
        reportErrorOver(state, MSG_EXTENDED_NOT_FIRST, start + 1, stop + 1);
    }
}

}  // namespace

void assembleStatement(AssemblyState& state, const LineHead& head) {
    if (state.paddr > highestProgramAddress(state)) {
        // Blanks and a comment hold no statement: a full memory never
        // refuses them. (Below the limit they store nothing either.)
        if (!holdsNoStatement(state)) refuseLine(state, state.paddr);
        return;
    }
    std::int32_t errorsBefore = state.errorCount;
    state.lineMap.lineAddress[state.lineNumber] = -1;
    state.scanPos = 1;
    state.statementAddress = state.paddr;
    state.expressions.forwardValue = false;
    if (state.extended && atDirective(state, head, false)) {
        assembleDotDirective(state, head, false);
        if (state.errorCount == errorsBefore) warnAboutRest(state);
        return;
    }
    Token token = nextToken(state, state.extended ? firstWordPlace(state, head) : PLACE_VALUE);

    int pendingName = 0;
    int label = 0;  // a label made by a colon
    std::int32_t nameColumn = state.tokenColumn;
    std::int32_t nameEnd = state.tokenEnd;
    if (token.kind == TK_SYMBOL) {
        pendingName = token.value;
        token = nextToken(state, PLACE_OPERATION);
        if (token.kind == TK_COLON) {
            if (state.symbols.symbolKinds[pendingName] != UNDEF) {
                reportDuplicate(state, pendingName, nameColumn);
                return;
            }
            defineSymbol(state, pendingName, PADDR, state.paddr, nameColumn);
            label = pendingName;
            // A colon label opens the scope of the local labels after it.
            if (state.extended && std::memchr(state.symbols.symbolNames[label], '@',
                                              state.symbols.symbolNameLengths[label]) == nullptr) {
                state.localScope = label;
            }
            pendingName = 0;
            if (state.extended && atDirective(state, head, true)) {
                assembleDotDirective(state, head, true);
                return;
            }
            token = nextToken(state, PLACE_OPERATION);
        }
    }

    if (token.kind == TK_END) {
        // Blanks, a comment, a label, or a name alone, which is ignored.
        if (pendingName != 0 && state.errorCount == errorsBefore) {
            warnAboutIgnoredName(state, head, pendingName, nameColumn, nameEnd, true);
        }
        return;
    }
    if (token.kind != TK_MNEMONIC) {
        // Base says both; the extended language says one error for one
        // fault: a word the tokenizer refused (a character, a number) was it.
        bool said = token.kind == TK_ERROR || state.errorCount != errorsBefore;
        if (!state.extended || !said) reportInvalidOpcode(state, token, pendingName, nameColumn, nameEnd);
        refusedOperation(state, head);
        return;
    }
    OperandFormat format = MnemonicTable[token.value].format;
    switch (format) {
    case F_EQU:
    case F_REGDEF:
    case F_DS:
        assembleDirective(state, format, pendingName, nameColumn);
        pendingName = 0;
        break;
    case F_ORG:
        assembleDirective(state, format, pendingName, nameColumn);
        if (label != 0) labelOrigin(state, label, nameColumn, errorsBefore);
        break;
    case F_PRAM:
        assembleDirective(state, format, pendingName, nameColumn);
        break;
    default:
        assembleInstruction(state, token.value);
        break;
    }
    // Whatever stands after the last operand is ignored: the command line
    // says so, unless the line drew an error already.
    if (state.mode == MODE_COMMAND_LINE && state.errorCount == errorsBefore) {
        if (pendingName != 0) warnAboutIgnoredName(state, head, pendingName, nameColumn, nameEnd, false);
        warnAboutRest(state);
    }
}

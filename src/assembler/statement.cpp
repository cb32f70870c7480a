#include "assembler/statement.h"

#include "isa/instruction_set.h"
#include "isa/operands.h"
#include "isa/tokenizer.h"

namespace {

void refuseLine(AssemblyState& state) {
    reportError(state, "Program memory exhausted");
    Console& console = state.console;
    consoleText(console, " paddr = ");
    consoleNumber(console, state.paddr);
    consoleText(console, " maxaddr = ");
    consoleNumber(console, state.maxaddr);
    consoleText(console, " romsize = ");
    consoleNumber(console, state.romsize);
    consoleLineEnd(console);
}

// EQU, REG, DS, ORG and PRAM: they store no word. The first three need the
// name that began the line without a colon.
void assembleDirective(AssemblyState& state, OperandFormat format, int pendingName) {
    switch (format) {
    case F_EQU:
    case F_REGDEF:
    case F_DS:
        if (pendingName == 0) {
            reportError(state, format == F_EQU     ? "Missing label for EQU"
                               : format == F_REGDEF ? "Missing label for REG"
                                                    : "Missing label for DS");
            return;
        }
        if (state.symbolKinds[pendingName] != UNDEF) {
            reportError(state, "Duplicate symbol");
            return;
        }
        if (format == F_EQU) {
            // The operand is read while the name is still UNDEF, so a name
            // cannot stand in its own definition.
            state.symbolValues[pendingName] = readImm16(state);
            state.symbolKinds[pendingName] = DATA;
        } else if (format == F_REGDEF) {
            state.symbolValues[pendingName] = readRegister(state);
            state.symbolKinds[pendingName] = REG;
        } else {
            state.symbolValues[pendingName] = state.paddr;
            state.symbolKinds[pendingName] = DADDR;
            state.paddr += readImm16(state);
        }
        return;
    case F_ORG:
        state.paddr = readImm16(state);
        return;
    case F_PRAM:
        state.romsize = readImm8(state);
        state.maxaddr = state.romsize == 0 ? 16383 : state.romsize * 1024 - 1;
        return;
    default:
        return;
    }
}

void storeSlot(AssemblyState& state, std::int32_t address, int row, std::int32_t a,
               std::int32_t b) {
    state.opcodeIndex[address] = row;
    state.fieldA[address] = a;
    state.fieldB[address] = b;
    state.fieldC[address] = 0;
    state.wordStored[address] = true;
}

void assembleInstruction(AssemblyState& state, int row) {
    OperandFormat format = MnemonicTable[row].format;
    bool twoWords = format == F_LOAD16 || format == F_LOAD_ADDR_LO;
    // The second word must fit as well: past the memory size it would be
    // lost from the loaded program.
    if (twoWords && state.paddr + 1 > highestProgramAddress(state)) {
        refuseLine(state);
        return;
    }
    std::int32_t address = state.paddr;
    state.lineAddress[state.lineNumber] = address;
    state.lineWords[state.lineNumber] = 1;
    state.opcodeIndex[address] = row;

    std::int32_t a = 0;
    std::int32_t b = 0;
    switch (format) {
    case F_REPEAT: {
        // Counts below 2 would borrow into the opcode bits; 0 and 1 are
        // refused, and the word stays a REP 2.
        bool accepted;
        std::int32_t count = readImm8(state, accepted);
        if (accepted && count < 2) {
            reportError(state, "Repeat count not 2-255");
        }
        a = count < 2 ? 0 : count - 2;
        break;
    }
    case F_WORD:
        a = readImm16(state);
        break;
    case F_RELATIVE:
        a = readRelativeTarget(state);
        break;
    case F_ABSOLUTE:
        a = readAbsoluteTarget(state);
        break;
    case F_REG:
        a = readRegister(state);
        break;
    case F_REG_DUP:
        a = readRegister(state);
        b = a;
        break;
    case F_REG_REG:
        a = readRegister(state);
        expectComma(state);
        b = readRegister(state);
        break;
    case F_REG_CONST4:
        a = readRegister(state);
        expectComma(state);
        b = readConst4(state);
        break;
    case F_REG_PORT:
        a = readRegister(state);
        expectComma(state);
        b = readPort(state);
        break;
    case F_REG_IMM8:
        a = readRegister(state);
        expectComma(state);
        b = readImm8(state);
        break;
    case F_LOAD16: {
        a = readRegister(state);
        expectComma(state);
        std::int32_t value = readImm16(state);
        b = value & 0xFF;
        storeSlot(state, address + 1, row - 1, a, (value >> 8) & 0xFF);
        break;
    }
    case F_LOAD_ADDR_LO:
        a = readRegister(state);
        expectComma(state);
        b = readAbsoluteTarget(state);
        storeSlot(state, address + 1, row - 1, a, b);
        break;
    default:  // F_NONE
        break;
    }
    storeSlot(state, address, row, a, b);
    if (twoWords) {
        state.lineWords[state.lineNumber] = 2;
        state.paddr += 2;
    } else {
        state.paddr += 1;
    }
}

}  // namespace

std::int32_t highestProgramAddress(const AssemblyState& state) {
    return state.maxaddr < IMAGE_SIZE - 1 ? state.maxaddr : IMAGE_SIZE - 1;
}

void assembleStatement(AssemblyState& state) {
    if (state.paddr > highestProgramAddress(state)) {
        refuseLine(state);
        return;
    }
    state.lineAddress[state.lineNumber] = -1;
    state.scanPos = 1;
    Token token = nextToken(state);

    int pendingName = 0;
    if (token.kind == TK_SYMBOL) {
        pendingName = token.value;
        token = nextToken(state);
        if (token.kind == TK_COLON) {
            if (state.symbolKinds[pendingName] != UNDEF) {
                reportError(state, "Duplicate symbol");
                return;
            }
            state.symbolValues[pendingName] = state.paddr;
            state.symbolKinds[pendingName] = PADDR;
            pendingName = 0;
            token = nextToken(state);
        }
    }

    if (token.kind == TK_END) return;  // blanks, a comment, a label or a name alone
    if (token.kind != TK_MNEMONIC) {
        reportError(state, "Invalid opcode");
        return;
    }
    OperandFormat format = MnemonicTable[token.value].format;
    switch (format) {
    case F_EQU:
    case F_REGDEF:
    case F_DS:
    case F_ORG:
    case F_PRAM:
        assembleDirective(state, format, pendingName);
        break;
    default:
        assembleInstruction(state, token.value);
        break;
    }
    // Whatever stands after the last operand is ignored.
}

#include "disassembler/disassemble.h"

#include <cstring>

#include "isa/instruction_set.h"
#include "state/report.h"

namespace {

// The highest address a target can have in a memory the text selects:
// PRAM 0 accepts targets up to 16383.
constexpr std::int32_t LABEL_ADDRESSES = 16384;
constexpr std::int32_t PRAM0_MAXADDR = LABEL_ADDRESSES - 1;
constexpr std::int32_t ORG_LIMIT = 65535;  // the largest value ORG takes
constexpr int ROW_COUNT = MAX_MNEMONIC + 1;
constexpr int LINE_SIZE = 160;        // one statement line, comment included
constexpr int LABEL_FIELD = 8;        // "L0012:  "
constexpr int MNEMONIC_FIELD = 5;     // "LOAD "
constexpr int OPERAND_FIELD = 15;     // "R15, $FFFF" and room after it
constexpr const char* BEYOND_NAME = "BEYOND";  // the DS that leaves a hex image past 65535

constexpr int rowOfFormat(OperandFormat format) {
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (MnemonicTable[row].format == format) return row;
    }
    return -1;
}
constexpr int DW_ROW = rowOfFormat(F_WORD);
constexpr int ORG_ROW = rowOfFormat(F_ORG);
constexpr int PRAM_ROW = rowOfFormat(F_PRAM);
constexpr int EQU_ROW = rowOfFormat(F_EQU);
constexpr int DS_ROW = rowOfFormat(F_DS);
static_assert(DW_ROW >= 0 && ORG_ROW >= 0 && PRAM_ROW >= 0 && EQU_ROW >= 0 && DS_ROW >= 0);

// ------------------------------------------------------------ decoding

const FormatEntry& formatOfRow(int row) { return formatOf(MnemonicTable[row].format); }

// Rows a word can be disassembled into: instructions as the user writes
// them. DW makes every word and is the fallback; directives make none; the
// second word of LDA is never written.
bool isInstructionRow(int row) {
    const FormatEntry& format = formatOfRow(row);
    return format.words > 0 && format.syntax != nullptr && format.format != F_WORD;
}

std::uint32_t fieldMask(const OperandPlace& place) {
    return ((1u << place.bits) - 1u) << (4 * place.field);
}

// Operand bits a row leaves free in its words. A target counts as wide as
// the addresses of the memory, so that LDA, whose operand is an address,
// comes before LOAD, whose operand may be any 16-bit value.
int freeBits(int row, int targetBits) {
    const FormatEntry& format = formatOfRow(row);
    int bits = 0;
    for (const OperandPlace& place : format.operands) {
        switch (place.kind) {
        case OP_NONE:
        case OP_SAME:  // repeats the operand before it: no bit of its own
            break;
        case OP_ABSOLUTE:
        case OP_ADDRESS_LOW:
            bits += targetBits;
            break;
        case OP_REGISTER:
            bits += place.bits;
            break;
        default:  // a value: in a two-word format its high part fills the second word
            bits += place.bits * format.words;
            break;
        }
    }
    return bits;
}

// The bits of a row's first word that its operands leave alone.
std::uint32_t fixedMask(int row) {
    std::uint32_t operandBits = 0;
    for (const OperandPlace& place : formatOfRow(row).operands) {
        if (place.kind != OP_NONE) operandBits |= fieldMask(place);
    }
    return ~operandBits & 0xFFFFu;
}

constexpr int NIBBLES = 16;  // the opcode nibble of a word, bits 15-12

// The order in which rows are tried: two-word pairs before single words,
// then the row that fixes the most bits of its words, ties in table order.
// For each opcode nibble the rows in that order whose first word can have
// it, so that a word is tried against a few rows, not against all.
struct DecodeOrder {
    std::int16_t rows[ROW_COUNT];
    int count;
    std::int16_t byNibble[NIBBLES][ROW_COUNT];
    int nibbleCount[NIBBLES];
};

DecodeOrder decodeOrder(std::int32_t maxaddr) {
    int targetBits = 0;
    while ((std::int32_t{1} << targetBits) <= maxaddr) ++targetBits;
    DecodeOrder order{};
    int fixed[ROW_COUNT];
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (!isInstructionRow(row)) continue;
        int words = formatOfRow(row).words;
        fixed[row] = 16 * words - freeBits(row, targetBits);
        // Insertion keeps the table order among equals.
        int at = order.count++;
        while (at > 0) {
            int before = order.rows[at - 1];
            int beforeWords = formatOfRow(before).words;
            bool goesFirst = words > beforeWords || (words == beforeWords && fixed[row] > fixed[before]);
            if (!goesFirst) break;
            order.rows[at] = order.rows[at - 1];
            --at;
        }
        order.rows[at] = static_cast<std::int16_t>(row);
    }
    for (int nibble = 0; nibble < NIBBLES; ++nibble) {
        std::uint32_t top = static_cast<std::uint32_t>(nibble) << 12;
        for (int i = 0; i < order.count; ++i) {
            int row = order.rows[i];
            std::uint32_t mask = fixedMask(row) & 0xF000u;
            if ((top & mask) == (static_cast<std::uint32_t>(MnemonicTable[row].baseWord) & mask)) {
                order.byNibble[nibble][order.nibbleCount[nibble]++] = static_cast<std::int16_t>(row);
            }
        }
    }
    return order;
}

// A statement: its row, the values of its operands as the user writes them
// (a target as the address it names) and the words it takes.
struct Statement {
    int row;
    int words;
    std::int32_t values[MAX_OPERANDS];
    std::int32_t target;  // the address a target operand names, or -1
};

// The words `row` assembles to at `address` with these operand values, by
// the layout of the format table: each operand at its field and width, and
// in the second word of a two-word format the register again and the high
// part of the value. A jump holds its distance from the next word.
void encode(int row, const std::int32_t* values, std::int32_t address, std::uint32_t* words) {
    const FormatEntry& format = formatOfRow(row);
    std::uint32_t first = static_cast<std::uint32_t>(MnemonicTable[row].baseWord);
    std::uint32_t second = format.words == 2 ? static_cast<std::uint32_t>(MnemonicTable[row - 1].baseWord) : 0;
    for (int i = 0; i < MAX_OPERANDS; ++i) {
        const OperandPlace& place = format.operands[i];
        if (place.kind == OP_NONE) continue;
        std::uint32_t value = static_cast<std::uint32_t>(place.kind == OP_SAME ? values[0] : values[i]);
        std::uint32_t mask = (1u << place.bits) - 1u;
        std::uint32_t low = value;
        if (place.kind == OP_RELATIVE) low = value - static_cast<std::uint32_t>(address + 1);
        if (place.kind == OP_COUNT8) low = value - 2;
        first += (low & mask) << (4 * place.field);
        if (format.words == 2) {
            std::uint32_t high = place.kind == OP_REGISTER ? value : value >> place.bits;
            second += (high & mask) << (4 * place.field);
        }
    }
    words[0] = first & 0xFFFFu;
    words[1] = second & 0xFFFFu;
}

// Reads the operands of `row` out of the words at `address`. True when the
// row makes exactly these words: every operand in its range, a target in
// the memory, and the statement encoding back to the same words.
bool decode(int row, const std::uint16_t* words, int available, std::int32_t address,
            std::int32_t maxaddr, Statement& statement) {
    const FormatEntry& format = formatOfRow(row);
    if (format.words > available) return false;
    std::uint32_t fixed = fixedMask(row);
    if ((words[0] & fixed) != (static_cast<std::uint32_t>(MnemonicTable[row].baseWord) & fixed)) {
        return false;
    }
    statement.row = row;
    statement.words = format.words;
    statement.target = -1;
    for (int i = 0; i < MAX_OPERANDS; ++i) {
        const OperandPlace& place = format.operands[i];
        statement.values[i] = 0;
        if (place.kind == OP_NONE || place.kind == OP_SAME) continue;
        std::uint32_t mask = (1u << place.bits) - 1u;
        std::int32_t raw = static_cast<std::int32_t>((words[0] >> (4 * place.field)) & mask);
        if (format.words == 2 && place.kind != OP_REGISTER) {
            raw |= static_cast<std::int32_t>((words[1] >> (4 * place.field)) & mask) << place.bits;
        }
        std::int32_t value = raw;
        switch (place.kind) {
        case OP_COUNT8:
            value = raw + 2;
            if (value > 255) return false;
            break;
        case OP_RELATIVE: {
            std::int32_t reach = std::int32_t{1} << (place.bits - 1);
            std::int32_t distance = raw >= reach ? raw - 2 * reach : raw;
            value = address + 1 + distance;
            break;
        }
        default:
            break;
        }
        if (isTarget(place.kind)) {
            if (value < 0 || value > maxaddr) return false;
            statement.target = value;
        }
        statement.values[i] = value;
    }
    std::uint32_t encoded[2];
    encode(row, statement.values, address, encoded);
    return encoded[0] == words[0] && (format.words == 1 || encoded[1] == words[1]);
}

Statement dataWord(std::uint16_t word) {
    Statement statement{};
    statement.row = DW_ROW;
    statement.words = 1;
    statement.values[0] = word;
    statement.target = -1;
    return statement;
}

// ------------------------------------------------------------ the plan

enum Unit : std::uint8_t {
    UNIT_NONE = 0,  // no statement: a word not given, past the program, or skipped
    UNIT_SINGLE,    // a one-word statement starts here
    UNIT_PAIR,      // a LOAD or LDA starts here
    UNIT_SECOND,    // the second word of the pair before
};

struct Plan {
    int pram;
    std::int32_t maxaddr;
    std::int32_t highest;   // the last address a statement can stand at
    std::int32_t limit;     // statements stand below it
    std::int32_t end;       // the location counter the text must leave
    std::int32_t textEnd;   // the location counter after the last statement
    DecodeOrder order;
    Unit unit[IMAGE_SIZE];
    std::int16_t row[IMAGE_SIZE];
    std::int16_t target[IMAGE_SIZE];  // -1, or the address the statement names
    bool labelled[LABEL_ADDRESSES];
    int labelCount;
};

bool startsStatement(const Plan& plan, std::int32_t address) {
    return address >= 0 && address < IMAGE_SIZE &&
           (plan.unit[address] == UNIT_SINGLE || plan.unit[address] == UNIT_PAIR);
}

// The single-word statement of a word: the first row in order that makes it.
Statement chooseSingle(const Plan& plan, const MemoryImage& memory, std::int32_t address) {
    Statement statement;
    int nibble = memory.words[address] >> 12;
    for (int i = 0; i < plan.order.nibbleCount[nibble]; ++i) {
        int row = plan.order.byNibble[nibble][i];
        if (formatOfRow(row).words != 1) continue;
        if (decode(row, &memory.words[address], 1, address, plan.maxaddr, statement)) return statement;
    }
    return dataWord(memory.words[address]);
}

void setSingle(Plan& plan, const MemoryImage& memory, std::int32_t address) {
    Statement statement = chooseSingle(plan, memory, address);
    plan.unit[address] = UNIT_SINGLE;
    plan.row[address] = static_cast<std::int16_t>(statement.row);
    plan.target[address] = static_cast<std::int16_t>(statement.target);
}

// True when some two-word row makes the words at `address`; LOAD makes
// every pair of an LDL and an LDH of one register.
bool pairAt(const Plan& plan, const MemoryImage& memory, std::int32_t address) {
    if (address + 1 >= plan.limit || !memory.given[address] || !memory.given[address + 1]) return false;
    Statement statement;
    int nibble = memory.words[address] >> 12;
    for (int i = 0; i < plan.order.nibbleCount[nibble]; ++i) {
        int row = plan.order.byNibble[nibble][i];
        if (formatOfRow(row).words != 2) break;  // the pairs come first
        if (decode(row, &memory.words[address], 2, address, plan.maxaddr, statement)) return true;
    }
    return false;
}

void setLimits(Plan& plan, const MemoryImage& memory) {
    plan.pram = pramOf(memory);
    plan.maxaddr = plan.pram == 0 ? PRAM0_MAXADDR : plan.pram * BLOCK_RAM_WORDS - 1;
    plan.highest = plan.maxaddr < IMAGE_SIZE - 1 ? plan.maxaddr : IMAGE_SIZE - 1;
    if (memory.format == MF_ORX) {
        // The image ends where the file does. Past the 4096 words of the
        // image, and over the run of 8000 words below them, only an ORG can
        // have taken the location counter.
        plan.end = memory.depth;
        plan.limit = memory.depth;
        if (memory.depth > IMAGE_SIZE) {
            plan.limit = IMAGE_SIZE;
            while (plan.limit > 0 && memory.words[plan.limit - 1] == NEVER_WRITTEN_WORD) --plan.limit;
        }
    } else {
        // A word never written reads 0 from the final location counter on:
        // the program ends after its last word that is not 0.
        plan.end = 0;
        for (std::int32_t address = 0; address < IMAGE_SIZE; ++address) {
            if (memory.given[address] && memory.words[address] != 0) plan.end = address + 1;
        }
        plan.limit = plan.end;
    }
}

void addLabel(Plan& plan, std::int32_t address) {
    if (!plan.labelled[address]) {
        plan.labelled[address] = true;
        ++plan.labelCount;
    }
}

// Jump and CALL targets become labels, as many as the symbol table holds
// (the lowest addresses first); a jump whose target finds no room is a DW.
void labelJumpTargets(Plan& plan) {
    static_assert(LABEL_ADDRESSES <= 32768, "targets are kept in 16 bits");
    for (std::int32_t address = 0; address < plan.limit; ++address) {
        if (plan.unit[address] == UNIT_SINGLE && plan.target[address] >= 0) {
            plan.labelled[plan.target[address]] = true;
        }
    }
    plan.labelCount = 0;
    for (std::int32_t address = 0; address < LABEL_ADDRESSES; ++address) {
        if (!plan.labelled[address]) continue;
        if (plan.labelCount == LABEL_LIMIT) {
            plan.labelled[address] = false;
        } else {
            ++plan.labelCount;
        }
    }
    for (std::int32_t address = 0; address < plan.limit; ++address) {
        if (plan.unit[address] == UNIT_SINGLE && plan.target[address] >= 0 &&
            !plan.labelled[plan.target[address]]) {
            plan.row[address] = DW_ROW;
            plan.target[address] = -1;
        }
    }
}

// A jump into the second word of a pair shows that the two words are two
// statements: the pair is split, so that the label can stand there.
void splitPairsAtLabels(Plan& plan, const MemoryImage& memory) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int32_t address = 0; address + 1 < plan.limit; ++address) {
            if (plan.unit[address] != UNIT_PAIR || !plan.labelled[address + 1]) continue;
            for (std::int32_t part = address; part <= address + 1; ++part) {
                setSingle(plan, memory, part);
                std::int32_t target = plan.target[part];
                if (target < 0 || plan.labelled[target]) continue;
                if (plan.labelCount == LABEL_LIMIT) {
                    plan.row[part] = DW_ROW;
                    plan.target[part] = -1;
                } else {
                    addLabel(plan, target);
                    changed = true;
                }
            }
        }
    }
}

void findTextEnd(Plan& plan) {
    plan.textEnd = 0;
    for (std::int32_t address = 0; address < plan.limit; ++address) {
        if (plan.unit[address] == UNIT_SINGLE) plan.textEnd = address + 1;
        if (plan.unit[address] == UNIT_PAIR) plan.textEnd = address + 2;
    }
}

bool endLabelFits(const Plan& plan) { return plan.textEnd <= plan.highest; }

// The row of the pair at `address`: one that names an address only where it
// is labelled already or, with `mayLabel`, where a label can go.
void choosePair(Plan& plan, const MemoryImage& memory, std::int32_t address, bool mayLabel) {
    Statement statement;
    int nibble = memory.words[address] >> 12;
    for (int i = 0; i < plan.order.nibbleCount[nibble]; ++i) {
        int row = plan.order.byNibble[nibble][i];
        if (formatOfRow(row).words != 2 ||
            !decode(row, &memory.words[address], 2, address, plan.maxaddr, statement)) {
            continue;
        }
        std::int32_t target = statement.target;
        if (target >= 0 && !plan.labelled[target]) {
            bool placed = startsStatement(plan, target) ||
                          (target == plan.textEnd && endLabelFits(plan));
            if (!mayLabel || !placed || plan.labelCount == LABEL_LIMIT) continue;
            addLabel(plan, target);
        }
        plan.row[address] = static_cast<std::int16_t>(row);
        plan.target[address] = static_cast<std::int16_t>(target);
        return;
    }
}

// LDA where the address it loads is that of a statement or of the end of
// the text, or already carries a label; LOAD otherwise, so that a constant
// that happens to be a valid address does not put a label into the data.
void choosePairs(Plan& plan, const MemoryImage& memory) {
    for (std::int32_t address = 0; address + 1 < plan.limit; ++address) {
        if (plan.unit[address] == UNIT_PAIR) choosePair(plan, memory, address, true);
    }
}

void buildPlan(Plan& plan, const MemoryImage& memory) {
    std::memset(&plan, 0, sizeof plan);
    setLimits(plan, memory);
    plan.order = decodeOrder(plan.maxaddr);
    for (std::int32_t address = 0; address < IMAGE_SIZE; ++address) plan.target[address] = -1;
    for (std::int32_t address = 0; address < plan.limit;) {
        if (!memory.given[address]) {
            ++address;
        } else if (pairAt(plan, memory, address)) {
            plan.unit[address] = UNIT_PAIR;
            plan.unit[address + 1] = UNIT_SECOND;
            address += 2;
        } else {
            setSingle(plan, memory, address);
            ++address;
        }
    }
    labelJumpTargets(plan);
    splitPairsAtLabels(plan, memory);
    findTextEnd(plan);
    choosePairs(plan, memory);
}

// ------------------------------------------------------------ the text

struct Text {
    TextChannel* out;  // null while the lines are only counted
    int lines;
    char line[LINE_SIZE];
    int used;
};

void put(Text& text, const char* chars, int length) {
    for (int i = 0; i < length && text.used < LINE_SIZE; ++i) text.line[text.used++] = chars[i];
}
void put(Text& text, const char* chars) { put(text, chars, static_cast<int>(std::strlen(chars))); }
void padTo(Text& text, int column) {
    while (text.used < column) text.line[text.used++] = ' ';
}
void putHex(Text& text, std::int32_t value, int digits) {
    for (int digit = digits - 1; digit >= 0; --digit) {
        char c = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
        put(text, &c, 1);
    }
}
void putHex4(Text& text, std::int32_t value) { putHex(text, value, 4); }
void putDecimal(Text& text, std::int32_t value) {
    char digits[DECIMAL_SIZE];
    put(text, digits, formatDecimal(value, digits));
}
void putLabel(Text& text, std::int32_t address) {
    put(text, "L");
    putHex4(text, address);
}
void endLine(Text& text) {
    if (text.out != nullptr) {
        writeChars(*text.out, text.line, text.used);
        writeLineEnd(*text.out);
    }
    ++text.lines;
    text.used = 0;
}

// A comment line; bytes that would break the line or not print are shown as '?'.
void commentLine(Text& text, const char* before, const char* name, const char* after) {
    if (text.out != nullptr) {
        writeText(*text.out, before);
        for (const char* c = name; *c != '\0'; ++c) {
            unsigned char byte = static_cast<unsigned char>(*c);
            writeChar(*text.out, byte < ' ' || byte == 127 ? '?' : *c);
        }
        writeText(*text.out, after);
        writeLineEnd(*text.out);
    }
    ++text.lines;
}

void directiveLine(Text& text, const char* name, int row, const char* operand) {
    put(text, name);
    padTo(text, LABEL_FIELD);
    put(text, MnemonicTable[row].name);
    padTo(text, LABEL_FIELD + MNEMONIC_FIELD);
    put(text, operand);
    endLine(text);
}

void putOperands(Text& text, const Statement& statement) {
    const FormatEntry& format = formatOfRow(statement.row);
    bool first = true;
    for (int i = 0; i < MAX_OPERANDS; ++i) {
        const OperandPlace& place = format.operands[i];
        if (place.kind == OP_NONE || place.kind == OP_SAME) continue;
        if (!first) put(text, ", ");
        first = false;
        std::int32_t value = statement.values[i];
        switch (place.kind) {
        case OP_REGISTER:
            put(text, RegisterNames[value & MAX_REGISTER]);
            break;
        case OP_CONST4:
        case OP_PORT:
        case OP_COUNT8:
            putDecimal(text, value);
            break;
        case OP_IMM8:
            put(text, "$");
            putHex(text, value, 2);
            break;
        case OP_IMM16:
            put(text, "$");
            putHex4(text, value);
            break;
        default:  // a target
            putLabel(text, value);
            break;
        }
    }
}

void statementLine(Text& text, const Plan& plan, const MemoryImage& memory, std::int32_t address) {
    if (text.out == nullptr) {  // only counted
        ++text.lines;
        return;
    }
    Statement statement;
    int row = plan.row[address];
    if (row == DW_ROW ||
        !decode(row, &memory.words[address], plan.unit[address] == UNIT_PAIR ? 2 : 1, address,
                plan.maxaddr, statement)) {
        statement = dataWord(memory.words[address]);
    }
    if (plan.labelled[address]) {
        putLabel(text, address);
        put(text, ":");
    }
    padTo(text, LABEL_FIELD);
    put(text, MnemonicTable[statement.row].name);
    padTo(text, LABEL_FIELD + MNEMONIC_FIELD);
    putOperands(text, statement);
    padTo(text, LABEL_FIELD + MNEMONIC_FIELD + OPERAND_FIELD);
    if (text.used == LABEL_FIELD + MNEMONIC_FIELD + OPERAND_FIELD && text.line[text.used - 1] != ' ') {
        put(text, " ");
    }
    put(text, "; ");
    putHex4(text, address);
    put(text, ":");
    for (int i = 0; i < statement.words; ++i) {
        put(text, " ");
        putHex4(text, memory.words[address + i]);
    }
    endLine(text);
}

// "$XXXX", in a buffer of at least 6 characters.
const char* hexOperand(std::int32_t value, char* operand) {
    operand[0] = '$';
    for (int digit = 0; digit < 4; ++digit) operand[4 - digit] = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
    operand[5] = '\0';
    return operand;
}

void orgLine(Text& text, std::int32_t address) {
    char operand[6];
    directiveLine(text, "", ORG_ROW, hexOperand(address, operand));
}

// The address a lone word is decoded at: any jump distance reaches from it
// to an address that a PRAM 0 memory holds.
constexpr std::int32_t LONE_WORD_ADDRESS = LABEL_ADDRESSES / 2;

// A jump's target as its distance from the jump: ".", ".+n" or ".-n".
void putDistance(Text& text, std::int32_t distance) {
    put(text, ".");
    if (distance == 0) return;
    put(text, distance > 0 ? "+" : "-");
    putDecimal(text, distance > 0 ? distance : -distance);
}

void loneWordLine(Text& text, std::uint16_t word) {
    DecodeOrder order = decodeOrder(PRAM0_MAXADDR);
    int nibble = word >> 12;
    Statement statement = dataWord(word);
    for (int i = 0; i < order.nibbleCount[nibble]; ++i) {
        int row = order.byNibble[nibble][i];
        if (formatOfRow(row).words == 1 &&
            decode(row, &word, 1, LONE_WORD_ADDRESS, PRAM0_MAXADDR, statement)) {
            break;
        }
        statement = dataWord(word);
    }
    put(text, MnemonicTable[statement.row].name);
    const FormatEntry& format = formatOfRow(statement.row);
    if (format.format == F_RELATIVE) {
        put(text, " ");
        putDistance(text, statement.target - LONE_WORD_ADDRESS);
    } else if (format.operands[0].kind != OP_NONE) {
        put(text, " ");
        putOperands(text, statement);
    }
    // The rows of two words whose first word this can be, by their fixed bits.
    bool first = true;
    for (int i = 0; i < order.nibbleCount[nibble]; ++i) {
        int row = order.byNibble[nibble][i];
        if (formatOfRow(row).words != 2) break;  // the pairs come first
        std::uint32_t fixed = fixedMask(row);
        if ((word & fixed) != (static_cast<std::uint32_t>(MnemonicTable[row].baseWord) & fixed)) continue;
        put(text, first ? " ; may start " : " or ");
        put(text, MnemonicTable[row].name);
        first = false;
    }
}

// Writes (or, without a channel, counts) the lines of the text.
int writeText(Text& text, const Plan& plan, const MemoryImage& memory, const char* path,
              bool nameHeader) {
    text.lines = 0;
    text.used = 0;
    if (nameHeader) commentLine(text, "; ", path, "");
    bool blockRam = memory.format == MF_UCF || memory.format == MF_XDC;
    if (blockRam && std::strcmp(memory.instance, "pgmram") != 0) {
        commentLine(text, "; block RAM instance ", memory.instance, "");
    }
    char number[DECIMAL_SIZE + 1];
    number[formatDecimal(plan.pram, number)] = '\0';
    directiveLine(text, "", PRAM_ROW, number);

    bool endLabel = endLabelFits(plan) && plan.labelled[plan.textEnd];
    for (std::int32_t address = 0; address < LABEL_ADDRESSES; ++address) {
        if (!plan.labelled[address] || startsStatement(plan, address)) continue;
        if (endLabel && address == plan.textEnd) continue;
        char name[6];
        char value[6];
        hexOperand(address, name);
        name[0] = 'L';
        directiveLine(text, name, EQU_ROW, hexOperand(address, value));
    }

    std::int32_t counter = 0;
    for (std::int32_t address = 0; address < plan.limit; ++address) {
        if (!startsStatement(plan, address)) continue;
        if (counter != address) orgLine(text, address);
        statementLine(text, plan, memory, address);
        counter = address + (plan.unit[address] == UNIT_PAIR ? 2 : 1);
    }
    if (endLabel) {
        putLabel(text, plan.textEnd);
        put(text, ":");
        endLine(text);
    }
    if (counter != plan.end) {
        if (plan.end <= ORG_LIMIT) {
            orgLine(text, plan.end);
        } else {
            // ORG takes 16 bits: a DS from the last address of the image
            // reaches further.
            orgLine(text, IMAGE_SIZE - 1);
            char count[6];
            directiveLine(text, BEYOND_NAME, DS_ROW, hexOperand(plan.end - (IMAGE_SIZE - 1), count));
        }
    }
    return text.lines;
}

// Takes away up to `excess` labels that cost a line of their own (an EQU, or
// the label line at the end of the text), the highest first: the jumps and
// CALLs that name them become DW, an LDA becomes LOAD. The words stay the
// same; only their reading is poorer. False when there is none to take.
bool dropLabels(Plan& plan, const MemoryImage& memory, int excess) {
    int dropped = 0;
    for (std::int32_t label = LABEL_ADDRESSES - 1; label >= 0 && dropped < excess; --label) {
        if (!plan.labelled[label] || startsStatement(plan, label)) continue;
        plan.labelled[label] = false;
        --plan.labelCount;
        ++dropped;
        for (std::int32_t address = 0; address < plan.limit; ++address) {
            if (plan.target[address] != label) continue;
            if (plan.unit[address] == UNIT_PAIR) {
                choosePair(plan, memory, address, false);
            } else {
                plan.row[address] = DW_ROW;
                plan.target[address] = -1;
            }
        }
    }
    return dropped > 0;
}

// Runs of never-written words below the end read 8000 without a statement:
// when the text has more lines than a source can, the longest runs of
// statements that make 8000 are left to an ORG. Where that is not enough,
// labels that take lines of their own go.
bool fitLines(Plan& plan, const MemoryImage& memory, Text& text, const char* path, bool nameHeader) {
    for (;;) {
        if (writeText(text, plan, memory, path, nameHeader) <= TEXT_LINE_LIMIT) return true;
        std::int32_t bestStart = -1;
        std::int32_t bestLength = 1;  // a run of one saves no line
        for (std::int32_t address = 0; address < plan.limit;) {
            std::int32_t length = 0;
            while (address + length < plan.limit && plan.unit[address + length] == UNIT_SINGLE &&
                   memory.words[address + length] == NEVER_WRITTEN_WORD) {
                ++length;
            }
            if (length > bestLength) {
                bestStart = address;
                bestLength = length;
            }
            address += length > 0 ? length : 1;
        }
        if (bestStart < 0) {
            if (dropLabels(plan, memory, text.lines - TEXT_LINE_LIMIT)) continue;
            return false;
        }
        for (std::int32_t address = bestStart; address < bestStart + bestLength; ++address) {
            plan.unit[address] = UNIT_NONE;
        }
        findTextEnd(plan);
    }
}

}  // namespace

int pramOf(const MemoryImage& memory) { return memory.pram; }

int disassembleMemory(AssemblyState& state, const MemoryImage& memory, const char* path,
                      TextChannel& out, bool nameHeader) {
    Plan plan;  // some 40 KB, for this call only
    buildPlan(plan, memory);
    Text text{};
    if (!fitLines(plan, memory, text, path, nameHeader)) {
        reportFileError(state, path, 0, MSG_TOO_MANY_TEXT_LINES,
                        {decimalArgument(text.lines), decimalArgument(TEXT_LINE_LIMIT)});
        return READ_BAD_INPUT;
    }
    text.out = &out;
    writeText(text, plan, memory, path, nameHeader);
    return READ_OK;
}

int readProgramMemory(AssemblyState& state, const char* path, const char* instance,
                      MemoryFormat format, MemoryImage& memory) {
    return readMemoryImage(state, state.memoryFile, path, instance, format, memory);
}

int disassembleFile(AssemblyState& state, const char* path, const char* instance, TextChannel& out,
                    bool nameHeader) {
    MemoryImage memory;
    int status = readProgramMemory(state, path, instance, MF_AUTO, memory);
    if (status != READ_OK) return status;
    return disassembleMemory(state, memory, path, out, nameHeader);
}

int decodeWordText(std::uint16_t word, char* out) {
    static_assert(DECODED_WORD_SIZE <= LINE_SIZE);
    Text text{};
    loneWordLine(text, word);
    int length = text.used < DECODED_WORD_SIZE ? text.used : DECODED_WORD_SIZE - 1;
    std::memcpy(out, text.line, static_cast<std::size_t>(length));
    out[length] = '\0';
    return length;
}

void decodeLines(Console& console) {
    constexpr int WORD_LINE_SIZE = 80;  // more than any value a 16-bit trace shows
    char line[WORD_LINE_SIZE];
    int length;
    while ((length = consoleReadLine(console, line, WORD_LINE_SIZE)) >= 0) {
        bool bad = length == WORD_LINE_SIZE;  // cut: longer than any word
        int start = 0;
        while (start < length && (line[start] == ' ' || line[start] == '\t')) ++start;
        while (length > start && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
        std::uint32_t value = 0;
        bool undefined = false;
        for (int i = start; i < length && !bad; ++i) {
            int c = static_cast<unsigned char>(line[i]);
            if (c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
                undefined = true;
            } else if (isHexDigit(c)) {
                value = 16 * value + static_cast<std::uint32_t>(hexValue(c));
                bad = value > 0xFFFF;
            } else {
                bad = true;
            }
        }
        char text[DECODED_WORD_SIZE];
        if (bad) {
            consoleText(console, "not a 16-bit word in hex");
        } else if (undefined) {
            consoleText(console, "X or Z bits: no instruction");
        } else if (start < length) {
            consoleChars(console, text, decodeWordText(static_cast<std::uint16_t>(value), text));
        }
        consoleChars(console, "\n", 1);
        consoleFlush(console);
        if (consoleFailed(console)) return;
    }
}

// The ORVEX instruction set as the assembler knows it: the register names,
// the mnemonic table with base words and operand formats, and the layout of
// an instruction word. Constant data only; the tokenizer searches the names,
// the statement assembler dispatches on the formats, encoding adds the fields.
#pragma once

#include <cstdint>
#include <iterator>

constexpr int MAX_REGISTER = 15;
constexpr int MAX_MNEMONIC = 120;

constexpr const char* RegisterNames[] = {
    "R0", "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
    "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15",
};
static_assert(std::size(RegisterNames) == MAX_REGISTER + 1);

// What follows a mnemonic in a statement and where its operands go.
// Codes 13, 14 and 17 are not used.
enum OperandFormat : std::int32_t {
    F_EQU = 0,            // name EQU value16         no word
    F_REGDEF = 1,         // name REG register        no word
    F_DS = 2,             // name DS count16          no word
    F_ORG = 3,            // ORG address16            no word
    F_REPEAT = 4,         // REP count8               A = count - 2
    F_WORD = 5,           // DW value16               A = value
    F_RELATIVE = 6,       // Jcc label                A = 9-bit offset from the next word
    F_ABSOLUTE = 7,       // CALL label               A = address
    F_NONE = 8,           // op                       no fields
    F_REG = 9,            // op r                     A = r
    F_REG_DUP = 10,       // op r                     A = B = r
    F_REG_REG = 11,       // op r, s                  A = r, B = s
    F_REG_CONST4 = 12,    // op r, const4             A = r, B = const
    F_REG_PORT = 15,      // op r, port7              A = r, B = port
    F_REG_IMM8 = 16,      // op r, value8             A = r, B = value
    F_LOAD16 = 18,        // LOAD r, value16          two words: LDL r, low; LDH r, high
    F_LOAD_ADDR_LO = 19,  // LDA r, label             two words: low and high byte of the address
    F_LOAD_ADDR_HI = 20,  // second word of LDA, never written in source
    F_PRAM = 21,          // PRAM selector8           no word
};

struct MnemonicEntry {
    const char* name;
    std::int32_t baseWord;
    OperandFormat format;
};

// What one operand is, as the user writes it; each kind has one reader.
enum OperandKind : std::uint8_t {
    OP_NONE = 0,
    OP_REGISTER,      // R0-R15 or a REG name
    OP_SAME,          // no text: the operand before it, stored a second time
    OP_CONST4,        // 0-15, or a DATA name of such a value
    OP_PORT,          // 0-127, or a DATA name of such a value
    OP_IMM8,          // -128 to 255, or a DATA or DADDR name; the low 8 bits
    OP_COUNT8,        // a repeat count 2-255, read as OP_IMM8; stored minus 2
    OP_IMM16,         // -32768 to 65535, or a DATA or DADDR name; the low 16 bits
    OP_RELATIVE,      // a label; the 9-bit distance from the next word
    OP_ABSOLUTE,      // a label; its address
    OP_ADDRESS_LOW,   // a label; the low byte of its address
    OP_ADDRESS_HIGH,  // a label; the high byte of its address
};

// Where an operand goes: into fieldA (bit 0 up) or fieldB (bit 4 up), how
// many bits it takes there, and the letter the reference draws them with.
struct OperandPlace {
    OperandKind kind;
    std::int8_t field;  // 0: fieldA, 1: fieldB
    std::int8_t bits;
    char letter;
};

constexpr int MAX_OPERANDS = 2;

// One row per operand format, at the index of its code. A two-word format
// keeps the register in the second word and puts the high byte of its value
// or address where the first word has the low byte; the second word's row is
// the one just before the mnemonic's own.
struct FormatEntry {
    OperandFormat format;
    const char* syntax;  // the operands as the reference writes them
    std::int8_t words;   // 0 for a directive
    OperandPlace operands[MAX_OPERANDS];
    const char* targetText;  // how address resolution names a target operand
};

constexpr OperandPlace NO_OPERAND = {OP_NONE, 0, 0, ' '};

constexpr FormatEntry FormatTable[] = {
    // format          syntax        words operands
    {F_EQU,            "name EQU v", 0, {{OP_IMM16, 0, 16, 'v'}, NO_OPERAND}, nullptr},
    {F_REGDEF,         "name REG r", 0, {{OP_REGISTER, 0, 4, 'r'}, NO_OPERAND}, nullptr},
    {F_DS,             "name DS v",  0, {{OP_IMM16, 0, 16, 'v'}, NO_OPERAND}, nullptr},
    {F_ORG,            "v",          0, {{OP_IMM16, 0, 16, 'v'}, NO_OPERAND}, nullptr},
    {F_REPEAT,         "n",          1, {{OP_COUNT8, 0, 8, 'c'}, NO_OPERAND}, nullptr},
    {F_WORD,           "v",          1, {{OP_IMM16, 0, 16, 'v'}, NO_OPERAND}, nullptr},
    {F_RELATIVE,       "label",      1, {{OP_RELATIVE, 0, 9, 'o'}, NO_OPERAND},
     "Relative address "},
    {F_ABSOLUTE,       "label",      1, {{OP_ABSOLUTE, 0, 16, 'a'}, NO_OPERAND},
     "Absolute address "},
    {F_NONE,           "",           1, {NO_OPERAND, NO_OPERAND}, nullptr},
    {F_REG,            "r",          1, {{OP_REGISTER, 0, 4, 'r'}, NO_OPERAND}, nullptr},
    {F_REG_DUP,        "r",          1, {{OP_REGISTER, 0, 4, 'r'}, {OP_SAME, 1, 4, 'r'}}, nullptr},
    {F_REG_REG,        "r, s",       1, {{OP_REGISTER, 0, 4, 'r'}, {OP_REGISTER, 1, 4, 's'}}, nullptr},
    {F_REG_CONST4,     "r, k",       1, {{OP_REGISTER, 0, 4, 'r'}, {OP_CONST4, 1, 4, 'k'}}, nullptr},
    {static_cast<OperandFormat>(13), nullptr, 0, {NO_OPERAND, NO_OPERAND}, nullptr},
    {static_cast<OperandFormat>(14), nullptr, 0, {NO_OPERAND, NO_OPERAND}, nullptr},
    {F_REG_PORT,       "r, p",       1, {{OP_REGISTER, 0, 4, 'r'}, {OP_PORT, 1, 7, 'p'}}, nullptr},
    {F_REG_IMM8,       "r, b",       1, {{OP_REGISTER, 0, 4, 'r'}, {OP_IMM8, 1, 8, 'b'}}, nullptr},
    {static_cast<OperandFormat>(17), nullptr, 0, {NO_OPERAND, NO_OPERAND}, nullptr},
    {F_LOAD16,         "r, v",       2, {{OP_REGISTER, 0, 4, 'r'}, {OP_IMM16, 1, 8, 'l'}}, nullptr},
    {F_LOAD_ADDR_LO,   "r, label",   2, {{OP_REGISTER, 0, 4, 'r'}, {OP_ADDRESS_LOW, 1, 8, 'l'}},
     "Lower half of address "},
    // Only ever the second word of LDA: never written in source.
    {F_LOAD_ADDR_HI,   nullptr,      0, {{OP_REGISTER, 0, 4, 'r'}, {OP_ADDRESS_HIGH, 1, 8, 'h'}},
     "Upper half of address "},
    {F_PRAM,           "b",          0, {{OP_IMM8, 0, 8, 'b'}, NO_OPERAND}, nullptr},
};

constexpr const FormatEntry& formatOf(OperandFormat format) { return FormatTable[format]; }

// A target names a label: it stays a symbol index until address resolution.
constexpr bool isTarget(OperandKind kind) { return kind >= OP_RELATIVE; }

// An instruction word is baseWord + fieldA + 16*fieldB + 256*fieldC:
//   15      12 11       8 7        4 3        0
//  +----------+----------+----------+----------+
//  |  opcode  |  fieldC  |  fieldB  |  fieldA  |   (wide formats let a field run on upwards:
//  +----------+----------+----------+----------+    the byte of IMM8 and LOAD in bits 4-11,
//                                                   the port in 4-10, the jump offset in 0-8)
// A two-word statement stores the row just before its own as its second
// word, so those pairs keep their places.
constexpr MnemonicEntry MnemonicTable[] = {
    // name     baseWord  format
    {"LDL",    0x8000,   F_REG_IMM8},            //   0
    {"LDH",    0x9000,   F_REG_IMM8},            //   1  ORDER: just before LOAD, whose second word it is
    {"LOAD",   0x8000,   F_LOAD16},              //   2
    {" ",      0x9000,   F_LOAD_ADDR_HI},        //   3  ORDER: just before LDA, whose second word it is
    {"LDA",    0x8000,   F_LOAD_ADDR_LO},        //   4
    {"EQU",    0x0000,   F_EQU},                 //   5
    {"REG",    0x0000,   F_REGDEF},              //   6
    {"DS",     0x0000,   F_DS},                  //   7
    {"ORG",    0x0000,   F_ORG},                 //   8
    {"PRAM",   0x0000,   F_PRAM},                //   9
    {"DW",     0x0000,   F_WORD},                //  10
    {"CALL",   0x0000,   F_ABSOLUTE},            //  11
    {"JMP",    0x4000,   F_RELATIVE},            //  12
    {"JL",     0x4400,   F_RELATIVE},            //  13
    {"JT",     0x4400,   F_RELATIVE},            //  14
    {"JNL",    0x4600,   F_RELATIVE},            //  15
    {"JF",     0x4600,   F_RELATIVE},            //  16
    {"JZ",     0x4800,   F_RELATIVE},            //  17
    {"JNZ",    0x4A00,   F_RELATIVE},            //  18
    {"JC",     0x4C00,   F_RELATIVE},            //  19
    {"JAGE",   0x4C00,   F_RELATIVE},            //  20
    {"JBLE",   0x4C00,   F_RELATIVE},            //  21
    {"JNC",    0x4E00,   F_RELATIVE},            //  22
    {"JALT",   0x4E00,   F_RELATIVE},            //  23
    {"JBGT",   0x4E00,   F_RELATIVE},            //  24
    {"RET",    0x5000,   F_NONE},                //  25
    {"RL",     0x5400,   F_NONE},                //  26
    {"RNL",    0x5600,   F_NONE},                //  27
    {"RZ",     0x5800,   F_NONE},                //  28
    {"RNZ",    0x5A00,   F_NONE},                //  29
    {"RC",     0x5C00,   F_NONE},                //  30
    {"RAGE",   0x5C00,   F_NONE},                //  31
    {"RBLE",   0x5C00,   F_NONE},                //  32
    {"RNC",    0x5E00,   F_NONE},                //  33
    {"RALT",   0x5E00,   F_NONE},                //  34
    {"RBGT",   0x5E00,   F_NONE},                //  35
    {"LOOP",   0x5100,   F_NONE},                //  36
    {"LL",     0x5500,   F_NONE},                //  37
    {"LNL",    0x5700,   F_NONE},                //  38
    {"LZ",     0x5900,   F_NONE},                //  39
    {"LNZ",    0x5B00,   F_NONE},                //  40
    {"LC",     0x5D00,   F_NONE},                //  41
    {"LAGE",   0x5D00,   F_NONE},                //  42
    {"LBLE",   0x5D00,   F_NONE},                //  43
    {"LNC",    0x5F00,   F_NONE},                //  44
    {"LALT",   0x5F00,   F_NONE},                //  45
    {"LBGT",   0x5F00,   F_NONE},                //  46
    {"MARK",   0x6000,   F_NONE},                //  47
    {"REP",    0x6800,   F_REPEAT},              //  48
    {"UMUL",   0xA000,   F_REG_REG},             //  49
    {"UMLN",   0xA100,   F_REG_REG},             //  50
    {"UMAC",   0xA200,   F_REG_REG},             //  51
    {"UMSB",   0xA300,   F_REG_REG},             //  52
    {"MUL",    0xA400,   F_REG_REG},             //  53
    {"MULN",   0xA500,   F_REG_REG},             //  54
    {"MAC",    0xA600,   F_REG_REG},             //  55
    {"MSUB",   0xA700,   F_REG_REG},             //  56
    {"FDIV",   0xA800,   F_NONE},                //  57
    {"IDIV",   0xA900,   F_REG_REG},             //  58
    {"TST",    0xAC00,   F_REG_CONST4},          //  59
    {"CLL",    0xAD00,   F_NONE},                //  60
    {"STL",    0xAD10,   F_NONE},                //  61
    {"CLC",    0xAE00,   F_NONE},                //  62
    {"STC",    0xAE10,   F_NONE},                //  63
    {"CMP",    0xB300,   F_REG_REG},             //  64
    {"CMPC",   0xB500,   F_REG_REG},             //  65
    {"CPI",    0xB700,   F_REG_CONST4},          //  66
    {"CPZ",    0xB700,   F_REG},                 //  67
    {"OUT",    0xB800,   F_REG_PORT},            //  68
    {"IN",     0xC000,   F_REG_PORT},            //  69
    {"WR",     0xC900,   F_REG_REG},             //  70
    {"RD",     0xCA00,   F_REG_REG},             //  71
    {"XCHG",   0xCB00,   F_REG_REG},             //  72
    {"ADZ",    0xD000,   F_REG_REG},             //  73
    {"NEG",    0xD100,   F_REG_REG},             //  74
    {"ADD",    0xD200,   F_REG_REG},             //  75
    {"SUB",    0xD300,   F_REG_REG},             //  76
    {"ADC",    0xD400,   F_REG_REG},             //  77
    {"SBC",    0xD500,   F_REG_REG},             //  78
    {"ADI",    0xD600,   F_REG_CONST4},          //  79
    {"SUI",    0xD700,   F_REG_CONST4},          //  80
    {"INC",    0xD610,   F_REG},                 //  81
    {"DEC",    0xD710,   F_REG},                 //  82
    {"MOV",    0xD800,   F_REG_REG},             //  83
    {"CNEG",   0xDB00,   F_REG_REG},             //  84
    {"CADD",   0xDC00,   F_REG_REG},             //  85
    {"CSUB",   0xDF00,   F_REG_REG},             //  86
    {"NOT",    0xE000,   F_REG_REG},             //  87
    {"AND",    0xE100,   F_REG_REG},             //  88
    {"OR",     0xE200,   F_REG_REG},             //  89
    {"NOP",    0xE200,   F_NONE},                //  90
    {"XOR",    0xE300,   F_REG_REG},             //  91
    {"CLR",    0xE300,   F_REG_DUP},             //  92
    {"MASK",   0xE400,   F_REG_CONST4},          //  93
    {"RST",    0xE500,   F_REG_CONST4},          //  94
    {"SET",    0xE600,   F_REG_CONST4},          //  95
    {"INV",    0xE700,   F_REG_CONST4},          //  96
    {"MLLS",   0xE800,   F_REG_REG},             //  97
    {"MHLS",   0xE900,   F_REG_REG},             //  98
    {"SXL",    0xE800,   F_REG_DUP},             //  99
    {"SXH",    0xE900,   F_REG_DUP},             // 100
    {"INS4",   0xEA00,   F_REG_REG},             // 101
    {"INS8",   0xEB00,   F_REG_REG},             // 102
    {"IN12",   0xEC00,   F_REG_REG},             // 103
    {"ROR4",   0xEA00,   F_REG_DUP},             // 104
    {"SWAP",   0xEB00,   F_REG_DUP},             // 105
    {"ROL4",   0xEC00,   F_REG_DUP},             // 106
    {"REV",    0xED00,   F_REG_REG},             // 107
    {"SHR",    0xEE00,   F_REG_CONST4},          // 108
    {"SHL",    0xEF00,   F_REG_CONST4},          // 109
    {"ROR",    0xEE00,   F_REG},                 // 110
    {"ROL",    0xEF50,   F_REG},                 // 111
    {"RRC",    0xEE80,   F_REG},                 // 112
    {"RLC",    0xEF90,   F_REG},                 // 113
    {"LSR",    0xEEC0,   F_REG},                 // 114
    {"LSL",    0xEFD0,   F_REG},                 // 115
    {"ASR",    0xEE40,   F_REG},                 // 116
    {"LPL",    0xF000,   F_REG},                 // 117
    {"LPH",    0xF100,   F_REG},                 // 118
    {"LQ",     0xF200,   F_REG},                 // 119
    {"LR",     0xF300,   F_REG},                 // 120
};
static_assert(std::size(MnemonicTable) == MAX_MNEMONIC + 1);

namespace instruction_set_checks {
constexpr bool formatsAtTheirCodes() {
    for (int code = 0; code < static_cast<int>(std::size(FormatTable)); ++code) {
        if (FormatTable[code].format != code) return false;
    }
    return true;
}
static_assert(formatsAtTheirCodes(), "FormatTable holds each format at the index of its code");

// Every mnemonic's format has a row, and its base word is zero wherever an
// operand goes, so that adding the fields never carries into the opcode.
constexpr bool operandBitsFree() {
    for (const MnemonicEntry& entry : MnemonicTable) {
        const FormatEntry& format = FormatTable[entry.format];
        if (format.format != entry.format) return false;
        for (const OperandPlace& place : format.operands) {
            if (place.kind == OP_NONE) continue;
            std::int32_t mask = ((1 << place.bits) - 1) << (4 * place.field);
            if ((entry.baseWord & mask & 0xFFFF) != 0) return false;
        }
    }
    return true;
}
static_assert(operandBitsFree());
}  // namespace instruction_set_checks

constexpr int MNEMONIC_LDH = 1;
constexpr int MNEMONIC_LOAD = 2;
constexpr int MNEMONIC_LDA_HIGH = 3;
constexpr int MNEMONIC_LDA = 4;

namespace instruction_set_checks {
constexpr bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}
static_assert(sameName(MnemonicTable[MNEMONIC_LDH].name, "LDH") &&
              sameName(MnemonicTable[MNEMONIC_LOAD].name, "LOAD") &&
              MnemonicTable[MNEMONIC_LDA_HIGH].format == F_LOAD_ADDR_HI &&
              sameName(MnemonicTable[MNEMONIC_LDA].name, "LDA"),
              "ORDER: the second word of LOAD and LDA is the row just before it");
}  // namespace instruction_set_checks

// Row index of a mnemonic name with hash hashName(name, length) (see
// state/symbols.h), or -1. Same
// result as a search of the table in index order; the table's names are
// distinct.
int findMnemonic(const char* name, int length, std::uint32_t hash);
// Register number of a register name, or -1.
int findRegister(const char* name, int length);
// The row of the mnemonic that a name of at most SYMBOL_NAME_SIZE
// characters spells in any case, or -1.
int findMnemonicInAnyCase(const char* name, int length);

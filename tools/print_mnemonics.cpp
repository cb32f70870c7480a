// Prints the mnemonic table of the language reference (docs/language.md) as
// markdown, from MnemonicTable itself, so that the document cannot drift from
// the assembler. The reference keeps this output between two HTML comment
// markers, and test_docs fails when the two differ. To refresh the document,
// replace the lines between the markers with the output of this program.
//
// One row per mnemonic or directive in table order; row 3 (the second word
// of LDA, never written in source) has no row of its own.
//
// Every example is assembled at address 0100 (hex), and the label T that the
// examples name stands at address 0123 (hex).
#include <cstdint>
#include <cstdio>
#include <string>

#include "isa/instruction_set.h"

namespace {

constexpr std::int32_t EXAMPLE_ADDRESS = 0x100;
constexpr std::int32_t TARGET_ADDRESS = 0x123;
constexpr std::int32_t TARGET_OFFSET = (TARGET_ADDRESS - (EXAMPLE_ADDRESS + 1)) & 0x1FF;

// What the reference shows for one operand format: the operands as written,
// where they go in the word (bit 15 first: "." keeps the base word's bit, a
// letter stands for an operand bit; no layout for the directives, which store
// no word), and the example with the field values it gives.
struct FormatDoc {
    OperandFormat format;
    const char* operands;
    const char* word1;
    const char* word2;    // the second word of LOAD and LDA
    const char* example;  // what follows the mnemonic; the whole statement for a directive
    std::int32_t a1, b1, a2, b2;
};

constexpr FormatDoc FormatDocs[] = {
    // format        operands      word 1               word 2
    {F_EQU,          "name EQU v", nullptr,             nullptr,
     "N EQU 5", 0, 0, 0, 0},
    {F_REGDEF,       "name REG r", nullptr,             nullptr,
     "ACC REG R1", 0, 0, 0, 0},
    {F_DS,           "name DS v",  nullptr,             nullptr,
     "BUF DS 10", 0, 0, 0, 0},
    {F_ORG,          "v",          nullptr,             nullptr,
     "ORG $200", 0, 0, 0, 0},
    {F_PRAM,         "b",          nullptr,             nullptr,
     "PRAM 4", 0, 0, 0, 0},
    {F_REPEAT,       "n",          "........cccccccc",  nullptr,
     "5", 5 - 2, 0, 0, 0},
    {F_WORD,         "v",          "vvvvvvvvvvvvvvvv",  nullptr,
     "$1234", 0x1234, 0, 0, 0},
    {F_RELATIVE,     "label",      ".......ooooooooo",  nullptr,
     "T", TARGET_OFFSET, 0, 0, 0},
    {F_ABSOLUTE,     "label",      "aaaaaaaaaaaaaaaa",  nullptr,
     "T", TARGET_ADDRESS, 0, 0, 0},
    {F_NONE,         "",           "................",  nullptr,
     "", 0, 0, 0, 0},
    {F_REG,          "r",          "............rrrr",  nullptr,
     "R3", 3, 0, 0, 0},
    {F_REG_DUP,      "r",          "........rrrrrrrr",  nullptr,
     "R5", 5, 5, 0, 0},
    {F_REG_REG,      "r, s",       "........ssssrrrr",  nullptr,
     "R1, R2", 1, 2, 0, 0},
    {F_REG_CONST4,   "r, k",       "........kkkkrrrr",  nullptr,
     "R4, 7", 4, 7, 0, 0},
    {F_REG_PORT,     "r, p",       ".....ppppppprrrr",  nullptr,
     "R2, 127", 2, 127, 0, 0},
    {F_REG_IMM8,     "r, b",       "....bbbbbbbbrrrr",  nullptr,
     "R1, 5", 1, 5, 0, 0},
    {F_LOAD16,       "r, v",       "....llllllllrrrr",  "....hhhhhhhhrrrr",
     "R1, $1234", 1, 0x34, 1, 0x12},
    {F_LOAD_ADDR_LO, "r, label",   "....llllllllrrrr",  "....hhhhhhhhrrrr",
     "R1, T", 1, TARGET_ADDRESS & 0xFF, 1, (TARGET_ADDRESS >> 8) & 0xFF},
};

constexpr const FormatDoc* docOf(OperandFormat format) {
    for (const FormatDoc& doc : FormatDocs) {
        if (doc.format == format) return &doc;
    }
    return nullptr;
}

// The bit patterns print a base word's bits where no operand goes, so every
// row written in source needs a layout of 16 bits, and its base word must be
// zero wherever its operands go.
constexpr bool operandBitsFree(const char* layout, std::int32_t baseWord) {
    int length = 0;
    while (layout[length] != '\0') ++length;
    if (length != 16) return false;
    for (int i = 0; i < 16; ++i) {
        if (layout[i] != '.' && ((baseWord >> (15 - i)) & 1) != 0) return false;
    }
    return true;
}

constexpr bool everyRowHasALayout() {
    for (int row = 0; row <= MAX_MNEMONIC; ++row) {
        const MnemonicEntry& entry = MnemonicTable[row];
        if (entry.format == F_LOAD_ADDR_HI) continue;  // the second word of LDA
        const FormatDoc* doc = docOf(entry.format);
        if (doc == nullptr) return false;
        if (doc->word1 != nullptr && !operandBitsFree(doc->word1, entry.baseWord)) return false;
        std::int32_t secondBase = row > 0 ? MnemonicTable[row - 1].baseWord : 0;
        if (doc->word2 != nullptr && !operandBitsFree(doc->word2, secondBase)) return false;
    }
    return true;
}
static_assert(everyRowHasALayout());

std::string hex4(std::int32_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

// "1101 0010 ssss rrrr": the base word's bits, with the layout's letters.
std::string bitPattern(std::int32_t baseWord, const char* layout) {
    std::string pattern = "`";
    for (int i = 0; i < 16; ++i) {
        if (i != 0 && i % 4 == 0) pattern += ' ';
        pattern += layout[i] != '.' ? layout[i] : ((baseWord >> (15 - i)) & 1) != 0 ? '1' : '0';
    }
    return pattern + "`";
}

std::string code(const std::string& text) { return "`" + text + "`"; }

// The other statements that assemble to the same word: rows with the same
// base word and format, and a shorter form's two-operand row with the
// operands that give its word ("XOR r, r" for CLR r, "ADI r, 1" for INC r).
std::string sameWordAs(int row) {
    const MnemonicEntry& entry = MnemonicTable[row];
    std::string same;
    if (docOf(entry.format)->word1 == nullptr) return same;  // a directive
    auto add = [&same](const std::string& text) {
        if (!same.empty()) same += ", ";
        same += text;
    };
    for (int other = 0; other <= MAX_MNEMONIC; ++other) {
        const MnemonicEntry& candidate = MnemonicTable[other];
        if (other == row || candidate.format == F_LOAD_ADDR_HI) continue;
        std::int32_t difference = entry.baseWord - candidate.baseWord;
        if (candidate.format == entry.format && difference == 0) {
            add(code(candidate.name));
        } else if (entry.format == F_REG_DUP && candidate.format == F_REG_REG && difference == 0) {
            add(code(std::string(candidate.name) + " r, r"));
        } else if (entry.format == F_NONE && candidate.format == F_REG_REG && difference == 0) {
            add(code(std::string(candidate.name) + " R0, R0"));
        } else if (entry.format == F_REG && candidate.format == F_REG_CONST4 && difference >= 0 &&
                   difference <= 15 * 16 && difference % 16 == 0) {
            add(code(std::string(candidate.name) + " r, " + std::to_string(difference / 16)));
        }
    }
    return same;
}

}  // namespace

int main() {
    std::printf("| Mnemonic | Operands | Word, bit 15 to bit 0 | Example | Assembles to |"
                " Same word as |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int row = 0; row <= MAX_MNEMONIC; ++row) {
        const MnemonicEntry& entry = MnemonicTable[row];
        if (entry.format == F_LOAD_ADDR_HI) continue;  // the second word of LDA
        const FormatDoc& doc = *docOf(entry.format);

        std::string example = doc.example;
        std::string pattern = "no word";
        std::string words = "no word";
        if (doc.word1 != nullptr) {
            example = example.empty() ? entry.name : entry.name + (" " + example);
            pattern = bitPattern(entry.baseWord, doc.word1);
            words = hex4(entry.baseWord + doc.a1 + 16 * doc.b1);
            if (doc.word2 != nullptr) {
                std::int32_t secondBase = MnemonicTable[row - 1].baseWord;
                pattern.append(" ").append(bitPattern(secondBase, doc.word2));
                words.append(" ").append(hex4(secondBase + doc.a2 + 16 * doc.b2));
            }
            words = code(words);
        }
        std::string operands = doc.operands[0] == '\0' ? "" : code(doc.operands);
        std::printf("| %s | %s | %s | %s | %s | %s |\n", code(entry.name).c_str(),
                    operands.c_str(), pattern.c_str(), code(example).c_str(), words.c_str(),
                    sameWordAs(row).c_str());
    }
    return 0;
}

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

// The example the reference shows for one operand format, with the field
// values it gives; the operands as written and where they go in the word
// come from the format table.
struct FormatExample {
    OperandFormat format;
    const char* example;  // what follows the mnemonic; the whole statement for a directive
    std::int32_t a1, b1, a2, b2;
};

constexpr FormatExample FormatExamples[] = {
    {F_EQU,          "N EQU 5", 0, 0, 0, 0},
    {F_REGDEF,       "ACC REG R1", 0, 0, 0, 0},
    {F_DS,           "BUF DS 10", 0, 0, 0, 0},
    {F_ORG,          "ORG $200", 0, 0, 0, 0},
    {F_PRAM,         "PRAM 4", 0, 0, 0, 0},
    {F_REPEAT,       "5", 5 - 2, 0, 0, 0},
    {F_WORD,         "$1234", 0x1234, 0, 0, 0},
    {F_RELATIVE,     "T", TARGET_OFFSET, 0, 0, 0},
    {F_ABSOLUTE,     "T", TARGET_ADDRESS, 0, 0, 0},
    {F_NONE,         "", 0, 0, 0, 0},
    {F_REG,          "R3", 3, 0, 0, 0},
    {F_REG_DUP,      "R5", 5, 5, 0, 0},
    {F_REG_REG,      "R1, R2", 1, 2, 0, 0},
    {F_REG_CONST4,   "R4, 7", 4, 7, 0, 0},
    {F_REG_PORT,     "R2, 127", 2, 127, 0, 0},
    {F_REG_IMM8,     "R1, 5", 1, 5, 0, 0},
    {F_LOAD16,       "R1, $1234", 1, 0x34, 1, 0x12},
    {F_LOAD_ADDR_LO, "R1, T", 1, TARGET_ADDRESS & 0xFF, 1, (TARGET_ADDRESS >> 8) & 0xFF},
};

constexpr const FormatExample* exampleOf(OperandFormat format) {
    for (const FormatExample& example : FormatExamples) {
        if (example.format == format) return &example;
    }
    return nullptr;
}

constexpr bool everyRowHasAnExample() {
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (entry.format != F_LOAD_ADDR_HI && exampleOf(entry.format) == nullptr) return false;
    }
    return true;
}
static_assert(everyRowHasAnExample());

// The bits of a word, bit 15 first: the base word's bits, and the letter of
// the operand wherever one goes. In the second word of a two-word format the
// value's or address's byte is its high byte, drawn "h".
std::string layoutOf(const FormatEntry& format, bool secondWord) {
    std::string layout(16, '.');
    for (const OperandPlace& place : format.operands) {
        if (place.kind == OP_NONE) continue;
        char letter = secondWord && place.field == 1 ? 'h' : place.letter;
        for (int bit = 4 * place.field; bit < 4 * place.field + place.bits; ++bit) {
            layout[static_cast<std::size_t>(15 - bit)] = letter;
        }
    }
    return layout;
}

std::string hex4(std::int32_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

// "1101 0010 ssss rrrr": the base word's bits, with the layout's letters.
std::string bitPattern(std::int32_t baseWord, const std::string& layout) {
    std::string pattern = "`";
    for (int i = 0; i < 16; ++i) {
        if (i != 0 && i % 4 == 0) pattern += ' ';
        std::size_t at = static_cast<std::size_t>(i);
        pattern += layout[at] != '.' ? layout[at] : ((baseWord >> (15 - i)) & 1) != 0 ? '1' : '0';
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
    if (formatOf(entry.format).words == 0) return same;  // a directive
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
        const FormatEntry& format = formatOf(entry.format);
        const FormatExample& doc = *exampleOf(entry.format);

        std::string example = doc.example;
        std::string pattern = "no word";
        std::string words = "no word";
        if (format.words > 0) {
            example = example.empty() ? entry.name : entry.name + (" " + example);
            pattern = bitPattern(entry.baseWord, layoutOf(format, false));
            words = hex4(entry.baseWord + doc.a1 + 16 * doc.b1);
            if (format.words == 2) {
                std::int32_t secondBase = MnemonicTable[row - 1].baseWord;
                pattern.append(" ").append(bitPattern(secondBase, layoutOf(format, true)));
                words.append(" ").append(hex4(secondBase + doc.a2 + 16 * doc.b2));
            }
            words = code(words);
        }
        std::string operands = format.syntax[0] == '\0' ? "" : code(format.syntax);
        std::printf("| %s | %s | %s | %s | %s | %s |\n", code(entry.name).c_str(),
                    operands.c_str(), pattern.c_str(), code(example).c_str(), words.c_str(),
                    sameWordAs(row).c_str());
    }
    return 0;
}

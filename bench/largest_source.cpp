#include "largest_source.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>
#include <string>

namespace {

constexpr int LINE_LIMIT = 132;  // characters the assembler keeps of a line

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "largest source: %s\n", what.c_str());
    std::abort();
}

// Writes source lines and keeps the books: lines, program words, and which
// names were defined and which were mentioned.
struct Writer {
    std::string text;
    int lines = 0;
    int words = 0;
    std::set<std::string> defined;
    std::set<std::string> mentioned;

    void line(const std::string& body) {
        if (static_cast<int>(body.size()) > LINE_LIMIT) fail("line too long: " + body);
        text += body;
        text += "\r\n";
        ++lines;
    }
    void blank() { line(""); }
    void comment(const std::string& body) { line("; " + body); }

    void define(const std::string& name) {
        if (!defined.insert(name).second) fail("defined twice: " + name);
    }
    // A name used as an operand.
    std::string ref(const std::string& name) {
        mentioned.insert(name);
        return name;
    }

    static int wordsOf(const std::string& mnemonic) {
        if (mnemonic == "LOAD" || mnemonic == "LDA") return 2;
        if (mnemonic == "EQU" || mnemonic == "REG" || mnemonic == "DS" || mnemonic == "ORG" ||
            mnemonic == "PRAM") {
            return 0;
        }
        return 1;
    }

    static std::string padded(std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    }

    // A statement in columns: label, mnemonic, operands, comment.
    void statement(const std::string& label, const std::string& mnemonic,
                   const std::string& operands, const std::string& note = "") {
        if (!label.empty()) define(label);
        std::string body = padded(label.empty() ? "" : label + ": ", 16) + padded(mnemonic, 6);
        body += note.empty() ? operands : padded(operands, 22) + "; " + note;
        while (!body.empty() && body.back() == ' ') body.pop_back();
        line(body);
        words += wordsOf(mnemonic);
    }

    // The same with tabs between the columns, as some editors save it.
    void tabbed(const std::string& label, const std::string& mnemonic, const std::string& operands,
                const std::string& note = "") {
        if (!label.empty()) define(label);
        std::string body = (label.empty() ? "" : label + ":") + "\t" + mnemonic;
        if (!operands.empty()) body += "\t" + operands;
        if (!note.empty()) body += "\t; " + note;
        line(body);
        words += wordsOf(mnemonic);
    }

    // A directive that defines the name in front of it (EQU, REG, DS).
    void definition(const std::string& name, const std::string& directive,
                    const std::string& operand, const std::string& note = "") {
        define(name);
        std::string body = padded(name, 16) + padded(directive, 6);
        body += note.empty() ? operand : padded(operand, 22) + "; " + note;
        line(body);
    }
};

// A fixed pseudo-random sequence, so that every run builds the same text.
struct Sequence {
    std::uint32_t state = 12345;
    int next(int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(bound));
    }
};

std::string hex(int value, int digits) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string text = "$";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += Digits[(value >> shift) & 15];
    return text;
}

std::string binary(int value, int digits) {
    std::string text = "#";
    for (int bit = digits - 1; bit >= 0; --bit) text += ((value >> bit) & 1) ? '1' : '0';
    return text;
}

const char* const Verbs[] = {"Copy", "Scan",  "Fill",  "Sum",   "Check", "Send",  "Read",  "Shift",
                             "Mask", "Count", "Poll",  "Scale", "Merge", "Clear", "Test",  "Store"};
const char* const Nouns[] = {"Block", "Buffer", "Word",   "Frame", "Table", "Port",
                             "Flag",  "Byte",   "Timer",  "Queue", "Sample", "Status"};

std::string routineName(int k) {
    return std::string(Verbs[k % 16]) + Nouns[(k / 16) % 12] + std::to_string(k);
}

constexpr int PORT_CONSTANTS = 16;
constexpr int SMALL_CONSTANTS = 16;
constexpr int WORD_CONSTANTS = 16;
const char* const Aliases[][2] = {{"Count", "R1"}, {"Pointer", "R2"}, {"Accu", "R3"},
                                  {"Temp", "R4"},  {"Data", "R5"},    {"Flags", "R6"},
                                  {"Scratch", "R7"}};

std::string portConstant(int i) { return "Port" + std::string(Nouns[i % 12]) + std::to_string(i); }
std::string smallConstant(int i) { return "Bits" + std::to_string(i); }
std::string wordConstant(int i) { return "Size" + std::string(Nouns[(i + 5) % 12]) + std::to_string(i); }

// The fixed part of the header: title, memory size, aliases, constants.
void writeHeader(Writer& out, int historyLines, int configConstants, Sequence& random) {
    out.comment("Controller firmware for the ORVEX board");
    out.comment("Four block RAMs: 4096 words of program memory");
    for (int i = 0; i < historyLines; ++i) {
        out.comment("rev " + std::to_string(i + 1) + ": " + Verbs[i % 16] + " " + Nouns[i % 12] +
                    " handling reworked");
    }
    out.blank();
    out.statement("", "PRAM", "4", "four nibble-wide block RAMs");
    out.statement("", "ORG", "0");
    out.blank();
    out.comment("Register aliases");
    for (const auto& alias : Aliases) out.definition(alias[0], "REG", alias[1]);
    out.blank();
    out.comment("I/O ports");
    for (int i = 0; i < PORT_CONSTANTS; ++i) {
        out.definition(portConstant(i), "EQU", std::to_string(8 * i + random.next(8)));
    }
    out.comment("Bit positions and small counts");
    for (int i = 0; i < SMALL_CONSTANTS; ++i) {
        out.definition(smallConstant(i), "EQU", i % 2 ? hex(i, 1) : std::to_string(i));
    }
    out.comment("Sizes and 16-bit words");
    for (int i = 0; i < WORD_CONSTANTS; ++i) {
        int value = random.next(65536);
        out.definition(wordConstant(i), "EQU", i % 3 == 0 ? hex(value, 4) : std::to_string(value),
                       "word " + std::to_string(i));
    }
    out.comment("Configuration words");
    for (int i = 0; i < configConstants; ++i) {
        int value = random.next(65536);
        std::string operand = i % 3 == 0   ? hex(value, 4)
                              : i % 3 == 1 ? binary(value, 16)
                                           : std::to_string(value - 32768);
        out.definition("Config" + std::string(Nouns[i % 12]) + std::to_string(i), "EQU", operand);
    }
    out.blank();
}

// Walks a table of words and adds them up: 16-bit and address loads, a
// short loop back, a short jump forward, a far call, data words.
void writeTableRoutine(Writer& out, const std::string& name, const std::string& far,
                       Sequence& random) {
    out.comment(name + ": adds up the words of its table");
    out.statement(name, "LOAD", out.ref("Count") + ", " + out.ref(wordConstant(random.next(16))),
                  "element count");
    out.statement("", "LDA", out.ref("Pointer") + ", " + out.ref(name + "Data"), "table address");
    out.statement("", "CLR", out.ref("Accu"));
    out.statement(name + "Loop", "RD", out.ref("Temp") + ", " + out.ref("Pointer"));
    out.statement("", "ADD", out.ref("Accu") + ", " + out.ref("Temp"));
    out.statement("", "INC", out.ref("Pointer"));
    out.statement("", "DEC", out.ref("Count"));
    out.statement("", "CPZ", out.ref("Count"));
    out.statement("", "JNZ", out.ref(name + "Loop"), "next element");
    out.statement("", "CPI", out.ref("Accu") + ", " + out.ref(smallConstant(random.next(16))));
    out.statement("", "JZ", out.ref(name + "Done"), "nothing to report");
    out.statement("", "CALL", out.ref(far), "far call");
    out.statement(name + "Done", "RET", "");
    out.statement(name + "Data", "DW", hex(random.next(65536), 4));
    out.statement("", "DW", std::to_string(random.next(65536) - 32768));
    out.blank();
}

// Polls a port and shifts the value in, written with tabs: port I/O, 8-bit
// loads, a wait loop back to the routine's own start, a jump forward.
void writePollRoutine(Writer& out, const std::string& name, const std::string& far,
                      Sequence& random) {
    out.comment(name + ": waits for its port and shifts the value in");
    out.tabbed(name, "IN", out.ref("Data") + ", " + out.ref(portConstant(random.next(16))));
    out.tabbed("", "TST", out.ref("Data") + ", " + std::to_string(random.next(16)));
    out.tabbed("", "JZ", out.ref(name), "wait for data");
    out.tabbed(name + "Shift", "SHL", out.ref("Data") + ", 2");
    out.tabbed("", "LDL", out.ref("Temp") + ", " + hex(random.next(256), 2));
    out.tabbed("", "LDH", out.ref("Temp") + ", " + std::to_string(random.next(384) - 128));
    out.tabbed("", "AND", out.ref("Data") + ", " + out.ref("Temp"));
    out.tabbed("", "XOR", out.ref("Flags") + ", " + out.ref("Data"));
    out.tabbed("", "JC", out.ref(name + "Shift"));
    out.tabbed("", "OUT", out.ref("Data") + ", " + std::to_string(random.next(128)));
    out.tabbed("", "JMP", out.ref(name + "Exit"), "skip the spare slot");
    out.tabbed("", "NOP", "");
    out.tabbed(name + "Exit", "CALL", out.ref(far));
    out.tabbed("", "RET", "");
    out.blank();
}

// Scales a sample and clips it: 16-bit loads of a number and of a constant,
// register pairs, a repeat, a short jump forward and one back.
void writeScaleRoutine(Writer& out, const std::string& name, const std::string& far,
                       Sequence& random) {
    std::string work = std::string("R").append(std::to_string(8 + random.next(8)));
    std::string factor = std::string("R").append(std::to_string(8 + random.next(8)));
    out.comment(name + ": scales a sample and clips it");
    out.statement(name, "LOAD", out.ref("Accu") + ", " + hex(random.next(65536), 4), "sample");
    out.statement("", "LOAD", factor + ", " + out.ref(wordConstant(random.next(16))), "factor");
    out.statement("", "MUL", out.ref("Accu") + ", " + factor);
    out.statement(name + "Next", "MOV", work + ", " + out.ref("Accu"));
    out.statement("", "SUB", work + ", R9");
    out.statement("", "ADI", work + ", " + out.ref(smallConstant(random.next(16))));
    out.statement("", "SHR", work + ", " + std::to_string(random.next(16)));
    out.statement("", "REP", std::to_string(2 + random.next(254)));
    out.statement("", "ROL", work);
    out.statement("", "CMP", work + ", R10");
    out.statement("", "JBGT", out.ref(name + "Clip"), "too big");
    out.statement("", "CALL", out.ref(far), "far call");
    out.statement("", "RET", "");
    out.statement(name + "Clip", "LDL", work + ", -1");
    out.statement("", "WR", work + ", " + out.ref("Pointer"));
    out.statement("", "JMP", out.ref(name + "Next"), "again");
    out.blank();
}

void writeRoutine(Writer& out, int k, const std::string& far, Sequence& random) {
    switch (k % 3) {
    case 0:
        writeTableRoutine(out, routineName(k), far, random);
        break;
    case 1:
        writePollRoutine(out, routineName(k), far, random);
        break;
    default:
        writeScaleRoutine(out, routineName(k), far, random);
        break;
    }
}

Writer build(int routines, int historyLines, int configConstants) {
    Writer out;
    Sequence random;
    writeHeader(out, historyLines, configConstants, random);
    for (int k = 0; k < routines; ++k) {
        // Half the program away: always beyond the reach of a short jump.
        writeRoutine(out, k, routineName((k + routines / 2) % routines), random);
    }
    // The rest of the memory, up to its last address, is a work area.
    int rest = LARGEST_SOURCE_WORDS - out.words;
    out.definition("WorkArea", "DS", std::to_string(rest), "the rest of the memory");
    out.words += rest;
    return out;
}

}  // namespace

LargestSource makeLargestSource() {
    // Measure the parts, then add routines while the lines, the symbols and
    // the program words still hold out; the symbols left over become
    // configuration constants, the lines left over revision notes.
    Writer bare = build(0, 0, 0);
    int routines = 0;
    int lines = bare.lines;
    int symbols = static_cast<int>(bare.defined.size());
    int words = 0;  // the header stores none
    for (;;) {
        Writer one;
        Sequence random;
        writeRoutine(one, routines, "Elsewhere", random);
        int moreLines = lines + one.lines;
        int moreSymbols = symbols + static_cast<int>(one.defined.size());
        // The DS line of the work area must start within the memory.
        if (moreSymbols > LARGEST_SOURCE_SYMBOLS || words + one.words > LARGEST_SOURCE_WORDS - 1 ||
            moreLines + (LARGEST_SOURCE_SYMBOLS - moreSymbols) > LARGEST_SOURCE_LINES) {
            break;
        }
        lines = moreLines;
        symbols = moreSymbols;
        words += one.words;
        ++routines;
    }
    int configConstants = LARGEST_SOURCE_SYMBOLS - symbols;
    int historyLines = LARGEST_SOURCE_LINES - lines - configConstants;

    Writer out = build(routines, historyLines, configConstants);
    for (const std::string& name : out.mentioned) {
        if (out.defined.count(name) == 0) fail("never defined: " + name);
    }
    if (out.lines != LARGEST_SOURCE_LINES || static_cast<int>(out.defined.size()) != LARGEST_SOURCE_SYMBOLS ||
        out.words != LARGEST_SOURCE_WORDS) {
        fail("came out at " + std::to_string(out.lines) + " lines, " +
             std::to_string(out.defined.size()) + " symbols, " + std::to_string(out.words) +
             " words");
    }
    return {out.text, out.lines, static_cast<int>(out.defined.size()), out.words};
}

namespace {

bool isRegisterName(const std::string& word) {
    if (word.size() < 2 || word.size() > 3 || word[0] != 'R') return false;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
    }
    return true;
}

}  // namespace

LargestExtendedSource makeLargestExtendedSource() {
    LargestSource base = makeLargestSource();
    LargestExtendedSource result{"", 0, 0};
    std::set<std::string> aliases;  // REG names, which are no values
    for (std::size_t start = 0; start < base.text.size();) {
        std::size_t end = base.text.find("\r\n", start);
        std::string line = base.text.substr(start, end - start);
        start = end + 2;
        ++result.lines;
        std::size_t codeEnd = line.find(';');
        if (codeEnd == std::string::npos) codeEnd = line.size();
        while (codeEnd > 0 && (line[codeEnd - 1] == ' ' || line[codeEnd - 1] == '\t')) --codeEnd;
        // The words of the statement, a label with its colon left out.
        std::vector<std::string> words;
        std::string word;
        for (std::size_t i = 0; i <= codeEnd; ++i) {
            char c = i < codeEnd ? line[i] : ' ';
            if (c == ' ' || c == '\t' || c == ',') {
                if (!word.empty() && word.back() != ':') words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (words.size() == 3 && words[1] == "REG") aliases.insert(words[0]);
        bool operand = words.size() >= 2 && words[1] != "REG" && !isRegisterName(words.back()) &&
                       aliases.count(words.back()) == 0;
        if (operand && codeEnd + 4 <= static_cast<std::size_t>(LINE_LIMIT)) {
            line.insert(codeEnd, "+1-1");
            ++result.expressions;
        }
        result.text += line + "\r\n";
    }
    return result;
}

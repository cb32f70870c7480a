// The disassembler and the readers of program-memory files.
//
// The round trip is the strongest check of encoder and decoder together:
// every clean source of the tests, the examples and the fuzz corpus, and
// generated programs that use every row of the mnemonic table with every
// operand at its bounds, are assembled by the real binary, read back and
// disassembled, and the text is assembled again: the program-memory file
// must come out byte for byte the same. Then the rules of the text (which
// row a word becomes, labels, pairs, ORG, the line budget), the readers on
// hand-written files in each format's general syntax, and a table of
// malformed files with the one error line each must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "disassembler/disassemble.h"
#include "isa/instruction_set.h"
#include "largest_source.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// A state whose error stream is a temporary file, and whose workFile can
// take the text: the reader reads on rereadFile.
struct Session {
    std::unique_ptr<AssemblyState> state = std::make_unique<AssemblyState>();
    std::FILE* err = std::tmpfile();
    Session() { resetState(*state, stdin, stdout, err); }
    ~Session() { std::fclose(err); }
    std::string errors() { return readStream(err); }
};

struct Disassembly {
    int status = -1;
    std::string text;
    std::string errors;
};

// Disassembles the file at `path` in this process, the text written through
// a channel on a temporary file.
Disassembly disassemble(const fs::path& path, const char* instance = nullptr,
                        bool nameHeader = false) {
    Session session;
    TempDir out;
    std::string textPath = (out / "text.asm").string();
    Disassembly result;
    if (!createPathForWriting(session.state->workFile, textPath.c_str())) {
        ADD_FAILURE() << "cannot create " << textPath;
        return result;
    }
    std::string name = path.string();
    result.status =
        disassembleFile(*session.state, name.c_str(), instance, session.state->workFile, nameHeader);
    closeChannel(session.state->workFile);
    result.text = readFile(textPath);
    result.errors = session.errors();
    return result;
}

// The same for a memory record built by hand.
Disassembly disassembleRecord(const MemoryImage& memory) {
    Session session;
    TempDir out;
    std::string textPath = (out / "text.asm").string();
    Disassembly result;
    EXPECT_TRUE(createPathForWriting(session.state->workFile, textPath.c_str()));
    result.status = disassembleMemory(*session.state, memory, "mem", session.state->workFile, false);
    closeChannel(session.state->workFile);
    result.text = readFile(textPath);
    result.errors = session.errors();
    return result;
}

struct Reading {
    int status = -1;
    std::string errors;
    std::unique_ptr<MemoryImage> memory = std::make_unique<MemoryImage>();
};

// Reads `bytes` as the file `name` in a temporary directory; the messages
// name the file as it was given, so the directory is the current one.
Reading readBytes(const std::string& name, const std::string& bytes, const char* instance = nullptr,
                  MemoryFormat format = MF_AUTO) {
    TempDir dir;
    writeFile(dir / name, bytes);
    Session session;
    Reading reading;
    fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    reading.status = readProgramMemory(*session.state, name.c_str(), instance, format, *reading.memory);
    fs::current_path(previous);
    reading.errors = session.errors();
    return reading;
}

// ------------------------------------------------------------ round trip

const char* const MemoryFiles[] = {"prog.ucf", "prog.orx"};

// Assembles `source` as prog.asm with the real binary: the answer, then the
// end of standard input, so that every pause returns at once. Returns the
// name of the program-memory file it wrote, or "" when it wrote none.
std::string assembleWithBinary(const TempDir& dir, const std::string& source) {
    writeFile(dir / "prog.asm", source);
    RunResult run = runBinary(dir.path(), "prog\n");
    EXPECT_EQ(run.status, 0) << run.err;
    std::string written;
    for (const char* name : MemoryFiles) {
        if (fs::exists(dir / name)) {
            EXPECT_EQ(written, "") << "two program-memory files";
            written = name;
        }
    }
    return written;
}

// Assemble -> read -> disassemble -> assemble gives the same file. Returns
// false when the source wrote no program-memory file (it has errors, or a
// PRAM that selects none).
bool expectRoundTrip(const std::string& source, const std::string& what) {
    SCOPED_TRACE(what);
    TempDir first;
    std::string file = assembleWithBinary(first, source);
    if (file.empty()) return false;
    Disassembly text = disassemble(first / file);
    EXPECT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.errors, "");
    TempDir second;
    std::string again = assembleWithBinary(second, text.text);
    EXPECT_EQ(again, file) << text.text;
    if (again != file) return true;
    std::string original = readFile(first / file);
    std::string reassembled = readFile(second / file);
    EXPECT_TRUE(original == reassembled) << "the text:\n" << text.text << "\nthe console:\n"
                                         << runBinary(second.path(), "prog\n").out;
    std::string listing = readFile(second / "prog.txt");
    EXPECT_NE(listing.find("\r\n0 errors, "), std::string::npos) << listing;
    return true;
}

std::vector<fs::path> sourcesUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".asm") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(RoundTrip, EveryCleanSourceOfTheTestsExamplesAndCorpus) {
    int clean = 0;
    for (const char* folder : {"tests", "examples", "fuzz/corpus"}) {
        for (const fs::path& source : sourcesUnder(sourceDir() / folder)) {
            if (expectRoundTrip(readFile(source), source.string())) ++clean;
        }
    }
    // The examples are clean by design: an empty walk proves nothing.
    EXPECT_GE(clean, static_cast<int>(sourcesUnder(sourceDir() / "examples").size()));
}

std::int32_t maxaddrOf(int pram) { return pram == 0 ? 16383 : pram * 1024 - 1; }

// Every instruction row of the table, each operand at its bounds; jumps at
// their longest reach both ways, CALL and LDA to address 0 and to the last
// address of the memory, a jump into the second word of a LOAD, an ORG gap,
// and words that no row makes.
std::string coverageSource(int pram) {
    std::string text = "        PRAM " + std::to_string(pram) + "\n";
    text += "TOP     EQU " + std::to_string(maxaddrOf(pram)) + "\n";
    text += "MID     EQU 301\n";
    text += "b0:     NOP\n";
    text += "        DW $4100\n";  // 256 back from address 2: before address 0
    text += "        DW $68FE\n";  // REP 256
    text += "        DW $FFFF\n";
    text += "        DW $3FFF\n";  // CALL 16383: only PRAM 0 reaches it
    text += "        DW $0400\n";  // CALL 1024: past PRAM 1
    text += "        ORG 255\n";
    text += "        JMP b0\n";    // at 255: 256 back
    text += "        JNZ f0\n";    // at 256: 255 on from 257
    text += "        ORG 300\n";
    text += "        LOAD R2, $1234\n";
    text += "        JMP MID\n";   // into the LDH of the LOAD
    text += "        ORG 512\n";
    text += "f0:\n";
    int serial = 0;
    for (const MnemonicEntry& entry : MnemonicTable) {
        std::string name = entry.name;
        std::string op = "        " + name + " ";
        switch (entry.format) {
        case F_NONE:
            text += op + "\n";
            break;
        case F_REG:
        case F_REG_DUP:
            text += op + "R0\n" + op + "R15\n";
            break;
        case F_REG_REG:
            text += op + "R0, R15\n" + op + "R15, R0\n" + op + "R7, R7\n";
            break;
        case F_REG_CONST4:
            text += op + "R0, 0\n" + op + "R15, 15\n";
            break;
        case F_REG_PORT:
            text += op + "R0, 0\n" + op + "R15, 127\n";
            break;
        case F_REG_IMM8:
            text += op + "R0, -128\n" + op + "R15, 255\n" + op + "R1, 0\n";
            break;
        case F_REPEAT:
            text += op + "2\n" + op + "255\n";
            break;
        case F_WORD:
            text += op + "-32768\n" + op + "65535\n" + op + "0\n";
            break;
        case F_RELATIVE: {
            std::string self = "s" + std::to_string(serial);
            std::string next = "n" + std::to_string(serial++);
            text += self + ": " + name + " " + self + "\n" + op + next + "\n" + next + ":\n";
            break;
        }
        case F_ABSOLUTE:
            text += op + "b0\n" + op + "TOP\n";
            break;
        case F_LOAD16:
            text += op + "R0, -32768\n" + op + "R15, 65535\n" + op + "R1, 0\n";
            break;
        case F_LOAD_ADDR_LO:
            text += op + "R0, b0\n" + op + "R15, TOP\n";
            break;
        default:  // directives, and the second word of LDA
            break;
        }
    }
    return text;
}

TEST(RoundTrip, EveryRowWithItsOperandsAtTheirBoundsInEveryMemorySize) {
    for (int pram : {0, 1, 2, 4}) {
        EXPECT_TRUE(expectRoundTrip(coverageSource(pram), "PRAM " + std::to_string(pram)))
            << "the coverage source does not assemble cleanly:\n"
            << coverageSource(pram);
    }
}

// A random clean program: random rows with random operands in their
// ranges, every line labelled, jumps to lines near enough, CALL and LDA to
// any line, now and then an ORG over a gap.
std::string randomProgram(std::mt19937& random, int pram) {
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<int> rows;
    for (int row = 0; row <= MAX_MNEMONIC; ++row) {
        const FormatEntry& format = formatOf(MnemonicTable[row].format);
        if (format.words > 0 && format.syntax != nullptr) rows.push_back(row);
    }
    int lines = pick(1, 300);
    std::vector<int> chosen(static_cast<std::size_t>(lines));
    std::vector<int> gap(static_cast<std::size_t>(lines), 0);
    std::vector<int> address(static_cast<std::size_t>(lines) + 1, 0);
    for (int i = 0; i < lines; ++i) {
        std::size_t at = static_cast<std::size_t>(i);
        chosen[at] = rows[static_cast<std::size_t>(pick(0, static_cast<int>(rows.size()) - 1))];
        if (pick(0, 19) == 0) gap[at] = pick(1, 20);
        address[at] += gap[at];
        address[at + 1] = address[at] + formatOf(MnemonicTable[chosen[at]].format).words;
    }
    auto label = [](int line) { return "l" + std::to_string(line); };
    std::string text = "        PRAM " + std::to_string(pram) + "\n";
    for (int i = 0; i < lines; ++i) {
        std::size_t at = static_cast<std::size_t>(i);
        if (gap[at] > 0) text += "        ORG " + std::to_string(address[at]) + "\n";
        const MnemonicEntry& entry = MnemonicTable[chosen[at]];
        const FormatEntry& format = formatOf(entry.format);
        text += label(i) + ": " + entry.name;
        const char* separator = " ";
        for (const OperandPlace& place : format.operands) {
            std::string operand;
            switch (place.kind) {
            case OP_NONE:
            case OP_SAME:
                continue;
            case OP_REGISTER: operand = "R" + std::to_string(pick(0, 15)); break;
            case OP_CONST4: operand = std::to_string(pick(0, 15)); break;
            case OP_PORT: operand = std::to_string(pick(0, 127)); break;
            case OP_IMM8: operand = std::to_string(pick(-128, 255)); break;
            case OP_COUNT8: operand = std::to_string(pick(2, 255)); break;
            case OP_IMM16: operand = std::to_string(pick(-32768, 65535)); break;
            case OP_RELATIVE: {
                // A line whose address lies within reach of the word after the jump.
                int target;
                do {
                    target = pick(std::max(0, i - 100), std::min(lines, i + 100));
                } while (address[static_cast<std::size_t>(target)] - (address[at] + 1) < -256 ||
                         address[static_cast<std::size_t>(target)] - (address[at] + 1) > 255);
                operand = label(target);
                break;
            }
            default: operand = label(pick(0, lines)); break;
            }
            text += separator + operand;
            separator = ", ";
        }
        text += "\n";
    }
    return text + label(lines) + ":\n";
}

TEST(RoundTrip, RandomPrograms) {
    std::mt19937 random(20261224);
    for (int pram : {0, 1, 2, 4}) {
        for (int i = 0; i < 40; ++i) {
            std::string source = randomProgram(random, pram);
            EXPECT_TRUE(expectRoundTrip(source, "random program " + std::to_string(i) + " in PRAM " +
                                                    std::to_string(pram)))
                << "the generated program does not assemble cleanly:\n"
                << source;
        }
    }
}

// Where the location counter ends and what never-written words read.
TEST(RoundTrip, LocationCountersAndNeverWrittenWords) {
    std::string nops;
    for (int i = 0; i < 4000; ++i) nops += "        NOP\n";
    // 3500 CALLs of 3500 addresses past the program: the labels the symbol
    // table holds would take 998 EQU lines, more than the source had.
    std::string calls = "        PRAM 0\n";
    for (int i = 0; i < 3500; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "        DW $%04X\n", 5000 + i);
        calls += line;
    }
    const std::pair<const char*, std::string> cases[] = {
        {"a hex image that an ORG takes past the image, over a word stored before an ORG back",
         "        PRAM 0\n        ORG 4000\n        NOP\n        ORG 10\nX       DS 65000\n"},
        {"a hex image longer than any ORG reaches",
         "        PRAM 0\n        NOP\n        ORG 4095\nX       DS 65535\n"},
        {"an empty hex image", "        PRAM 0\n"},
        {"a hex image ending in 8000 words", "        PRAM 0\n        NOP\n        ORG 20\n"},
        {"an empty UCF", "        PRAM 4\n"},
        {"a UCF whose last words are stored as 0 and 8000",
         "        PRAM 1\n        NOP\n        DW 0\n        LDL R0, 0\n        DW 0\n"},
        {"a UCF with a word stored above the final location counter",
         "        PRAM 2\n        ORG 2000\n        NOP\n        ORG 5\n        RET\n"},
        {"more words than a source has lines: a gap of 8000 words is an ORG again",
         "        PRAM 4\n" + nops + "        ORG 4095\n        NOP\n"},
        {"a LOAD at the last address pair, and an LDA of the end of the text",
         "        PRAM 1\n        LDA R1, e\n        ORG 1020\n        LOAD R3, $FFFF\ne:\n"},
        {"the last address of every block RAM file",
         "        PRAM 4\n        ORG 4095\nlast:   JMP last\n"},
        {"more labels than lines left for them: the CALLs that name the last are DW", calls},
    };
    for (const auto& [what, source] : cases) {
        EXPECT_TRUE(expectRoundTrip(source, what)) << what;
    }
}

TEST(RoundTrip, TheLargestSource) {
    LargestSource source = makeLargestSource();
    EXPECT_TRUE(expectRoundTrip(source.text, "the largest source"));
}

// ------------------------------------------------------------ the text

// A one-block memory holding `words` from address 0 (and `more` at their
// addresses), as a UCF would give it.
std::unique_ptr<MemoryImage> blockMemory(int blocks, const std::vector<std::uint16_t>& words,
                                           const std::vector<std::pair<int, std::uint16_t>>& more = {}) {
    auto memory = std::make_unique<MemoryImage>();
    *memory = {};
    memory->format = MF_UCF;
    memory->pram = blocks;
    memory->depth = 1024 * blocks;
    std::snprintf(memory->instance, sizeof memory->instance, "pgmram");
    memory->instanceLength = 6;
    for (int address = 0; address < memory->depth; ++address) memory->given[address] = true;
    for (std::size_t i = 0; i < words.size(); ++i) memory->words[i] = words[i];
    for (const auto& [address, word] : more) memory->words[address] = word;
    return memory;
}

TEST(Text, ChoosesTheRowThatFixesTheMostBitsAndOnlyRowsThatMakeTheWord) {
    struct Case {
        std::vector<std::uint16_t> words;
        std::string text;  // the lines after PRAM 1, "\n" for CR LF
    };
    const Case cases[] = {
        // NOP, not OR R0, R0; INC, not ADI r, 1; CLR, not XOR r, r; CPZ and
        // ROR, not CPI r, 0 and SHR r, 0; ROL is SHL r, 5; STL has a fieldB
        // of its own.
        {{0xE200, 0xE201, 0xD613, 0xD623, 0xE355, 0xE354, 0xB703, 0xEE03, 0xEF53, 0xAD10},
         "        NOP                 ; 0000: E200\n"
         "        OR   R1, R0         ; 0001: E201\n"
         "        INC  R3             ; 0002: D613\n"
         "        ADI  R3, 2          ; 0003: D623\n"
         "        CLR  R5             ; 0004: E355\n"
         "        XOR  R4, R5         ; 0005: E354\n"
         "        CPZ  R3             ; 0006: B703\n"
         "        ROR  R3             ; 0007: EE03\n"
         "        ROL  R3             ; 0008: EF53\n"
         "        STL                 ; 0009: AD10\n"},
        // Rows that make the same word: JL, not JT; JC, not JAGE or JBLE;
        // JNC, not JALT or JBGT.
        {{0x4401, 0x4C00, 0x4EFE},
         "L0101   EQU  $0101\n"
         "        JL   L0002          ; 0000: 4401\n"
         "        JC   L0002          ; 0001: 4C00\n"
         "L0002:  JNC  L0101          ; 0002: 4EFE\n"},
        // A REP count of 256 and 257, and words of no row, are DW; a jump
        // 256 back from address 1 and a CALL past the memory too.
        {{0x68FD, 0x68FE, 0x68FF, 0xFFFF, 0x4100, 0x0400, 0x03FF},
         "L03FF   EQU  $03FF\n"
         "        REP  255            ; 0000: 68FD\n"
         "        DW   $68FE          ; 0001: 68FE\n"
         "        DW   $68FF          ; 0002: 68FF\n"
         "        DW   $FFFF          ; 0003: FFFF\n"
         "        DW   $4100          ; 0004: 4100\n"
         "        DW   $0400          ; 0005: 0400\n"
         "        CALL L03FF          ; 0006: 03FF\n"},
        // An LDL and an LDH of one register are a LOAD; of two, two words.
        {{0x8341, 0x9121, 0x8341, 0x9122, 0x9121},
         "        LOAD R1, $1234      ; 0000: 8341 9121\n"
         "        LDL  R1, $34        ; 0002: 8341\n"
         "        LDH  R2, $12        ; 0003: 9122\n"
         "        LDH  R1, $12        ; 0004: 9121\n"},
        // LDA where the address is a statement's or the end of the text.
        {{0x8041, 0x9001, 0x8051, 0x9001, 0x8061, 0x9001, 0x5000},
         "        LDA  R1, L0004      ; 0000: 8041 9001\n"
         "        LOAD R1, $0005      ; 0002: 8051 9001\n"
         "L0004:  LDA  R1, L0006      ; 0004: 8061 9001\n"
         "L0006:  RET                 ; 0006: 5000\n"},
        // The end of the text, past the last statement, takes a label line.
        {{0x8021, 0x9001},
         "        LDA  R1, L0002      ; 0000: 8021 9001\n"
         "L0002:\n"},
        // A jump into the second word of a pair splits the pair.
        {{0x8341, 0x9121, 0x41FE},
         "        LDL  R1, $34        ; 0000: 8341\n"
         "L0001:  LDH  R1, $12        ; 0001: 9121\n"
         "        JMP  L0001          ; 0002: 41FE\n"},
    };
    for (const Case& c : cases) {
        auto memory = blockMemory(1, c.words);
        Disassembly result = disassembleRecord(*memory);
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.text, crlf("        PRAM 1\n" + c.text));
    }
}

TEST(Text, LabelsOutsideTheStatementsAreConstants) {
    // The layout of the example: a JMP at 0010 to 0012. A CALL to an address
    // past the end of the program names an EQU constant; a JMP to the end
    // of the text gets a label line there.
    auto memory = blockMemory(2, {}, {{0x10, 0x4001}, {0x11, 0x0700}, {0x12, 0x4000}});
    std::string calls = "L0000:  CALL L0000          ; 0000: 0000\n";
    for (int address = 1; address < 0x10; ++address) {
        char line[64];
        std::snprintf(line, sizeof line, "        CALL L0000          ; %04X: 0000\n", address);
        calls += line;
    }
    Disassembly result = disassembleRecord(*memory);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text, crlf("        PRAM 2\n"
                                "L0700   EQU  $0700\n" +
                                calls +
                                "        JMP  L0012          ; 0010: 4001\n"
                                "        CALL L0700          ; 0011: 0700\n"
                                "L0012:  JMP  L0013          ; 0012: 4000\n"
                                "L0013:\n"));
}

TEST(Text, WordsNotGivenAreSkippedWithOrgAndTheFileCanBeNamed) {
    TempDir dir;
    writeFile(dir / "gaps.mem", "@2 e200\n@10 41ff\n");
    Disassembly result = disassemble(dir / "gaps.mem", nullptr, true);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text, crlf("; " + (dir / "gaps.mem").string() + "\n"
                                "        PRAM 1\n"
                                "        ORG  $0002\n"
                                "        NOP                 ; 0002: E200\n"
                                "        ORG  $0010\n"
                                "L0010:  JMP  L0010          ; 0010: 41FF\n"));
}

TEST(Text, AnInstanceOtherThanTheDefaultIsNamedInAComment) {
    TempDir dir;
    std::string ucf;
    for (int i = 0; i < 64; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "INST \"cpu/progmem\" INIT_%02X = 256'h%064d ;\n", i, i == 0 ? 1 : 0);
        ucf += line;
    }
    writeFile(dir / "cpu.ucf", ucf);
    Disassembly result = disassemble(dir / "cpu.ucf");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text, crlf("; block RAM instance cpu/progmem\n"
                                "        PRAM 1\n"
                                "        CALL L0001          ; 0000: 0001\n"
                                "L0001:\n"));
}

TEST(Text, AMemoryThatNoSourceCanHoldIsRefused) {
    // 4096 words of no pair and no 8000 need 4097 lines with the PRAM line.
    std::vector<std::uint16_t> words(4096, 0xE200);
    auto memory = blockMemory(4, words);
    Disassembly result = disassembleRecord(*memory);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.errors,
              "mem: error: the memory needs 4097 source lines, more than the 4095 a source can have\n");
}

// ------------------------------------------------------------ the readers

std::string initLines(const std::string& instance, const std::string& data, int count = 64) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, "INST \"%s\" INIT_%02X = 256'h%s ;\r\n", instance.c_str(), i,
                      i == 0 ? data.c_str() : std::string(64, '0').c_str());
        text += line;
    }
    return text;
}

std::string zeros(int count) { return std::string(static_cast<std::size_t>(count), '0'); }

TEST(Readers, ReadTheGeneralSyntaxOfEachFormat) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* instance;
        MemoryFormat format;
        int pram;  // as the text will select it
        int depth;
        const char* instanceName;
        std::vector<std::pair<int, std::uint16_t>> words;  // the given words that are not 0
        int given;                                          // how many addresses are given
    };
    std::string pairLines;
    for (int i = 0; i < 64; ++i) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "set_property INIT_%02X 256'h%s [get_cells {cpu/mem0}]\n"
                      "set_property init_%02x {256'H%s} [get_cells \"cpu/mem1\"] ;# the high bytes\n",
                      i, (zeros(60) + (i == 1 ? "12ab" : "0000")).c_str(), i,
                      (zeros(60) + (i == 1 ? "34cd" : "0000")).c_str());
        pairLines += line;
    }
    const Case cases[] = {
        {"a hex image in lower case, without a line end", "p.orx", "$4321dcbaff14#", nullptr,
         MF_ORX, 0, 2, "", {{0, 0x1234}, {1, 0xABCD}}, 2},
        {"a hex image with an LF", "p.txt", "$1000FFFF#\n", nullptr, MF_ORX, 0, 1, "",
         {{0, 0x0001}}, 1},
        {"the empty hex image", "p.orx", "$0000#\r\n", nullptr, MF_ORX, 0, 0, "", {}, 0},
        {"one block RAM with comments, other statements and other RAMs", "p.ucf",
         "# made by hand\r\nNET \"clk\" LOC = P10 ;\r\n" +
             initLines("rom", zeros(56) + "ABCD1234") + initLines("other", zeros(63) + "F") +
             "INST \"rom\" LOC = RAMB16_X0Y0 ;\r\n",
         nullptr, MF_UCF, 1, 1024, "rom", {{0, 0x1234}, {1, 0xABCD}}, 1024},
        {"lower-case keywords and hex, bare names and values, LF", "p.ucf",
         [] {
             std::string text;
             for (int b = 0; b < 2; ++b) {
                 for (int i = 0; i < 64; ++i) {
                     char line[200];
                     std::snprintf(line, sizeof line, "inst pgmram%d init_%02x=%s; # line %d\n", b, i,
                                   (zeros(62) + (i == 0 ? (b == 0 ? "cd" : "ab") : "00")).c_str(), i);
                     text += line;
                 }
             }
             return text;
         }(),
         nullptr, MF_UCF, 2, 2048, "pgmram", {{0, 0xABCD}}, 2048},
        {"four block RAMs, the instance given, another layout before it", "p.ucf",
         initLines("pgmram0", zeros(64)) + initLines("pgmram1", zeros(64)) +
             initLines("x/ram0", zeros(62) + "41") + initLines("x/ram1", zeros(62) + "35") +
             initLines("x/ram2", zeros(62) + "20") + initLines("x/ram3", zeros(62) + "18"),
         "x/ram", MF_UCF, 4, 4096, "x/ram", {{0, 0x8051}, {1, 0x1234}}, 4096},
        {"XDC with braces, quotes, -quiet, comments and other commands", "p.xdc",
         "# constraints\ncreate_clock -period 10 [get_ports clk]\n"
         "set_property PACKAGE_PIN W5 [get_ports clk]\n" + pairLines,
         nullptr, MF_XDC, 2, 2048, "cpu/mem", {{32, 0xCDAB}, {33, 0x3412}}, 2048},
        {"$readmemh with @ lines, comments, underscores, CR LF", "p.mem",
         "// program\r\n@0\r\ne200 /* NOP */ 50_00\r\n@00A 41ff\r\n", nullptr, MF_MEM, 1, 11,
         "", {{0, 0xE200}, {1, 0x5000}, {10, 0x41FF}}, 3},
        {"COE in radix 10 with blanks and commas, comments", "p.coe",
         "; a memory\nMemory_Initialization_Radix = 10 ; decimal\n"
         "memory_initialization_vector =\n57856, 20480\n16895 ; ; the last\n; done\n",
         nullptr, MF_COE, 1, 3, "", {{0, 0xE200}, {1, 0x5000}, {2, 0x41FF}}, 3},
        {"COE numbers with many leading zeros", "p.coe",
         "memory_initialization_radix=16;\nmemory_initialization_vector=" + zeros(60) + "1, " +
             zeros(50) + "e200;\n",
         nullptr, MF_COE, 1, 2, "", {{0, 1}, {1, 0xE200}}, 2},
        {"MIF numbers with many leading zeros", "p.mif",
         "WIDTH=" + zeros(50) + "16;\nDEPTH=" + zeros(50) + "32;\nADDRESS_RADIX=HEX;\nDATA_RADIX=BIN;\n"
         "CONTENT BEGIN\n" + zeros(60) + "1f : " + zeros(70) + "101;\nEND;\n",
         nullptr, MF_MIF, 1, 32, "", {{31, 5}}, 1},
        {"more than a buffer of comments before the first word", "p.mem",
         "// " + std::string(20000, 'x') + "\n/* " + std::string(20000, '*') + "\n */ e200\n", nullptr,
         MF_MEM, 1, 1, "", {{0, 0xE200}}, 1},
        {"COE in radix 2", "p.coe", "memory_initialization_radix=2;\nmemory_initialization_vector=1,10;\n",
         nullptr, MF_COE, 1, 2, "", {{0, 1}, {1, 2}}, 2},
        {"MIF with both comments, ranges, several words an entry, lower case", "p.mif",
         "% a memory\n  of 16 words %\n-- generated\nwidth = 16;\ndepth=16;\naddress_radix=hex;\n"
         "data_radix=HEX;\ncontent\nbegin\n  0 : e200 5000;\n  [2..4] : 41ff; -- loops\n  f : 1;\nend\n",
         nullptr, MF_MIF, 1, 16, "",
         {{0, 0xE200}, {1, 0x5000}, {2, 0x41FF}, {3, 0x41FF}, {4, 0x41FF}, {15, 1}}, 6},
        {"MIF in signed decimal and octal", "p.mif",
         "WIDTH=16;DEPTH=2048;ADDRESS_RADIX=OCT;DATA_RADIX=DEC;CONTENT BEGIN\n17 : -1;\n3777 : 32767;\nEND;\n",
         nullptr, MF_MIF, 2, 2048, "", {{15, 0xFFFF}, {2047, 0x7FFF}}, 2},
        {"a MIF whose DEPTH is more than its one entry needs", "p.mif",
         "WIDTH=16;DEPTH=2048;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n0 : 8051;\nEND;\n",
         nullptr, MF_MIF, 2, 2048, "", {{0, 0x8051}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reading reading = readBytes(c.name, c.bytes, c.instance);
        ASSERT_EQ(reading.status, READ_OK) << reading.errors;
        EXPECT_EQ(reading.errors, "");
        const MemoryImage& memory = *reading.memory;
        EXPECT_EQ(memory.format, c.format);
        EXPECT_EQ(memory.pram, c.pram);
        EXPECT_EQ(memory.depth, c.depth);
        EXPECT_EQ(std::string(memory.instance), c.instanceName);
        int given = 0;
        for (int address = 0; address < IMAGE_SIZE; ++address) {
            if (memory.given[address]) ++given;
            std::uint16_t expected = 0;
            for (const auto& [at, word] : c.words) {
                if (at == address) expected = word;
            }
            EXPECT_EQ(memory.words[address], expected) << "address " << address;
        }
        EXPECT_EQ(given, c.given);
    }
}

// A hex image of `count` words of `word`, with `last` at the end.
std::string longHexImage(int count, const std::string& word, const std::string& last) {
    std::string text = "$";
    for (int i = 0; i < count; ++i) text += word;
    return text + last + "0000#\r\n";
}

TEST(Readers, AMalformedFileGivesOneErrorLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;  // without the file name
        const char* instance = nullptr;
    };
    std::string ucf1 = initLines("pgmram", zeros(64));
    std::string ucf2 = initLines("pgmram0", zeros(64)) + initLines("pgmram1", zeros(64));
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string init05 = "INST \"pgmram\" INIT_05 = 256'h" + zeros(64) + " ;\r\n";
    auto xdcLines = [](const std::string& cell) {
        std::string text;
        for (int i = 0; i < 64; ++i) {
            char line[200];
            std::snprintf(line, sizeof line, "set_property INIT_%02X 256'h%s [get_cells {%s}]\n", i,
                          zeros(64).c_str(), cell.c_str());
            text += line;
        }
        return text;
    };
    const Case cases[] = {
        // another tool's files, and none at all
        {"p.txt", "ORVEX Assembler v0.9  orvexasm 1.0.0 program listing\r\n",
         ":1: error: not a program-memory file (hex image, UCF, XDC, $readmemh, COE or MIF)\n"},
        {"p.asm", "; a source\n\n        PRAM 4\n",
         ":3: error: not a program-memory file (hex image, UCF, XDC, $readmemh, COE or MIF)\n"},
        {"p.bin", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9),
         ":1: error: not a program-memory file (hex image, UCF, XDC, $readmemh, COE or MIF)\n"},
        {"p.mem", "// a program\re200\r5000\r",
         ":1: error: the lines end in a carriage return alone (CR): a program-memory file's lines "
         "end in LF or CR LF\n"},
        {"p.mem", "e200\r// note\r5000\r",
         ":1: error: the lines end in a carriage return alone (CR): a program-memory file's lines "
         "end in LF or CR LF\n"},
        {"p.ucf", "\r\n  \n", ":1: error: the file is empty: no program memory in it\n"},
        // the hex image
        {"p.orx", "$4321DCBAFF15#\r\n",
         ":1: error: wrong checksum 'FF15': the words of the hex image need 'FF14'\n"},
        {"p.orx", "$43G1DCBAFF14#\r\n", ":1: error: bad hex digit 'G' in the hex image\n"},
        {"p.orx", "$4321DCBAFF14\r\n", ":1: error: the hex image ends before its '#'\n"},
        {"p.orx", "$4321DCBAFF14", ":1: error: the hex image ends before its '#'\n"},
        {"p.orx", "$4321DCB#\r\n",
         ":1: error: the digits of the hex image do not make whole words of 4 digits\n"},
        {"p.orx", "$#\r\n", ":1: error: the hex image has no checksum before its '#'\n"},
        {"p.orx", "$0000#\r\n$0000#\r\n", ":2: error: '$' after the '#' that ends the hex image\n"},
        {"p.orx", longHexImage(4096, "0008", "1000"),
         ":1: error: address 1000 holds 0001: a hex image longer than 4096 words holds 8000 from "
         "address 0FFF on\n"},
        {"p.orx", longHexImage(4095, "0008", "002E0008"),
         ":1: error: address 0FFF holds E200: a hex image longer than 4096 words holds 8000 from "
         "address 0FFF on\n"},
        // UCF
        {"p.ucf", replaced(ucf1, "256'h" + zeros(64), "256'h" + zeros(63)),
         ":1: error: INIT_00 of pgmram has 63 hex digits, not 64\n"},
        {"p.ucf", replaced(ucf1, "256'h" + zeros(64), "256'h" + zeros(65)),
         ":1: error: INIT_00 of pgmram has 65 hex digits, not 64\n"},
        {"p.ucf", replaced(ucf1, "256'h" + zeros(64), "256'hG" + zeros(63)),
         ":1: error: bad hex digit 'G' in INIT_00 of pgmram\n"},
        {"p.ucf", replaced(ucf1, init05, ""), ":63: error: INIT_05 of pgmram is missing\n"},
        {"p.ucf", ucf1 + init05, ":65: error: INIT_05 of pgmram is given a second time\n"},
        {"p.ucf", replaced(ucf1, "INIT_3F", "INIT_40"),
         ":64: error: INIT_40 of pgmram: a block RAM has INIT_00 to INIT_3F only\n"},
        {"p.ucf", initLines("pgmram0", zeros(64)), ":64: error: the INIT lines of pgmram1 are missing\n"},
        {"p.ucf", ucf2 + initLines("pgmram2", zeros(64)),
         ":192: error: the INIT lines of pgmram3 are missing\n"},
        {"p.ucf", ucf2 + initLines("pgmram3", zeros(64)),
         ":192: error: the INIT lines of pgmram2 are missing\n"},
        // a file whose comments give its layout must hold all of it
        {"p.ucf", "# RAM 0\r\n" + initLines("pgmram0", zeros(64)) + "# RAM 1\r\n" +
             initLines("pgmram1", zeros(64)),
         ":130: error: the INIT lines of pgmram2 are missing: the file's comments give 4 block RAMs\n"},
        {"p.ucf", "# instruction LSB\r\n" + ucf1,
         ":65: error: the file's comments give 2 block RAMs, its first instance pgmram is one: name "
         "them with --instance\n"},
        {"p.xdc", "# ORVEX program memory: 4096 words of 16 bits, generated by orvexasm 1.1.0; do not edit\n" +
             xdcLines("pgmram0") + xdcLines("pgmram1") + xdcLines("pgmram2") + xdcLines("pgmram3"),
         ":257: error: the file's comments give 4 block RAMs, its INIT lines 2\n", "pgmram0,pgmram1"},
        {"p.xdc", "# ORVEX program memory: 4096 words of 16 bits, generated by orvexasm 1.1.0; do not edit\n" +
             xdcLines("pgmram0") + xdcLines("pgmram1"),
         ":129: error: the INIT lines of pgmram2 are missing: the file's comments give 4 block RAMs\n"},
        {"p.ucf", replaced(ucf1, " ;\r\nINST \"pgmram\" INIT_01", "\r\nINST \"pgmram\" INIT_01"),
         ":2: error: ';' expected after the value of INIT_00, found 'I'\n"},
        {"p.ucf", "NET clk LOC = P10 ;\r\n", ":1: error: the file holds no INIT lines\n"},
        {"p.ucf", ucf1, ":64: error: the file holds no INIT lines of the instance cpu\n", "cpu"},
        {"p.ucf", "INST \"pgmram\nINIT_00 = 0;\n", ":1: error: a quoted name is not closed on its line\n"},
        {"p.ucf", "NET \"clk\" LOC = P10\n", ":1: error: the statement does not end with ';'\n"},
        {"p.ucf", "NET a LOC = P1 ;\nPLACE x ;\n", ":2: error: 'PLACE' begins no UCF statement\n"},
        {"p.ucf", "INST \"" + std::string(300, 'a') + "\" INIT_00 = 0 ;\n",
         ":1: error: an instance name is longer than 255 characters\n"},
        // XDC
        {"p.xdc", "set_property INIT_00 256'h" + zeros(640) + " [get_cells pgmram]\n",
         ":1: error: the value of INIT_00 is longer than 600 characters\n"},
        {"p.xdc", "set_property INIT_00 256'h0 [get_cells {" + std::string(300, 'a') + "}]\n",
         ":1: error: an instance name is longer than 255 characters\n"},
        {"p.xdc", "set_property INIT_00 {256'h0 [get_cells {pgmram}]\n",
         ":1: error: a brace, bracket or quote of this command is not closed\n"},
        {"p.xdc", "set_property INIT_00 256'h" + zeros(60) + " [get_cells pgmram]\n",
         ":1: error: INIT_00 of pgmram has 60 hex digits, not 64\n"},
        {"p.xdc", "set_property INIT_00 256'h" + zeros(64) + " [get_cells pgmram]\n",
         ":1: error: INIT_01 of pgmram is missing\n"},
        // $readmemh
        {"p.mem", "e200\n12g4\n", ":2: error: bad hex digit 'g'\n"},
        {"p.mem", "e200 1x34\n", ":1: error: the digit 'x' leaves a word undefined\n"},
        {"p.mem", "\n12345\n", ":2: error: the word '12345' is wider than 16 bits\n"},
        {"p.mem", "@1000 0\n", ":1: error: the address @1000 lies past the 4096 words of the program memory\n"},
        {"p.mem", "@fff 1 2\n", ":1: error: address 1000 lies past the 4096 words of the program memory\n"},
        {"p.mem", "@5 1\n@5 2\n", ":2: error: address 0005 is given a second time\n"},
        {"p.mem", "1 /* open\n\n", ":1: error: the comment '/*' is not closed\n"},
        {"p.mem", "1 / 2\n", ":1: error: '/' begins no comment\n"},
        {"p.mem", "@\n", ":1: error: '@' without an address\n"},
        {"p.mem", "_1234\n", ":1: error: bad hex digit '_'\n"},
        {"p.mem", "// only a comment\n@0\n", ":2: error: the file holds no words\n"},
        // COE
        {"p.coe", "memory_initialization_vector=1;\n",
         ":1: error: memory_initialization_radix must come before the vector\n"},
        {"p.coe", "memory_initialization_radix=8;\n", ":1: error: radix 8: a COE radix is 2, 10 or 16\n"},
        {"p.coe", "memory_initialization_radix=16;\nmemory_initialization_vector=1,\n10000;\n",
         ":3: error: the value '10000' is out of range\n"},
        {"p.coe", "memory_initialization_radix=10;\nmemory_initialization_vector=12A;\n",
         ":2: error: the value '12A' is no number in base 10\n"},
        {"p.coe", "memory_initialization_radix=16;\nmemory_initialization_vector=1, 2\n",
         ":2: error: the vector does not end with ';'\n"},
        {"p.coe", "memory_initialization_radix=16;\nmemory_initialization_vector=1,,2;\n",
         ":2: error: an empty value between commas\n"},
        {"p.coe", "memory_initialization_radix=16;\ncoefdata=1;\n",
         ":2: error: 'coefdata' is no keyword of a memory's COE file\n"},
        {"p.coe", "memory_initialization_radix=16;\n", ":1: error: the file has no memory_initialization_vector\n"},
        {"p.coe", "memory_initialization_radix=16;\nmemory_initialization_vector=1;2,3;\n",
         ":2: error: '2' after the ';' that ends the vector\n"},
        {"p.coe", "memory_initialization_radix=16;\nmemory_initialization_vector=\n1,\n2;\n; note\n3,\n4;\n",
         ":6: error: '3' after the ';' that ends the vector\n"},
        {"p.coe",
         "memory_initialization_radix=16;\nmemory_initialization_vector=\n" + repeat("0,\n", 4096) + "0;\n",
         ":4099: error: the vector holds more than the 4096 words of the program memory\n"},
        // MIF
        {"p.mif", "WIDTH=8;\n", ":1: error: WIDTH 8: the words of the program memory are 16 bits wide\n"},
        {"p.mif", "DEPTH = 5000;\n", ":1: error: DEPTH 5000: the program memory holds 1 to 4096 words\n"},
        {"p.mif", "DEPTH = 99999999999;\n", ":1: error: DEPTH '99999999999' is out of range\n"},
        {"p.mif", "DEPTH = " + std::string(45, '9') + ";\n",
         ":1: error: DEPTH '" + std::string(40, '9') + "...' is out of range\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n20 : 0;\nEND;\n",
         ":2: error: address 0020 lies past the DEPTH of 32 words\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n[0..3] : 0;\n3 : 1;\nEND;\n",
         ":3: error: address 0003 is given a second time\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n0 : 0;\n",
         ":2: error: the CONTENT has no END\n"},
        {"p.mif", "WIDTH=16;\nDEPTH=32;\nADDRESS_RADIX=HEX;\nCONTENT BEGIN\nEND;\n",
         ":4: error: DATA_RADIX must be given before CONTENT\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n[5..2] : 0;\nEND;\n",
         ":2: error: the range [5..2] runs backwards\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n[0..3] : 1 2;\nEND;\n",
         ":2: error: a range takes one word\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEXA;\n",
         ":1: error: radix 'HEXA': a MIF radix is HEX, DEC, UNS, BIN or OCT\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n0 : -1;\nEND;\n",
         ":2: error: the word cannot be negative in this radix\n"},
        {"p.mif", "WIDTH=16;DEPTH=32;ADDRESS_RADIX=HEX;DATA_RADIX=HEX;CONTENT BEGIN\n0 : 1;\nEND;\n0 : 2;\n",
         ":4: error: '0' after the END of the CONTENT\n"},
        {"p.mif", "WIDTH=16;\n% open\n", ":2: error: the comment '%' is not closed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 200));
        Reading reading = readBytes(c.name, c.bytes, c.instance);
        EXPECT_EQ(reading.status, READ_BAD_INPUT);
        EXPECT_EQ(reading.errors, c.name + c.error);
    }
}

TEST(Readers, AFileThatCannotBeReadIsStatusTwo) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    Disassembly missing = disassemble(dir / "missing.ucf");
    EXPECT_EQ(missing.status, READ_IO_FAILURE);
    EXPECT_EQ(missing.errors,
              "orvexasm: cannot open '" + (dir / "missing.ucf").string() + "': No such file or directory\n");
    Disassembly folder = disassemble(dir / "folder");
    EXPECT_EQ(folder.status, READ_IO_FAILURE);
    EXPECT_EQ(folder.errors, "orvexasm: cannot open '" + (dir / "folder").string() + "': not a regular file\n");
    EXPECT_EQ(missing.text + folder.text, "");
}

TEST(Readers, AFormatCanBeForcedAndTheContentDecidesOtherwise) {
    // Hex digits alone are $readmemh text, whatever the name says; forced
    // as COE the same bytes are refused.
    Reading asText = readBytes("p.coe", "e200\n");
    EXPECT_EQ(asText.status, READ_OK) << asText.errors;
    EXPECT_EQ(asText.memory->format, MF_MEM);
    Reading forced = readBytes("p.coe", "e200\n", nullptr, MF_COE);
    EXPECT_EQ(forced.status, READ_BAD_INPUT);
    EXPECT_EQ(forced.errors, "p.coe:1: error: '=' expected after 'e200'\n");
}

// ------------------------------------------------------------ the document

// The examples of docs/files.md on reading a memory file back: a block after
// "<!-- disassembly: NAME -->" is the text of NAME, a file that a source
// example before it makes, or one shown after "<!-- memory: NAME -->".
TEST(Documents, TheExamplesOfReadingAMemoryFileBackAreWhatItWrites) {
    std::istringstream doc(readFile(sourceDir() / "docs" / "files.md"));
    TempDir dir;
    std::map<std::string, std::string> sources;  // by the answer that assembles them
    int shown = 0;
    std::string line;
    while (std::getline(doc, line)) {
        std::string kind;
        for (const char* marker : {"source", "memory", "disassembly"}) {
            std::string prefix = std::string("<!-- ") + marker + ": ";
            if (line.compare(0, prefix.size(), prefix) == 0 && line.size() > prefix.size() + 4) kind = marker;
        }
        if (kind.empty()) continue;
        std::string name = line.substr(kind.size() + 6, line.size() - kind.size() - 6 - 4);
        std::getline(doc, line);
        ASSERT_EQ(line.compare(0, 3, "```"), 0) << "no fenced block after the marker of " << name;
        std::string text;
        while (std::getline(doc, line) && line != "```") text += line + "\n";
        std::string stem = name.substr(0, name.rfind('.'));
        if (kind == "source") {
            writeFile(dir / name, text);
        } else if (kind == "memory") {
            writeFile(dir / name, text);
        } else {
            SCOPED_TRACE(name);
            ++shown;
            if (!fs::exists(dir / name)) {
                ASSERT_TRUE(fs::exists(dir / (stem + ".asm"))) << "no source shown before the text";
                ASSERT_EQ(runBinary(dir.path(), stem + "\n").status, 0);
            }
            Disassembly result = disassemble(dir / name);
            EXPECT_EQ(result.status, 0) << result.errors;
            EXPECT_EQ(result.text, crlf(text));
        }
    }
    EXPECT_GT(shown, 0) << "no example found";
}

}  // namespace

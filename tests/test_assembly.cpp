// The statement assembler, address resolution and word encoding, seen from
// outside: a small source goes through the real binary, and the test reads
// what the user reads, the console and the listing prog.txt (where a program
// memory file shows a slot better, that file too).
//
// Sources are written with "\n" line ends (turned into CR LF on disk); the
// expected console text lists every echo line, message and pause in order.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/program_reader.h"

using namespace harness;

namespace {

// What reportError leaves on the console after its message line: the pause,
// with no line end, so the next output follows on the same screen line.
#define PAUSE "Press ENTER to continue..."

struct Assembly {
    RunResult run;
    std::string listing;             // prog.txt
    std::optional<std::string> ucf;  // prog.ucf, when one was written
    std::optional<std::string> orx;  // prog.orx, when one was written
};

std::optional<std::string> readIfPresent(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    return readFile(file);
}

// Assembles `source` as prog.asm; every pause and the exit prompt get an Enter.
Assembly assemble(const std::string& source) {
    TempDir dir;
    writeFile(dir / "prog.asm", crlf(source));
    Assembly result;
    result.run = runBinary(dir.path(), "prog\n" + std::string(64, '\n'));
    result.listing = readIfPresent(dir / "prog.txt").value_or("");
    result.ucf = readIfPresent(dir / "prog.ucf");
    result.orx = readIfPresent(dir / "prog.orx");
    return result;
}

// The listing's second line.
std::string summaryOf(const std::string& listing) {
    std::vector<std::string> lines = crlfLines(listing);
    return lines.size() > 1 ? lines[1] : "";
}

// The rows between the column header and the empty line before the symbols.
std::vector<std::string> sourceRows(const std::string& listing) {
    std::vector<std::string> lines = crlfLines(listing), rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "Line Addr  Inst Source") ++i;
    for (++i; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
    return rows;
}

// The symbol dump from entry 1 on (entry 0 is always the same empty row).
std::vector<std::string> symbolRows(const std::string& listing) {
    std::vector<std::string> lines = crlfLines(listing), rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "Sym  Type  Hex. Dec. Name") ++i;
    for (i += 2; i < lines.size(); ++i) rows.push_back(lines[i]);
    return rows;
}

// One source with everything the user sees of it. `console` runs from the
// first echo line to just before the summary line.
struct Case {
    const char* name;
    std::string source;
    std::string console;
    std::vector<std::string> rows;
    std::vector<std::string> symbols;  // from entry 1 on
    std::string summary;
};

void expectCase(const Case& c) {
    SCOPED_TRACE(c.name);
    Assembly result = assemble(c.source);
    EXPECT_EQ(result.run.status, 0);
    EXPECT_EQ(result.run.out, consoleOf(c.console + c.summary + "\n"));
    EXPECT_EQ(summaryOf(result.listing), c.summary);
    EXPECT_EQ(sourceRows(result.listing), c.rows);
    EXPECT_EQ(symbolRows(result.listing), c.symbols);
}

// ---------------------------------------------------------------------------
// Statements and the words they give

struct WordCase {
    const char* name;
    std::string source;
    std::vector<std::string> rows;
};

// One statement of each operand format in one listing: tests/cases/every_operand_format.asm.

TEST(Encoding, StatementsGiveTheirWords) {
    const WordCase cases[] = {
        {"LOAD stores the low byte, then the high byte",
         "LOAD R1,$1234\n",
         {"   1 0000: 8341 LOAD R1,$1234", "     0001: 9121"}},
        {"LDA loads the two bytes of a later label",
         "LDA R1,L\nORG $345\nL: NOP\n",
         {"   1 0000: 8451 LDA R1,L", "     0001: 9031", "   2            ORG $345",
          "   3 0345: E200 L: NOP"}},
        {"symbols as operands: constant, register alias, DS address",
         "C EQU 7\nA REG R4\nTST A,C\nORG $120\nBUF DS 4\nLDL R1,BUF\nLOAD R2,BUF\n",
         {"   1            C EQU 7", "   2            A REG R4", "   3 0000: AC74 TST A,C",
          "   4            ORG $120", "   5            BUF DS 4", "   6 0124: 8201 LDL R1,BUF",
          "   7 0125: 8202 LOAD R2,BUF", "     0126: 9012"}},
        {"a jump to itself", "L: JMP L\n", {"   1 0000: 41FF L: JMP L"}},
        {"a jump to the next word",
         "JMP N\nN: NOP\n",
         {"   1 0000: 4000 JMP N", "   2 0001: E200 N: NOP"}},
        {"the farthest jump forward",
         "JZ T\nORG 256\nT: NOP\n",
         {"   1 0000: 48FF JZ T", "   2            ORG 256", "   3 0100: E200 T: NOP"}},
        {"the farthest jump back",
         "NOP\nT: NOP\nORG 256\nJZ T\n",
         {"   1 0000: E200 NOP", "   2 0001: E200 T: NOP", "   3            ORG 256",
          "   4 0100: 4900 JZ T"}},
        {"a jump from 0x10 back to 0x08",
         "ORG 8\nB: NOP\nORG $10\nJMP B\n",
         {"   1            ORG 8", "   2 0008: E200 B: NOP", "   3            ORG $10",
          "   4 0010: 41F7 JMP B"}},
        {"a label on an ORG line takes the address before it",
         "NOP\nL: ORG 100\nJMP L\n",
         {"   1 0000: E200 NOP", "   2            L: ORG 100", "   3 0064: 419C JMP L"}},
        {"CALL gives the target address itself",
         "CALL F\nORG $123\nF: RET\n",
         {"   1 0000: 0123 CALL F", "   2            ORG $123", "   3 0123: 5000 F: RET"}},
        {"any defined kind serves as a target",
         "A REG R5\nCALL A\nV EQU 2047\nCALL V\n",
         {"   1            A REG R5", "   2 0000: 0005 CALL A", "   3            V EQU 2047",
          "   4 0001: 07FF CALL V"}},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly result = assemble(c.source);
        EXPECT_EQ(summaryOf(result.listing).rfind("0 errors, ", 0), 0u) << result.run.out;
        EXPECT_EQ(sourceRows(result.listing), c.rows);
    }
}

// ---------------------------------------------------------------------------
// Malformed and unusual lines, each message with its line and pause and the
// word (or the absence of one) that the line still leaves in the listing, odd
// but valid lines and the repeat counts below two: tests/cases/statements/.

// ---------------------------------------------------------------------------
// Address resolution: its lines come after the last echo, in address order,
// without line number or pause, and each one is counted.

// The messages of the targets: tests/cases/resolution/.

// A target that was no name, which its reader reports and resolution leaves
// be: tests/cases/resolution/ (a jump, a call and an LDA to a number).

// A word stored where a later PRAM put the end of the memory below it would
// be lost from the program-memory file: resolution reports it when its walk
// reaches the slot, before the slot's own target messages, and counts it.
// Space that DS reserved or ORG skipped holds no word and draws nothing.
TEST(Resolution, WordsBeyondTheFinalMemorySize) {
    struct Row {
        const char* name;
        std::string source;
        std::string messages;  // after the last echo
        std::string summary;
        int blocks;            // the UCF file written, 0 for none
    };
    const Row cases[] = {
        {"a word at 2000 under PRAM 1", "PRAM 4\nORG 2000\nDW $1234\nORG 0\nPRAM 1\nNOP\n",
         "*** Word at address 2000 is beyond the program memory!\n",
         "1 errors, 0 symbols used, 1 instructions.", 0},
        {"the word's message comes before its target's", "ORG 1500\nJMP nowhere\nORG 0\nPRAM 1\n",
         "*** Word at address 1500 is beyond the program memory!\n"
         "*** Relative address nowhere is undefined!\n"
         "*** Relative address nowhere is too far from jump!\n",
         "3 errors, 1 symbols used, 0 instructions.", 0},
        {"in address order with the other slots", "JMP t\nORG 1030\nt: NOP\nORG 1\nPRAM 1\n",
         "*** Relative address t is too large!\n"
         "*** Relative address t is too far from jump!\n"
         "*** Word at address 1030 is beyond the program memory!\n",
         "3 errors, 1 symbols used, 1 instructions.", 0},
        {"the second word of a LOAD", "ORG 1023\nLOAD R1,5\nORG 0\nPRAM 1\n",
         "*** Word at address 1024 is beyond the program memory!\n",
         "1 errors, 0 symbols used, 0 instructions.", 0},
        {"a word at the last address of the memory is kept", "ORG 1023\nDW 7\nORG 0\nPRAM 1\n", "",
         "0 errors, 0 symbols used, 0 instructions.", 1},
        {"space reserved by DS holds no word", "ORG 1000\nBUF DS 500\nORG 0\nNOP\nPRAM 1\n", "",
         "0 errors, 1 symbols used, 1 instructions.", 1},
        {"addresses skipped by ORG hold no word", "NOP\nORG 1500\nPRAM 1\n", "",
         "0 errors, 0 symbols used, 1500 instructions.", 1},
        {"beyond PRAM 3, which selects no file", "PRAM 4\nORG 3072\nDW 1\nPRAM 3\n",
         "*** Word at address 3072 is beyond the program memory!\n",
         "1 errors, 0 symbols used, 3073 instructions.", 0},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly result = assemble(c.source);
        std::string echoes;
        int line = 0;
        for (const std::string& text : crlfLines(crlf(c.source))) echoes += echo(++line, text);
        EXPECT_EQ(result.run.status, 0);
        EXPECT_EQ(result.run.err, "");
        EXPECT_EQ(result.run.out, consoleOf(echoes + c.messages + c.summary + "\n"));
        EXPECT_EQ(summaryOf(result.listing), c.summary);
        EXPECT_FALSE(result.orx.has_value());
        ASSERT_EQ(result.ucf.has_value(), c.blocks != 0) << result.run.out;
        if (c.blocks != 0) {
            program_reader::BlockRamFile ram = program_reader::readBlockRamFile(*result.ucf);
            ASSERT_EQ(ram.fault, "");
            EXPECT_EQ(ram.blocks, c.blocks);
        }
    }

    // The words stay in the listing, where the source put them.
    Assembly shown = assemble("PRAM 4\nORG 2000\nDW $1234\nORG 0\nPRAM 1\nNOP\n");
    EXPECT_EQ(sourceRows(shown.listing),
              (std::vector<std::string>{"   1            PRAM 4", "   2            ORG 2000",
                                        "   3 07D0: 1234 DW $1234", "   4            ORG 0",
                                        "   5            PRAM 1", "   6 0000: E200 NOP"}));
}

TEST(Resolution, SummaryCountsEveryErrorEverySymbolAndTheFinalAddress) {
    expectCase({"source errors, resolution errors, undefined names, a trailing ORG",
                "A REG R1\nX\nADD A\nJMP U\nORG 20\n",
                "1: A REG R1 (8)\n"
                "2: X (1)\n"
                "3: ADD A (5)\n"
                "*** Missing comma on line 3!\n" PAUSE
                "*** Invalid register on line 3!\n" PAUSE
                "4: JMP U (5)\n"
                "5: ORG 20 (6)\n"
                "*** Relative address U is undefined!\n",
                {"   1            A REG R1", "   2            X", "   3 0000: D201 ADD A",
                 "   4 0001: 41FE JMP U", "   5            ORG 20"},
                {"  1: REG   0001    1 A", "  2: UNDEF 0000    0 X", "  3: UNDEF 0000    0 U"},
                "3 errors, 3 symbols used, 20 instructions."});
}

// ---------------------------------------------------------------------------
// Capacity: for each memory size the last address assembles and the next line
// is refused; a two-word statement needs its second word within the limit too.

TEST(Capacity, LastAddressOfEachMemorySize) {
    struct Limit {
        const char* pram;  // the PRAM line, or nothing for the default size
        int last;          // last address a word may be stored at
        int maxaddr;
        int romsize;
    };
    const Limit limits[] = {
        {"", 2047, 2047, 2},         {"PRAM 1", 1023, 1023, 1}, {"PRAM 2", 2047, 2047, 2},
        {"PRAM 3", 3071, 3071, 3},   {"PRAM 4", 4095, 4095, 4}, {"PRAM 0", 4095, 16383, 0},
        {"PRAM 8", 4095, 8191, 8},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.pram[0] ? limit.pram : "no PRAM");
        std::string prefix, prefixEcho;
        std::vector<std::string> prefixRows;
        int n = 0;
        if (limit.pram[0]) {
            prefix = std::string(limit.pram) + "\n";
            prefixEcho = echo(++n, limit.pram);
            prefixRows.push_back(sourceRow(n, limit.pram));
        }
        auto refusal = [&](int line, int paddr) {
            return "*** Program memory exhausted on line " + std::to_string(line) + "!\n" PAUSE
                   " paddr = " + std::to_string(paddr) + " maxaddr = " +
                   std::to_string(limit.maxaddr) + " romsize = " + std::to_string(limit.romsize) +
                   "\n";
        };
        auto errorsOf = [](int errors, int symbols, int paddr) {
            return std::to_string(errors) + " errors, " + std::to_string(symbols) +
                   " symbols used, " + std::to_string(paddr) + " instructions.";
        };
        std::string orgLast = "ORG " + std::to_string(limit.last);
        std::string orgBefore = "ORG " + std::to_string(limit.last - 1);

        // A word at the last address; the line after it is refused.
        std::vector<std::string> rows = prefixRows;
        rows.push_back(sourceRow(n + 1, orgLast));
        rows.push_back(sourceRow(n + 2, "NOP", limit.last, 0xE200));
        rows.push_back(sourceRow(n + 3, "NOP"));
        expectCase({"one word at the last address", prefix + orgLast + "\nNOP\nNOP\n",
                    prefixEcho + echo(n + 1, orgLast) + echo(n + 2, "NOP") + echo(n + 3, "NOP") +
                        refusal(n + 3, limit.last + 1),
                    rows, {}, errorsOf(1, 0, limit.last + 1)});

        // Two words ending at the last address; the line after them is refused.
        rows = prefixRows;
        rows.push_back(sourceRow(n + 1, orgBefore));
        rows.push_back(sourceRow(n + 2, "LOAD R1,$1234", limit.last - 1, 0x8341));
        rows.push_back(continuationRow(limit.last, 0x9121));
        rows.push_back(sourceRow(n + 3, "NOP"));
        expectCase({"two words ending at the last address",
                    prefix + orgBefore + "\nLOAD R1,$1234\nNOP\n",
                    prefixEcho + echo(n + 1, orgBefore) + echo(n + 2, "LOAD R1,$1234") +
                        echo(n + 3, "NOP") + refusal(n + 3, limit.last + 1),
                    rows, {}, errorsOf(1, 0, limit.last + 1)});

        // A two-word form at the last address is refused before its operands
        // (the bad one would draw a message) but after its label; the address
        // stays free for the next line.
        for (const char* twoWords : {"L: LOAD R1,.", "L: LDA R1,."}) {
            rows = prefixRows;
            rows.push_back(sourceRow(n + 1, orgLast));
            rows.push_back(sourceRow(n + 2, twoWords));
            rows.push_back(sourceRow(n + 3, "NOP", limit.last, 0xE200));
            char label[40];
            std::snprintf(label, sizeof label, "  1: PADDR %04X %4d L", limit.last, limit.last);
            expectCase({twoWords, prefix + orgLast + "\n" + twoWords + "\nNOP\n",
                        prefixEcho + echo(n + 1, orgLast) + echo(n + 2, twoWords) +
                            refusal(n + 2, limit.last) + echo(n + 3, "NOP"),
                        rows, {label}, errorsOf(1, 1, limit.last + 1)});
        }
    }
}

TEST(Capacity, FullMemoryRefusesEveryLaterLine) {
    const Case cases[] = {
        {"a comment and a line of blanks pass, an empty line is not read, a statement is refused",
         "ORG 2047\nNOP\n; full\n\n   \nNOP\n",
         "1: ORG 2047 (8)\n"
         "2: NOP (3)\n"
         "3: ; full (6)\n"
         "4:  (0)\n"
         "5:     (3)\n"
         "6: NOP (3)\n"
         "*** Program memory exhausted on line 6!\n" PAUSE
         " paddr = 2048 maxaddr = 2047 romsize = 2\n",
         {"   1            ORG 2047", "   2 07FF: E200 NOP", "   3            ; full",
          "   4            ", "   5               ", "   6            NOP"},
         {}, "1 errors, 0 symbols used, 2048 instructions."},
        {"an ORG above maxaddr is taken; the next lines are not, not even scanned for names",
         "ORG 3000\nORG 0\nL: NOP\n",
         "1: ORG 3000 (8)\n"
         "2: ORG 0 (5)\n"
         "*** Program memory exhausted on line 2!\n" PAUSE
         " paddr = 3000 maxaddr = 2047 romsize = 2\n"
         "3: L: NOP (6)\n"
         "*** Program memory exhausted on line 3!\n" PAUSE
         " paddr = 3000 maxaddr = 2047 romsize = 2\n",
         {"   1            ORG 3000", "   2            ORG 0", "   3            L: NOP"},
         {}, "2 errors, 0 symbols used, 3000 instructions."},
    };
    for (const Case& c : cases) expectCase(c);
}

// A line of blanks (codes 0 to 32) and perhaps a comment holds no statement:
// a full memory never refuses it, whatever paddr is, and the program-memory
// file is written. Every other line is still refused, a label alone or an ORG
// back included.
TEST(Capacity, BlankAndCommentLinesNeverExhaustMemory) {
    const std::string full = "PRAM 1\nORG 1023\nlast: JMP last\n";
    const std::string fullEcho = "1: PRAM 1 (6)\n2: ORG 1023 (8)\n3: last: JMP last (14)\n";
    const std::vector<std::string> fullRows = {"   1            PRAM 1", "   2            ORG 1023",
                                               "   3 03FF: 41FF last: JMP last"};
    const std::string refusal = PAUSE " paddr = 1024 maxaddr = 1023 romsize = 1\n";
    struct Row {
        const char* name;
        std::string source;
        std::string console;           // after the echo of the full memory
        std::vector<std::string> rows;  // after its rows
        std::string summary;
        bool memoryFile;
    };
    const Row cases[] = {
        {"a comment", full + "; done\n", "4: ; done (6)\n", {"   4            ; done"},
         "0 errors, 1 symbols used, 1024 instructions.", true},
        {"blanks: space, tab, NUL and codes 1 to 32",
         full + std::string(" \t\0\x01\x1f\x20\n", 7),
         "4: " + std::string(" \t\0\x01\x1f\x20", 6) + " (6)\n",
         {"   4            " + std::string(" \t\0\x01\x1f\x20", 6)},
         "0 errors, 1 symbols used, 1024 instructions.", true},
        {"blanks, then a comment", full + "   ; c ; d\n\t;\n", "4:    ; c ; d (10)\n5: \t; (2)\n",
         {"   4               ; c ; d", "   5            \t;"},
         "0 errors, 1 symbols used, 1024 instructions.", true},
        {"a label alone is still refused", full + "L:\n",
         "4: L: (2)\n*** Program memory exhausted on line 4!\n" + refusal, {"   4            L:"},
         "1 errors, 1 symbols used, 1024 instructions.", false},
        {"a name before a comment is still refused", full + "X ; note\n",
         "4: X ; note (8)\n*** Program memory exhausted on line 4!\n" + refusal,
         {"   4            X ; note"}, "1 errors, 1 symbols used, 1024 instructions.", false},
        {"an ORG back is still refused", full + "; ok\nORG 0\n",
         "4: ; ok (4)\n5: ORG 0 (5)\n*** Program memory exhausted on line 5!\n" + refusal,
         {"   4            ; ok", "   5            ORG 0"},
         "1 errors, 1 symbols used, 1024 instructions.", false},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly result = assemble(c.source);
        EXPECT_EQ(result.run.status, 0);
        EXPECT_EQ(result.run.err, "");
        EXPECT_EQ(result.run.out, consoleOf(fullEcho + c.console + c.summary + "\n"));
        std::vector<std::string> rows = fullRows;
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(sourceRows(result.listing), rows);
        EXPECT_EQ(summaryOf(result.listing), c.summary);
        EXPECT_EQ(symbolRows(result.listing), std::vector<std::string>{"  1: PADDR 03FF 1023 last"});
        EXPECT_FALSE(result.orx.has_value());
        ASSERT_EQ(result.ucf.has_value(), c.memoryFile) << result.run.out;
        if (c.memoryFile) {
            // Addresses 0 to 1022 lie below paddr and were never written.
            std::vector<std::uint16_t> words(1024, 0x8000);
            words[1023] = 0x41FF;
            program_reader::BlockRamFile ram = program_reader::readBlockRamFile(*result.ucf);
            ASSERT_EQ(ram.fault, "");
            EXPECT_EQ(ram.words, words);
        }
    }

    // Past the image, with the largest memory: a comment after an ORG to 5000
    // passes, and the hex image carries 5000 never-written words.
    Assembly beyond = assemble("PRAM 0\nORG 5000\n; far\n");
    EXPECT_EQ(beyond.run.out, consoleOf("1: PRAM 0 (6)\n2: ORG 5000 (8)\n3: ; far (5)\n"
                                        "0 errors, 0 symbols used, 5000 instructions.\n"));
    ASSERT_TRUE(beyond.orx.has_value());
    // 5000 words of 8000 sum to 0 modulo 10000 (hex): the checksum is 0000.
    EXPECT_EQ(*beyond.orx, "$" + repeat("0008", 5000) + "0000#\r\n");
}

// ---------------------------------------------------------------------------
// What slots without a stored word become, and stored words that end up at or
// above the final paddr.

// A trailing ORG or DS can leave paddr past the 4096-slot image: the hex image
// still carries paddr words, those beyond the image reading 8000.
TEST(Image, FinalAddressBeyondTheImage) {
    struct Beyond {
        const char* name;
        std::string source;
        std::string summary;
        std::string firstWords;  // as written in the file, low digit first
        int emptyWords;          // 8000 words after them
        const char* checksum;    // as written in the file
    };
    const Beyond cases[] = {
        // E200 + 4099 x 8000 = 6200 (mod 10000 hex), checksum 9E00
        {"trailing ORG", "PRAM 0\nNOP\nORG 4100\n", "0 errors, 0 symbols used, 4100 instructions.",
         "002E", 4099, "00E9"},
        {"trailing DS", "PRAM 0\nNOP\nBUF DS 4099\n",
         "0 errors, 1 symbols used, 4100 instructions.", "002E", 4099, "00E9"},
        // an even number of 8000 words sums to 0
        {"the largest DS at the last address", "PRAM 0\nORG 4095\nFAR DS 65535\n",
         "0 errors, 1 symbols used, 69630 instructions.", "", 69630, "0000"},
    };
    for (const Beyond& c : cases) {
        SCOPED_TRACE(c.name);
        Assembly result = assemble(c.source);
        EXPECT_EQ(result.run.status, 0);
        EXPECT_EQ(summaryOf(result.listing), c.summary);
        ASSERT_TRUE(result.orx.has_value()) << result.run.out;
        EXPECT_EQ(*result.orx,
                  "$" + c.firstWords + repeat("0008", c.emptyWords) + c.checksum + "#\r\n");
    }
}

// Below the final paddr a slot no statement stored in reads 8000, also where a
// DS or ORG line stood; at and above it such a slot reads 0, also where a
// comment or an EQU followed the last instruction.
TEST(Image, NeverWrittenSlots) {
    const std::string body = "NOP\nB DS 1\nORG 3\nNOP\n; end\nX EQU 5\n";
    const std::vector<std::string> rows = {
        "   2 0000: E200 NOP", "   3            B DS 1", "   4            ORG 3",
        "   5 0003: E200 NOP", "   6            ; end",  "   7            X EQU 5"};

    Assembly hex = assemble("PRAM 0\n" + body);
    std::vector<std::string> expectedRows = {"   1            PRAM 0"};
    expectedRows.insert(expectedRows.end(), rows.begin(), rows.end());
    EXPECT_EQ(sourceRows(hex.listing), expectedRows);
    // E200 8000 8000 E200: sum C400, checksum 3C00
    ASSERT_TRUE(hex.orx.has_value()) << hex.run.out;
    EXPECT_EQ(*hex.orx, "$002E00080008002E00C3#\r\n");

    Assembly ucf = assemble("PRAM 1\n" + body);
    ASSERT_TRUE(ucf.ucf.has_value()) << ucf.run.out;
    std::vector<std::string> lines = crlfLines(*ucf.ucf);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              initLine("pgmram", 0, repeat("0000", 12) + "E200" "8000" "8000" "E200"));
    EXPECT_EQ(lines[3], initLine("pgmram", 1, repeat("0", 64)));
}

// Words stored before an ORG back to a lower address are resolved and encoded
// like every other; lines that store no word at their address leave them be.
TEST(Image, WordsStoredBeforeAnOrgBack) {
    Assembly result = assemble(
        "PRAM 1\nORG 10\nJMP T\nRET\nORG 10\n; note\nX EQU 4\nORG 0\nT: NOP\n");
    EXPECT_EQ(summaryOf(result.listing), "0 errors, 2 symbols used, 1 instructions.");
    EXPECT_EQ(sourceRows(result.listing),
              (std::vector<std::string>{"   1            PRAM 1", "   2            ORG 10",
                                        "   3 000A: 41F5 JMP T", "   4 000B: 5000 RET",
                                        "   5            ORG 10", "   6            ; note",
                                        "   7            X EQU 4", "   8            ORG 0",
                                        "   9 0000: E200 T: NOP"}));
    ASSERT_TRUE(result.ucf.has_value()) << result.run.out;
    std::vector<std::string> lines = crlfLines(*result.ucf);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[2],
              initLine("pgmram", 0,
                       repeat("0000", 4) + "5000" "41F5" + repeat("0000", 9) + "E200"));
}

}  // namespace

// The output files of a run, seen from outside: the listing, the hex image
// and the block RAM file, byte for byte where the format fixes every byte,
// and read back into words by the independent readers of
// support/program_reader where a whole memory is to be compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "formats/hex_digits.h"
#include "platform/textio.h"
#include "support/harness.h"
#include "support/program_reader.h"

using namespace harness;
namespace fs = std::filesystem;
namespace reader = program_reader;

namespace {

const std::string TitleStart = "ORVEX Assembler v0.9  ";

// Assembles `source` as prog.asm in `dir`: the name typed, then one Enter for
// every pause the caller expects, then Enter at the exit prompt.
RunResult assemble(const TempDir& dir, const std::string& source, int pauses = 0) {
    writeFile(dir / "prog.asm", source);
    std::string input = "prog\n";
    for (int i = 0; i < pauses; ++i) input += "\n";
    return runBinary(dir.path(), input + "\n");
}

// The listing from its second line on. Its title line must begin with the
// fixed text; the notice after it is the program's own and is not compared.
std::string listingBody(const fs::path& file) {
    std::string listing = readFile(file);
    EXPECT_EQ(listing.compare(0, TitleStart.size(), TitleStart), 0) << listing;
    std::size_t end = listing.find("\r\n");
    EXPECT_GT(end, TitleStart.size()) << "the title line carries a notice";
    return end == std::string::npos ? "" : listing.substr(end + 2);
}

// The lines of a CR LF file, without their line ends.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines = crlfLines(bytes);
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << "bytes after the last CR LF";
    if (!bytes.empty() && !bytes.ends_with("\r\n")) lines.pop_back();
    return lines;
}

// The words of a program-memory file against the address/word columns of the
// listing of the same run. Every listed address inside the memory must hold
// the listed word; every other address holds what a never-written slot
// holds: 8000 below the final location counter, 0 at or above it.
void expectWordsAsListed(const reader::Listing& listing, const std::vector<std::uint16_t>& words) {
    std::vector<bool> listed(words.size(), false);
    for (const reader::ListedWord& entry : listing.words) {
        if (entry.address >= static_cast<int>(words.size())) continue;
        EXPECT_EQ(words[static_cast<std::size_t>(entry.address)], entry.word)
            << "address " << entry.address << ", listed on line " << entry.line;
        listed[static_cast<std::size_t>(entry.address)] = true;
    }
    for (std::size_t address = 0; address < words.size(); ++address) {
        if (listed[address]) continue;
        std::uint16_t expected = static_cast<int>(address) < listing.instructions ? 0x8000 : 0;
        EXPECT_EQ(words[address], expected) << "unlisted address " << address;
    }
}

// Reads the listing and whichever program-memory file the run wrote and
// compares them. `blocks` is 0 for the hex image, else the block RAM count.
void expectFilesAgree(const TempDir& dir, int blocks) {
    reader::Listing listing = reader::readListing(readFile(dir / "prog.txt"));
    ASSERT_EQ(listing.fault, "");
    EXPECT_EQ(listing.errors, 0);
    if (blocks == 0) {
        EXPECT_FALSE(fs::exists(dir / "prog.ucf"));
        reader::HexImage image = reader::readHexImage(readFile(dir / "prog.orx"));
        ASSERT_EQ(image.fault, "");
        ASSERT_EQ(image.words.size(), static_cast<std::size_t>(listing.instructions));
        expectWordsAsListed(listing, image.words);
    } else {
        EXPECT_FALSE(fs::exists(dir / "prog.orx"));
        reader::BlockRamFile ram = reader::readBlockRamFile(readFile(dir / "prog.ucf"));
        ASSERT_EQ(ram.fault, "");
        ASSERT_EQ(ram.blocks, blocks);
        ASSERT_EQ(ram.words.size(), static_cast<std::size_t>(1024 * blocks));
        expectWordsAsListed(listing, ram.words);
    }
}

}  // namespace

// ---------------------------------------------------------------- listing

// The four-line example of the listing format: a comment row, a labelled
// row, an empty line's row (its number and 12 blanks) and an indented row,
// then the dump with entry 0 (21 characters, ending in a blank).
// The listing's and the echo's numbers are written two digits a step and
// their words a byte a step: every digit count and sign, each number's
// neighbours, and every width, against the C library's own formatting.
TEST(NumberText, DecimalAndHexAgainstPrintf) {
    std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()};
    for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
        for (std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(near));
            values.push_back(static_cast<std::int32_t>(-near));
        }
    }
    for (std::int32_t value : values) {
        SCOPED_TRACE(value);
        char expected[32];
        char text[NUMBER_WIDTH_LIMIT + DECIMAL_SIZE];
        std::snprintf(expected, sizeof expected, "%d", value);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(formatDecimal(value, text))), expected);
        for (int width = 0; width <= NUMBER_WIDTH_LIMIT; ++width) {
            std::snprintf(expected, sizeof expected, "%*d", width, value);
            EXPECT_EQ(std::string(text, static_cast<std::size_t>(formatNumber(value, width, text))), expected);
        }
    }
    for (std::int32_t word = 0; word < 0x10000; ++word) {
        char expected[8];
        char text[4];
        std::snprintf(expected, sizeof expected, "%04X", static_cast<unsigned>(word));
        formatHex4(word | 0x70000, text);  // higher bits are ignored
        ASSERT_EQ(std::string(text, 4), expected);
    }
}

TEST(ListingFile, FormatExampleByteForByte) {
    TempDir dir;
    RunResult run = assemble(dir, "; demo\r\nstart:  NOP\r\n\r\n        NOP\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(listingBody(dir / "prog.txt"),
              crlf("0 errors, 1 symbols used, 2 instructions.\n"
                   "\n"
                   "Line Addr  Inst Source\n"
                   "   1            ; demo\n"
                   "   2 0000: E200 start:  NOP\n"
                   "   3" + std::string(12, ' ') + "\n"
                   "   4 0001: E200         NOP\n"
                   "\n"
                   "Sym  Type  Hex. Dec. Name\n"
                   "  0: UNDEF 0000    0 \n"
                   "  1: PADDR 0000    0 start\n"));
}

TEST(ListingFile, EmptySourceGivesHeadersAndEntryZero) {
    TempDir dir;
    assemble(dir, "");
    EXPECT_EQ(listingBody(dir / "prog.txt"),
              crlf("0 errors, 0 symbols used, 0 instructions.\n"
                   "\n"
                   "Line Addr  Inst Source\n"
                   "\n"
                   "Sym  Type  Hex. Dec. Name\n"
                   "  0: UNDEF 0000    0 \n"));
}

// A line of exactly 132 characters is listed whole; of a 140-character line
// the first 132 are listed, and its last 8 form no row of their own.
TEST(ListingFile, LongLinesAreListedAsTheFirstPassKeptThem) {
    const std::string full = "; " + std::string(129, 'x') + "A";              // 132
    const std::string kept = "        NOP ; " + std::string(117, 'y') + "B";  // 132
    const std::string longLine = kept + "CUTCUTCU";                           // 140
    ASSERT_EQ(full.size(), 132u);
    ASSERT_EQ(longLine.size(), 140u);
    TempDir dir;
    assemble(dir, full + "\r\n" + longLine + "\n        NOP\n");
    EXPECT_EQ(listingBody(dir / "prog.txt"),
              crlf("0 errors, 0 symbols used, 2 instructions.\n"
                   "\n"
                   "Line Addr  Inst Source\n"
                   "   1            " + full + "\n"
                   "   2 0000: E200 " + kept + "\n"
                   "   3 0001: E200         NOP\n"
                   "\n"
                   "Sym  Type  Hex. Dec. Name\n"
                   "  0: UNDEF 0000    0 \n"));
}

// LOAD and LDA take two words: below the source row comes a row of 5
// blanks and the column of the second address, and nothing after it. The
// one-word NOP between them gets no such row, nor do the directive rows.
TEST(ListingFile, TwoWordStatementsGetAContinuationRow) {
    TempDir dir;
    assemble(dir,
             "        LOAD R1, $1234\n"
             "        NOP\n"
             "        LDA  R2, L\n"
             "        ORG  $345\n"
             "L:      RET\n");
    EXPECT_EQ(listingBody(dir / "prog.txt"),
              crlf("0 errors, 1 symbols used, 838 instructions.\n"
                   "\n"
                   "Line Addr  Inst Source\n"
                   "   1 0000: 8341         LOAD R1, $1234\n"
                   "     0001: 9121\n"
                   "   2 0002: E200         NOP\n"
                   "   3 0003: 8452         LDA  R2, L\n"
                   "     0004: 9032\n"
                   "   4                    ORG  $345\n"
                   "   5 0345: 5000 L:      RET\n"
                   "\n"
                   "Sym  Type  Hex. Dec. Name\n"
                   "  0: UNDEF 0000    0 \n"
                   "  1: PADDR 0345  837 L\n"));
}

// Every kind text, 4-digit values filling the decimal field and a 5-digit
// one widening it, a 32-character name, and a name that was used but never
// defined (kind UNDEF, value 0).
TEST(ListingFile, SymbolDumpFields) {
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    TempDir dir;
    RunResult run = assemble(dir,
                             "BIG     EQU 65535\n"
                             "SMALL   EQU 7\n"
                             "ACC     REG R12\n"
                             "BUF     DS 3\n"
                             "here:   NOP\n"
                             "        ghost\n" +
                                 longName + " EQU 1000\n");
    EXPECT_EQ(run.status, 0);
    std::string body = listingBody(dir / "prog.txt");
    std::string dump = body.substr(body.find("Sym  Type"));
    EXPECT_EQ(dump, crlf("Sym  Type  Hex. Dec. Name\n"
                         "  0: UNDEF 0000    0 \n"
                         "  1: DATA  FFFF 65535 BIG\n"
                         "  2: DATA  0007    7 SMALL\n"
                         "  3: REG   000C   12 ACC\n"
                         "  4: DADDR 0000    0 BUF\n"
                         "  5: PADDR 0003    3 here\n"
                         "  6: UNDEF 0000    0 ghost\n"
                         "  7: DATA  03E8 1000 " + longName + "\n"));
    EXPECT_EQ(linesOf(dump)[1].size(), 21u) << "the row of entry 0";
}

// Lines past the line map are listed with the blank column, and a line
// number of five digits takes its own width.
TEST(ListingFile, RowsPastTheLineMapHaveNoAddress) {
    std::string source = "        PRAM 4\n";
    for (int line = 2; line <= 4096; ++line) source += "        NOP\n";
    for (int line = 4097; line <= 10000; ++line) source += "\n";
    TempDir dir;
    assemble(dir, source, 1);
    std::vector<std::string> lines = linesOf(readFile(dir / "prog.txt"));
    EXPECT_EQ(lines[1], "1 errors, 0 symbols used, 4094 instructions.");
    const std::size_t firstRow = 4;  // title, summary, empty line, header
    EXPECT_EQ(lines[firstRow + 4094], "4095 0FFD: E200         NOP");
    EXPECT_EQ(lines[firstRow + 4095], "4096" + std::string(12, ' ') + "        NOP");
    EXPECT_EQ(lines[firstRow + 9998], "9999" + std::string(12, ' '));
    EXPECT_EQ(lines[firstRow + 9999], "10000" + std::string(12, ' '));
    EXPECT_EQ(lines[firstRow + 10000], "");
}

// An error anywhere, in a line or in address resolution, keeps the
// program-memory file from being written whatever the memory size, while
// the listing is written in full with the words the image holds.
TEST(ListingFile, RunWithErrorsWritesTheListingOnly) {
    struct Case {
        const char* prelude;
        const char* line;  // line 2, the faulty one
        int pauses;
        const char* row;
        const char* summary;
    };
    const Case cases[] = {
        {"; default size", "        ADD R1", 2, "   2 0000: D201         ADD R1",
         "2 errors, 0 symbols used, 1 instructions."},
        {"        PRAM 0", "        ADD R1", 2, "   2 0000: D201         ADD R1",
         "2 errors, 0 symbols used, 1 instructions."},
        {"        PRAM 1", "        JMP nowhere", 0, "   2 0000: 41FF         JMP nowhere",
         "1 errors, 1 symbols used, 1 instructions."},
        {"        PRAM 4", "        JMP nowhere", 0, "   2 0000: 41FF         JMP nowhere",
         "1 errors, 1 symbols used, 1 instructions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prelude + std::string(" / ") + c.line);
        TempDir dir;
        RunResult run = assemble(dir, std::string(c.prelude) + "\n" + c.line + "\n", c.pauses);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(crlf(std::string(c.summary) + "\n") + "Press ENTER to exit..."),
                  std::string::npos)
            << run.out;
        std::vector<std::string> lines = linesOf(readFile(dir / "prog.txt"));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[1], c.summary);
        EXPECT_EQ(lines[5], c.row);
        EXPECT_FALSE(fs::exists(dir / "prog.ucf"));
        EXPECT_FALSE(fs::exists(dir / "prog.orx"));
    }
}

// ---------------------------------------------------------------- hex image

// The examples of the format: the digits of every word least significant
// first, then the checksum that brings the 16-bit sum to 0, between "$" and
// "#". Addresses an ORG skipped hold 8000, also past the 4096 slots of the
// image when the final location counter lies beyond it.
TEST(HexImageFile, WordsAndChecksum) {
    struct Case {
        const char* program;
        std::string line;
    };
    const Case cases[] = {
        {"DW $1234\nDW $ABCD\n", "$4321DCBAFF14#"},
        {"DW 1\n", "$1000FFFF#"},
        {"", "$0000#"},
        {"DW $8000\nDW $8000\n", "$000800080000#"},
        // 5 + 9 x 8000 + 7 = 4800C; 10000 - 800C = 7FF4
        {"DW 5\nORG 10\nDW 7\n", "$5000" + repeat("0008", 9) + "7000" + "4FF7#"},
        // 1 + 4096 x 8000 = 8000001; 10000 - 0001 = FFFF
        {"DW 1\nORG 4097\n", "$1000" + repeat("0008", 4096) + "FFFF#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        RunResult run = assemble(dir, std::string("        PRAM 0\n") + c.program);
        EXPECT_EQ(run.status, 0);
        std::string image = readFile(dir / "prog.orx");
        EXPECT_EQ(image, c.line + "\r\n");
        reader::Listing listing = reader::readListing(readFile(dir / "prog.txt"));
        EXPECT_EQ(image.size(), 4u * static_cast<std::size_t>(listing.instructions) + 8);
        EXPECT_FALSE(fs::exists(dir / "prog.ucf"));
    }
}

// ---------------------------------------------------------------- block RAM

// Slot 0 = 1234 and slot 1 = ABCD in each layout: the header, the block
// comments, 64 INIT lines per block numbered 00 to 3F in upper-case hex,
// 95 characters for pgmram and 96 for pgmram0 to pgmram3, the words in the
// rightmost digits of INIT_00 and zeros in every other line.
TEST(BlockRamFile, LayoutsForOneTwoAndFourBlocks) {
    struct Block {
        const char* comment;  // "" for none
        const char* instance;
        std::string firstLine;
    };
    struct Case {
        const char* prelude;
        int blocks;
        std::size_t lineCount;
        std::size_t initLength;
        std::vector<Block> layout;
    };
    const Case cases[] = {
        {"; default size", 2, 132, 96,
         {{"# instruction LSB", "pgmram0",
           "INST \"pgmram0\" INIT_00 = 256'h" + std::string(60, '0') + "CD34 ;"},
          {"# instruction MSB", "pgmram1",
           "INST \"pgmram1\" INIT_00 = 256'h" + std::string(60, '0') + "AB12 ;"}}},
        {"        PRAM 1", 1, 66, 95,
         {{"", "pgmram",
           "INST \"pgmram\" INIT_00 = 256'h" + std::string(56, '0') + "ABCD1234 ;"}}},
        {"        PRAM 4", 4, 262, 96,
         {{"# RAM 0", "pgmram0",
           "INST \"pgmram0\" INIT_00 = 256'h" + std::string(62, '0') + "D4 ;"},
          {"# RAM 1", "pgmram1",
           "INST \"pgmram1\" INIT_00 = 256'h" + std::string(62, '0') + "C3 ;"},
          {"# RAM 2", "pgmram2",
           "INST \"pgmram2\" INIT_00 = 256'h" + std::string(62, '0') + "B2 ;"},
          {"# RAM 3", "pgmram3",
           "INST \"pgmram3\" INIT_00 = 256'h" + std::string(62, '0') + "A1 ;"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prelude);
        TempDir dir;
        RunResult run =
            assemble(dir, std::string(c.prelude) + "\n        DW $1234\n        DW $ABCD\n");
        EXPECT_EQ(run.status, 0);
        std::string file = readFile(dir / "prog.ucf");
        std::vector<std::string> lines = linesOf(file);
        ASSERT_EQ(lines.size(), c.lineCount);
        EXPECT_EQ(lines[0], "# Program RAM initialization generated by ORVEX assembler v0.9");
        EXPECT_EQ(lines[1].compare(0, 2, "# "), 0) << lines[1];
        EXPECT_GT(lines[1].size(), 2u);

        std::size_t index = 2;
        const std::string zeroData = " = 256'h" + std::string(64, '0') + " ;";
        for (const Block& block : c.layout) {
            SCOPED_TRACE(block.instance);
            if (*block.comment != '\0') {
                EXPECT_EQ(lines[index++], block.comment);
            }
            const std::string head = std::string("INST \"") + block.instance + "\" INIT_";
            EXPECT_EQ(lines[index], block.firstLine);
            EXPECT_EQ(lines[index + 10].substr(0, head.size() + 2), head + "0A");
            EXPECT_EQ(lines[index + 63].substr(0, head.size() + 2), head + "3F");
            for (int row = 0; row < 64; ++row, ++index) {
                const std::string& line = lines[index];
                EXPECT_EQ(line.size(), c.initLength) << line;
                EXPECT_EQ(line.compare(0, head.size(), head), 0) << line;
                if (row > 0) {
                    EXPECT_EQ(line.substr(head.size() + 2), zeroData);
                }
            }
        }
        EXPECT_EQ(index, lines.size());

        reader::BlockRamFile ram = reader::readBlockRamFile(file);
        ASSERT_EQ(ram.fault, "");
        EXPECT_EQ(ram.blocks, c.blocks);
        std::vector<std::uint16_t> expected(static_cast<std::size_t>(1024 * c.blocks), 0);
        expected[0] = 0x1234;
        expected[1] = 0xABCD;
        EXPECT_EQ(ram.words, expected);
    }
}

// The word at the highest address of the memory (5678 after an ORG to it)
// stands in the leftmost digits of INIT_3F of its block or blocks; the
// addresses the ORG skipped lie below the final location counter and hold 8000.
TEST(BlockRamFile, HighestAddressLeadsTheLastLine) {
    struct Case {
        const char* program;
        std::vector<std::string> lastLines;  // data of INIT_3F, block by block
        std::vector<std::string> firstLines;  // data of INIT_00
    };
    const Case cases[] = {
        {"        PRAM 1\n        ORG 1023\n        DW $5678\n",
         {"5678" + repeat("8000", 15)},
         {repeat("8000", 16)}},
        {"        ORG 2047\n        DW $5678\n",
         {"78" + repeat("00", 31), "56" + repeat("80", 31)},
         {repeat("00", 32), repeat("80", 32)}},
        {"        PRAM 4\n        ORG 4095\n        DW $5678\n",
         {"8" + std::string(63, '0'), "7" + std::string(63, '0'), "6" + std::string(63, '0'),
          "5" + std::string(63, '8')},
         {std::string(64, '0'), std::string(64, '0'), std::string(64, '0'), std::string(64, '8')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        assemble(dir, c.program);
        std::vector<std::string> lines = linesOf(readFile(dir / "prog.ucf"));
        std::size_t blocks = c.lastLines.size();
        std::size_t blockLines = blocks == 1 ? 64 : 65;
        // A malformed file fails here, before any line is looked at.
        ASSERT_EQ(lines.size(), 2 + blocks * blockLines);
        for (std::size_t block = 0; block < blocks; ++block) {
            SCOPED_TRACE("block " + std::to_string(block));
            const std::string& first = lines[2 + block * blockLines + (blockLines - 64)];
            const std::string& last = lines[2 + (block + 1) * blockLines - 1];
            ASSERT_GE(first.size(), 66u);
            ASSERT_GE(last.size(), 66u);
            EXPECT_EQ(first.substr(first.size() - 66, 64), c.firstLines[block]);
            EXPECT_EQ(last.substr(last.size() - 66, 64), c.lastLines[block]);
            EXPECT_NE(last.find(" INIT_3F = "), std::string::npos) << last;
        }
        expectFilesAgree(dir, static_cast<int>(blocks));
    }
}

// ---------------------------------------------------------------- read back

// The readers themselves, on the hex image examples and on broken forms of
// the first one.
TEST(ProgramReader, HexImageExamplesAndFaults) {
    struct Case {
        std::string bytes;
        std::vector<std::uint16_t> words;
        bool wellFormed;
    };
    const Case cases[] = {
        {"$4321DCBAFF14#\r\n", {0x1234, 0xABCD}, true},
        {"$1000FFFF#\r\n", {0x0001}, true},
        {"$0000#\r\n", {}, true},
        {"$000800080000#\r\n", {0x8000, 0x8000}, true},
        {"$4321DCBAFF15#\r\n", {}, false},  // checksum one off
        {"$4321dcbaFF14#\r\n", {}, false},  // lower-case digits
        {"$4321DCBAFF1#\r\n", {}, false},   // a digit short
        {"$4321DCBAFF14#\n", {}, false},    // LF without CR
        {"$4321DCBAFF14#", {}, false},      // no line end
        {"$4321DCBAFF14#\r\n\r\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        reader::HexImage image = reader::readHexImage(c.bytes);
        EXPECT_EQ(image.fault.empty(), c.wellFormed) << image.fault;
        if (c.wellFormed) {
            EXPECT_EQ(image.words, c.words);
        }
    }
}

// The examples shipped with the assembler assemble without errors, and the
// program-memory file each writes holds the words of its listing.
TEST(ProgramReader, ExamplesMatchTheirListings) {
    struct Case {
        const char* name;
        int blocks;  // 0 for the hex image
    };
    const Case cases[] = {{"echo", 2}, {"multiply", 1}, {"segments", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string source = readFile(sourceDir() / "examples" / (std::string(c.name) + ".asm"));
        RunResult run = assemble(dir, source);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\r\n0 errors, "), std::string::npos) << run.out;
        expectFilesAgree(dir, c.blocks);
    }
}

// One program in every memory size: words stored before an ORG back to 0
// (above the final location counter), two-word forms, addresses a DS
// reserved, a CALL and a jump backwards.
TEST(ProgramReader, FilesMatchTheListingInEveryMemorySize) {
    const std::string program =
        "        ORG  1000\n"
        "high:   DW   $FEDC\n"
        "        LOAD R3, $A5C3\n"
        "        ORG  0\n"
        "start:  LDA  R1, high\n"
        "GAP     DS   4\n"
        "        JMP  start\n"
        "        CALL high\n";
    struct Case {
        const char* prelude;
        int blocks;
    };
    const Case cases[] = {
        {"        PRAM 0", 0}, {"        PRAM 1", 1}, {"", 2}, {"        PRAM 4", 4}};
    // address, word: LDA R1 with high = 03E8; JMP from 6 back to 0 (-7);
    // CALL 03E8; LOAD R3 with C3 and A5.
    const std::vector<std::pair<int, std::uint16_t>> listed = {
        {1000, 0xFEDC}, {1001, 0x8C33}, {1002, 0x9A53}, {0, 0x8E81},
        {1, 0x9031},    {6, 0x41F9},    {7, 0x03E8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prelude);
        TempDir dir;
        RunResult run = assemble(dir, std::string(c.prelude) + "\n" + program);
        EXPECT_EQ(run.status, 0);
        reader::Listing listing = reader::readListing(readFile(dir / "prog.txt"));
        std::vector<std::pair<int, std::uint16_t>> shown;
        for (const reader::ListedWord& entry : listing.words) {
            shown.emplace_back(entry.address, entry.word);
        }
        EXPECT_EQ(shown, listed);
        EXPECT_EQ(listing.instructions, 8);
        expectFilesAgree(dir, c.blocks);
    }
}

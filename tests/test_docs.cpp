// The documents against the program. The mnemonic table of the language
// reference is the output of print_mnemonics, which reads MnemonicTable; the
// table must be that output exactly, and what it says must be what the
// assembler does: each example assembles, alone, to the words it shows. The
// worked examples of the documents, a source and the files it gives, are
// assembled and compared with what the documents show; the program-memory
// formats that the dialogue does not write come from their writers. The
// manual page's options are those the help prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/state.h"
#include "isa/instruction_set.h"
#include "formats/symbol_formats.h"
#include "output/memory_formats.h"
#include "support/harness.h"

using namespace harness;

namespace {

const char* const TableBegin = "<!-- mnemonic table: the output of print_mnemonics, do not edit -->";
const char* const TableEnd = "<!-- end of mnemonic table -->";
const char* const ErrorTableBegin = "<!-- error table: the output of print_messages, do not edit -->";
const char* const ErrorTableEnd = "<!-- end of error table -->";
const char* const DirectiveTableBegin = "<!-- directive table: the output of print_directives, do not edit -->";
const char* const DirectiveTableEnd = "<!-- end of directive table -->";

// The lines between the two markers, each ending in "\n", without the empty
// lines that set the table apart from them.
std::string tableInReference(const char* begin = TableBegin, const char* end = TableEnd) {
    std::istringstream doc(readFile(sourceDir() / "docs" / "language.md"));
    std::string line;
    std::string table;
    bool inside = false;
    bool ended = false;
    while (std::getline(doc, line)) {
        if (line == begin) {
            inside = true;
        } else if (line == end) {
            ended = inside;
            inside = false;
        } else if (inside) {
            table += line + "\n";
        }
    }
    EXPECT_TRUE(ended) << "docs/language.md lacks the table markers";
    // The markers stand apart from the table by an empty line each.
    while (table.compare(0, 1, "\n") == 0) table.erase(0, 1);
    while (table.size() >= 2 && table.compare(table.size() - 2, 2, "\n\n") == 0) table.pop_back();
    return table;
}

std::string printerOutput(const char* printer = ORVEXASM_PRINT_MNEMONICS) {
    std::FILE* pipe = popen(printer, "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << printer;
        return "";
    }
    std::string output;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
    EXPECT_EQ(pclose(pipe), 0);
    return output;
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct TableRow {
    std::string mnemonic;
    std::string operands;
    std::string pattern;   // "1101 0010 ssss rrrr", two of them for two words
    std::string example;
    std::string words;     // "D221", "8341 9121" or "no word"
    std::string sameWordAs;
};

std::string unquoted(const std::string& cell) {
    std::string text;
    for (char c : cell) {
        if (c != '`') text += c;
    }
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<TableRow> rowsOf(const std::string& table) {
    std::vector<TableRow> rows;
    std::istringstream lines(table);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        if (++lineNumber <= 2) continue;  // the header and the rule below it
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        std::getline(fields, cell, '|');  // before the first bar
        while (std::getline(fields, cell, '|')) cells.push_back(unquoted(cell));
        if (cells.size() != 6) {
            ADD_FAILURE() << "not a row of six cells: " << line;
            continue;
        }
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
}

const TableRow* rowFor(const std::vector<TableRow>& rows, const std::string& mnemonic) {
    for (const TableRow& row : rows) {
        if (row.mnemonic == mnemonic) return &row;
    }
    return nullptr;
}

// The words that the listing shows for line 2, "no word" for a line that
// produced none.
std::string wordsOfLine2(const std::string& listing) {
    std::vector<std::string> lines = linesOf(listing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, 5, "   2 ") != 0) continue;
        if (lines[i].compare(5, 10, std::string(10, ' ')) == 0) return "no word";
        std::string words = lines[i].substr(11, 4);
        bool continued = i + 1 < lines.size() && lines[i + 1].size() == 15 &&
                         lines[i + 1].compare(0, 5, "     ") == 0;
        if (continued) words += " " + lines[i + 1].substr(11, 4);
        return words;
    }
    return "(no row for line 2)";
}

}  // namespace

// The first line where the document's table and the printer's differ.
void expectPrintersTable(const std::string& inReference, const std::string& printed,
                         const char* printer) {
    std::vector<std::string> shown = linesOf(inReference);
    std::vector<std::string> lines = linesOf(printed);
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < shown.size() || i < lines.size(); ++i) {
        std::string inDoc = i < shown.size() ? shown[i] : "(no line)";
        std::string fromCode = i < lines.size() ? lines[i] : "(no line)";
        if (inDoc != fromCode) {
            ADD_FAILURE() << "line " << i + 1 << " of the table differs:\n  docs/language.md: " << inDoc
                          << "\n  " << printer << ":  " << fromCode
                          << "\nReplace the lines between the table markers by the output of "
                          << printer << ".";
            break;
        }
    }
}

TEST(LanguageReference, MnemonicTableIsThePrintersOutput) {
    expectPrintersTable(tableInReference(), printerOutput(), "print_mnemonics");
}

TEST(LanguageReference, ErrorTableIsThePrintersOutput) {
    expectPrintersTable(tableInReference(ErrorTableBegin, ErrorTableEnd),
                        printerOutput(ORVEXASM_PRINT_MESSAGES), "print_messages");
}

TEST(LanguageReference, DirectiveTableIsThePrintersOutput) {
    expectPrintersTable(tableInReference(DirectiveTableBegin, DirectiveTableEnd),
                        printerOutput(ORVEXASM_PRINT_DIRECTIVES), "print_directives");
}

TEST(LanguageReference, TableHasEveryMnemonicInTableOrder) {
    std::vector<TableRow> rows = rowsOf(printerOutput());
    std::vector<std::string> expected;
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (entry.format != F_LOAD_ADDR_HI) expected.push_back(entry.name);
    }
    std::vector<std::string> shown;
    for (const TableRow& row : rows) shown.push_back(row.mnemonic);
    EXPECT_EQ(shown, expected);
}

// Values worked out by hand from the word layout and the base words, with the
// examples' setting: the example at address 0100, the label T at 0123.
TEST(LanguageReference, RowsStateTheInstructionSet) {
    struct Expected {
        const char* mnemonic;
        const char* operands;
        const char* pattern;
        const char* example;
        const char* words;
        const char* sameWordAs;
    };
    const Expected cases[] = {
        {"LDL", "r, b", "1000 bbbb bbbb rrrr", "LDL R1, 5", "8051", ""},
        {"LOAD", "r, v", "1000 llll llll rrrr 1001 hhhh hhhh rrrr", "LOAD R1, $1234", "8341 9121", ""},
        // T = 0123: low byte 23, high byte 01.
        {"LDA", "r, label", "1000 llll llll rrrr 1001 hhhh hhhh rrrr", "LDA R1, T", "8231 9011", ""},
        {"EQU", "name EQU v", "no word", "N EQU 5", "no word", ""},
        {"DW", "v", "vvvv vvvv vvvv vvvv", "DW $1234", "1234", ""},
        {"CALL", "label", "aaaa aaaa aaaa aaaa", "CALL T", "0123", ""},
        // From 0100 to 0123: 0123 - 0101 = 22.
        {"JMP", "label", "0100 000o oooo oooo", "JMP T", "4022", ""},
        {"JT", "label", "0100 010o oooo oooo", "JT T", "4422", "JL"},
        {"JBGT", "label", "0100 111o oooo oooo", "JBGT T", "4E22", "JNC, JALT"},
        {"REP", "n", "0110 1000 cccc cccc", "REP 5", "6803", ""},
        {"NOP", "", "1110 0010 0000 0000", "NOP", "E200", "OR R0, R0"},
        {"RET", "", "0101 0000 0000 0000", "RET", "5000", ""},
        {"ADD", "r, s", "1101 0010 ssss rrrr", "ADD R1, R2", "D221", ""},
        {"CLR", "r", "1110 0011 rrrr rrrr", "CLR R5", "E355", "XOR r, r"},
        {"TST", "r, k", "1010 1100 kkkk rrrr", "TST R4, 7", "AC74", ""},
        {"OUT", "r, p", "1011 1ppp pppp rrrr", "OUT R2, 127", "BFF2", ""},
        {"IN", "r, p", "1100 0ppp pppp rrrr", "IN R2, 127", "C7F2", ""},
        {"INC", "r", "1101 0110 0001 rrrr", "INC R3", "D613", "ADI r, 1"},
        {"CPZ", "r", "1011 0111 0000 rrrr", "CPZ R3", "B703", "CPI r, 0"},
        {"ROL", "r", "1110 1111 0101 rrrr", "ROL R3", "EF53", "SHL r, 5"},
        {"STL", "", "1010 1101 0001 0000", "STL", "AD10", ""},
    };
    std::vector<TableRow> rows = rowsOf(tableInReference());
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        const TableRow* row = rowFor(rows, c.mnemonic);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->operands, c.operands);
        EXPECT_EQ(row->pattern, c.pattern);
        EXPECT_EQ(row->example, c.example);
        EXPECT_EQ(row->words, c.words);
        EXPECT_EQ(row->sameWordAs, c.sameWordAs);
    }
}

// Every example, assembled at address 0100 with T a label at 0123, gives the
// words of its row without an error, and each word fits its bit pattern.
TEST(LanguageReference, EveryExampleAssemblesToTheWordsShown) {
    TempDir dir;
    for (const TableRow& row : rowsOf(tableInReference())) {
        SCOPED_TRACE(row.example);
        writeFile(dir / "prog.asm", "ORG $100\n" + row.example + "\nORG $123\nT: NOP\n");
        RunResult run = runInProcess(dir.path(), "prog\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("\r\n0 errors, "), std::string::npos) << run.out;
        EXPECT_EQ(wordsOfLine2(readFile(dir / "prog.txt")), row.words);

        if (row.words == "no word") continue;
        // Pattern "1101 0010 ssss rrrr" against word "D221": the fixed bits agree.
        std::string bits;
        for (char c : row.pattern) {
            if (c != ' ') bits += c;
        }
        std::string words;
        for (char c : row.words) {
            if (c != ' ') words += c;
        }
        ASSERT_EQ(bits.size(), 4 * words.size());
        for (std::size_t bit = 0; bit < bits.size(); ++bit) {
            if (bits[bit] != '0' && bits[bit] != '1') continue;
            int digit = std::stoi(words.substr(bit / 4, 1), nullptr, 16);
            int value = (digit >> (3 - bit % 4)) & 1;
            EXPECT_EQ(bits[bit] - '0', value) << "bit " << bit << " of " << row.pattern;
        }
    }
}

namespace {

// A worked example in a document: a fenced block right after a marker line
// "<!-- source: NAME -->" (a source file) or "<!-- file: NAME -->" (what the
// run on that source writes into NAME).
struct DocBlock {
    std::string kind;  // "source" or "file"
    std::string name;
    std::vector<std::string> lines;
};

std::vector<DocBlock> blocksOf(const std::string& document) {
    std::vector<DocBlock> blocks;
    std::istringstream doc(document);
    std::string line;
    while (std::getline(doc, line)) {
        for (const char* kind : {"source", "file"}) {
            std::string prefix = std::string("<!-- ") + kind + ": ";
            if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 4 ||
                line.compare(line.size() - 4, 4, " -->") != 0) {
                continue;
            }
            DocBlock block{kind, line.substr(prefix.size(), line.size() - prefix.size() - 4), {}};
            std::getline(doc, line);
            EXPECT_EQ(line.compare(0, 3, "```"), 0) << "no fenced block after the marker of " << block.name;
            while (std::getline(doc, line) && line != "```") block.lines.push_back(line);
            blocks.push_back(block);
        }
    }
    return blocks;
}

// The shown lines must stand in the file one after the other, except where
// the document puts a line "..." for lines left out. A shown block that does
// not end in "..." ends where the file ends. Returns what did not match.
std::string mismatch(const std::vector<std::string>& shown, const std::vector<std::string>& file) {
    std::size_t from = 0;  // where in the file the next run of shown lines may begin
    std::size_t end = 0;   // where the last run ended
    std::size_t i = 0;
    while (i < shown.size()) {
        if (shown[i] == "...") {
            ++i;
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < shown.size() && shown[runEnd] != "...") ++runEnd;
        std::size_t length = runEnd - i;
        bool found = false;
        for (std::size_t at = from; at + length <= file.size() && !found; ++at) {
            found = std::equal(shown.begin() + static_cast<std::ptrdiff_t>(i),
                               shown.begin() + static_cast<std::ptrdiff_t>(runEnd),
                               file.begin() + static_cast<std::ptrdiff_t>(at));
            if (found) end = at + length;
        }
        if (!found) {
            // Name the first shown line that differs where the run's first line stands.
            for (std::size_t at = from; at < file.size(); ++at) {
                if (file[at] != shown[i]) continue;
                for (std::size_t k = 1; k < length; ++k) {
                    std::string inFile = at + k < file.size() ? file[at + k] : "(end of file)";
                    if (inFile != shown[i + k]) {
                        return "line " + std::to_string(at + k + 1) + " of the file is \"" + inFile +
                               "\", the document shows \"" + shown[i + k] + "\"";
                    }
                }
            }
            return "the line \"" + shown[i] + "\" is not in the file where the document shows it";
        }
        from = end;
        i = runEnd;
    }
    if (!shown.empty() && shown.back() != "..." && end != file.size()) {
        return "the file goes on after \"" + shown.back() + "\"";
    }
    return "";
}

}  // namespace

TEST(Documents, WorkedExamplesAreWhatTheAssemblerWrites) {
    for (const char* document : {"language.md", "files.md"}) {
        SCOPED_TRACE(document);
        std::vector<DocBlock> blocks = blocksOf(readFile(sourceDir() / "docs" / document));
        TempDir dir;
        std::map<std::string, bool> assembled;  // by the answer typed at the prompt
        int filesShown = 0;
        for (const DocBlock& block : blocks) {
            SCOPED_TRACE(block.name);
            std::string answer = block.name.substr(0, block.name.rfind('.'));
            // A symbol file is named after its source: mailbox_symbols.vh.
            std::size_t symbols = block.name.rfind("_symbols.");
            if (block.kind == "file" && symbols != std::string::npos) answer = block.name.substr(0, symbols);
            if (block.kind == "source") {
                std::string text;
                for (const std::string& line : block.lines) text += line + "\n";
                writeFile(dir / block.name, text);
                assembled[answer] = false;
                continue;
            }
            ++filesShown;
            ASSERT_EQ(assembled.count(answer), 1u) << "no source shown before this file";
            if (!assembled[answer]) {
                ASSERT_EQ(runInProcess(dir.path(), answer + "\n").status, 0);
                assembled[answer] = true;
            }
            // The formats of the other tool flows: written by their writers on
            // the state of a run, with the default instance and module names.
            std::string extension = block.name.substr(block.name.rfind('.'));
            for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
                if (format == MF_UCF || format == MF_ORX ||
                    extension != MemoryFormatTable[format].extension) {
                    continue;
                }
                Assembly run = assembleInProcess(dir.path(), answer);
                char hdlName[HDL_NAME_SIZE + 1];
                defaultHdlName(answer.c_str(), hdlName);
                ASSERT_NE(writeFormatFile(*run.state, format, dir.path(), answer, DEFAULT_INSTANCE,
                                          hdlName),
                          "");
            }
            // The PC filter file: written by the command line on its request.
            if (extension == ".filter") {
                ASSERT_EQ(runWith(dir.path(), {"--pc-filter", answer + ".asm"}).status, 0);
            }
            for (const SymbolFormatEntry& entry : SymbolFormatTable) {
                if (symbols == std::string::npos || block.name.substr(symbols) != entry.suffix) continue;
                RunResult written = runWith(dir.path(), {"--symbols=" + std::string(entry.name), answer + ".asm"});
                ASSERT_EQ(written.status, 0) << written.err;
            }
            ASSERT_TRUE(std::filesystem::exists(dir / block.name));
            EXPECT_EQ(mismatch(block.lines, linesOf(readFile(dir / block.name))), "");
        }
        EXPECT_GT(filesShown, 0) << "no worked example found";
    }
}

TEST(Documents, ShownLinesAreMatchedInOrderWithGaps) {
    const std::vector<std::string> file = {"a", "b", "c", "d"};
    EXPECT_EQ(mismatch({"a", "b", "c", "d"}, file), "");
    EXPECT_EQ(mismatch({"b", "c", "d"}, file), "");
    EXPECT_EQ(mismatch({"a", "...", "c", "d"}, file), "");
    EXPECT_EQ(mismatch({"a", "..."}, file), "");
    EXPECT_NE(mismatch({"a", "c", "..."}, file), "");  // a gap not shown
    EXPECT_NE(mismatch({"c", "...", "b"}, file), "");  // out of order
    EXPECT_NE(mismatch({"a", "b"}, file), "");         // the file goes on
    EXPECT_NE(mismatch({"d", "e"}, file), "");         // not in the file
}

namespace {

// The option names a piece of text names: "-d", "--disassemble", "-Werror";
// "--" alone, which only ends the options, is none.
std::set<std::string> optionNamesIn(const std::string& text) {
    static const std::regex option("(^|[ ,\"])(--?[A-Za-z][A-Za-z-]*)");
    std::set<std::string> names;
    for (std::sregex_iterator at(text.begin(), text.end(), option), end; at != end; ++at) {
        names.insert((*at)[2]);
    }
    return names;
}

// The help names its options in the first column of the lines that begin
// with one, up to two blanks; what follows is their description. An option
// longer than the column stands alone on its line.
std::string helpOptionColumn(const std::string& line) {
    std::size_t start = line.find_first_not_of(' ');
    return line.substr(0, line.find("  ", start));
}

}  // namespace

TEST(ManualPage, OptionsAreThoseOfTheHelp) {
    TempDir dir;
    RunOptions options;
    options.arguments = {"--help"};
    RunResult help = runBinary(dir.path(), "", options);
    ASSERT_EQ(help.status, 0);
    std::set<std::string> inHelp;
    for (const std::string& line : linesOf(help.out)) {
        if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) continue;
        for (const std::string& name : optionNamesIn(helpOptionColumn(line))) {
            inHelp.insert(name);
        }
    }
    // Each option of the page's OPTIONS is the tag of a .TP paragraph.
    std::set<std::string> onPage;
    bool inOptions = false;
    bool tagFollows = false;
    for (std::string line : linesOf(readFile(sourceDir() / "man" / "orvexasm.1"))) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tagFollows) {
            line = std::regex_replace(line, std::regex("\\\\-"), "-");
            line = std::regex_replace(line, std::regex("\\\\f[A-Z]"), "");
            for (const std::string& name : optionNamesIn(line)) onPage.insert(name);
        }
        tagFollows = line == ".TP";
    }
    EXPECT_GE(inHelp.size(), 10u) << help.out;
    EXPECT_EQ(onPage, inHelp);
}

// The editor files against the instruction table and against Vim. The files
// under editors/ must be make_editor_files' output exactly, as the mnemonic
// table of docs/language.md must be print_mnemonics' output; and Debian's Vim
// (vim-nox: vim-tiny has no syntax support), given the syntax file the way it
// finds installed ones, must give each kind of token its highlight group and
// turn the syntax on where the user asks, and only there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "isa/instruction_set.h"
#include "support/harness.h"

using namespace harness;

namespace {

std::string shellQuoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string outputOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
    pclose(pipe);
    return output;
}

// Every file under `dir` by its path relative to `dir`, with its bytes.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), dir).generic_string()] = readFile(entry.path());
        }
    }
    return files;
}

}  // namespace

TEST(EditorFiles, CommittedFilesAreTheGeneratorsOutput) {
    TempDir dir;
    ASSERT_EQ(std::system((shellQuoted(ORVEXASM_MAKE_EDITOR_FILES) + " " + shellQuoted(dir.path())).c_str()), 0);
    std::map<std::string, std::string> made = filesUnder(dir.path());
    std::map<std::string, std::string> committed = filesUnder(sourceDir() / "editors");
    ASSERT_FALSE(made.empty());
    const char* const refresh = "\nMake them anew with: build/default/tools/make_editor_files editors";
    for (const auto& [name, bytes] : made) {
        auto found = committed.find(name);
        if (found == committed.end()) {
            ADD_FAILURE() << "editors/" << name << " is missing" << refresh;
        } else if (found->second != bytes) {
            ADD_FAILURE() << "editors/" << name << " differs from make_editor_files' output" << refresh;
        }
    }
    for (const auto& entry : committed) {
        EXPECT_EQ(made.count(entry.first), 1u)
            << "editors/" << entry.first << " is not made by make_editor_files" << refresh;
    }
}

namespace {

// What Vim made of a source: its 'filetype', and for each line and column the
// syntax group there and the highlight group it links to ("orvexLabel/Label"
// resolves through Vim's default links: "orvexLabel/Statement"), or "-".
struct Highlighting {
    std::string filetype;
    std::vector<std::vector<std::string>> groups;
};

const char* const DumpScript = R"(let out = [&filetype]
for l in range(1, line('$'))
  let row = []
  for c in range(1, col([l, '$']) - 1)
    let id = synID(l, c, 1)
    let name = synIDattr(id, 'name')
    call add(row, name == '' ? '-' : name . '/' . synIDattr(synIDtrans(id), 'name'))
  endfor
  call add(out, join(row, ' '))
endfor
call writefile(out, 'highlighting.txt')
qa!
)";

// Vim with syntax support, or why there is none.
std::optional<std::string> missingVim() {
    std::string version = outputOf("vim --version 2>/dev/null");
    if (version.empty()) return "no vim on the PATH";
    if (version.find("+syntax") == std::string::npos) {
        return "this vim has no syntax support (vim-tiny?)";
    }
    return std::nullopt;
}

// Opens `source` in `vim -es` with the syntax file where Vim looks for one
// (a syntax/ folder of 'runtimepath'), no vimrc, and `commands` before and
// after the file is read.
Highlighting highlight(const std::filesystem::path& source, const std::string& before,
                       const std::string& after) {
    TempDir dir;
    writeFile(dir / "dump.vim", DumpScript);
    std::string command = "cd " + shellQuoted(dir.path()) + " && timeout 120 vim -es -N -u NONE -i NONE" +
                          " --cmd " + shellQuoted("set rtp^=" + (sourceDir() / "editors" / "vim").string()) +
                          " " + before + " " + shellQuoted(source) + " " + after + " -S dump.vim < /dev/null";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    Highlighting result;
    std::istringstream lines(std::filesystem::exists(dir / "highlighting.txt")
                                 ? readFile(dir / "highlighting.txt")
                                 : std::string());
    std::getline(lines, result.filetype);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::vector<std::string> row;
        std::string cell;
        while (cells >> cell) row.push_back(cell);
        result.groups.push_back(row);
    }
    return result;
}

#define REQUIRE_VIM()                                                                            \
    do {                                                                                         \
        if (auto missing = missingVim()) {                                                       \
            if (underCi()) FAIL() << *missing << ": CI needs Debian's vim-nox";                  \
            GTEST_SKIP() << *missing << ": install vim-nox to run this test";                    \
        }                                                                                        \
    } while (false)

// The group of every column of the first `token` on line `line` (1-based),
// "mixed" when the columns differ.
std::string groupOf(const Highlighting& highlighting, const std::vector<std::string>& source,
                    int line, const std::string& token) {
    std::size_t column = source[line - 1].find(token);
    if (column == std::string::npos) return "(no " + token + " on the line)";
    if (static_cast<std::size_t>(line) > highlighting.groups.size()) return "(line not dumped)";
    const std::vector<std::string>& row = highlighting.groups[line - 1];
    if (column + token.size() > row.size()) return "(columns not dumped)";
    for (std::size_t i = column; i < column + token.size(); ++i) {
        if (row[i] != row[column]) return "mixed: " + row[column] + " and " + row[i];
    }
    return row[column];
}

const char* const Mnemonic = "orvexMnemonic/Statement";
const char* const Directive = "orvexDirective/PreProc";
const char* const Register = "orvexRegister/Identifier";
const char* const Number = "orvexNumber/Constant";  // Vim links Number to Constant
const char* const Label = "orvexLabel/Statement";  // Vim links Label to Statement
const char* const Character = "orvexCharacter/Constant";  // Vim links Character to Constant
const char* const Comment = "orvexComment/Comment";
const char* const String = "orvexString/Constant";        // Vim links String to Constant
const char* const Operator = "orvexOperator/Statement";   // Vim links Operator to Statement
const char* const Function = "orvexFunction/Identifier";  // Vim links Function to Identifier
const char* const Macro = "orvexMacro/PreProc";          // Vim links Macro to PreProc
const char* const Parameter = "orvexParameter/Special";
const char* const Plain = "-";

// What a vimrc with "filetype on" and "syntax on" does.
const char* const SyntaxOn = "--cmd 'filetype on' --cmd 'syntax on'";

struct TokenCase {
    const char* line;
    const char* token;  // its first occurrence on the line
    const char* group;
};

}  // namespace

TEST(EditorFiles, VimHighlightsEachKindOfToken) {
    REQUIRE_VIM();
    const TokenCase cases[] = {
        {"start:  LDL  R1, $1F        ; load", "start", Label},
        {"start:  LDL  R1, $1F        ; load", "LDL", Mnemonic},
        {"start:  LDL  R1, $1F        ; load", "R1", Register},
        {"start:  LDL  R1, $1F        ; load", "$1F", Number},
        {"start:  LDL  R1, $1F        ; load", "; load", Comment},
        {"; LDL R1, 5 in a comment", "LDL R1, 5", Comment},
        {"loop :  JMP loop", "loop", Label},  // blanks before the colon
        {"Delay2: DEC R15", "Delay2", Label},
        {"        ADD R15, R16", "R15", Register},
        {"        ADD R15, R16", "R16", Plain},  // a name
        {"        LDL r1, 5", "r1", Plain},      // case matters
        {"        ldl R1, 5", "ldl", Plain},
        {"        LDL R1, -5", "-5", Number},
        {"        LDL R1, #101", "#101", Number},
        {"        LDL R1, 12AB", "12", Number},  // the number 12, then the name AB
        {"        LDL R1, 12AB", "AB", Plain},
        {"        INC Delay2", "Delay2", Plain},  // no number inside a name
        {"N       EQU 5", "EQU", Directive},
        {"N       EQU 5", "N", Plain},
        {"        DW  $FFFF ; a word", "DW", Directive},
        {"LOOP: NOP", "LOOP", Mnemonic},  // a mnemonic before a colon stays one
        {"LOOP: NOP", "NOP", Mnemonic},
        {"MARKS:  JMP MARKS", "MARKS", Label},  // a mnemonic's name inside a longer name
        // The extended language's tokens.
        {"BUF_LEN: LDL R1, 0x41", "BUF_LEN", Label},
        {"BUF_LEN: LDL R1, 0x41", "0x41", Number},
        {"        LDL R1, 41h", "41h", Number},
        {"        LDL R1, 0B101h", "0B101h", Number},
        {"        LDL R1, 0b101", "0b101", Number},
        {"        LDL R1, 'A'", "'A'", Character},
        {"        LDL R1, '\\n'", "'\\n'", Character},
        {"        LDL R1, '\\x7F'", "'\\x7F'", Character},
        {"        INC MY_R1", "MY_R1", Plain},  // no register inside a name
        {"        .EXTENDED", ".EXTENDED", Directive},
        {"        .extended", ".extended", Directive},
        {"        LDL R1, BUF_LEN-7", "-", Operator},
        {"        LDL R1, BUF_LEN-7", "7", Number},
        {"        LDL R1, (1 << 4) | 2", "<<", Operator},
        {"        LDL R1, (1 << 4) | 2", "(", Operator},
        {"        LDL R1, (1 << 4) | 2", "|", Operator},
        {"        LDL R1, -5 * 2", "-5", Number},  // a sign before a number is the number's
        {"        LDL R1, LOW(msg)", "LOW", Function},
        {"        LDL R1, high (msg)", "high", Function},
        {"        LDL R1, LOW", "LOW", Plain},  // a name where no "(" follows
        {"        DW \"Hi; \\\"you\\\"\", 0", "\"Hi; \\\"you\\\"\"", String},
        // Macros: the directives, the name a definition gives, and the
        // parameter references of a body, which strings, literals and
        // comments do not hold.
        {"        .MACRO  LDI16 reg, value", ".MACRO", Directive},
        {"        .MACRO  LDI16 reg, value", "LDI16", Macro},
        {"        .MACRO  LDI16 reg, value", "reg", Plain},
        {"        .macro\tputc ch", ".macro", Directive},
        {"        .macro\tputc ch", "putc", Macro},
        {"        .ENDM", ".ENDM", Directive},
        {"        .endm", ".endm", Directive},
        {"        .ENDMACRO", ".ENDMACRO", Plain},
        {"        LDL     \\reg, LOW(\\value)", "\\reg", Parameter},
        {"        LDL     \\reg, LOW(\\value)", "LOW", Function},
        {"        LDL     \\reg, LOW(\\value)", "\\value", Parameter},
        {"@wait:  DW      \\@, \\n_2", "\\@", Parameter},
        {"@wait:  DW      \\@, \\n_2", "\\n_2", Parameter},
        {"        DW      \"a\\nb\", '\\n', \\n", "\"a\\nb\"", String},
        {"        DW      \"a\\nb\", '\\n', \\n", "'\\n'", Character},
        {"        NOP     ; \\n in a comment", "; \\n in a comment", Comment},
    };
    std::vector<std::string> source;
    for (const TokenCase& c : cases) source.push_back(c.line);
    // Every name of the tables on a line of its own.
    std::vector<std::pair<std::string, const char*>> names;
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (entry.format == F_LOAD_ADDR_HI) continue;  // the second word of LDA has no name
        bool directive = entry.format == F_EQU || entry.format == F_REGDEF || entry.format == F_DS ||
                         entry.format == F_ORG || entry.format == F_PRAM || entry.format == F_WORD;
        names.emplace_back(entry.name, directive ? Directive : Mnemonic);
    }
    for (const char* name : RegisterNames) names.emplace_back(name, Register);
    for (const auto& name : names) source.push_back("        " + name.first);

    TempDir dir;
    std::string text;
    for (const std::string& line : source) text += line + "\n";
    writeFile(dir / "tokens.asm", text);
    Highlighting highlighting = highlight(dir / "tokens.asm", SyntaxOn, "-c 'set filetype=orvex'");
    ASSERT_EQ(highlighting.filetype, "orvex");

    int line = 0;
    for (const TokenCase& c : cases) {
        ++line;
        EXPECT_EQ(groupOf(highlighting, source, line, c.token), c.group)
            << "\"" << c.token << "\" in \"" << c.line << "\"";
    }
    for (const auto& name : names) {
        ++line;
        EXPECT_EQ(groupOf(highlighting, source, line, name.first), name.second) << name.first;
    }
}

// The two autocommands of docs/editors.md, as it gives them, with `syntax on`
// before them and after them in the vimrc: Vim's own rule for .asm files
// must not win in either order.
TEST(EditorFiles, VimRecipesWorkBeforeAndAfterSyntaxOn) {
    REQUIRE_VIM();
    std::string guide = readFile(sourceDir() / "docs" / "editors.md");
    const std::string everyFile = "autocmd BufRead,BufNewFile *.asm set filetype=orvex";
    const std::string project = "autocmd BufRead,BufNewFile ~/firmware/*.asm set filetype=orvex";
    ASSERT_NE(guide.find("  " + everyFile + "\n"), std::string::npos) << "docs/editors.md changed";
    ASSERT_NE(guide.find("  " + project + "\n"), std::string::npos) << "docs/editors.md changed";
    TempDir dir;
    writeFile(dir / "echo.asm", readFile(sourceDir() / "examples" / "echo.asm"));
    std::string inProject = project;
    inProject.replace(inProject.find("~/firmware"), std::string("~/firmware").size(),
                      dir.path().string());
    const std::string syntaxOn = "--cmd 'syntax on'";
    struct Case {
        const char* name;
        std::string before;  // the vimrc's lines, in order
    };
    const Case cases[] = {
        {"every file, syntax on first", syntaxOn + " --cmd " + shellQuoted(everyFile)},
        {"every file, syntax on last", "--cmd " + shellQuoted(everyFile) + " " + syntaxOn},
        {"project, syntax on first", syntaxOn + " --cmd " + shellQuoted(inProject)},
        {"project, syntax on last", "--cmd " + shellQuoted(inProject) + " " + syntaxOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Highlighting highlighting = highlight(dir / "echo.asm", c.before, "");
        EXPECT_EQ(highlighting.filetype, "orvex");
        // The syntax file ran: a mnemonic is coloured as one.
        bool mnemonic = false;
        for (const std::vector<std::string>& row : highlighting.groups) {
            for (const std::string& group : row) mnemonic = mnemonic || group == Mnemonic;
        }
        EXPECT_TRUE(mnemonic);
    }
}

// The three ways docs/editors.md gives, on an example as it is shipped; and
// with none of them an .asm file stays Vim's own assembly.
TEST(EditorFiles, VimTurnsTheSyntaxOnWhereTheUserAsks) {
    REQUIRE_VIM();
    TempDir dir;
    std::string example = readFile(sourceDir() / "examples" / "echo.asm");
    writeFile(dir / "echo.asm", example);
    writeFile(dir / "modeline.asm", example + "; vim: ft=orvex\n");
    const std::string on = SyntaxOn;
    struct Case {
        const char* name;
        const char* file;
        std::string before;  // commands before the file is read
        std::string after;   // and after
        const char* filetype;
    };
    const Case cases[] = {
        {"g:asmsyntax", "echo.asm", "--cmd \"let g:asmsyntax = 'orvex'\" " + on, "", "orvex"},
        // Debian's Vim sets nomodeline, and Vim does for root.
        {"modeline", "modeline.asm", "--cmd 'set modeline' " + on, "", "orvex"},
        {":set filetype", "echo.asm", on, "-c 'set filetype=orvex'", "orvex"},
        {"nothing asked", "echo.asm", on, "", "asm"},
    };
    std::vector<std::string> source;
    std::istringstream lines(example);
    for (std::string line; std::getline(lines, line);) source.push_back(line);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Highlighting highlighting = highlight(dir / c.file, c.before, c.after);
        EXPECT_EQ(highlighting.filetype, c.filetype);
        if (std::string(c.filetype) != "orvex") continue;
        auto lineOf = [&source](const std::string& text) {
            for (std::size_t i = 0; i < source.size(); ++i) {
                if (source[i].find(text) != std::string::npos) return static_cast<int>(i + 1);
            }
            return 0;
        };
        int first = lineOf("start:  IN   STATUS, UARTSTAT");
        ASSERT_GT(first, 0);
        EXPECT_EQ(groupOf(highlighting, source, first, "start"), Label);
        EXPECT_EQ(groupOf(highlighting, source, first, "IN"), Mnemonic);
        EXPECT_EQ(groupOf(highlighting, source, first, "UARTSTAT"), Plain);
        EXPECT_EQ(groupOf(highlighting, source, first, "; wait"), Comment);
        int alias = lineOf("STATUS   REG R1");
        ASSERT_GT(alias, 0);
        EXPECT_EQ(groupOf(highlighting, source, alias, "REG"), Directive);
        EXPECT_EQ(groupOf(highlighting, source, alias, "R1"), Register);
        int constant = lineOf("CR       EQU 13");
        ASSERT_GT(constant, 0);
        EXPECT_EQ(groupOf(highlighting, source, constant, "13"), Number);
    }
}

namespace {

// The problem pattern of $gcc as Microsoft's C/C++ extension contributes it
// (VS Code itself has none), in the JavaScript syntax that VS Code compiles
// it with and that std::regex's ECMAScript grammar reads.
const char* const GccPattern = R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)";

// The "regexp" of the task in docs/editors.md, its JSON escapes undone.
std::string patternOfTheGuide() {
    std::istringstream guide(readFile(sourceDir() / "docs" / "editors.md"));
    const std::string key = "\"regexp\": \"";
    for (std::string line; std::getline(guide, line);) {
        std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        std::string pattern;
        for (std::size_t i = at + key.size(); i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            pattern += line[i];
        }
        return pattern;
    }
    return "";
}

// "file|line|column|severity|message" of each line the pattern matches, as
// the problem matcher takes its groups.
std::string problemsOf(const std::string& pattern, const std::string& output) {
    const std::regex expression(pattern);
    std::string problems;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch groups;
        if (!std::regex_match(line, groups, expression)) continue;
        problems += groups[1].str() + "|" + groups[2].str() + "|" + groups[3].str() + "|" +
                    groups[4].str() + "|" + groups[5].str() + "\n";
    }
    return problems;
}

}  // namespace

// The problem matcher of docs/editors.md takes each diagnostic with its file,
// line and column, in an included file and in a macro body, and the notes at
// the calls; $gcc takes the same errors and leaves the notes out, as the
// guide says. The guide shows the very lines the assembler prints.
TEST(EditorFiles, VsCodeProblemMatchersReadTheDiagnostics) {
    TempDir dir;
    std::filesystem::create_directories(dir / "src" / "lib");
    writeFile(dir / "src" / "lib" / "uart.inc",
              "; uart\n"
              "        .MACRO  PUTC ch\n"
              "        LDL     R2, \\ch\n"
              "        .ENDM\n"
              "        .MACRO  TWICE ch\n"
              "        NOP\n"
              "        PUTC    \\ch\n"
              "        .ENDM\n"
              "        CPI     R1, 16\n");
    writeFile(dir / "src" / "prog.asm",
              ".EXTENDED\n.INCLUDE \"lib/uart.inc\"\n        .WARNING \"slow\"\nsend:   TWICE   300\n");
    RunResult run = runWith(dir.path(), {"src/prog.asm"});
    ASSERT_EQ(run.status, 1);
    const std::string inBody =
        "src/lib/uart.inc:3:21: error: 8-bit data 300 is not between -128 and +255\n"
        "src/lib/uart.inc:7:9: note: in expansion of macro 'PUTC'\n"
        "src/prog.asm:4:9: note: in expansion of macro 'TWICE'\n";
    ASSERT_NE(run.err.find(inBody), std::string::npos) << run.err;
    std::string guide = readFile(sourceDir() / "docs" / "editors.md");
    std::istringstream shown(inBody);
    for (std::string line; std::getline(shown, line);) {
        EXPECT_NE(guide.find("\n    " + line + "\n"), std::string::npos) << "docs/editors.md lacks " << line;
    }

    const std::string errors =
        "src/lib/uart.inc|9|21|error|4-bit constant 16 is not between 0 and 15\n"
        "src/prog.asm|3|9|warning|slow\n"
        "src/lib/uart.inc|3|21|error|8-bit data 300 is not between -128 and +255\n";
    const std::string notes =
        "src/lib/uart.inc|7|9|note|in expansion of macro 'PUTC'\n"
        "src/prog.asm|4|9|note|in expansion of macro 'TWICE'\n";
    std::string pattern = patternOfTheGuide();
    ASSERT_NE(pattern, "") << "no \"regexp\" in docs/editors.md";
    EXPECT_EQ(problemsOf(pattern, run.err), errors + notes) << run.err;
    EXPECT_EQ(problemsOf(GccPattern, run.err), errors) << run.err;
}

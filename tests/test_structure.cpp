// The extended language's source structure through the real binary: what a
// run with included files echoes, what it refuses to read, and how the
// listing's second read checks each included file; what -v shows of a macro
// expansion, the columns of its reports, and each bound of the macros at
// its limit and one past. The listing rows and the diagnostics of included
// files and macros are cases as data (tests/cases/include, tests/cases/macros).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host_files.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// -v shows the included rows with their own numbers between the marker
// rows, as the listing does.
TEST(IncludedFiles, EchoShowsTheListingsRows) {
    TempDir dir;
    fs::create_directory(dir / "lib");
    writeFile(dir / "prog.asm", ".EXTENDED\n.INCLUDE \"lib/a.inc\"\nNOP\n");
    writeFile(dir / "lib" / "a.inc", "; a\r\n.INCLUDE \"b.inc\"\r\n");
    writeFile(dir / "lib" / "b.inc", "LDL R1, 1\n");
    RunResult run = runWith(dir.path(), {"-v", "prog.asm"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "1: .EXTENDED (9)\r\n"
              "2: .INCLUDE \"lib/a.inc\" (20)\r\n"
              ">>> lib/a.inc\r\n"
              "1: ; a (3)\r\n"
              "2: .INCLUDE \"b.inc\" (16)\r\n"
              ">>> b.inc\r\n"
              "1: LDL R1, 1 (9)\r\n"
              "<<< lib/a.inc\r\n"
              "<<< prog.asm\r\n"
              "3: NOP (3)\r\n"
              "0 errors, 0 symbols used, 2 instructions.\r\n");
    EXPECT_EQ(readFile(dir / "prog.txt"),
              "ORVEX Assembler v0.9  orvexasm " ORVEXASM_VERSION " program listing, extended language\r\n"
              "0 errors, 0 symbols used, 2 instructions.\r\n"
              "\r\n"
              "Line Addr  Inst Source\r\n"
              "   1            .EXTENDED\r\n"
              "   2            .INCLUDE \"lib/a.inc\"\r\n"
              ">>> lib/a.inc\r\n"
              "   1            ; a\r\n"
              "   2            .INCLUDE \"b.inc\"\r\n"
              ">>> b.inc\r\n"
              "   1 0000: 8011 LDL R1, 1\r\n"
              "<<< lib/a.inc\r\n"
              "<<< prog.asm\r\n"
              "   3 0001: E200 NOP\r\n"
              "\r\n"
              "Sym  Type  Hex. Dec. Name\r\n"
              "  0: UNDEF 0000    0 \r\n");
}

// Only a regular file is included, and finding out never blocks; a file
// that exists but does not open is named with its reason, not searched on.
TEST(IncludedFiles, OnlyRegularFilesAreRead) {
    TempDir dir;
    fs::create_directory(dir / "folder.inc");
    ASSERT_EQ(mkfifo((dir / "fifo.inc").c_str(), 0600), 0);
    fs::create_directory(dir / "inc");
    writeFile(dir / "inc" / "fifo.inc", "NOP\n");
    writeFile(dir / "prog.asm",
              ".EXTENDED\n.INCLUDE \"folder.inc\"\n.INCLUDE \"fifo.inc\"\nNOP\n");
    RunResult run = runWith(dir.path(), {"-I", "inc", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "prog.asm:2:10: error: Cannot open include file 'folder.inc': not a regular file\n"
              "prog.asm:3:10: error: Cannot open include file 'fifo.inc': not a regular file\n");
}

// An -I folder joined with the name at the longest path a name may have
// is tried; at the path limit and one past, the place is a name too long,
// and nothing is written past the joined name's buffer.
TEST(IncludedFiles, SearchFoldersAtThePathLimit) {
    const int limit = HOST_PATH_SIZE;  // with the NUL that ends it, as PATH_MAX
    struct Case {
        const char* title;
        int joinedLength;  // of folder, "/" and "x.inc"
        bool tried;
    };
    const Case cases[] = {
        {"the longest name", limit - 1, true},
        {"at the limit", limit, false},
        {"one past", limit + 1, false},
    };
    TempDir dir;
    writeFile(dir / "prog.asm", ".EXTENDED\n.INCLUDE \"x.inc\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string folder;
        while (static_cast<int>(folder.size()) < c.joinedLength - 6) folder += folder.size() % 2 == 0 ? "d" : "/";
        if (folder.back() == '/') folder.back() = 'e';
        ASSERT_EQ(static_cast<int>(folder.size() + 1 + 5), c.joinedLength);
        RunResult run = runWith(dir.path(), {"-I", folder, "prog.asm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "prog.asm:2:10: error: Include file 'x.inc' not found (tried 'x.inc', '" +
                               (c.tried ? folder + "/x.inc" : std::string("(a name too long)")) + "')\n");
    }
}

// -MD names the rule after the listing, --deps-file names it; it is written
// with the outputs, all together, and not after errors; a rule that would
// be another file of the run stops the run before anything is written.
TEST(Dependencies, WhereTheRuleGoesAndWhenItIsWritten) {
    const std::string tryHelp = "Try 'orvexasm --help' for more information.\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string err;
        std::string rulePath;  // empty: no rule written
        std::string rule;
    };
    // A blank in a name is escaped, as Make reads it.
    const std::string includes = " \\\n sub\\ dir/lib.inc\n\nsub\\ dir/lib.inc:\n";
    const Case cases[] = {
        {"-MD beside the listing", {"-MD", "prog.asm"}, 0, "", "prog.d",
         "prog.txt prog.ucf: prog.asm" + includes},
        {"-MD after -l, with two formats", {"-MD", "-l", "out.lst", "-f", "mem,coe", "prog.asm"}, 0, "",
         "out.d", "out.lst prog.mem prog.coe: prog.asm" + includes},
        {"--deps-file, no listing", {"--deps-file=rules/a$b.d", "--no-listing", "prog.asm"}, 0, "",
         "rules/a$b.d", "prog.ucf: prog.asm" + includes},
        {"-MD names the rule after the source when no listing is written",
         {"-MD", "-l", "out/x.lst", "--no-listing", "prog.asm"}, 0, "", "prog.d",
         "prog.ucf: prog.asm" + includes},
        {"-M with another letter", {"-MM", "prog.asm"}, 2, "orvexasm: unknown option -MM\n" + tryHelp, "", ""},
        {"--deps-file and two FILEs", {"--deps-file=x.d", "prog.asm", "prog.asm"}, 2,
         "orvexasm: --deps-file takes one source file only\n" + tryHelp, "", ""},
        {"--deps-file on the source", {"--deps-file=prog.asm", "prog.asm"}, 2,
         "orvexasm: 'prog.asm' (a file to assemble) and 'prog.asm' (the dependency file of "
         "'prog.asm') are one file; nothing is written\n",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir / "sub dir");
        fs::create_directories(dir / "rules");
        writeFile(dir / "prog.asm", ".EXTENDED\n.INCLUDE \"sub dir/lib.inc\"\n");
        writeFile(dir / "sub dir" / "lib.inc", "NOP\n");
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        if (c.rulePath.empty()) {
            EXPECT_FALSE(fs::exists(dir / "prog.d"));
        } else {
            EXPECT_EQ(readFile(dir / c.rulePath), c.rule);
        }
    }
    // A source with errors writes no rule, as it writes no memory file.
    TempDir dir;
    writeFile(dir / "prog.asm", ".EXTENDED\nJMP nowhere\n");
    RunResult run = runWith(dir.path(), {"-MD", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir / "prog.d"));
}

// Every name of the rule reads back through GNU make as the same file: make
// runs the build once, then finds it up to date, and an included file made
// newer rebuilds it. A name make cannot hold is refused before anything is
// written.
namespace {

// prog.asm including `name` (found in -I `folder` when one is given), and
// the arguments of its -MD run with `options`.
std::vector<std::string> includingSource(const TempDir& dir, const std::string& folder, const std::string& name,
                                         const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"-MD"};
    if (!folder.empty()) {
        fs::create_directory(dir / folder);
        arguments.insert(arguments.end(), {"-I", folder});
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("prog.asm");
    writeFile(folder.empty() ? dir / name : dir / folder / name, "NOP\n");
    writeFile(dir / "prog.asm", ".EXTENDED\n.INCLUDE \"" + name + "\"\nNOP\n");
    return arguments;
}

}  // namespace

TEST(Dependencies, EveryNameReadsBackThroughMake) {
    if (std::system("make --version >/dev/null 2>&1") != 0) {
        if (underCi()) FAIL() << "make is needed under CI";
        GTEST_SKIP() << "make is not installed";
    }
    struct Case {
        const char* title;
        std::string folder;  // of the included file, given with -I; empty: beside the source
        std::string name;    // of the included file
        std::vector<std::string> options;
        std::string goal;    // the first output, as the Makefile names it
    };
    const Case cases[] = {
        {"a colon", "", "c:x.inc", {}, "prog.ucf"},
        {"a hash", "", "a#b.inc", {}, "prog.ucf"},
        {"a dollar", "", "a$b.inc", {}, "prog.ucf"},
        {"a blank", "", "a b.inc", {}, "prog.ucf"},
        {"a backslash before a blank", "", "a\\ b.inc", {}, "prog.ucf"},
        {"a backslash before a colon", "", "x\\:y.inc", {}, "prog.ucf"},
        {"a backslash of its own", "", "a\\b.inc", {}, "prog.ucf"},
        {"a percent sign", "", "p%.inc", {}, "prog.ucf"},
        {"an -I folder of them all", "in $#:c%", "x.inc", {}, "prog.ucf"},
        {"outputs named with a colon and a percent sign", "", "uart.inc",
         {"-o", "rom:1.ucf", "-l", "list%.txt"}, "rom\\:1.ucf"},
    };
    // A word of a recipe line, for the shell, with make's "$" doubled.
    auto recipeWord = [](const std::string& word) {
        std::string quoted = "'";
        for (char c : word) quoted += c == '$' ? std::string("$$") : std::string(1, c);
        return quoted + "'";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        std::vector<std::string> arguments = includingSource(dir, c.folder, c.name, c.options);
        std::string recipe = recipeWord(binaryPath().string());
        for (const std::string& argument : arguments) recipe += " " + recipeWord(argument);
        writeFile(dir / "Makefile", c.goal + ": prog.asm\n\t" + recipe + "\n\n-include $(wildcard *.d)\n");
        std::string make = "cd '" + dir.path().string() + "' && make >make.log 2>&1";
        auto rule = [&dir] {
            std::string rules;
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                if (entry.path().extension() == ".d") rules += readFile(entry.path());
            }
            return rules;
        };
        ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
        ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
        EXPECT_NE(readFile(dir / "make.log").find("is up to date"), std::string::npos)
            << rule() << readFile(dir / "make.log");
        auto later = fs::last_write_time(dir / "prog.asm") + std::chrono::seconds(5);
        fs::last_write_time(c.folder.empty() ? dir / c.name : dir / c.folder / c.name, later);
        ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
        EXPECT_NE(readFile(dir / "make.log").find("-MD"), std::string::npos)
            << "the included file made newer did not rebuild:\n" << rule()
            << readFile(dir / "make.log");
    }

    // A line end or a final "\" in any name of the rule: the run says which
    // name and writes nothing.
    struct Refused {
        const char* title;
        std::string folder;
        std::string name;
        std::vector<std::string> options;
        std::string err;
    };
    const std::string nothing = "; nothing is written\n";
    const Refused refused[] = {
        {"an included file ending in a backslash", "", "a\\", {},
         "orvexasm: 'a\\' cannot stand in a Make rule: make reads a '\\' at the end of a name as "
         "an escape" + nothing},
        {"an -I folder with a line end", "in\nc", "x.inc", {},
         "orvexasm: 'in\nc/x.inc' cannot stand in a Make rule: make reads no line end in a name" +
             nothing},
        {"an output with a line end", "", "x.inc", {"-o", "rom\n.ucf"},
         "orvexasm: 'rom\n.ucf' cannot stand in a Make rule: make reads no line end in a name" +
             nothing},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        std::vector<std::string> arguments = includingSource(dir, c.folder, c.name, c.options);
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        for (const char* output : {"prog.txt", "prog.ucf", "prog.d", "rom\n.ucf", "rom\n.d"}) {
            EXPECT_FALSE(fs::exists(dir / output)) << output;
        }
    }
}

// -D takes NAME or NAME=VALUE (a number as 31, -5, $1F or 0x1F); the last
// of a name counts, as with a C compiler; -v marks a skipped row's number
// with "-" as the listing does.
TEST(Conditionals, DefinitionsAndTheEcho) {
    const std::string tryHelp = "Try 'orvexasm --help' for more information.\n";
    const std::string bad =
        "orvexasm: not NAME or NAME=VALUE with a name that an EQU could define and a literal, signed if need be: -D ";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    const std::string source = ".EXTENDED\n.IFDEF A\nLDL R1, A\n.ELSE\nNOP\n.ENDIF\n";
    const Case cases[] = {
        {{"-D", "9x", "prog.asm"}, 2, "", bad + "9x\n" + tryHelp},
        {{"-DA=", "prog.asm"}, 2, "", bad + "A=\n" + tryHelp},
        {{"-DA=0x1G", "prog.asm"}, 2, "", bad + "A=0x1G\n" + tryHelp},
        {{"-v", "-DA=$1F", "-DA=-5", "prog.asm"}, 0,
         "1: .EXTENDED (9)\r\n2: .IFDEF A (8)\r\n3: LDL R1, A (9)\r\n4: .ELSE (5)\r\n5- NOP (3)\r\n"
         "6: .ENDIF (6)\r\n0 errors, 1 symbols used, 1 instructions.\r\n",
         ""},
        {{"-v", "prog.asm"}, 0,
         "1: .EXTENDED (9)\r\n2: .IFDEF A (8)\r\n3- LDL R1, A (9)\r\n4: .ELSE (5)\r\n5: NOP (3)\r\n"
         "6: .ENDIF (6)\r\n0 errors, 0 symbols used, 1 instructions.\r\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        TempDir dir;
        writeFile(dir / "prog.asm", source);
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// -v echoes an expansion's rows with the body lines' numbers, "+" where the
// colon stands ("-" in a skipped branch); an expanded line over 132
// characters is echoed cut to them and assembles nothing. A report in an
// argument stands at its "\param" in the body, one after it moved by the
// difference in length, each followed by the note at the call; so are the
// undefined names that resolution finds after the last line.
// -D NAME is taken exactly where "NAME EQU 1" defines NAME: never a register
// or mnemonic as the tables spell them, a lower-case one being a name; its
// value is any literal the extended language reads, with a sign.
TEST(Conditionals, DefinitionsTakeWhatAnEquTakes) {
    const std::string bad =
        "orvexasm: not NAME or NAME=VALUE with a name that an EQU could define and a literal, signed if need be: -D ";
    const std::string tryHelp = "Try 'orvexasm --help' for more information.\n";
    struct Case {
        std::string definition;
        std::string word;  // of "DW X" with X the name defined; empty: refused
    };
    const Case cases[] = {
        {"R1=7", ""},       {"LDL", ""},        {"DW=3", ""},         {"EQU", ""},
        {"X=--5", ""},      {"X=0x", ""},       {"X='AB'", ""},       {"X=4294967296", ""},
        {"X=+5", "0005"},   {"X=-5", "FFFB"},   {"X=0b101", "0005"},  {"X=41h", "0041"},
        {"X='A'", "0041"},  {"X='\\n'", "000A"}, {"X=#101", "0005"},   {"X=-$10", "FFF0"},
        {"X=0X7f", "007F"}, {"X", "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        TempDir dir;
        writeFile(dir / "prog.asm", ".EXTENDED\n  DW X\n");
        RunResult run = runWith(dir.path(), {"-D" + c.definition, "prog.asm"});
        if (c.word.empty()) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, bad + c.definition + "\n" + tryHelp);
            continue;
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(readFile(dir / "prog.txt").find("0000: " + c.word + "   DW X"), std::string::npos);
    }
    // Names the tables spell otherwise are names, as in "ldl EQU 1".
    for (const char* name : {"ldl", "r1", "equ"}) {
        TempDir dir;
        writeFile(dir / "prog.asm", ".EXTENDED\n  NOP\n");
        EXPECT_EQ(runWith(dir.path(), {std::string("-D") + name, "prog.asm"}).status, 0) << name;
    }
    // A name the source defines again: the duplicate says where the first stands.
    TempDir dir;
    writeFile(dir / "prog.asm", ".EXTENDED\nstart: NOP\nN EQU 1\n");
    RunResult run = runWith(dir.path(), {"-Dstart", "-DN=5", "prog.asm"});
    EXPECT_EQ(run.err,
              "prog.asm:2:1: error: Duplicate symbol 'start'\n"
              "<command-line>: note: \"start\" is defined by -D on the command line\n"
              "prog.asm:3:1: error: Duplicate symbol 'N'\n"
              "<command-line>: note: \"N\" is defined by -D on the command line\n");
}

// A skipped branch's lines say nothing about their text, so -Werror passes
// on what the reference says reports nothing; only what changes how the
// file is read still warns: a lone CR, and a Ctrl-Z that ends the source.
TEST(Conditionals, SkippedLinesWarnOnlyAboutTheReading) {
    const std::string longComment = "; " + std::string(140, 'x') + "\n";
    struct Case {
        std::string skipped;
        std::string err;
    };
    const Case cases[] = {
        {longComment, ""},
        {"  NOP ; a\x1a" "b\n", ""},
        {"  NOP\r  ; .ENDIF hidden behind a lone CR\n",
         "prog.asm:3:6: error: a carriage return without a line feed is no line end; it is ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipped);
        TempDir dir;
        writeFile(dir / "prog.asm", ".EXTENDED\n.IFDEF NOWHERE\n" + c.skipped + ".ENDIF\n  NOP\n");
        RunResult run = runWith(dir.path(), {"-Werror", "prog.asm"});
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
    }
    // Assembled, the same lines warn.
    TempDir dir;
    writeFile(dir / "prog.asm", ".EXTENDED\n" + longComment);
    EXPECT_EQ(runWith(dir.path(), {"prog.asm"}).err,
              "prog.asm:2:133: warning: the line is longer than 132 characters; the rest is ignored\n");
}

TEST(Macros, EchoAndColumnsOfAnExpansion) {
    TempDir dir;
    const std::string longBody = "DW \\v ;" + std::string(124, '-');  // 131 characters
    writeFile(dir / "prog.asm", ".EXTENDED\n.MACRO M reg, v\n.IF 0\nNOP\n.ENDIF\n"
                                "LDL \\reg, (\\v)+300 ; \\v\nDW \\v, 1/0\n.ENDM\n"
                                ".MACRO LONG v\n" + longBody + "\n.ENDM\n"
                                "M R1, 2\nM R2, LONGNAME\nLONG 123\nLONG 1234\nNOP\n");
    RunResult run = runWith(dir.path(), {"-v", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    const std::string skipped = "3+ .IF 0 (5)\r\n4- NOP (3)\r\n5+ .ENDIF (6)\r\n";
    EXPECT_EQ(run.out, "1: .EXTENDED (9)\r\n2: .MACRO M reg, v (15)\r\n3: .IF 0 (5)\r\n4: NOP (3)\r\n"
                       "5: .ENDIF (6)\r\n6: LDL \\reg, (\\v)+300 ; \\v (23)\r\n7: DW \\v, 1/0 (10)\r\n"
                       "8: .ENDM (5)\r\n9: .MACRO LONG v (13)\r\n10: " + longBody + " (131)\r\n11: .ENDM (5)\r\n"
                       "12: M R1, 2 (7)\r\n" + skipped +
                       "6+ LDL R1, (2)+300 ; \\v (20)\r\n7+ DW 2, 1/0 (9)\r\n"
                       "13: M R2, LONGNAME (14)\r\n" + skipped +
                       "6+ LDL R2, (LONGNAME)+300 ; \\v (27)\r\n7+ DW LONGNAME, 1/0 (16)\r\n"
                       "14: LONG 123 (8)\r\n10+ DW 123 ;" + std::string(124, '-') + " (132)\r\n"
                       "15: LONG 1234 (9)\r\n10+ DW 1234 ;" + std::string(123, '-') + " (132)\r\n"
                       "16: NOP (3)\r\n6 errors, 1 symbols used, 8 instructions.\r\n");
    EXPECT_EQ(run.err,
              "prog.asm:6:11: error: 8-bit data 302 ((2)+300) is not between -128 and +255\n"
              "prog.asm:12:1: note: in expansion of macro 'M'\n"
              "prog.asm:7:9: error: Division by zero\n"
              "prog.asm:12:1: note: in expansion of macro 'M'\n"
              "prog.asm:7:9: error: Division by zero\n"
              "prog.asm:13:1: note: in expansion of macro 'M'\n"
              "prog.asm:10:1: error: Line too long after macro expansion (more than 132 characters)\n"
              "prog.asm:15:1: note: in expansion of macro 'LONG'\n"
              "prog.asm:6:12: error: Undefined symbol 'LONGNAME'\n"
              "prog.asm:13:1: note: in expansion of macro 'M'\n"
              "prog.asm:7:4: error: Undefined symbol 'LONGNAME'\n"
              "prog.asm:13:1: note: in expansion of macro 'M'\n");
    std::string listing = readFile(dir / "prog.txt");
    EXPECT_NE(listing.find("  10+0006: 007B DW 123 ;"), std::string::npos);
    EXPECT_NE(listing.find("  10+           DW 1234 ;"), std::string::npos);
    EXPECT_NE(listing.find("  16 0007: E200 NOP\r\n"), std::string::npos);
}

// Each bound of the macros at its limit and one past. The sources are made
// here: they would be thousands of lines as cases. A bound that is met
// leaves the run clean; one past it is reported once, where it is passed.
TEST(Macros, EveryBoundAtItsLimitAndOnePast) {
    auto lines = [](const std::string& line, int count) { return repeat(line + "\n", count); };
    // 64 macros: M0 to M63, and one more.
    auto macros = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += ".MACRO M" + std::to_string(i) + "\n.ENDM\n";
        return text;
    };
    // Expansions: 64 calls of F, each expanding E 63 times, are 4096.
    auto expansions = [&lines](int extra) {
        return ".MACRO E\n.ENDM\n.MACRO F\n" + lines("E", 63) + ".ENDM\n" + lines("F", 64) + lines("E", extra);
    };
    // Body text: 4096 lines of 16 characters are 65536 characters (their
    // line ends do not count), in an included file: the main file's line map
    // ends at 4095. One more line, or one more character, is too much.
    auto bodies = [](int lineCount, int lastLength) {
        std::string text = ".MACRO BIG\n";
        for (int i = 0; i < lineCount; ++i) {
            std::string line = "; " + std::to_string(100000000000000LL + i).substr(1);
            text += (i + 1 == lineCount ? line + std::string(static_cast<std::size_t>(lastLength - 16), 'x') : line) + "\n";
        }
        return text + ".ENDM\n";
    };
    // Arguments: 8 of 13 characters a call, 630 calls and 16 characters
    // more are 65536.
    auto arguments = [&lines](int last) {
        std::string eight;
        for (int i = 0; i < 8; ++i) eight += (i > 0 ? ", " : "") + std::string(13, 'a' + i);
        return ".MACRO A p,q,r,s,t,u,v,w\n.ENDM\n" + lines("A " + eight, 630) + "A " + std::string(static_cast<std::size_t>(last), 'z') + ",,,,,,,\n";
    };
    // Rows: 4096 of an included file and 4096 of expansions are 8192.
    auto rows = [&lines](int extra) {
        return ".INCLUDE \"rows.inc\"\n.MACRO R\n" + lines("; r", 64) + ".ENDM\n" + lines("R", 63) + ".MACRO S\n" +
               lines("; s", 64 + extra) + ".ENDM\nS\nNOP\n";
    };
    struct Case {
        const char* what;
        std::string source;
        std::string included;  // big.inc, when given
        std::string err;
    };
    const std::string rowsError =
        "prog.asm:198:1: error: Too many lines from included files and macro expansions (at most 8192); "
        "the rest is not read\n";
    const std::string bodyError =
        "error: Macro bodies too long (at most 65536 characters and 4096 lines in a run)\n";
    const Case cases[] = {
        {"64 macros", macros(64), "", ""},
        {"65 macros", macros(65), "", "prog.asm:129:8: error: Too many macros (at most 64)\n"},
        {"4096 expansions", expansions(0), "", ""},
        {"4097 expansions", expansions(1), "", "prog.asm:132:1: error: Too many macro expansions (at most 4096 in a run)\n"},
        {"4096 body lines, 65536 characters", ".INCLUDE \"big.inc\"\n", bodies(4096, 16), ""},
        {"4097 body lines", ".INCLUDE \"big.inc\"\n", bodies(4097, 0 + 16), "big.inc:4098:1: " + bodyError},
        {"65537 characters of body text", ".INCLUDE \"big.inc\"\n", bodies(4096, 17), "big.inc:4097:1: " + bodyError},
        {"65536 characters of arguments", arguments(16), "", ""},
        {"65537 characters of arguments", arguments(17), "",
         "prog.asm:633:1: error: Macro arguments too long (at most 65536 characters in a run)\n"},
        {"8192 rows", rows(0), "", ""},
        {"8193 rows", rows(1), "", rowsError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        writeFile(dir / "big.inc", c.included);
        writeFile(dir / "rows.inc", repeat("; row\n", 4096));
        RunResult run = runWith(dir.path(), {"--extended", "prog.asm"});
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
    }
}

// A base source is read as before the macros: .MACRO is no directive of
// base and a macro's name no operation, on the command line as in the
// dialogue, whose listing the command line's matches byte for byte.
TEST(Macros, BaseSourcesKnowNoMacros) {
    const std::string source = ".MACRO M v\nDW \\v\n.ENDM\nM 1\nNOP\n";
    TempDir commandLine, dialogue;
    writeFile(commandLine / "prog.asm", source);
    writeFile(dialogue / "prog.asm", source);
    RunResult run = runWith(commandLine.path(), {"prog.asm"});
    RunResult asked = runBinary(dialogue.path(), "prog\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "prog.asm:1:1: error: Syntax error at '.'\n"
              "prog.asm:1:1: error: Invalid opcode '.'\n"
              "prog.asm:2:4: error: Syntax error at '\\'\n"
              "prog.asm:2:4: error: Missing 16-bit data, found '\\'\n"
              "prog.asm:3:1: error: Syntax error at '.'\n"
              "prog.asm:3:1: error: Invalid opcode '.'\n"
              "prog.asm:4:1: error: Invalid opcode 'M'\n");
    EXPECT_EQ(asked.status, 0);
    EXPECT_EQ(readFile(commandLine / "prog.txt"), readFile(dialogue / "prog.txt"));
    EXPECT_NE(readFile(commandLine / "prog.txt").find("   4            M 1\r\n   5 0001: E200 NOP\r\n"),
              std::string::npos);
}

std::function<void(HostMoment, const std::string&)> momentAction;
void atMoment(HostMoment moment, const char* path) {
    if (momentAction) momentAction(moment, path);
}

// The listing reads each included file again through the file the first
// pass opened, and an included file that changed in between gives no
// listing and no program-memory file, as a changed main file does.
TEST(IncludedFiles, ListingChecksEveryIncludedFileAgain) {
    auto cutShort = [](HostMoment moment, const std::string& path) {
        if (moment == MOMENT_REREAD_STARTED && path.ends_with("lib.inc")) {
            ASSERT_EQ(truncate(path.c_str(), 4), 0);
        }
    };
    auto grown = [](HostMoment moment, const std::string& path) {
        // Before the included file is read again: its size tells.
        if (moment == MOMENT_REREAD_STARTED && path.ends_with("prog.asm")) {
            writeFile(fs::path(path).parent_path() / "lib.inc", "NOP\nNOP\nNOP\n");
        }
    };
    auto replaced = [](HostMoment moment, const std::string& path) {
        // Another file under the name: the open file is still the one read.
        if (moment == MOMENT_REREAD_STARTED && path.ends_with("prog.asm")) {
            fs::path lib = fs::path(path).parent_path() / "lib.inc";
            fs::remove(lib);
            writeFile(lib, "HLT\nHLT\n");
        }
    };
    struct Case {
        const char* what;
        std::function<void(HostMoment, const std::string&)> action;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"cut short while read again", cutShort, 2,
         "orvexasm: cannot read 'lib.inc': it changed after the first pass\n"},
        {"grown before", grown, 2, "orvexasm: cannot read 'lib.inc': it changed after the first pass\n"},
        {"replaced by another file", replaced, 0, ""},
    };
    setHostMomentHook(atMoment);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir / "prog.asm", ".EXTENDED\n.INCLUDE \"lib.inc\"\nNOP\n");
        writeFile(dir / "lib.inc", "NOP\nNOP\n");
        momentAction = c.action;
        RunResult run = runCommandLineInProcess(dir.path(), {"prog.asm"});
        momentAction = nullptr;
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fs::exists(dir / "prog.txt"), c.status == 0);
        EXPECT_EQ(fs::exists(dir / "prog.ucf"), c.status == 0);
        if (c.status == 0) {
            EXPECT_NE(readFile(dir / "prog.txt").find("   2 0001: E200 NOP\r\n<<< prog.asm"),
                      std::string::npos);
        }
    }
    setHostMomentHook(nullptr);
}

}  // namespace

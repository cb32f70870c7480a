// The extended language's source structure through the real binary: what a
// run with included files echoes, what it refuses to read, and how the
// listing's second read checks each included file. The listing rows and the
// diagnostics of included files are cases as data (tests/cases/include).
#include <sys/stat.h>
#include <unistd.h>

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

// -D takes NAME or NAME=VALUE (a number as 31, -5, $1F or 0x1F); the last
// of a name counts, as with a C compiler; -v marks a skipped row's number
// with "-" as the listing does.
TEST(Conditionals, DefinitionsAndTheEcho) {
    const std::string tryHelp = "Try 'orvexasm --help' for more information.\n";
    const std::string bad = "orvexasm: not NAME or NAME=VALUE with a name of the extended language and a number: -D ";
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

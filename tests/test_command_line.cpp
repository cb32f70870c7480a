// The command-line mode, through the real binary in a temporary directory:
// which files it finds and writes, what it says on standard error, and its
// exit status. The words it assembles are the dialogue's: the mode
// differential (tools/model/modes.py) compares the two over every source.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/formats.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

constexpr const char* CLEAN = "start:  LDL R1, 5\n        ADD R1, R2\n        JMP start\n";
constexpr const char* BROKEN = "        LDL R1, 300\n        JMP nowhere\n";
constexpr const char* TRY_HELP = "Try 'orvexasm --help' for more information.\n";

// The names in a directory, folders with a trailing "/".
std::set<std::string> entriesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    }
    return names;
}

// The dialogue's files for the same source, as the reference for what the
// command line writes.
std::string dialogueFile(const std::string& source, const std::string& extension) {
    TempDir dir;
    writeFile(dir / "prog.asm", source);
    runBinary(dir.path(), "prog\n");
    return fs::exists(dir / ("prog" + extension)) ? readFile(dir / ("prog" + extension)) : "";
}

}  // namespace

// Every name under a directory, folders with a trailing "/".
std::set<std::string> entriesUnder(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.insert(fs::relative(entry.path(), dir).string() + (entry.is_directory() ? "/" : ""));
    }
    return names;
}

// Which source a FILE names, and where the outputs go: beside the source,
// named after it.
TEST(CommandLine, FindsTheSourceAndWritesBesideIt) {
    struct Case {
        const char* title;
        std::vector<std::string> sources;  // files made before the run
        std::vector<std::string> folders;
        std::vector<std::string> arguments;
        int status;
        std::string err;
        std::set<std::string> after;
    };
    // 251 and the extension: the most that a file name may have (NAME_MAX).
    const std::string longest(251, 'a');
    const Case cases[] = {
        {"a source named as it is", {"prog.asm"}, {}, {"prog.asm"}, 0, "",
         {"prog.asm", "prog.txt", "prog.ucf"}},
        {"no extension: .asm is added", {"prog.asm"}, {}, {"prog"}, 0, "",
         {"prog.asm", "prog.txt", "prog.ucf"}},
        {"beside a folder of the same name", {"prog.asm"}, {"prog"}, {"prog"}, 0, "",
         {"prog/", "prog.asm", "prog.txt", "prog.ucf"}},
        {"a name with blanks", {"my prog.asm"}, {}, {"my prog.asm"}, 0, "",
         {"my prog.asm", "my prog.txt", "my prog.ucf"}},
        {"another extension is replaced", {"prog.s"}, {}, {"prog.s"}, 0, "",
         {"prog.s", "prog.txt", "prog.ucf"}},
        {"an existing file without extension", {"prog"}, {}, {"prog"}, 0, "",
         {"prog", "prog.txt", "prog.ucf"}},
        {"a file without extension beside its .asm is ambiguous", {"prog", "prog.asm", "prog.ucf"},
         {}, {"prog"}, 2,
         "orvexasm: cannot open 'prog': both 'prog' and 'prog.asm' exist; name the one to "
         "assemble\n",
         {"prog", "prog.asm", "prog.ucf"}},
        {"in a folder", {"fw/prog.asm"}, {"fw"}, {"fw/prog"}, 0, "",
         {"fw/", "fw/prog.asm", "fw/prog.txt", "fw/prog.ucf"}},
        {"a name that begins with a dot has no extension", {"sub/.prog"}, {"sub"}, {"sub/.prog"},
         0, "", {"sub/", "sub/.prog", "sub/.prog.txt", "sub/.prog.ucf"}},
        {"the longest name a folder holds", {longest + ".asm"}, {}, {longest + ".asm"}, 0, "",
         {longest + ".asm", longest + ".txt", longest + ".ucf"}},
        {"a missing source", {}, {}, {"boot.asm"}, 2,
         "orvexasm: cannot open 'boot.asm': No such file or directory\n", {}},
        {"a missing source without extension", {}, {}, {"boot"}, 2,
         "orvexasm: cannot open 'boot': No such file or directory\n", {}},
        {"a folder and no .asm", {}, {"prog"}, {"prog"}, 2,
         "orvexasm: cannot open 'prog': not a regular file\n", {"prog/"}},
        {"an extension is not added to", {"prog.s.asm"}, {}, {"prog.s"}, 2,
         "orvexasm: cannot open 'prog.s': No such file or directory\n", {"prog.s.asm"}},
        {"an extension is not replaced by .asm", {"prog.asm"}, {}, {"prog.s"}, 2,
         "orvexasm: cannot open 'prog.s': No such file or directory\n", {"prog.asm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const std::string& folder : c.folders) fs::create_directory(dir / folder);
        for (const std::string& source : c.sources) writeFile(dir / source, CLEAN);
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(entriesUnder(dir.path()), c.after);
    }
}

TEST(CommandLine, WritesTheDialoguesFiles) {
    TempDir dir;
    writeFile(dir / "prog.asm", CLEAN);
    fs::create_directory(dir / "elsewhere");
    // An absolute path, from another working directory.
    RunResult run = runWith(dir / "elsewhere", {(dir / "prog.asm").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "prog.txt"), dialogueFile(CLEAN, ".txt"));
    EXPECT_EQ(readFile(dir / "prog.ucf"), dialogueFile(CLEAN, ".ucf"));
    EXPECT_TRUE(entriesIn(dir / "elsewhere").empty());

    writeFile(dir / "image.asm", "PRAM 0\nNOP\n");
    run = runWith(dir.path(), {"image"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(dir / "image.orx"), dialogueFile("PRAM 0\nNOP\n", ".orx"));
    EXPECT_FALSE(fs::exists(dir / "image.ucf"));
}

TEST(CommandLine, OutputOptions) {
    struct Case {
        const char* title;
        std::vector<std::string> arguments;
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"-o names the program-memory file", {"-o", "rom.ucf", "prog.asm"}, {"prog.txt", "rom.ucf"}},
        {"--output=", {"--output=build/rom", "prog.asm"}, {"prog.txt"}},
        {"-l names the listing", {"-l", "prog.lst", "prog.asm"}, {"prog.lst", "prog.ucf"}},
        {"--listing=", {"--listing=list.txt", "prog.asm"}, {"list.txt", "prog.ucf"}},
        {"--no-listing", {"--no-listing", "prog.asm"}, {"prog.ucf"}},
        {"options after the file", {"prog.asm", "--no-listing"}, {"prog.ucf"}},
        {"-- ends the options", {"--", "-v.asm"}, {"-v.txt", "-v.ucf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", CLEAN);
        writeFile(dir / "-v.asm", CLEAN);
        fs::create_directory(dir / "build");
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        std::set<std::string> after = c.after;
        after.insert({"prog.asm", "-v.asm", "build/"});
        EXPECT_EQ(entriesIn(dir.path()), after);
    }
    TempDir dir;
    writeFile(dir / "prog.asm", CLEAN);
    fs::create_directory(dir / "build");
    runWith(dir.path(), {"--output=build/rom", "prog.asm"});
    EXPECT_EQ(readFile(dir / "build" / "rom"), dialogueFile(CLEAN, ".ucf"));
}

TEST(CommandLine, UsageErrorsHelpAndVersion) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    const std::string version = std::string("orvexasm ") + ORVEXASM_VERSION + "\n";
    const Case cases[] = {
        {{"--version"}, 0, version, ""},
        {{"-V"}, 0, version, ""},
        {{"-V", "prog.asm"}, 0, version, ""},
        {{"-f", "autox", "prog.asm"}, 2, "",
         "orvexasm: unknown format in the list (auto, ucf, orx, xdc, mem, coe, mif, verilog, "
         "vhdl): autox\n" + std::string(TRY_HELP)},
        {{"-v"}, 2, "", std::string("orvexasm: no source file given\n") + TRY_HELP},
        {{"-x", "prog.asm"}, 2, "", std::string("orvexasm: unknown option -x\n") + TRY_HELP},
        {{"--frobnicate", "prog.asm"}, 2, "",
         std::string("orvexasm: unknown option --frobnicate\n") + TRY_HELP},
        {{"prog.asm", "-o"}, 2, "", std::string("orvexasm: missing argument of option -o\n") + TRY_HELP},
        {{"-Wall", "prog.asm"}, 2, "", std::string("orvexasm: unknown warning option: -Wall\n") + TRY_HELP},
        {{"-o", "x.ucf", "prog.asm", "other.asm"}, 2, "",
         std::string("orvexasm: -o/--output takes one source file only\n") + TRY_HELP},
        {{"-l", "x.txt", "prog.asm", "other.asm"}, 2, "",
         std::string("orvexasm: -l/--listing takes one source file only\n") + TRY_HELP},
        {{"-"}, 2, "",
         std::string("orvexasm: '-' (standard input or output) cannot be a file here\n") + TRY_HELP},
        {{"-o", "-", "prog.asm"}, 2, "",
         std::string("orvexasm: '-' (standard input or output) cannot be a file here\n") + TRY_HELP},
        // A short option inside a bundle or before more text is named by its
        // character, as getopt names it.
        {{"-werror", "prog.asm"}, 2, "", std::string("orvexasm: unknown option -e\n") + TRY_HELP},
        {{"-x.asm"}, 2, "", std::string("orvexasm: unknown option -x\n") + TRY_HELP},
        {{"--verbose", "-wq", "prog.asm"}, 2, "",
         std::string("orvexasm: unknown option -q\n") + TRY_HELP},
        {{"prog.asm", "-vo"}, 2, "", std::string("orvexasm: missing argument of option -o\n") + TRY_HELP},
        {{"prog.asm", "--output"}, 2, "",
         std::string("orvexasm: missing argument of option --output\n") + TRY_HELP},
        // Names that cannot be a file of the run.
        {{"-f", "mem,coe", "-o", "out/", "prog.asm"}, 2, "",
         std::string("orvexasm: -o/--output names a folder, not a file: out/\n") + TRY_HELP},
        {{"-l", "..", "prog.asm"}, 2, "",
         std::string("orvexasm: -l/--listing names a folder, not a file: ..\n") + TRY_HELP},
        {{"-o", "", "prog.asm"}, 2, "",
         std::string("orvexasm: the name of -o/--output is empty\n") + TRY_HELP},
        {{"--listing=", "prog.asm"}, 2, "",
         std::string("orvexasm: the name of -l/--listing is empty\n") + TRY_HELP},
        {{""}, 2, "", std::string("orvexasm: a source file's name is empty\n") + TRY_HELP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        TempDir dir;
        writeFile(dir / "prog.asm", CLEAN);
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(entriesIn(dir.path()), std::set<std::string>{"prog.asm"});
    }
    TempDir dir;
    RunResult help = runWith(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: orvexasm [OPTION]... FILE...\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--no-listing"), std::string::npos);
    EXPECT_EQ(help.err, "");
    // The help is written by hand: it must still name every format of the
    // list, and every title of one that -d reads, in the list's order.
    std::string joined;  // the help's lines joined with blanks
    for (char c : help.out) joined += c == '\n' ? ' ' : c;
    for (std::size_t at = joined.find("  "); at != std::string::npos; at = joined.find("  ")) {
        joined.erase(at, 1);
    }
    std::string names = "auto (the default: what PRAM selects)";
    for (const MemoryFormatEntry& entry : MemoryFormatTable) names += std::string(", ") + entry.name;
    EXPECT_NE(joined.find(names + " -o"), std::string::npos) << names;
    std::string titles;
    for (int place = 1; place <= readableFormatCount(); ++place) {
        titles += std::string(place > 1 ? ", " : "(") + MemoryFormatTable[readableFormat(place)].title;
    }
    EXPECT_NE(joined.find(titles + ") back"), std::string::npos) << titles;
}

// --help and --version on a full device fail as GNU tools do: standard
// output is unbuffered, so only a check of every write sees the failure.
TEST(CommandLine, HelpAndVersionOnAFullDeviceAreAWriteError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    for (const char* option : {"--help", "--version", "-hV"}) {
        SCOPED_TRACE(option);
        TempDir dir;
        RunOptions options;
        options.stdoutPath = "/dev/full";
        options.arguments = {option};
        RunResult run = runBinary(dir.path(), "", options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "orvexasm: write error: No space left on device\n");
    }
}

// Errors in a source: the listing is still written, no program-memory file,
// and one left by an earlier run is removed, but only a regular file.
TEST(CommandLine, SourceErrorsLeaveNoProgramMemoryFile) {
    TempDir dir;
    // The files of earlier runs: a UCF file, and a hex image of PRAM 0.
    writeFile(dir / "prog.asm", CLEAN);
    ASSERT_EQ(runWith(dir.path(), {"prog.asm"}).status, 0);
    writeFile(dir / "prog.asm", "PRAM 0\n" + std::string(CLEAN));
    ASSERT_EQ(runWith(dir.path(), {"prog.asm"}).status, 0);
    writeFile(dir / "prog.asm", BROKEN);
    RunResult run = runWith(dir.path(), {"prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "prog.asm:1:17: error: 8-bit data 300 is not between -128 and +255\n"
              "prog.asm:2:13: error: Relative address 'nowhere' is undefined\n");
    EXPECT_EQ(entriesIn(dir.path()), (std::set<std::string>{"prog.asm", "prog.txt"}));
    EXPECT_EQ(readFile(dir / "prog.txt"), dialogueFile(BROKEN, ".txt"));

    // A link or a folder at the name stays; so does the source itself.
    writeFile(dir / "target.ucf", "kept\n");
    fs::create_symlink("target.ucf", dir / "prog.ucf");
    fs::create_directory(dir / "prog.orx");
    run = runWith(dir.path(), {"prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::is_symlink(dir / "prog.ucf"));
    EXPECT_EQ(readFile(dir / "target.ucf"), "kept\n");
    EXPECT_TRUE(fs::is_directory(dir / "prog.orx"));
    run = runWith(dir.path(), {"-o", "prog.asm", "prog.asm"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(readFile(dir / "prog.asm"), BROKEN);

    // -o names the one file to remove.
    writeFile(dir / "rom.bin", dialogueFile(CLEAN, ".ucf"));
    run = runWith(dir.path(), {"-o", "rom.bin", "prog.asm"});
    EXPECT_FALSE(fs::exists(dir / "rom.bin"));
}

// A file at the name of a program-memory file goes after errors only when
// that format's reader reads it back as a file the assembler wrote: the
// user's own files of the same extension stay, with nothing said.
TEST(CommandLine, StaleRemovalTakesOnlyTheAssemblersFiles) {
    const std::string ucf = dialogueFile(CLEAN, ".ucf");
    std::string foreignUcf = ucf;  // the INIT lines without the writer's header
    while (foreignUcf[0] == '#') foreignUcf.erase(0, foreignUcf.find('\n') + 1);
    std::string hexImage = dialogueFile("PRAM 0\n" + std::string(CLEAN), ".orx");
    std::string badChecksum = hexImage;
    badChecksum[badChecksum.find('#') - 1] ^= 1;
    std::string words;
    for (int i = 0; i < 1000; ++i) words += "0000\n";
    struct Case {
        const char* title;
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        bool removed;
    };
    const Case cases[] = {
        {"pin constraints beside a PRAM 0 source", "prog.ucf",
         "NET \"clk\" LOC = \"P56\" ;\nNET \"led<0>\" LOC = \"P134\" ;\n", {}, false},
        {"INIT lines of another tool", "prog.ucf", foreignUcf, {}, false},
        {"the assembler's UCF file", "prog.ucf", ucf, {}, true},
        {"a hex image whose checksum is wrong", "prog.orx", badChecksum, {}, false},
        {"the assembler's hex image", "prog.orx", hexImage, {}, true},
        {"a word list of no block RAM's depth", "prog.mem", words, {"-f", "mem"}, false},
        {"text of no format", "prog.mem", "stale\n", {"-f", "mem"}, false},
        {"a format without a reader", "prog.v", "module prog_rom;\nendmodule\n", {"-f", "verilog"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", "PRAM 0\nJMP nowhere\n");
        writeFile(dir / c.name, c.bytes);
        std::vector<std::string> arguments = c.options;
        arguments.push_back("prog.asm");
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "prog.asm:2:5: error: Relative address 'nowhere' is undefined\n");
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed);
        if (!c.removed && fs::exists(dir / c.name)) {
            EXPECT_EQ(readFile(dir / c.name), c.bytes);
        }
    }
}

// Several FILEs: each on a fresh state, in order; the highest status.
TEST(CommandLine, SeveralFilesEachOnAFreshState) {
    TempDir dir;
    writeFile(dir / "a.asm", "X: NOP\nJMP X\n");
    writeFile(dir / "b.asm", "X: NOP\nX: NOP\n");  // X again: an error only here
    writeFile(dir / "c.asm", "X EQU 3\nLDL R1, X\n");
    RunResult run = runWith(dir.path(), {"a.asm", "b.asm", "c.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "b.asm:2:1: error: Duplicate symbol 'X'\n"
              "b.asm:1:1: note: \"X\" is defined here\n");
    EXPECT_TRUE(fs::exists(dir / "a.ucf"));
    EXPECT_FALSE(fs::exists(dir / "b.ucf"));
    EXPECT_TRUE(fs::exists(dir / "c.ucf"));
    EXPECT_EQ(readFile(dir / "c.txt"), dialogueFile("X EQU 3\nLDL R1, X\n", ".txt"));

    run = runWith(dir.path(), {"missing.asm", "a.asm", "b.asm"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("orvexasm: cannot open 'missing.asm': No such file or directory\n", 0),
              0u);

    // No FILE keeps a descriptor open: forty of them under a limit of twenty.
    TempDir many;
    std::vector<std::string> limited = {"bash", "-c",
                                        "ulimit -n 20 && exec \"$0\" --no-listing \"$@\"",
                                        binaryPath().string()};
    for (int i = 0; i < 40; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        name += ".asm";
        writeFile(many / name, CLEAN);
        limited.push_back(name);
    }
    run = runTool(many.path(), limited);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(entriesIn(many.path()).size(), 80u);
}

// Diagnostics name the file as it was opened, the line, and the column where
// the token at fault begins (a tab counts one).
TEST(CommandLine, DiagnosticsPointAtTheFault) {
    struct Case {
        const char* source;
        std::string err;
    };
    const Case cases[] = {
        {"\tADD R1 R2\n", "f.asm:1:9: error: Missing comma, found 'R2'\nf.asm:1:11: error: Missing register\n"},
        {"  ADD R1,\n", "f.asm:1:10: error: Missing register\n"},
        {"  ADD R1 ; no second\n", "f.asm:1:21: error: Missing comma\nf.asm:1:21: error: Missing register\n"},
        {"NOP\n  .x\n", "f.asm:2:3: error: Syntax error at '.'\nf.asm:2:3: error: Invalid opcode '.'\n"},
        {"N EQU 5\nN EQU 6\n", "f.asm:2:1: error: Duplicate symbol 'N'\nf.asm:1:1: note: \"N\" is defined here\n"},
        {"   EQU 5\n", "f.asm:1:4: error: EQU needs a name in front, without a colon\n"},
        {"REP 1\n", "f.asm:1:5: error: Repeat count 1 is not between 2 and 255\n"},
        {"PRAM 1\nORG 1023\nLOAD R1, 5\n",
         "f.asm:3:1: error: Program memory exhausted (address 1024, memory ends at 1023 with PRAM 1)\n"},
        {"PRAM 1\nORG 1024\nNOP\n",
         "f.asm:3:1: error: Program memory exhausted (address 1024, memory ends at 1023 with PRAM 1)\n"},
        {"PRAM 4\n  JMP   far\n  CALL  far\n  LDA R2, far\nORG 3000\nfar: NOP\nPRAM 2\n",
         "f.asm:2:9: error: Relative address 'far' is too large\n"
         "f.asm:2:9: error: Relative address 'far' is too far from the jump\n"
         "f.asm:3:9: error: Absolute address 'far' is too large\n"
         "f.asm:4:11: error: Lower half of address 'far' is too large\n"
         "f.asm:4:11: error: Upper half of address 'far' is too large\n"
         "f.asm:6:6: error: Word at address 3000 is beyond the program memory\n"},
        {"PRAM 3\nNOP\n", "f.asm: error: PRAM 3 selects no program-memory file; choose one with -f\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        writeFile(dir / "f.asm", c.source);
        RunResult run = runWith(dir.path(), {"f.asm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(fs::exists(dir / "f.txt"));
        EXPECT_FALSE(fs::exists(dir / "f.ucf"));
    }
}

// The slips the language lets pass without a word: each draws a warning and
// assembles to the same words as before.
TEST(CommandLine, WarningsForWhatTheLanguageIgnores) {
    struct Case {
        std::string source;
        std::string warnings;
    };
    const Case cases[] = {
        {"  LDL R1, 0x41\n", "w.asm:1:12: warning: text after the operands is ignored: 'x41'\n"
                          "w.asm:1:11: note: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language\n"},
        {"  LDL R4, 41h\n", "w.asm:1:13: warning: text after the operands is ignored: 'h'\n"},
        {"BUFLEN EQU 8\n  LOAD R1, BUFLEN-1 ; one less\n",
         "w.asm:2:18: warning: text after the operands is ignored: '-1'\n"},
        {"  DW 1, 2, 3\n", "w.asm:1:7: warning: text after the operands is ignored: ', 2, 3'\n"},
        {"LOOP: DEC R1\n", "w.asm:1:5: warning: text after the operands is ignored: ': DEC R1'\n"},
        {"start LDL R1, 5\n",
         "w.asm:1:1: warning: a name without a colon, which makes no label, is ignored: 'start'\n"},
        {"  ret\n",
         "w.asm:1:3: warning: a name, not a mnemonic (mnemonics are upper case), is ignored: 'ret'\n"},
        {"here ORG 4\n",
         "w.asm:1:1: warning: a name without a colon, which makes no label, is ignored: 'here'\n"},
        {"; " + std::string(140, 'x') + "\n",
         "w.asm:1:133: warning: the line is longer than 132 characters; the rest is ignored\n"},
        {"  DW 4294967297\n",
         "w.asm:1:6: warning: the number is 2^32 or more, and only its value modulo 2^32 is kept: "
         "'4294967297'\n"},
        {"  NOP\x1a JMP x\n",
         "w.asm:1:6: warning: a Ctrl-Z ends the line's text; the rest of the line is ignored\n"},
        {"  NOP ;\rcomment\r\n",
         "w.asm:1:8: warning: a carriage return without a line feed is no line end; it is ignored\n"},
        {"NOP\n\x1aNOP\n",
         "w.asm:2:1: warning: a Ctrl-Z ends the source before the end of the file; the rest is ignored\n"},
        {"ORG 4\nNOP\nORG 4\n  INC R1\n",
         "w.asm:4:3: warning: this word replaces the word at address 0004 that line 2 stored\n"
         "w.asm:2:1: note: the replaced word was stored here\n"},
        // No warning where the language has nothing to drop.
        {"X: LDL R1, $41 ; fine\n  NOP\nNOP\r\n\x1a", ""},
        // An error on the line: no warning besides it.
        {"  LDL R1, 999x\n", "w.asm:1:11: error: 8-bit data 999 is not between -128 and +255\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        writeFile(dir / "w.asm", c.source);
        RunResult run = runWith(dir.path(), {"w.asm"});
        EXPECT_EQ(run.err, c.warnings);
        bool error = c.warnings.find(": error:") != std::string::npos;
        EXPECT_EQ(run.status, error ? 1 : 0);
        EXPECT_EQ(readFile(dir / "w.txt"), dialogueFile(c.source, ".txt"));
        EXPECT_EQ(fs::exists(dir / "w.ucf"), !error);
        if (!error) {
            EXPECT_EQ(readFile(dir / "w.ucf"), dialogueFile(c.source, ".ucf"));
        }
    }
}

// -w silences warnings, -Werror makes each an error counted as one; of the
// two the last given wins.
TEST(CommandLine, WarningOptions) {
    const char* source = "  LDL R1, 0x41\n";
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{}, 0, "w.asm:1:12: warning: text after the operands is ignored: 'x41'\n"
                          "w.asm:1:11: note: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language\n"},
        {{"-w"}, 0, ""},
        {{"-Werror"}, 1, "w.asm:1:12: error: text after the operands is ignored: 'x41'\n"
                          "w.asm:1:11: note: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language\n"},
        {{"-W", "error"}, 1, "w.asm:1:12: error: text after the operands is ignored: 'x41'\n"
                          "w.asm:1:11: note: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language\n"},
        {{"-w", "-Werror"}, 1, "w.asm:1:12: error: text after the operands is ignored: 'x41'\n"
                          "w.asm:1:11: note: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language\n"},
        {{"-Werror", "-w"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "none" : c.options.front());
        TempDir dir;
        writeFile(dir / "w.asm", source);
        std::vector<std::string> arguments = c.options;
        arguments.push_back("w.asm");
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fs::exists(dir / "w.ucf"), c.status == 0);
        std::string summary = crlfLines(readFile(dir / "w.txt")).at(1);
        EXPECT_EQ(summary, c.status == 0 ? "0 errors, 0 symbols used, 1 instructions."
                                         : "1 errors, 0 symbols used, 1 instructions.");
    }
}

// -v shows what the dialogue shows of the run: the echo lines and the
// summary, without banner, prompt or pause; diagnostics stay on standard
// error.
TEST(CommandLine, VerboseShowsTheEchoAndTheSummary) {
    TempDir dir;
    writeFile(dir / "prog.asm", "NOP\nLDL R1, 300\n");
    RunResult run = runWith(dir.path(), {"-v", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf(echo(1, "NOP") + echo(2, "LDL R1, 300") +
                            "1 errors, 0 symbols used, 2 instructions.\n"));
    EXPECT_EQ(run.err, "prog.asm:2:9: error: 8-bit data 300 is not between -128 and +255\n");

    // Several FILEs: each one's echo begins with its name, as head's output.
    writeFile(dir / "next", "RET\n");
    run = runWith(dir.path(), {"-v", "--no-listing", "prog.asm", "next"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf("==> prog.asm <==\n" + echo(1, "NOP") + echo(2, "LDL R1, 300") +
                            "1 errors, 0 symbols used, 2 instructions.\n"
                            "==> next <==\n" + echo(1, "RET") +
                            "0 errors, 0 symbols used, 1 instructions.\n"));

    // On one stream (2>&1), the echo of a line comes before its diagnostics.
    writeFile(dir / "prog.asm", "NOP\nLDL R1, 300\nNOP\n");
    run = runTool(dir.path(), {"bash", "-c", "exec \"$0\" -v prog.asm 2>&1", binaryPath().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf(echo(1, "NOP") + echo(2, "LDL R1, 300")) +
                           "prog.asm:2:9: error: 8-bit data 300 is not between -128 and +255\n" +
                           crlf(echo(3, "NOP") + "1 errors, 0 symbols used, 3 instructions.\n"));
}

// Nothing is read from standard input: a closed one does not matter.
TEST(CommandLine, ReadsNothingFromStandardInput) {
    TempDir dir;
    writeFile(dir / "prog.asm", BROKEN);
    RunOptions options;
    options.arguments = {"prog.asm"};
    options.closedStdin = true;
    RunResult run = runBinary(dir.path(), "", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

// Vim reads the diagnostics with its default 'errorformat' into a quickfix
// list: the right file, line and column for each.
TEST(CommandLine, VimReadsTheDiagnostics) {
    if (std::system("vim --version 2>/dev/null | grep -q '+quickfix'") != 0) {
        if (underCi()) FAIL() << "vim with +quickfix (Debian's vim-nox) is needed under CI";
        GTEST_SKIP() << "vim with +quickfix (Debian's vim-nox) is not installed";
    }
    TempDir dir;
    writeFile(dir / "prog.asm", "NOP\n\tADD R1 R2\n  JMP nowhere\n");
    RunResult run = runWith(dir.path(), {"prog.asm"});
    writeFile(dir / "errors.txt", run.err);
    writeFile(dir / "show.vim",
              "cfile errors.txt\n"
              "let s:out = []\n"
              "for s:e in getqflist()\n"
              "  if s:e.valid\n"
              "    call add(s:out, bufname(s:e.bufnr) . '|' . s:e.lnum . '|' . s:e.col . '|' . s:e.text)\n"
              "  endif\n"
              "endfor\n"
              "call writefile(s:out, 'quickfix.txt')\n"
              "qall!\n");
    std::string command = "cd '" + dir.path().string() +
                          "' && vim -es -u NONE -i NONE -N -S show.vim </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dir / "quickfix.txt"),
              "prog.asm|2|9| error: Missing comma, found 'R2'\n"
              "prog.asm|2|11| error: Missing register\n"
              "prog.asm|3|7| error: Relative address 'nowhere' is undefined\n");

    // An included file's diagnostics lead to that file, by the name it was
    // opened with, relative to the current folder.
    fs::create_directories(dir / "src" / "lib");
    writeFile(dir / "src" / "prog.asm", ".EXTENDED\nNOP\n.INCLUDE \"lib/uart.inc\"\n");
    writeFile(dir / "src" / "lib" / "uart.inc", "; uart\nNOP\n\tADD R1 R2\n\tLDL R1, 300\n");
    run = runWith(dir.path(), {"src/prog.asm"});
    writeFile(dir / "errors.txt", run.err);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dir / "quickfix.txt"),
              "src/lib/uart.inc|3|9| error: Missing comma, found 'R2'\n"
              "src/lib/uart.inc|4|10| error: 8-bit data 300 is not between -128 and +255\n");

    // An error in a macro expansion leads to the body line in the file that
    // defined the macro, and each note to a call: the one in the main file,
    // and, inside another macro's expansion, the call in that body first.
    writeFile(dir / "src" / "lib" / "uart.inc",
              "; uart\n"
              "        .MACRO  PUTC ch\n"
              "        LDL     R2, \\ch\n"
              "        .ENDM\n"
              "        .MACRO  TWICE ch\n"
              "        NOP\n"
              "        PUTC    \\ch\n"
              "        .ENDM\n");
    writeFile(dir / "src" / "prog.asm",
              ".EXTENDED\n.INCLUDE \"lib/uart.inc\"\n        PUTC    300\nsend:   TWICE   'A'+300\n");
    run = runWith(dir.path(), {"src/prog.asm"});
    writeFile(dir / "errors.txt", run.err);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dir / "quickfix.txt"),
              "src/lib/uart.inc|3|21| error: 8-bit data 300 is not between -128 and +255\n"
              "src/prog.asm|3|9| note: in expansion of macro 'PUTC'\n"
              "src/lib/uart.inc|3|21| error: 8-bit data 365 ('A'+300) is not between -128 and +255\n"
              "src/lib/uart.inc|7|9| note: in expansion of macro 'PUTC'\n"
              "src/prog.asm|4|9| note: in expansion of macro 'TWICE'\n")
        << run.err;
}

// The Makefile of the examples: make rebuilds the files with the command
// line, and a source with errors fails the build and leaves no file that a
// later make would take as up to date.
TEST(CommandLine, ExampleMakefileFailsTheBuildOnErrors) {
    if (std::system("make --version >/dev/null 2>&1") != 0) {
        if (underCi()) FAIL() << "make is needed under CI";
        GTEST_SKIP() << "make is not installed";
    }
    TempDir dir;
    fs::copy(sourceDir() / "examples", dir.path(), fs::copy_options::recursive);
    std::string make = "cd '" + dir.path().string() + "' && make -s ORVEXASM='" +
                       binaryPath().string() + "' >make.log 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
    EXPECT_EQ(readFile(dir / "multiply.ucf"),
              dialogueFile(readFile(dir / "multiply.asm"), ".ucf"));
    EXPECT_TRUE(fs::exists(dir / "echo.ucf"));
    EXPECT_TRUE(fs::exists(dir / "segments.orx"));

    std::string source = readFile(dir / "multiply.asm");
    writeFile(dir / "multiply.asm", source + "        JMP nowhere\n");
    EXPECT_NE(std::system(make.c_str()), 0);
    EXPECT_NE(readFile(dir / "make.log").find("multiply.asm:"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "multiply.ucf"));
    EXPECT_NE(std::system(make.c_str()), 0) << "a second make took a stale file as up to date";
}

// -MD's rules in the examples' Makefile: a changed included file rebuilds
// the source that includes it, and only that one; an included file deleted
// with its .INCLUDE does not stop make.
TEST(CommandLine, ExampleMakefileFollowsIncludedFiles) {
    if (std::system("make --version >/dev/null 2>&1") != 0) {
        if (underCi()) FAIL() << "make is needed under CI";
        GTEST_SKIP() << "make is not installed";
    }
    TempDir dir;
    fs::copy(sourceDir() / "examples", dir.path(), fs::copy_options::recursive);
    std::string make = "cd '" + dir.path().string() + "' && make ORVEXASM='" +
                       binaryPath().string() + "' >make.log 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
    EXPECT_EQ(readFile(dir / "banner.d"),
              "banner.txt banner.ucf: banner.asm \\\n lib/uart.inc\n\nlib/uart.inc:\n");
    EXPECT_EQ(readFile(dir / "echo.d"), "echo.txt echo.ucf: echo.asm\n");

    ASSERT_EQ(std::system(make.c_str()), 0);
    EXPECT_EQ(readFile(dir / "make.log").find("orvexasm"), std::string::npos)
        << "nothing changed, yet make ran:\n" << readFile(dir / "make.log");

    // Newer than every output, as an edit would leave it.
    auto later = fs::last_write_time(dir / "banner.ucf") + std::chrono::seconds(2);
    fs::last_write_time(dir / "lib" / "uart.inc", later);
    ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
    std::string log = readFile(dir / "make.log");
    EXPECT_NE(log.find("-MD banner.asm"), std::string::npos) << log;
    EXPECT_EQ(log.find("echo.asm"), std::string::npos) << log;

    // The library in place of its .INCLUDE, its macros with it: the same
    // program, word for word.
    const std::string included = readFile(dir / "banner.ucf");
    std::string source = readFile(dir / "banner.asm");
    std::string library = readFile(dir / "lib" / "uart.inc");
    std::size_t include = source.find("        .INCLUDE \"lib/uart.inc\"\n");
    ASSERT_NE(include, std::string::npos);
    source.replace(include, std::string("        .INCLUDE \"lib/uart.inc\"\n").size(),
                   library.substr(library.find("UART_DATA")));
    writeFile(dir / "banner.asm", source);
    fs::remove(dir / "lib" / "uart.inc");
    ASSERT_EQ(std::system(make.c_str()), 0) << readFile(dir / "make.log");
    EXPECT_EQ(readFile(dir / "banner.d"), "banner.txt banner.ucf: banner.asm\n");
    EXPECT_EQ(readFile(dir / "banner.ucf"), included);
}

// -f picks the program-memory files; -o names one, or gives the base of
// several; a format that needs block RAMs fails a source without them.
TEST(CommandLine, FormatOptions) {
    struct Case {
        const char* title;
        const char* source;
        std::vector<std::string> arguments;
        int status;
        std::string err;
        std::set<std::string> written;  // besides prog.asm and prog.txt
    };
    const char* pram1 = "PRAM 1\nX: JMP X\n";
    const char* pram3 = "PRAM 3\nX: JMP X\n";
    const Case cases[] = {
        {"every format", pram1, {"-f", "ucf,orx,xdc,mem,coe,mif,verilog,vhdl", "prog.asm"}, 0, "",
         {"prog.ucf", "prog.orx", "prog.xdc", "prog.mem", "prog.coe", "prog.mif", "prog.v",
          "prog.vhd"}},
        {"repeated and with auto", pram1, {"-f", "mem", "--format=auto,mem", "prog.asm"}, 0, "",
         {"prog.ucf", "prog.mem"}},
        {"-o with one format names the file", pram1, {"-f", "mem", "-o", "rom.hex", "prog.asm"}, 0,
         "", {"rom.hex"}},
        {"-o with several gives the base", pram1, {"-f", "mem,coe", "-o", "rom.hex", "prog.asm"}, 0,
         "", {"rom.mem", "rom.coe"}},
        {"-o with auto and another gives the base of both", pram1,
         {"-f", "auto,mem", "-o", "rom", "prog.asm"}, 0, "", {"rom.ucf", "rom.mem"}},
        {"PRAM 3 takes the formats without block RAMs", pram3, {"-f", "mem,mif", "prog.asm"}, 0, "",
         {"prog.mem", "prog.mif"}},
        {"PRAM 3 and ucf", pram3, {"-f", "mem,ucf", "prog.asm"}, 2,
         "prog.asm: error: the ucf format needs a block RAM layout (PRAM 1, 2 or 4), not PRAM 3\n"
         "orvexasm: 'prog.txt' not written: the files of a source are written all together or not "
         "at all\n",
         {}},
        {"PRAM 3 and the default", pram3, {"prog.asm"}, 1,
         "prog.asm: error: PRAM 3 selects no program-memory file; choose one with -f\n", {}},
        {"an unknown format", pram1, {"-f", "mem,hex", "prog.asm"}, 2,
         "orvexasm: unknown format in the list (auto, ucf, orx, xdc, mem, coe, mif, verilog, "
         "vhdl): mem,hex\n" + std::string(TRY_HELP),
         {}},
        {"a module name no HDL takes", pram1, {"-f", "verilog", "--module=begin", "prog.asm"}, 2,
         "orvexasm: not a name that both a Verilog module and a VHDL entity can carry (a letter, "
         "then letters, digits and single underscores; no reserved word): begin\n" +
             std::string(TRY_HELP),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        std::set<std::string> expected = c.written;
        expected.insert("prog.asm");
        if (c.status != 2) expected.insert("prog.txt");
        EXPECT_EQ(entriesIn(dir.path()), expected);
    }

    // The UCF and hex image of -f are the dialogue's; --instance renames the
    // blocks, hierarchy and all; --module names the ROM.
    TempDir dir;
    writeFile(dir / "prog.asm", "X: JMP X\n");
    runWith(dir.path(), {"-f", "ucf,orx", "prog.asm"});
    EXPECT_EQ(readFile(dir / "prog.ucf"), dialogueFile("X: JMP X\n", ".ucf"));
    EXPECT_EQ(readFile(dir / "prog.orx"), dialogueFile("PRAM 0\nX: JMP X\n", ".orx"));
    runWith(dir.path(), {"-f", "ucf,xdc,verilog", "--instance=cpu/progmem", "--module=boot",
                         "prog.asm"});
    std::string ucf = readFile(dir / "prog.ucf");
    EXPECT_NE(ucf.find("INST \"cpu/progmem1\" INIT_3F"), std::string::npos);
    EXPECT_EQ(ucf.find("pgmram"), std::string::npos);
    EXPECT_NE(readFile(dir / "prog.xdc").find("[get_cells {cpu/progmem0}]"), std::string::npos);
    EXPECT_NE(readFile(dir / "prog.v").find("module boot ("), std::string::npos);

    // A memory file that cannot be written (its name leads to a full disk)
    // fails the run: no later file is written, and the listing written
    // before it is not renamed either.
    if (fs::exists("/dev/full")) {
        TempDir full;
        writeFile(full / "prog.asm", CLEAN);
        fs::create_symlink("/dev/full", full / "rom.mem");
        RunResult failed = runWith(full.path(), {"-f", "mem,coe", "-o", "rom", "prog.asm"});
        EXPECT_EQ(failed.status, 2);
        EXPECT_EQ(failed.err,
                  "orvexasm: cannot write 'rom.mem': No space left on device\n"
                  "orvexasm: 'prog.txt' not written: the files of a source are written all "
                  "together or not at all\n");
        EXPECT_EQ(entriesIn(full.path()), (std::set<std::string>{"prog.asm", "rom.mem"}));
    }

    // A source with errors removes the files an earlier run wrote in the
    // formats asked for.
    writeFile(dir / "prog.asm", pram1);
    ASSERT_EQ(runWith(dir.path(), {"-f", "mem,coe,ucf", "prog.asm"}).status, 0);
    writeFile(dir / "prog.asm", "JMP nowhere\n");
    RunResult run = runWith(dir.path(), {"-f", "mem,coe", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir / "prog.mem"));
    EXPECT_FALSE(fs::exists(dir / "prog.coe"));
    EXPECT_TRUE(fs::exists(dir / "prog.ucf"));  // not asked for
}

// Source text quoted on standard error cannot take a terminal over: its
// control characters are shown as cat -v shows them there, and kept as they
// are anywhere else. The echo of -v follows the same rule on standard output.
TEST(CommandLine, QuotedTextOnATerminalShowsControlCharacters) {
    TempDir dir;
    writeFile(dir / "prog.asm", "  NOP x\x1b[8m\n");
    RunResult onTerminal = runOnTerminal(dir.path(), "", 20, {"prog.asm"}, true);
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_EQ(onTerminal.out, "");
    EXPECT_EQ(onTerminal.err,
              "\x1b[01m\x1b[Kprog.asm:1:7:\x1b[m\x1b[K \x1b[01;35m\x1b[Kwarning: \x1b[m\x1b[K"
              "text after the operands is ignored: 'x^[[8m'\n"
              "    1 |   NOP x^[[8m\n"
              "      |       \x1b[01;32m\x1b[K^\x1b[m\x1b[K\n");
    RunResult onFile = runWith(dir.path(), {"prog.asm"});
    EXPECT_EQ(onFile.err, "prog.asm:1:7: warning: text after the operands is ignored: 'x\x1b[8m'\n");

    RunResult verbose = runOnTerminal(dir.path(), "", 20, {"-v", "-w", "prog.asm"});
    EXPECT_EQ(verbose.out, crlf("1:   NOP x^[[8m (11)\n0 errors, 0 symbols used, 1 instructions.\n"));
}

// Names from the command line, FILEs and options' arguments, cannot take a
// terminal over either, in every message that quotes them.
TEST(CommandLine, NamesOnATerminalShowControlCharacters) {
    const std::string module = "--module=a\x1b]0;T\x07";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{module, "prog.asm"},
         "orvexasm: not a name that both a Verilog module and a VHDL entity can carry (a letter, "
         "then letters, digits and single underscores; no reserved word): a^[]0;T^G\n" +
             std::string(TRY_HELP)},
        {{"-f", "ucf\x1b[2J", "prog.asm"},
         "orvexasm: unknown format in the list (auto, ucf, orx, xdc, mem, coe, mif, verilog, "
         "vhdl): ucf^[[2J\n" + std::string(TRY_HELP)},
        {{"--instance=\x1b", "prog.asm"},
         "orvexasm: not an instance name a UCF or XDC file can carry: ^[\n" + std::string(TRY_HELP)},
        {{"-W\x1b", "prog.asm"}, "orvexasm: unknown warning option: -W^[\n" + std::string(TRY_HELP)},
        {{"--\x1b", "prog.asm"}, "orvexasm: unknown option --^[\n" + std::string(TRY_HELP)},
        {{"-\x01"}, "orvexasm: unknown option -^A\n" + std::string(TRY_HELP)},
        {{"mi\x1bss"}, "orvexasm: cannot open 'mi^[ss': No such file or directory\n"},
        {{"-o", "no\x1b/rom.ucf", "prog.asm"},
         "orvexasm: cannot create 'no^[/rom.ucf': No such file or directory\n"
         "orvexasm: 'prog.txt' not written: the files of a source are written all together or not "
         "at all\n"},
        {{"-l", "no\x1b/prog.txt", "prog.asm"},
         "orvexasm: cannot create 'no^[/prog.txt': No such file or directory\n"},
        {{"--color=never", "e\x1b.asm"},
         "e^[.asm:1:7: error: Missing comma\n    1 | LDL R1\n      |       ^\n"
         "e^[.asm:1:7: error: Missing 8-bit data\n    1 | LDL R1\n      |       ^\n"},
        {{"--color=never", "p\x1b.asm"},
         "p^[.asm: error: PRAM 3 selects no program-memory file; choose one with -f\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        TempDir dir;
        writeFile(dir / "prog.asm", CLEAN);
        writeFile(dir / "e\x1b.asm", "LDL R1\n");
        writeFile(dir / "p\x1b.asm", "PRAM 3\n");
        RunResult onTerminal = runOnTerminal(dir.path(), "", 20, c.arguments, true);
        EXPECT_EQ(onTerminal.err, c.err);
    }
    // Anywhere else the bytes stay as they are.
    TempDir dir;
    RunResult onFile = runWith(dir.path(), {"mi\x1bss"});
    EXPECT_EQ(onFile.err, "orvexasm: cannot open 'mi\x1bss': No such file or directory\n");
}

// The files of the command line are complete or untouched like the
// dialogue's: written through a link, which stays a link, and never over the
// source.
TEST(CommandLine, OutputsGoThroughLinksAndNeverOverTheSource) {
    TempDir dir;
    writeFile(dir / "prog.asm", CLEAN);
    fs::create_directory(dir / "out");
    fs::create_symlink("out/real.ucf", dir / "prog.ucf");
    RunResult run = runWith(dir.path(), {"prog.asm"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "prog.ucf"));
    EXPECT_EQ(readFile(dir / "out" / "real.ucf"), dialogueFile(CLEAN, ".ucf"));
    EXPECT_EQ(entriesIn(dir / "out"), std::set<std::string>{"real.ucf"});

    run = runWith(dir.path(), {"-o", "prog.asm", "prog.asm"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "orvexasm: 'prog.asm' (a file to assemble) and 'prog.asm' (the program-memory file "
              "of 'prog.asm') are one file; nothing is written\n");
    EXPECT_EQ(readFile(dir / "prog.asm"), CLEAN);
    fs::create_hard_link(dir / "prog.asm", dir / "twin.txt");
    run = runWith(dir.path(), {"-l", "twin.txt", "prog.asm"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(readFile(dir / "prog.asm"), CLEAN);
    EXPECT_EQ(entriesIn(dir.path()),
              (std::set<std::string>{"out/", "prog.asm", "prog.txt", "prog.ucf", "twin.txt"}));
}

// No output of a run is another file of the run: not another output, not a
// FILE, whatever names lead there. Such a run writes nothing at all (and
// removes no stale file), says which two names are one file, status 2.
// Names written directly (/dev/null) may be shared.
TEST(CommandLine, NoOutputIsAnotherFileOfTheRun) {
    struct Case {
        const char* title;
        std::function<void(const fs::path&)> setUp;
        std::vector<std::string> arguments;
        std::string err;  // empty: the run goes ahead, status 0
    };
    auto sources = [](const std::vector<std::string>& names, const char* text) {
        return [names, text](const fs::path& dir) {
            for (const std::string& name : names) writeFile(dir / name, text);
        };
    };
    // `source` includes uart.inc; `more` follows the inclusion.
    auto includes = [](const char* source, const char* more) {
        return [source, more](const fs::path& dir) {
            writeFile(dir / source, std::string(".EXTENDED\n.INCLUDE \"uart.inc\"\n") + more);
            writeFile(dir / "uart.inc", "UART EQU 4\n");
        };
    };
    const std::string nothing = " are one file; nothing is written\n";
    const Case cases[] = {
        {"-o names the listing", sources({"prog.asm"}, CLEAN), {"-o", "prog.txt", "prog.asm"},
         "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'prog.txt' (the program-memory "
         "file of 'prog.asm')" + nothing},
        {"-l and -o name one file", sources({"prog.asm"}, CLEAN), {"-l", "x", "-o", "x", "prog.asm"},
         "orvexasm: 'x' (the listing of 'prog.asm') and 'x' (the program-memory file of "
         "'prog.asm')" + nothing},
        {"errors: the stale file would be the listing", sources({"prog.asm", "prog.txt"}, BROKEN),
         {"-o", "prog.txt", "prog.asm"},
         "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'prog.txt' (the program-memory "
         "file of 'prog.asm')" + nothing},
        {"the listing is a later FILE", sources({"a.asm", "a.txt"}, CLEAN), {"a.asm", "a.txt"},
         "orvexasm: 'a.txt' (the listing of 'a.asm') and 'a.txt' (a file to assemble)" + nothing},
        {"two FILEs with one listing", sources({"p.asm", "p.s"}, CLEAN), {"p.asm", "p.s"},
         "orvexasm: 'p.txt' (the listing of 'p.asm') and 'p.txt' (the listing of 'p.s')" + nothing},
        {"one format's file is another's", sources({"prog.asm"}, CLEAN),
         {"-f", "mem,coe", "-o", "rom", "-l", "rom.coe", "prog.asm"},
         "orvexasm: 'rom.coe' (the listing of 'prog.asm') and 'rom.coe' (the coe file of "
         "'prog.asm')" + nothing},
        {"through a link to an existing file",
         [](const fs::path& dir) {
             writeFile(dir / "prog.asm", CLEAN);
             writeFile(dir / "prog.txt", "earlier\n");
             fs::create_symlink("prog.txt", dir / "rom.ucf");
         },
         {"-o", "rom.ucf", "prog.asm"},
         "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'rom.ucf' (the program-memory "
         "file of 'prog.asm')" + nothing},
        {"through a link to a file yet to be made",
         [](const fs::path& dir) {
             writeFile(dir / "prog.asm", CLEAN);
             fs::create_symlink("prog.txt", dir / "rom.ucf");
         },
         {"-o", "rom.ucf", "prog.asm"},
         "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'rom.ucf' (the program-memory "
         "file of 'prog.asm')" + nothing},
        {"another spelling of the folder",
         [](const fs::path& dir) {
             writeFile(dir / "prog.asm", CLEAN);
             fs::create_directory(dir / "sub");
         },
         {"-o", "sub/../prog.txt", "prog.asm"},
         "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'sub/../prog.txt' (the "
         "program-memory file of 'prog.asm')" + nothing},
        {"-d -o the file it reads", [](const fs::path& dir) { fs::copy(dir / "rom.orx", dir / "p.orx"); },
         {"-d", "-o", "p.orx", "p.orx"},
         "orvexasm: 'p.orx' (a file to disassemble) and 'p.orx' (the output)" + nothing},
        {"-d -o a link to the file it reads",
         [](const fs::path& dir) { fs::create_symlink("rom.orx", dir / "text.asm"); },
         {"-d", "-o", "text.asm", "rom.orx"},
         "orvexasm: 'rom.orx' (a file to disassemble) and 'text.asm' (the output)" + nothing},
        // A file the source includes is one of the run's files too, known
        // after the first pass: still before anything is written.
        {"-o names an included file", includes("prog.asm", ""), {"-o", "uart.inc", "prog.asm"},
         "orvexasm: 'uart.inc' (a file that 'prog.asm' includes) and 'uart.inc' (the "
         "program-memory file of 'prog.asm')" + nothing},
        {"-l names a link to an included file",
         [includes](const fs::path& dir) {
             includes("prog.asm", "")(dir);
             fs::create_symlink("uart.inc", dir / "prog.lst");
         },
         {"-l", "prog.lst", "prog.asm"},
         "orvexasm: 'uart.inc' (a file that 'prog.asm' includes) and 'prog.lst' (the listing of "
         "'prog.asm')" + nothing},
        {"--deps-file names an included file another way",
         [includes](const fs::path& dir) {
             includes("prog.asm", "")(dir);
             fs::create_directory(dir / "sub");
         },
         {"--deps-file=sub/../uart.inc", "prog.asm"},
         "orvexasm: 'uart.inc' (a file that 'prog.asm' includes) and 'sub/../uart.inc' (the "
         "dependency file of 'prog.asm')" + nothing},
        {"errors: the stale file would be an included file", includes("prog.asm", "JMP nowhere\n"),
         {"-o", "uart.inc", "prog.asm"},
         "prog.asm:3:5: error: Relative address 'nowhere' is undefined\n"
         "orvexasm: 'uart.inc' (a file that 'prog.asm' includes) and 'uart.inc' (the "
         "program-memory file of 'prog.asm')" + nothing},
        {"an included file is a later FILE's listing",
         [includes](const fs::path& dir) {
             includes("a.asm", "")(dir);
             fs::rename(dir / "uart.inc", dir / "b.txt");
             writeFile(dir / "a.asm", ".EXTENDED\n.INCLUDE \"b.txt\"\n");
             writeFile(dir / "b.asm", CLEAN);
         },
         {"a.asm", "b.asm"},
         "orvexasm: 'b.txt' (a file that 'a.asm' includes) and 'b.txt' (the listing of "
         "'b.asm')" + nothing},
        {"a device may be shared", sources({"prog.asm"}, CLEAN),
         {"-l", "/dev/null", "-o", "/dev/null", "prog.asm"}, ""},
        {"one FILE named twice is read twice", sources({"prog.asm"}, CLEAN),
         {"--no-listing", "-f", "ucf", "-o", "/dev/null", "prog.asm"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        // A hex image for -d, made before the case's own files.
        writeFile(dir / "rom.asm", "PRAM 0\nX: JMP X\n");
        ASSERT_EQ(runWith(dir.path(), {"--no-listing", "rom.asm"}).status, 0);
        fs::remove(dir / "rom.asm");
        c.setUp(dir.path());
        auto snapshot = [&dir] {
            std::map<std::string, std::string> files;
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                std::string name = entry.path().filename().string();
                if (entry.is_symlink()) {
                    files[name] = "-> " + fs::read_symlink(entry.path()).string();
                } else if (!entry.is_directory()) {
                    files[name] = readFile(entry.path());
                }
            }
            return files;
        };
        std::map<std::string, std::string> before = snapshot();
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 2);
        if (c.err.empty()) continue;
        EXPECT_EQ(snapshot(), before) << "a refused run writes and removes nothing";
    }
}

// A name made from another (the listing after the source, the rule after
// the listing, each format's file after -o) is made only from a file's name,
// never from a device's or a descriptor's: the run asks for the name
// instead, and writes nothing. (Links in the run's folder stand for
// /dev/stdin and /dev/stdout here: a run that made /dev/stdin.txt would
// make it in /dev.)
TEST(CommandLine, NoNameIsMadeFromADeviceOrADescriptor) {
    const std::string noName = "orvexasm: no name for ";
    struct Case {
        const char* title;
        std::vector<std::string> arguments;
        int status;
        std::string err;
        std::set<std::string> written;  // besides in.asm, out.lst, rom and prog.asm
        std::string out;                // what standard output holds
    };
    const Case cases[] = {
        {"the listing after standard input", {"in.asm"}, 2,
         noName + "the listing is made from 'in.asm', a device or a descriptor: give "
                  "-l/--listing or --no-listing\n" + TRY_HELP, {}, ""},
        {"the memory file after standard input", {"--no-listing", "in.asm"}, 2,
         noName + "the program-memory file is made from 'in.asm', a device or a descriptor: give "
                  "-o/--output\n" + TRY_HELP, {}, ""},
        {"the rule without a listing to name it after", {"--no-listing", "-o", "p.ucf", "-MD", "in.asm"}, 2,
         noName + "the dependency file is made from 'in.asm', a device or a descriptor: give "
                  "--deps-file\n" + TRY_HELP, {}, ""},
        {"every name given", {"-l", "p.txt", "-o", "p.ucf", "-MD", "in.asm"}, 0, "",
         {"p.txt", "p.ucf", "p.d"}, ""},
        {"the rule after a listing on standard output", {"-MD", "-l", "out.lst", "prog.asm"}, 0, "",
         {"prog.ucf", "prog.d"}, "listing"},
        {"each format's file after a device", {"-f", "mem,coe", "-o", "rom", "prog.asm"}, 2,
         noName + "the file of each format is made from 'rom', a device or a descriptor: give "
                  "-o/--output a file's name, or one format\n" + TRY_HELP, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", CLEAN);
        fs::create_symlink("/dev/stdin", dir / "in.asm");
        fs::create_symlink("/dev/stdout", dir / "out.lst");
        fs::create_symlink("/dev/null", dir / "rom");
        RunOptions options;
        options.arguments = c.arguments;
        RunResult run = runBinary(dir.path(), CLEAN, options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        std::set<std::string> expected{"in.asm", "out.lst", "prog.asm", "rom"};
        expected.insert(c.written.begin(), c.written.end());
        EXPECT_EQ(entriesIn(dir.path()), expected);
        EXPECT_EQ(run.out, c.out.empty() ? "" : dialogueFile(CLEAN, ".txt"));
        if (c.written.count("prog.d") != 0) {
            EXPECT_EQ(readFile(dir / "prog.d"), "prog.ucf: prog.asm\n");
        }
    }
}

// The names of a run are checked in a table of MAX_RUN_NAMES: a run that
// fills it goes ahead, one more name refuses the run. -d takes one name per
// FILE, and one FILE may be named any number of times.
TEST(CommandLine, RunNamesAtTheLimitAndPast) {
    TempDir dir;
    writeFile(dir / "rom.asm", "PRAM 0\nX: JMP X\n");
    ASSERT_EQ(runWith(dir.path(), {"--no-listing", "rom.asm"}).status, 0);
    std::vector<std::string> arguments{"-d"};
    arguments.insert(arguments.end(), 4096, "rom.orx");
    RunResult full = runWith(dir.path(), arguments);
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "");
    arguments.push_back("rom.orx");
    RunResult past = runWith(dir.path(), arguments);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.out, "");
    EXPECT_EQ(past.err,
              "orvexasm: too many files for one run: at most 4096 names (the FILEs and the files "
              "each writes) are checked; give fewer FILEs at a time\n");
}

// A name of one of the process's descriptors is written through it: a log
// that standard output appends to keeps what it held, a pipe gets the bytes,
// and a link to such a name stays a link.
TEST(CommandLine, DescriptorNamesAreWrittenThroughTheDescriptor) {
    TempDir reference;
    writeFile(reference / "prog.asm", CLEAN);
    ASSERT_EQ(runWith(reference.path(), {"prog.asm"}).status, 0);
    const std::string ucf = readFile(reference / "prog.ucf");
    const std::string listing = readFile(reference / "prog.txt");
    const std::string binary = binaryPath().string();
    struct Case {
        const char* title;
        std::string command;  // run by sh in the folder
        const char* file;     // what it leaves the bytes in
        std::string bytes;
    };
    const Case cases[] = {
        {"standard output appended to a log", "'" + binary + "' -o /dev/stdout prog.asm >> log",
         "log", "earlier\n" + ucf},
        {"standard output into a pipe", "'" + binary + "' -o /dev/stdout prog.asm | cat > log",
         "log", ucf},
        {"standard error appended to a log",
         "'" + binary + "' --no-listing -f ucf -o /dev/stderr prog.asm 2>> log", "log",
         "earlier\n" + ucf},
        {"a descriptor by number", "'" + binary + "' -l /dev/fd/3 prog.asm 3>> log", "log",
         "earlier\n" + listing},
        {"-v: the echo, the listing, the summary and the UCF file in the order of the run",
         "'" + binary + "' -v -l /dev/stdout -o /dev/stdout prog.asm >> log", "log",
         "earlier\n1: start:  LDL R1, 5 (17)\r\n2:         ADD R1, R2 (18)\r\n"
         "3:         JMP start (17)\r\n" + listing + "0 errors, 1 symbols used, 3 instructions.\r\n" +
             ucf},
        {"a link to standard output",
         "ln -s /dev/stdout out.ucf && '" + binary + "' -o out.ucf prog.asm >> log", "log",
         "earlier\n" + ucf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", CLEAN);
        writeFile(dir / "log", "earlier\n");
        RunResult run = runTool(dir.path(), {"sh", "-c", c.command});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readFile(dir / c.file), c.bytes);
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file is left";
        }
        if (fs::is_symlink(dir / "out.ucf")) {
            EXPECT_EQ(fs::read_symlink(dir / "out.ucf"), "/dev/stdout");
        }
    }

    // A descriptor open on one of the run's own files is that file: the
    // listing would be renamed away from under the memory file.
    TempDir dir;
    writeFile(dir / "prog.asm", CLEAN);
    RunResult run =
        runTool(dir.path(), {"sh", "-c", "'" + binary + "' -o /dev/stdout prog.asm > prog.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "orvexasm: 'prog.txt' (the listing of 'prog.asm') and '/dev/stdout' (the "
              "program-memory file of 'prog.asm') are one file; nothing is written\n");
    EXPECT_EQ(readFile(dir / "prog.txt"), "");
}

// -d turns a memory file back into source text, which assembles to the same
// file: every format that reads back, every memory size.
TEST(CommandLine, DisassembledTextAssemblesToTheSameFileInEveryFormat) {
    std::vector<std::string> sources;
    for (const char* name : {"echo.asm", "multiply.asm", "segments.asm"}) {
        sources.push_back(readFile(sourceDir() / "examples" / name));
    }
    for (int pram : {0, 1, 2, 3, 4}) {
        sources.push_back("        PRAM " + std::to_string(pram) +
                          "\nN       EQU 300\nstart:  LDA R1, data\n        LOAD R2, N\n"
                          "loop:   DEC R2\n        JNZ loop\n        CALL sub\n        JMP start\n"
                          "        ORG 200\nsub:    RET\ndata:   DW $1234\n        DW $FFFF\n");
    }
    int trips = 0;
    for (const std::string& source : sources) {
        bool blocks = source.find("PRAM 0") == std::string::npos &&
                      source.find("PRAM 3") == std::string::npos;
        for (const char* format : {"ucf", "xdc", "orx", "mem", "coe", "mif"}) {
            bool needsBlocks = std::string(format) == "ucf" || std::string(format) == "xdc";
            if (needsBlocks && !blocks) continue;
            SCOPED_TRACE(std::string(format) + " of\n" + source);
            TempDir dir;
            writeFile(dir / "prog.asm", source);
            std::string first = std::string("first.") + format;
            std::string second = std::string("second.") + format;
            ASSERT_EQ(runWith(dir.path(), {"-f", format, "-o", first, "prog.asm"}).status, 0);
            RunResult text = runWith(dir.path(), {"-d", "-o", "back.asm", first});
            ASSERT_EQ(text.status, 0) << text.err;
            EXPECT_EQ(text.err, "");
            RunResult again = runWith(dir.path(), {"-f", format, "-o", second, "back.asm"});
            ASSERT_EQ(again.status, 0) << again.err << readFile(dir / "back.asm");
            EXPECT_TRUE(readFile(dir / first) == readFile(dir / second)) << readFile(dir / "back.asm");
            // On standard output, the same text.
            EXPECT_EQ(runWith(dir.path(), {"-d", first}).out, readFile(dir / "back.asm"));
            ++trips;
        }
    }
    // Six formats where PRAM selects block RAMs (five sources), four elsewhere
    // (segments.asm and PRAM 0 and 3): none may be skipped unnoticed.
    EXPECT_EQ(trips, 5 * 6 + 3 * 4);
}

// --instance: names that get_cells would read as a pattern or an option,
// and names longer than the readers take, are refused when writing; every
// name that is written reads back, brackets and lists of paths included.
TEST(CommandLine, InstanceNamesWrittenAndReadBack) {
    const std::string longest(254, 'a');  // a digit follows it in a layout of several
    const struct {
        const char* title;
        std::string instance;
        const char* source;
        int status;
        std::string err;
    } refused[] = {
        {"a pattern", "cpu/*", "PRAM 2\n", 2, "not an instance name a UCF or XDC file can carry: cpu/*"},
        {"a pattern of one character", "mem?", "PRAM 2\n", 2,
         "not an instance name a UCF or XDC file can carry: mem?"},
        {"an option", "-quiet", "PRAM 2\n", 2, "not an instance name a UCF or XDC file can carry: -quiet"},
        {"three paths", "a,b,c", "PRAM 2\n", 2, "not an instance name a UCF or XDC file can carry: a,b,c"},
        {"an empty path", "a,,b,c", "PRAM 4\n", 2,
         "not an instance name a UCF or XDC file can carry: a,,b,c"},
        {"a name the readers would cut", longest + "a", "PRAM 2\n", 2,
         "not an instance name a UCF or XDC file can carry: " + longest + "a"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult run = runWith(dir.path(), {"-f", "ucf,xdc", "--instance=" + c.instance, "prog.asm"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "orvexasm: " + c.err + "\n" + TRY_HELP);
        EXPECT_EQ(entriesIn(dir.path()), std::set<std::string>{"prog.asm"});
        RunResult read = runWith(dir.path(), {"-d", "--instance=" + c.instance, "prog.asm"});
        EXPECT_EQ(read.status, 2);
        EXPECT_EQ(read.err, "orvexasm: " + c.err + "\n" + TRY_HELP);
    }
    {
        TempDir dir;
        writeFile(dir / "prog.asm", "PRAM 4\nX: JMP X\n");
        RunResult run = runWith(dir.path(), {"-f", "mem,xdc", "--instance=a,b", "prog.asm"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "prog.asm: error: --instance names 2 block RAMs, PRAM 4 has 4\n"
                           "orvexasm: 'prog.txt' not written: the files of a source are written "
                           "all together or not at all\n");
        EXPECT_EQ(entriesIn(dir.path()), std::set<std::string>{"prog.asm"});
    }
    const struct {
        std::string instance;
        int pram;
        std::string firstCell;  // as the XDC file names the first block
    } written[] = {
        {"cpu/mem[0]/ram", 2, "cpu/mem[0]/ram0"},
        {"gen[0].u_ram,gen[1].u_ram", 2, "gen[0].u_ram"},
        {"a,b/c,d[3],e", 4, "a"},
        {"rom", 1, "rom"},
        {longest, 4, longest + "0"},
        {std::string(255, 'p') + "," + std::string(255, 'q'), 2, std::string(255, 'p')},
    };
    for (const auto& c : written) {
        for (const char* format : {"ucf", "xdc"}) {
            SCOPED_TRACE(c.instance.substr(0, 40) + " " + format);
            TempDir dir;
            writeFile(dir / "prog.asm", "PRAM " + std::to_string(c.pram) + "\nX: JMP X\n");
            std::string instance = "--instance=" + c.instance;
            std::string first = std::string("first.") + format;
            std::string second = std::string("second.") + format;
            ASSERT_EQ(runWith(dir.path(), {"-f", format, instance, "-o", first, "prog.asm"}).status, 0);
            if (std::string(format) == "xdc") {
                EXPECT_NE(readFile(dir / first).find("[get_cells {" + c.firstCell + "}]\r\n"),
                          std::string::npos);
            }
            RunResult text = runWith(dir.path(), {"-d", instance, "-o", "back.asm", first});
            ASSERT_EQ(text.status, 0) << text.err;
            ASSERT_EQ(runWith(dir.path(), {"-f", format, instance, "-o", second, "back.asm"}).status, 0);
            EXPECT_TRUE(readFile(dir / first) == readFile(dir / second)) << readFile(dir / "back.asm");
        }
    }
}

TEST(CommandLine, DisassemblyOfSeveralFilesAndOfBadOnes) {
    TempDir dir;
    writeFile(dir / "a.asm", "X: JMP X\n");
    writeFile(dir / "b.asm", "PRAM 0\nNOP\n");
    runWith(dir.path(), {"a.asm", "b.asm"});
    RunResult both = runWith(dir.path(), {"--disassemble", "a.ucf", "b.orx"});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out.rfind("; a.ucf\r\n", 0), 0u) << both.out;
    EXPECT_NE(both.out.find("; b.orx\r\n"), std::string::npos);

    writeFile(dir / "bad.ucf", "INST \"pgmram\" INIT_00 = 256'h12 ;\n");
    RunResult bad = runWith(dir.path(), {"-d", "-o", "bad.asm", "bad.ucf"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.rfind("bad.ucf:1: error: ", 0), 0u) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "bad.asm"));

    RunResult missing = runWith(dir.path(), {"-d", "a.ucf", "none.ucf"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "orvexasm: cannot open 'none.ucf': No such file or directory\n");
    EXPECT_EQ(runWith(dir.path(), {"-d", "-o", "x.asm", "a.ucf", "b.orx"}).status, 2);
    EXPECT_EQ(runWith(dir.path(), {"-d", "-f", "mem", "a.ucf"}).status, 2);
}

// The console dialogue and the first pass reader, seen from outside: what a
// user types, what the console shows, which files are read and made.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/harness.h"

using namespace harness;

namespace {

const std::string Prompt = "Enter source file name: C:\\";

}  // namespace

TEST(Dialogue, ListingExampleRuns) {
    TempDir dir;
    writeFile(dir / "prog.asm", "; demo\r\nstart:  NOP\r\n\r\n        NOP\r\n");
    RunResult run = runBinary(dir.path(), "prog\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, consoleOf(
                                 "1: ; demo (6)\n"
                                 "2: start:  NOP (11)\n"
                                 "3:  (0)\n"
                                 "4:         NOP (11)\n"
                                 "0 errors, 1 symbols used, 2 instructions.\n"));
}

// Which file each answer opens. Every source holds one comment line naming
// itself, so the echo shows which file was read; decoys are files a wrong
// mapping of the name would open instead.
TEST(Dialogue, PromptOpensTheNamedSource) {
    const std::string name124 = "long" + std::string(120, 'x');
    struct Case {
        const char* title;
        std::string input;
        std::vector<std::string> directories;
        std::string source;               // the file that must open
        std::vector<std::string> decoys;  // files that must not
        int prompts;
        std::string listing;
        std::string err;  // why each name that did not open failed, and the cut
    };
    const std::string missing = "orvexasm: cannot open ./missing.asm: No such file or directory\r\n";
    const std::string cut = "orvexasm: the typed name is longer than 124 characters and was cut\r\n";
    const Case cases[] = {
        {"plain name", "prog\n", {}, "prog.asm", {}, 1, "prog.txt", ""},
        {"a name that does not open, then one that does", "missing\nprog\n", {}, "prog.asm",
         {}, 2, "prog.txt", missing},
        {"answers ending in CR LF", "missing\r\nprog\r\n", {}, "prog.asm", {}, 2, "prog.txt",
         missing},
        {"last answer without line end", "missing\nprog", {}, "prog.asm", {}, 2, "prog.txt",
         missing},
        {"blanks typed around the name are kept", " prog \n", {}, " prog .asm", {"prog.asm"}, 1,
         " prog .txt", ""},
        {"the extension is always appended", "prog.asm\n", {}, "prog.asm.asm", {"prog.asm"}, 1,
         "prog.asm.txt", ""},
        {"an empty answer opens .asm", "\n", {}, ".asm", {}, 1, ".txt", ""},
        {"a name holding a NUL byte does not open", std::string("prog\0x\nprog\n", 12), {},
         "prog.asm", {"prog"}, 2, "prog.txt",
         "orvexasm: cannot open ./prog^@x.asm: the name holds a NUL character\r\n"},
        {"a backslash separates directories", "sub\\prog\n", {"sub"}, "sub/prog.asm",
         {"sub\\prog.asm"}, 1, "sub/prog.txt", ""},
        {"124 typed characters survive whole", name124 + "\n", {}, name124 + ".asm",
         {name124.substr(0, 123) + ".asm"}, 1, name124 + ".txt", ""},
        {"a 125th character is cut", name124 + "Z\n", {}, name124 + ".asm",
         {name124 + "Z.asm"}, 1, name124 + ".txt", cut},
        {"a 130-character name is cut to 124", name124 + "CUTOFF\n", {}, name124 + ".asm",
         {name124 + "CUT.asm", name124 + "CUTOFF.asm"}, 1, name124 + ".txt", cut},
        {"the rest of an overlong answer is no answer of its own",
         std::string(127, 'y') + "other\nprog\n", {}, "prog.asm", {"other.asm"}, 2, "prog.txt",
         cut + "orvexasm: cannot open ./" + std::string(124, 'y') +
             ".asm: No such file or directory\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        for (const std::string& directory : c.directories) {
            std::filesystem::create_directory(dir / directory);
        }
        writeFile(dir / c.source, "; right\n");
        for (const std::string& decoy : c.decoys) writeFile(dir / decoy, "; wrong\n");

        RunResult run = runBinary(dir.path(), c.input);
        EXPECT_EQ(run.status, 0);
        std::string reprompts;
        for (int i = 1; i < c.prompts; ++i) reprompts += Prompt;
        EXPECT_EQ(run.out, consoleOf(reprompts + echo(1, "; right") +
                                     "0 errors, 0 symbols used, 0 instructions.\n"));
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.listing));
    }
}

// The echo of each line: its number, the text exactly as kept, its length.
TEST(Dialogue, EchoFollowsTheLineRules) {
    const std::string long131 = ";" + std::string(130, 'a');
    const std::string long132 = long131 + "b";
    struct Case {
        const char* title;
        std::string source;
        std::string echoes;
    };
    const Case cases[] = {
        {"empty file", "", ""},
        {"132 characters and CR LF are read whole", long132 + "\r\n; n\r\n",
         echo(1, long132) + echo(2, "; n")},
        {"a 133rd character is cut", long132 + "c\n; n\n", echo(1, long132) + echo(2, "; n")},
        {"a 140-character line keeps 132", long132 + "cdefghij\n; n\n",
         echo(1, long132) + echo(2, "; n")},
        {"a cut line ending in CR LF", long132 + "cdefg\r\n; n\r\n",
         echo(1, long132) + echo(2, "; n")},
        {"LF and CR LF mixed, empty lines", "; a\n; b\r\n\n\r\n; c\n",
         echo(1, "; a") + echo(2, "; b") + "3:  (0)\n4:  (0)\n" + echo(5, "; c")},
        {"a lone CR is left out and ends no line", "; a\rb\r\n; c\r\r\n",
         echo(1, "; ab") + echo(2, "; c")},
        {"a lone CR at the end of the file", "; a\r", echo(1, "; a")},
        {"a tab counts one", "\t; t\t\n", echo(1, "\t; t\t")},
        {"blanks only", "   \n", echo(1, "   ")},
        {"codes above 127 pass unchanged", "; \x80\xe9\xff\n", echo(1, "; \x80\xe9\xff")},
        {"last line without line end", "; a\n; b", echo(1, "; a") + echo(2, "; b")},
        {"Ctrl-Z inside a line ends its text", "; a\x1a rest; 5\r\n; b\n",
         echo(1, "; a") + echo(2, "; b")},
        {"Ctrl-Z at a line start ends the source", "; a\n\x1a; gone\n5\n", echo(1, "; a")},
        {"Ctrl-Z on a line of its own after the last line", "; a\r\n\x1a", echo(1, "; a")},
        {"Ctrl-Z as the first byte of the file", "\x1a; gone\n", ""},
        {"Ctrl-Z at a line start after a cut line", "; a\x1a\n\x1a\n5\n", echo(1, "; a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult run = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, consoleOf(c.echoes + "0 errors, 0 symbols used, 0 instructions.\n"));
    }
}

TEST(Dialogue, PausesTakeOneLineEachAndStopWaitingAtEndOfInput) {
    TempDir dir;
    writeFile(dir / "prog.asm", "5\n; fine\n7\n");
    const std::string console =
        consoleOf(echo(1, "5") + errorPause("Invalid opcode", 1) + echo(2, "; fine") + echo(3, "7") +
                  errorPause("Invalid opcode", 3) + "2 errors, 0 symbols used, 0 instructions.\n");

    // The prompt, each pause and the exit prompt take one line each, CR LF or
    // LF; what is typed at a pause is thrown away with its line.
    RunResult answered = runInProcess(
        dir.path(), "prog\r\nprog\nat the second pause\r\nat the exit\nnever read\n");
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.out, console);
    EXPECT_EQ(answered.unreadInput, "never read\n");

    // Standard input used up after the answer: the pauses and the exit prompt
    // return at once and the run completes.
    RunResult ended = runBinary(dir.path(), "prog\n");
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, console);
    EXPECT_EQ(ended.err, "");
}

TEST(Dialogue, EndOfInputAtThePromptEndsTheRun) {
    const std::string banner =
        crlf("VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.\n");
    const std::string report = "orvexasm: standard input ended before a source file was opened\r\n";
    struct Case {
        const char* title;
        std::string input;
        int prompts;
    };
    const Case cases[] = {
        {"no input at all", "", 1},
        {"input ends after a name that does not open", "missing\n", 2},
        {"input ends after a name without line end", "missing", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        RunResult run = runBinary(dir.path(), c.input);
        EXPECT_EQ(run.status, 1);
        std::string prompts;
        for (int i = 0; i < c.prompts; ++i) prompts += Prompt;
        EXPECT_EQ(run.out, banner + prompts);
        EXPECT_EQ(run.err, (c.prompts > 1 ? "orvexasm: cannot open ./missing.asm: No such file or "
                                            "directory\r\n"
                                          : "") +
                               report);
    }

    // A standard input that cannot be read at all is an I/O failure: still
    // one line on standard error and status 1, never an endless prompt.
    TempDir dir;
    RunOptions closed;
    closed.closedStdin = true;
    RunResult run = runBinary(dir.path(), "", closed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("orvexasm: cannot read standard input: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("\r\n"), run.err.size() - 2) << run.err;
}

TEST(Dialogue, CommandLineArgumentsAreIgnored) {
    TempDir dir;
    writeFile(dir / "prog.asm", "; prog\n");
    writeFile(dir / "other.asm", "; other\n");
    RunOptions options;
    options.arguments = {"other", "other.asm", "--help", "-v"};
    RunResult run = runBinary(dir.path(), "prog\n", options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              consoleOf(echo(1, "; prog") + "0 errors, 0 symbols used, 0 instructions.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "other.txt"));
}

// The summary line on the console and as the listing's second line; the
// program-memory file only when no error was counted.
TEST(Dialogue, SummaryLineCountsErrorsSymbolsAndTheLocationCounter) {
    struct Case {
        const char* title;
        std::string source;
        std::string summary;
        bool memoryFile;
    };
    const Case cases[] = {
        {"empty source", "", "0 errors, 0 symbols used, 0 instructions.", true},
        {"no singular forms", "X: NOP\n5\n", "1 errors, 1 symbols used, 1 instructions.", false},
        {"the third number is the location counter", "ORG 100\nNOP\n",
         "0 errors, 0 symbols used, 101 instructions.", true},
        {"a two-word statement counts two", "LOAD R1, 5\n",
         "0 errors, 0 symbols used, 2 instructions.", true},
        {"address resolution errors are counted", "A: NOP\nB: NOP\nJMP C\n",
         "1 errors, 3 symbols used, 3 instructions.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult run = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(run.status, 0);
        const std::string tail = c.summary + "\r\nPress ENTER to exit...";
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        EXPECT_EQ(crlfLines(readFile(dir / "prog.txt")).at(1), c.summary);
        EXPECT_EQ(std::filesystem::exists(dir / "prog.ucf"), c.memoryFile);
    }
}

TEST(Dialogue, MemorySizeChoosesTheProgramMemoryFile) {
    struct Case {
        std::string source;
        const char* file;  // the one program-memory file made, or none
    };
    const Case cases[] = {
        {"NOP\n", "prog.ucf"},          {"PRAM 0\nNOP\n", "prog.orx"},
        {"PRAM 1\nNOP\n", "prog.ucf"},  {"PRAM 2\nNOP\n", "prog.ucf"},
        {"PRAM 4\nNOP\n", "prog.ucf"},  {"PRAM 3\nNOP\n", nullptr},
        {"PRAM 255\nNOP\n", nullptr},   {"PRAM 4\nPRAM 3\nNOP\n", nullptr},
        {"PRAM 3\nPRAM 0\nNOP\n", "prog.orx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult run = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(run.status, 0);
        const std::string tail =
            std::string("0 errors, 0 symbols used, 1 instructions.\r\n") +
            (c.file == nullptr ? "Invalid number of memory blocks - no output file generated!\r\n"
                               : "") +
            "Press ENTER to exit...";
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        EXPECT_TRUE(std::filesystem::exists(dir / "prog.txt"));
        for (const char* file : {"prog.ucf", "prog.orx"}) {
            EXPECT_EQ(std::filesystem::exists(dir / file),
                      c.file != nullptr && std::string(c.file) == file)
                << file;
        }
    }
}

// The line map holds lines 1 to 4095. Line 4096 is reported once; it and the
// lines after it are echoed but not assembled, and list without an address.
TEST(Dialogue, SourceLineLimit) {
    std::string source;
    std::string echoes;
    for (int line = 1; line <= 4094; ++line) {
        source += "; c\n";
        echoes += echo(line, "; c");
    }
    source += "NOP\n";
    echoes += echo(4095, "NOP");
    {
        SCOPED_TRACE("4095 lines");
        TempDir dir;
        writeFile(dir / "prog.asm", source);
        RunResult run = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, consoleOf(echoes + "0 errors, 0 symbols used, 1 instructions.\n"));
        EXPECT_EQ(crlfLines(readFile(dir / "prog.txt")).at(4098), "4095 0000: E200 NOP");
    }
    {
        SCOPED_TRACE("4097 lines");
        TempDir dir;
        writeFile(dir / "prog.asm", source + "NOP\n5\n");
        RunResult run = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, consoleOf(echoes + echo(4096, "NOP") +
                                     errorPause("Too many source lines", 4096) + echo(4097, "5") +
                                     "1 errors, 0 symbols used, 1 instructions.\n"));
        std::vector<std::string> listing = crlfLines(readFile(dir / "prog.txt"));
        ASSERT_GT(listing.size(), 4100u);
        EXPECT_EQ(listing[4098], "4095 0000: E200 NOP");
        EXPECT_EQ(listing[4099], "4096            NOP");
        EXPECT_EQ(listing[4100], "4097            5");
    }
}

// The console dialogue and the first pass reader, seen from outside: what a
// user types, what the console shows, which files are read and made.
#include <filesystem>
#include <functional>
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

// A source that cannot be opened brings the prompt back as before, with
// nothing more on standard output; standard error names the file that was
// tried and the reason, and says when the typed answer was cut.
TEST(Dialogue, SourceThatDoesNotOpenSaysWhy) {
    const std::string banner =
        crlf("VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.\n");
    const std::string summary = "0 errors, 0 symbols used, 0 instructions.\n";
    const std::string cut = "orvexasm: the typed name is longer than 124 characters and was cut\r\n";
    const std::string ended = "orvexasm: standard input ended before a source file was opened\r\n";
    const std::string a124(124, 'a');
    struct Case {
        const char* title;
        std::string input;
        std::function<void(const std::filesystem::path&)> setUp;
        bool unprivileged;
        int status;
        std::string out;
        std::string err;
        std::vector<std::string> names;  // what stands in the folder afterwards
    };
    auto nothing = [](const std::filesystem::path&) {};
    const std::string secondRun = consoleOf(Prompt + echo(1, "; right") + summary);
    const std::vector<std::string> progRun = {"prog.asm", "prog.txt", "prog.ucf"};
    const Case cases[] = {
        {"the extension is appended to a name with one", "bad.asm\nprog\n", nothing, false, 0,
         secondRun, "orvexasm: cannot open ./bad.asm.asm: No such file or directory\r\n",
         progRun},
        {"no such folder", "nodir\\prog\nprog\n", nothing, false, 0, secondRun,
         "orvexasm: cannot open ./nodir/prog.asm: No such file or directory\r\n", progRun},
        {"a file where a folder should be", "prog.asm/x\nprog\n", nothing, false, 0, secondRun,
         "orvexasm: cannot open ./prog.asm/x.asm: Not a directory\r\n", progRun},
        {"an absolute name that does not exist", "/nonexistent-orvexasm/prog\nprog\n", nothing,
         false, 0, secondRun,
         "orvexasm: cannot open /nonexistent-orvexasm/prog.asm: No such file or directory\r\n",
         progRun},
        {"a source that may not be read",
         "prog\nother\n",
         [](const std::filesystem::path& dir) {
             writeFile(dir / "other.asm", "; right\n");
             std::filesystem::permissions(dir / "prog.asm", std::filesystem::perms::none);
             std::filesystem::permissions(dir, std::filesystem::perms(0777));
         },
         true, 0, secondRun, "orvexasm: cannot open ./prog.asm: Permission denied\r\n",
         {"other.asm", "other.txt", "other.ucf", "prog.asm"}},
        {"a cut name that does not open, then end of input", std::string(130, 'a') + "\n",
         nothing, false, 1, banner + Prompt + Prompt,
         cut + "orvexasm: cannot open ./" + a124 + ".asm: No such file or directory\r\n" + ended,
         {"prog.asm"}},
        {"a cut name that opens", a124 + "b\n",
         [&](const std::filesystem::path& dir) {
             std::filesystem::rename(dir / "prog.asm", dir / (a124 + ".asm"));
         },
         false, 0, consoleOf(echo(1, "; right") + summary), cut,
         {a124 + ".asm", a124 + ".txt", a124 + ".ucf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", "; right\n");
        c.setUp(dir.path());
        RunOptions options;
        options.unprivileged = c.unprivileged;
        RunResult run = runBinary(dir.path(), c.input, options);
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(namesIn(dir.path()), c.names);
        for (const std::string& name : c.names) {
            if (name.ends_with(".txt")) {
                EXPECT_EQ(readFile(dir / name),
                          listingOf("0 errors, 0 symbols used, 0 instructions.",
                                    "   1            ; right\n"));
            }
        }
    }
}

// A typed name that begins with "/" names that path, its backslashes turned
// into slashes; every other name is taken relative to the current folder, one
// that begins with a backslash included. The listing and the program-memory
// file go beside the source.
TEST(Dialogue, AbsoluteNamesAreTakenAsTheyStand) {
    struct Case {
        const char* title;
        std::string input;  // "@" stands for the temporary folder, written without its "/"
        std::string err;
        int prompts;
    };
    const Case cases[] = {
        {"an absolute name", "/@/sub/prog\n", "", 1},
        {"an absolute name with backslashes", "/@\\sub\\prog\n", "", 1},
        {"a name that begins with a backslash stays relative", "\\sub\\prog\n", "", 1},
        {"an absolute name that does not open, then a relative one", "/@/prog\nsub/prog\n",
         "orvexasm: cannot open /@/prog.asm: No such file or directory\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        std::string folder = dir.path().relative_path().string();  // without its leading "/"
        auto placed = [&](std::string text) {
            for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
                text.replace(at, 1, folder);
            }
            return text;
        };
        std::filesystem::create_directory(dir / "sub");
        writeFile(dir / "sub" / "prog.asm", "; right\n");
        // Where the name would lead if "/" were taken relative to the folder.
        std::filesystem::create_directories(dir / folder / "sub");
        writeFile(dir / folder / "sub" / "prog.asm", "; wrong\n");

        RunResult run = runBinary(dir.path(), placed(c.input));
        EXPECT_EQ(run.status, 0);
        std::string reprompts;
        for (int i = 1; i < c.prompts; ++i) reprompts += Prompt;
        EXPECT_EQ(run.out, consoleOf(reprompts + echo(1, "; right") +
                                     "0 errors, 0 symbols used, 0 instructions.\n"));
        EXPECT_EQ(run.err, placed(c.err));
        EXPECT_EQ(namesIn(dir / "sub"),
                  (std::vector<std::string>{"prog.asm", "prog.txt", "prog.ucf"}));
        EXPECT_EQ(readFile(dir / "sub" / "prog.txt"),
                  listingOf("0 errors, 0 symbols used, 0 instructions.", "   1            ; right\n"));
        EXPECT_EQ(namesIn(dir / folder / "sub"), std::vector<std::string>{"prog.asm"});
    }
}

// On a terminal the echo shows each control character of a line (codes 0 to
// 31 but the tab, and 127) as cat -v does, so that a line cannot hide what
// follows it or make the terminal answer; bytes of 128 and above stay, and
// the length is that of the line as read. On a pipe or a file the echo keeps
// the bytes, and the listing always does. Text quoted on standard error is
// shown the same way when standard error is a terminal.
TEST(Dialogue, EchoOnATerminalShowsControlCharacters) {
    struct Case {
        const char* title;
        std::string line;   // no Ctrl-Z: it would end the line as it is read
        std::string shown;
        int words;
    };
    const Case cases[] = {
        {"escape sequences", "NOP ; \x1b[8m\x1b]0;title\x07", "NOP ; ^[[8m^[]0;title^G", 1},
        {"NUL, codes 1 to 31 and DEL", std::string("; \x00\x01\x1b\x1f\x7f", 7),
         "; ^@^A^[^_^?", 0},
        {"a tab stays", "\tNOP\t; t", "\tNOP\t; t", 1},
        {"codes 128 and above stay", "; caf\xc3\xa9 \x80\xff", "; caf\xc3\xa9 \x80\xff", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        writeFile(dir / "prog.asm", c.line + "\n");
        const std::string summary =
            "0 errors, 0 symbols used, " + std::to_string(c.words) + " instructions.\n";
        const std::string length = " (" + std::to_string(c.line.size()) + ")\n";
        const std::string listing =
            listingOf(summary.substr(0, summary.size() - 1),
                      (c.words == 1 ? "   1 0000: E200 " : "   1            ") + c.line + "\n");

        RunResult terminal = runInProcess(dir.path(), "prog\n", true);
        EXPECT_EQ(terminal.status, 0);
        EXPECT_EQ(terminal.out, consoleOf("1: " + c.shown + length + summary));
        EXPECT_EQ(terminal.err, "");
        EXPECT_EQ(readFile(dir / "prog.txt"), listing) << "the listing keeps the bytes";

        RunResult piped = runInProcess(dir.path(), "prog\n", false);
        EXPECT_EQ(piped.status, 0);
        EXPECT_EQ(piped.out, consoleOf("1: " + c.line + length + summary));
        EXPECT_EQ(piped.err, "");
        EXPECT_EQ(readFile(dir / "prog.txt"), listing);
    }

    // A typed name quoted on standard error.
    TempDir dir;
    writeFile(dir / "prog.asm", "NOP\n");
    RunResult terminal = runInProcess(dir.path(), "pr\x1bog\nprog\n", true);
    EXPECT_EQ(terminal.err, "orvexasm: cannot open ./pr^[og.asm: No such file or directory\r\n");
    RunResult piped = runInProcess(dir.path(), "pr\x1bog\nprog\n", false);
    EXPECT_EQ(piped.err, "orvexasm: cannot open ./pr\x1bog.asm: No such file or directory\r\n");
    EXPECT_EQ(terminal.out, piped.out);
}

// The real binary with its standard output on a pseudo-terminal finds out by
// itself that it is one.
TEST(Dialogue, EchoOnARealTerminal) {
    TempDir dir;
    const std::string line = "NOP ; \x1b[8m hidden \x1b[0m";
    writeFile(dir / "prog.asm", line + "\n");
    RunResult run = runOnTerminal(dir.path(), "prog\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, consoleOf("1: NOP ; ^[[8m hidden ^[[0m (" + std::to_string(line.size()) +
                                 ")\n0 errors, 0 symbols used, 1 instructions.\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "prog.txt"),
              listingOf("0 errors, 0 symbols used, 1 instructions.", "   1 0000: E200 " + line + "\n"));

    RunResult piped = runBinary(dir.path(), "prog\n");
    EXPECT_EQ(piped.out, consoleOf(echo(1, line) + "0 errors, 0 symbols used, 1 instructions.\n"));
}

// The echo of each line: its number, the text exactly as kept, its length.
TEST(Dialogue, EchoFollowsTheLineRules) {
    const std::string long131 = std::string(";").append(130, 'a');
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

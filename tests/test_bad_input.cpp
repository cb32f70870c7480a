// Sources as an editor may leave them: random bytes, NUL and codes 128-255,
// a line of 10 MB, 100,000 lines, files of carriage returns, Ctrl-Z in odd
// places, thousands of names. Every run must end with exit status 0 and the
// errors that the line rules and the statement rules give, whatever the bytes.
// All of them run the real binary; the pauses read from a standard input
// that has ended, so they do not wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"

using namespace harness;

namespace {

const std::string Pause = "Press ENTER to continue...";

std::string symbolRow(int index, const char* kind, int value, const std::string& name) {
    char text[64];
    std::snprintf(text, sizeof text, "%3d: %s%04X %4d ", index, kind, value & 0xFFFF, value);
    return text + name + "\n";
}

// Runs prog.asm holding `source` in a fresh directory; returns the run, the
// listing and whether a block RAM file was written.
struct Outcome {
    RunResult run;
    std::string listing;
    bool memoryFile = false;
};

Outcome assemble(const std::string& source) {
    TempDir dir;
    writeFile(dir / "prog.asm", source);
    Outcome outcome;
    outcome.run = runBinary(dir.path(), "prog\n");
    outcome.listing = readFile(dir / "prog.txt");
    outcome.memoryFile = std::filesystem::exists(dir / "prog.ucf");
    // A sanitizer report, too, would show here.
    EXPECT_EQ(outcome.run.err, "") << "standard error of the run";
    return outcome;
}

}  // namespace

// Random lines of three shapes, with NUL, tabs, lone CRs and codes 127-255
// all over them: comments (no error), a code that begins no token (a syntax
// error, then an invalid opcode), and NOP followed by anything (one word).
// The echo, the messages and the listing follow line by line.
TEST(BadInput, RandomBytesInThreeLineShapes) {
    std::mt19937 random(20261222);
    auto pick = [&](auto allowed) {
        for (;;) {
            auto c = static_cast<unsigned char>(random() % 256);
            if (allowed(c)) return static_cast<char>(c);
        }
    };
    // Blanks are the codes up to 32 (NUL and tab among them); line ends and
    // Ctrl-Z are kept out of the lines.
    auto blank = [](unsigned char c) { return c <= 32 && c != '\n' && c != '\r' && c != 26; };
    auto endsName = [&](unsigned char c) { return blank(c) || (c > 32 && !std::isalnum(c)); };
    auto anyInLine = [](unsigned char c) { return c != '\n' && c != 26; };

    std::string source;
    std::string console;
    std::string rows;
    int errors = 0;
    int words = 0;
    for (int line = 1; line <= 400; ++line) {
        int shape = static_cast<int>(random() % 3);
        std::string raw;
        for (int blanks = static_cast<int>(random() % 6); blanks > 0; --blanks) raw += pick(blank);
        if (shape == 0) {
            raw += ';';
        } else if (shape == 1) {
            raw += static_cast<char>(127 + random() % 129);
        } else {
            raw += "NOP";
            raw += pick(endsName);
        }
        for (int tail = static_cast<int>(random() % 250); tail > 0; --tail) raw += pick(anyInLine);
        source += raw + (random() % 2 == 0 ? "\n" : "\r\n");

        // Lone CRs are left out of the text, and 132 characters are kept.
        std::string text;
        for (char c : raw) {
            if (c != '\r') text += c;
        }
        text.resize(std::min<std::size_t>(text.size(), 132));
        console += echo(line, text);
        if (shape == 1) {
            console += errorPause("Syntax error", line) + errorPause("Invalid opcode", line);
            errors += 2;
            rows += sourceRow(line, text) + "\n";
        } else if (shape == 2) {
            rows += sourceRow(line, text, words, 0xE200) + "\n";
            ++words;
        } else {
            rows += sourceRow(line, text) + "\n";
        }
    }
    std::string summary = std::to_string(errors) + " errors, 0 symbols used, " +
                          std::to_string(words) + " instructions.";
    ASSERT_GT(errors, 0);

    Outcome outcome = assemble(source);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, consoleOf(console + summary + "\n"));
    EXPECT_EQ(outcome.listing, listingOf(summary, rows));
    EXPECT_FALSE(outcome.memoryFile);
}

// Bytes with no shape at all. Whatever they hold, the run ends normally, and
// the summary counts exactly the error lines that the console showed.
TEST(BadInput, RandomBytesOfAnyCode) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string source(1 << 16, '\0');
        for (char& c : source) c = static_cast<char>(random() % 256);
        // Not too many Ctrl-Z, so that the source does not end at once.
        for (char& c : source) {
            if (c == 26 && random() % 8 != 0) c = 'A';
        }

        Outcome outcome = assemble(source);
        EXPECT_EQ(outcome.run.status, 0);
        std::vector<std::string> lines = crlfLines(outcome.run.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.back(), "Press ENTER to exit...");
        // The summary may stand right behind the last pause.
        std::string summary = lines[lines.size() - 2];
        if (summary.rfind(Pause, 0) == 0) summary.erase(0, Pause.size());
        int errors = 0;
        for (const std::string& line : lines) {
            std::size_t start = line.rfind(Pause, 0) == 0 ? Pause.size() : 0;
            if (line.compare(start, 4, "*** ") == 0) ++errors;
        }
        EXPECT_EQ(summary.substr(0, summary.find(' ')), std::to_string(errors)) << summary;
        EXPECT_EQ(crlfLines(outcome.listing)[1], summary);
    }
}

// One line of 10 MB: the first 132 characters are kept, the rest is skipped
// without forming lines of its own (lone CRs and a Ctrl-Z in it included),
// and the next line is line 2.
TEST(BadInput, TenMegabyteLine) {
    const std::string filler = "ABC:;,$# 0123456789\r";
    std::string line = "NOP ";
    while (line.size() < 10'000'000) line += filler;
    line[5'000'000] = 26;
    std::string text;
    for (char c : line.substr(0, 200)) {
        if (c != '\r') text += c;
    }
    text.resize(132);

    Outcome outcome = assemble(line + "\r\nNOP\n");
    const std::string summary = "0 errors, 0 symbols used, 2 instructions.";
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, consoleOf(echo(1, text) + echo(2, "NOP") + summary + "\n"));
    EXPECT_EQ(outcome.listing,
              listingOf(summary, sourceRow(1, text, 0, 0xE200) + "\n" + sourceRow(2, "NOP", 1, 0xE200) + "\n"));
    EXPECT_TRUE(outcome.memoryFile);
}

// 100,000 lines: the first 4095 are assembled, line 4096 draws one message,
// and the rest are echoed and listed without being assembled.
TEST(BadInput, HundredThousandLines) {
    std::string source = "PRAM 4\n";
    std::string console = echo(1, "PRAM 4");
    std::string rows = sourceRow(1, "PRAM 4") + "\n";
    for (int line = 2; line <= 100'000; ++line) {
        source += line % 2 == 0 ? "NOP\r\n" : "NOP\n";
        console += echo(line, "NOP");
        if (line == 4096) console += errorPause("Too many source lines", line);
        rows += line < 4096 ? sourceRow(line, "NOP", line - 2, 0xE200) + "\n" : sourceRow(line, "NOP") + "\n";
    }
    const std::string summary = "1 errors, 0 symbols used, 4094 instructions.";

    Outcome outcome = assemble(source);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_TRUE(outcome.run.out == consoleOf(console + summary + "\n"))
        << "console differs; its last 300 bytes: "
        << outcome.run.out.substr(outcome.run.out.size() - 300);
    EXPECT_TRUE(outcome.listing == listingOf(summary, rows)) << "listing differs";
    EXPECT_FALSE(outcome.memoryFile);
}

namespace {

// A source and the lines it must read as. A line that begins with NOP stores
// its word; the name NO left by a cut mnemonic enters the symbol table.
struct LinesCase {
    const char* what;
    std::string source;
    std::vector<std::string> lines;
};

void expectLinesAsRead(const LinesCase& c) {
    SCOPED_TRACE(c.what);
    std::string console;
    std::string rows;
    std::string symbols;
    int words = 0;
    int names = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        int line = static_cast<int>(i) + 1;
        const std::string& text = c.lines[i];
        console += echo(line, text);
        if (text.rfind("NOP", 0) == 0) {
            rows += sourceRow(line, text, words++, 0xE200) + "\n";
        } else {
            rows += sourceRow(line, text) + "\n";
            if (text == "NO") symbols += symbolRow(++names, "UNDEF ", 0, "NO");
        }
    }
    std::string summary = "0 errors, " + std::to_string(names) + " symbols used, " +
                          std::to_string(words) + " instructions.";

    Outcome outcome = assemble(c.source);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, consoleOf(console + summary + "\n"));
    EXPECT_EQ(outcome.listing, listingOf(summary, rows, symbols));
}

}  // namespace

// Carriage returns: a CR that is not followed by LF is left out of its line
// and does not end it, so a file of CRs alone is one empty line.
TEST(BadInput, CarriageReturns) {
    const LinesCase cases[] = {
        {"100,000 CRs", std::string(100'000, '\r'), {""}},
        {"CR CR LF, three times", "\r\r\n\r\r\n\r\r\n", {"", "", ""}},
        {"CRs inside a mnemonic", "N\rO\rP\r\n\rN\r\rOP", {"NOP", "NOP"}},
        {"a lone CR at the end", "NOP\r", {"NOP"}},
        {"CR after the last LF", "NOP\n\r", {"NOP", ""}},
        {"CR LF pairs only", "\r\n\r\n", {"", ""}},
    };
    for (const LinesCase& c : cases) expectLinesAsRead(c);
}

// Ctrl-Z (code 26) as the first byte of a line ends the source; anywhere
// else it ends the text of its line, and reading goes on after the line end.
TEST(BadInput, CtrlZInOddPlaces) {
    const LinesCase cases[] = {
        {"first byte of the file", "\x1aNOP\nNOP\n", {}},
        {"first byte of line 2", "NOP\n\x1aNOP\nNOP\n", {"NOP"}},
        {"first byte of line 2, CR LF", "NOP\r\n\x1a\r\nNOP\r\n", {"NOP"}},
        {"inside a mnemonic", "NO\x1aP\nNOP\n", {"NO", "NOP"}},
        {"several after a mnemonic", "NOP\x1a\x1a\x1a\nNOP", {"NOP", "NOP"}},
        {"last byte, no line end", "NOP\x1a", {"NOP"}},
        {"before a CR LF", "NOP\x1a\r\nNOP\n", {"NOP", "NOP"}},
        {"after a lone CR at the start", "\r\x1aNOP\nNOP\n", {"", "NOP"}},
        {"after blanks", "  \x1aNOP\nNOP\n", {"  ", "NOP"}},
        {"past column 132", "NOP" + std::string(200, ' ') + "\x1a\nNOP\n",
         {"NOP" + std::string(129, ' '), "NOP"}},
        {"skipped part holds a line's worth", "NOP\x1a\rNOP\rNOP\r\nNOP\n", {"NOP", "NOP"}},
    };
    for (const LinesCase& c : cases) expectLinesAsRead(c);
}

// 5,000 distinct names, two per line: "A<k>: CALL B<k>". The table fills at
// the label A500 (the 999th name); from then on every new name is refused,
// yields entry 999, and the labels of lines 501 to 2500 meet that defined
// entry as duplicates. A name already in the table is still found.
TEST(BadInput, FiveThousandDistinctNames) {
    std::string source;
    std::string console;
    std::string rows;
    for (int k = 1; k <= 2500; ++k) {
        std::string number = std::to_string(k);
        std::string text = "A" + number + ": CALL B" + number;
        source += text + "\n";
        console += echo(k, text);
        if (k == 500) console += errorPause("Symbol table overflow", k);
        if (k > 500) console += errorPause("Symbol table overflow", k) + errorPause("Duplicate symbol", k);
        // Calls to the undefined B<k> resolve to 0; B500 fell back to A500 itself.
        rows += k < 500 ? sourceRow(k, text, k - 1, 0) + "\n" : k == 500 ? sourceRow(k, text, 499, 499) + "\n" : sourceRow(k, text) + "\n";
    }
    source += "CALL A7\n";
    console += echo(2501, "CALL A7");
    rows += sourceRow(2501, "CALL A7", 500, 6) + "\n";
    for (int k = 1; k < 500; ++k) {
        console += "*** Absolute address B" + std::to_string(k) + " is undefined!\n";
    }
    const std::string summary = "4500 errors, 999 symbols used, 501 instructions.";
    std::string symbols;
    for (int index = 1; index <= 999; ++index) {
        int k = (index + 1) / 2;
        std::string number = std::to_string(k);
        symbols += index % 2 == 1 ? symbolRow(index, "PADDR ", k - 1, "A" + number)
                                  : symbolRow(index, "UNDEF ", 0, "B" + number);
    }

    Outcome outcome = assemble(source);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_TRUE(outcome.run.out == consoleOf(console + summary + "\n")) << "console differs";
    EXPECT_EQ(crlfLines(outcome.run.out).rbegin()[1], summary);
    EXPECT_TRUE(outcome.listing == listingOf(summary, rows, symbols)) << "listing differs";
    EXPECT_FALSE(outcome.memoryFile);
}

// The benchmark's source at the assembler's full capacity: 4095 lines, 999
// symbols and all 4096 words of four block RAMs assemble without an error,
// so the program-memory file is written.
#include <gtest/gtest.h>

#include <string>

#include "largest_source.h"
#include "support/harness.h"

using namespace harness;

TEST(LargestSource, AssemblesWithoutErrorAtFullCapacity) {
    LargestSource source = makeLargestSource();
    ASSERT_EQ(source.lines, 4095);
    ASSERT_EQ(source.symbols, 999);
    ASSERT_EQ(source.words, 4096);

    // Every line is echoed as it stands, and nothing else is said.
    std::string echoes;
    int line = 0;
    for (std::size_t start = 0; start < source.text.size();) {
        std::size_t end = source.text.find("\r\n", start);
        std::string text = source.text.substr(start, end - start);
        echoes += std::to_string(++line) + ": " + text + " (" + std::to_string(text.size()) + ")\n";
        start = end + 2;
    }

    TempDir dir;
    writeFile(dir / "prog.asm", source.text);
    RunResult run = runBinary(dir.path(), "prog\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, consoleOf(echoes + "0 errors, 999 symbols used, 4096 instructions.\n"));

    std::string ucf = readFile(dir / "prog.ucf");
    int ucfLines = 0;
    for (std::size_t at = ucf.find("\r\n"); at != std::string::npos; at = ucf.find("\r\n", at + 2)) {
        ++ucfLines;
    }
    EXPECT_EQ(ucfLines, 262);
}

// The extended benchmark source: an expression for every value and target,
// jumps and calls to later labels kept as forward references, and the same
// program-memory file as the base source.
TEST(LargestSource, TheExtendedVersionGivesTheSameFile) {
    LargestSource base = makeLargestSource();
    LargestExtendedSource extended = makeLargestExtendedSource();
    ASSERT_EQ(extended.lines, 4095);
    EXPECT_GT(extended.expressions, 2000);

    TempDir dir;
    writeFile(dir / "base.asm", base.text);
    writeFile(dir / "ext.asm", extended.text);
    RunOptions options;
    options.arguments = {"base.asm"};
    RunResult run = runBinary(dir.path(), "", options);
    ASSERT_EQ(run.status, 0);
    options.arguments = {"--extended", "ext.asm"};
    run = runBinary(dir.path(), "", options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(readFile(dir / "ext.ucf") == readFile(dir / "base.ucf"));
}

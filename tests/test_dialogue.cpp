#include <gtest/gtest.h>

#include "support/harness.h"

using namespace harness;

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

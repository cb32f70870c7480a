// Arguments from files: @FILE on the command line and the flags file an
// editor finds, through the real binary where a run shows them. A FILE that
// does not exist shows each argument exactly, in the "cannot open" line.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/flags_file.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

constexpr const char* TRY_HELP = "Try 'orvexasm --help' for more information.\n";

std::string cannotOpen(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "orvexasm: cannot open '" + name + "': No such file or directory\n";
    return text;
}

std::string usage(const std::string& text) { return "orvexasm: " + text + "\n" + TRY_HELP; }

}  // namespace

// gcc's response-file splitting, one file's bytes to the arguments they give.
TEST(ArgumentFiles, SplitAsGccDoes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"blanks", "a  b\tc\n\nd\r\ne\v\ff", {"a", "b", "c", "d", "e", "f"}},
        {"blanks around", "  \n a \n\n", {"a"}},
        {"single quotes", "'b c' 'x\"y' '\\'", {"b c", "x\"y", "'"}},
        {"double quotes", "\"d 'e\" \"new\nline\"", {"d 'e", "new\nline"}},
        {"backslashes", "f\\ g a\\\\b \"d\\\"e\" 'h\\'i' \\x", {"f g", "a\\b", "d\"e", "h'i", "x"}},
        {"backslash and newline", "a\\\nb", {"a\nb"}},
        {"backslash at the end", "a\\", {"a"}},
        {"quoted parts joined", "pre'mid dle'\"post x\"end", {"premid dlepost xend"}},
        {"no comments", "# a", {"#", "a"}},
        {"unclosed quote", "'open to the end", {"open to the end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir / "args", c.bytes);
        RunResult run = runWith(dir.path(), {"@args"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, cannotOpen(c.arguments));
        EXPECT_EQ(run.out, "");
    }
}

// What a file of arguments expands to in place, and what stays literal.
TEST(ArgumentFiles, NestedMissingAndEmpty) {
    TempDir dir;
    writeFile(dir / "outer", "a @inner b\n@missing\n");
    writeFile(dir / "inner", "c 'd e'");
    writeFile(dir / "empty", "");
    writeFile(dir / "blank", " \n\t\r\n");
    fs::create_directory(dir / "folder");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"x", "@outer", "y"}, cannotOpen({"x", "a", "c", "d e", "b", "@missing", "y"})},
        {{"@nothere"}, cannotOpen({"@nothere"})},
        {{"@folder"}, cannotOpen({"@folder"})},
        {{"@"}, cannotOpen({"@"})},
        {{"@empty", "x", "@blank"}, cannotOpen({"x"})},
        // Arguments from a file never start the console dialogue: no
        // arguments at all from them is the command line without a FILE.
        {{"@empty"}, usage("no source file given")},
        {{"@blank", "@empty"}, usage("no source file given")},
        {{"@outer", ""}, usage("a source file's name is empty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        RunResult run = runWith(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

// Each bound is a usage error naming it, before any file is read or written.
TEST(ArgumentFiles, BoundsAreUsageErrors) {
    TempDir dir;
    writeFile(dir / "prog.asm", "        LDL R1, 5\n");
    writeFile(dir / "self", "-v @self");
    std::string many;
    for (int i = 0; i < MAX_EXPANDED_ARGUMENTS; ++i) many += "-v\n";
    writeFile(dir / "many", many);
    std::string few;
    for (int i = 0; i < MAX_EXPANDED_ARGUMENTS - 3; ++i) few += "-v\n";
    writeFile(dir / "few", few);  // with the program's name and the run's two, exactly the bound
    writeFile(dir / "long", "-D" + std::string(EXPANDED_ARGUMENT_BYTES, 'N'));  // one argument past the pool
    std::string big;
    for (int i = 0; i < 40; ++i) big += "-I" + std::string(2000, 'd') + "\n";
    writeFile(dir / "big", big);
    writeFile(dir / "empty", "");
    std::string files;
    for (int i = 0; i <= MAX_ARGUMENT_FILES; ++i) files += "@empty ";
    writeFile(dir / "files", files);
    struct Case {
        std::string file;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"self", 2, usage("too many levels of @FILE inside @FILE: at most 8")},
        {"many", 2, usage("too many arguments with those of @FILE: at most 1023")},
        {"long", 2, usage("too many bytes of arguments with those of @FILE: at most 65536")},
        {"big", 2, usage("too many bytes of arguments with those of @FILE: at most 65536")},
        {"files", 2, usage("too many files read for @FILE: at most 16")},
        {"few", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunResult run = runWith(dir.path(), {"@" + c.file, "--no-listing", "prog.asm"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fs::exists(dir / "prog.ucf"), c.status == 0);
    }
}

// A relative -I in a file is the file's folder's; on the command line, and
// when absolute, it is taken as given.
TEST(ArgumentFiles, RelativeIncludeFolderFromTheFilesFolder) {
    const std::string source = "        .INCLUDE \"part.inc\"\n        LDL R1, 5\n";
    struct Case {
        const char* name;
        std::string flags;  // sub/flags
        std::vector<std::string> arguments;
        int status;
    };
    TempDir probe;
    const std::string absolute = (probe.path() / "abs").string();
    const Case cases[] = {
        {"separate", "-I inc", {"@sub/flags"}, 0},
        {"joined", "-Iinc", {"@sub/flags"}, 0},
        {"quoted", "'-I' \"inc\"", {"@sub/flags"}, 0},
        {"absolute", "-I '" + absolute + "'", {"@sub/flags"}, 0},
        {"a lone -I at the file's end takes the next argument as given", "-I", {"@sub/flags", "inc"}, 1},
        {"the command line's own -I is the working folder's", "", {"@sub/flags", "-I", "sub/inc"}, 0},
        {"nor is it the file's folder's", "", {"@sub/flags", "-I", "inc"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "sub/inc");
        fs::create_directories(probe / "abs");
        writeFile(dir / "prog.asm", source);
        writeFile(dir / "sub/inc/part.inc", "        LDL R2, 1\n");
        writeFile(probe / "abs/part.inc", "        LDL R2, 1\n");
        writeFile(dir / "sub/flags", "--extended --no-listing\n" + c.flags + "\n");
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("prog.asm");
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
    }
}

// A duplicate of a -D that a file gave names the file and the -D's line.
TEST(ArgumentFiles, DefinitionNoteNamesTheFileAndLine) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    writeFile(dir / "prog.asm", "X       EQU 1\nY       EQU 2\n");
    writeFile(dir / "orvexasm.flags", "--no-listing\n\n  -DOTHER -D X=3 @sub/more\n");
    writeFile(dir / "sub/more", "\n-D\nY\n");  // the note names the -D's line
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string duplicateX = "prog.asm:1:1: error: Duplicate symbol 'X'\n";
    const std::string duplicateY = "prog.asm:2:1: error: Duplicate symbol 'Y'\n";
    const Case cases[] = {
        {{"-DY", "-DX", "--no-listing"},
         duplicateX + "<command-line>: note: \"X\" is defined by -D on the command line\n" + duplicateY +
             "<command-line>: note: \"Y\" is defined by -D on the command line\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("prog.asm");
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.err, c.err);
    }
    RunResult run = runWith(dir.path(), {"@orvexasm.flags", "prog.asm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, duplicateX + "orvexasm.flags:3: note: \"X\" is defined by -D here\n" + duplicateY +
                           "sub/more:2: note: \"Y\" is defined by -D here\n");
    // After a FILE, as getopt_long moves the FILE behind the options.
    run = runWith(dir.path(), {"prog.asm", "-v", "@orvexasm.flags"});
    EXPECT_NE(run.err.find("orvexasm.flags:3: note: \"X\" is defined by -D here\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("sub/more:2: note: \"Y\" is defined by -D here\n"), std::string::npos) << run.err;
    // The command line's later -D of the same name is the one the note names.
    run = runWith(dir.path(), {"@orvexasm.flags", "-DX=4", "prog.asm"});
    EXPECT_EQ(run.err, duplicateX + "<command-line>: note: \"X\" is defined by -D on the command line\n" +
                           duplicateY + "sub/more:2: note: \"Y\" is defined by -D here\n");
}

// The build and the editor read the same file the same way.
TEST(ArgumentFiles, TheEditorFindsTheNearestFlagsFile) {
    static ExpandedArguments found;  // large: not on the stack
    TempDir dir;
    fs::create_directories(dir / "a/b/c");
    writeFile(dir / "a/orvexasm.flags", "--extended -I inc -D 'N=1'\n");
    const std::string document = (dir / "a/b/c/doc.asm").string();
    ASSERT_TRUE(findFlagsFile(document.c_str(), found));
    EXPECT_EQ(std::string(found.files[0]), (dir / "a/orvexasm.flags").string());
    std::vector<std::string> arguments(found.arguments, found.arguments + found.count);
    EXPECT_EQ(arguments, (std::vector<std::string>{"--extended", "-I", (dir / "a/inc").string(), "-D", "N=1"}));
    EXPECT_EQ(found.places[4].line, 1);
    EXPECT_EQ(found.arguments[found.count], nullptr);

    writeFile(dir / "a/b/orvexasm.flags", "-w\n");
    ASSERT_TRUE(findFlagsFile(document.c_str(), found));
    EXPECT_EQ(std::string(found.files[0]), (dir / "a/b/orvexasm.flags").string());
    ASSERT_EQ(found.count, 1);
    EXPECT_EQ(std::string(found.arguments[0]), "-w");

    const std::string beside = (dir / "a/b/doc.asm").string();
    ASSERT_TRUE(findFlagsFile(beside.c_str(), found));
    EXPECT_EQ(std::string(found.files[0]), (dir / "a/b/orvexasm.flags").string());

    TempDir none;
    fs::create_directories(none / "x");
    const std::string lonely = (none / "x/doc.asm").string();
    // A flags file in a folder above the temporary one would be found: the
    // test only holds where there is none.
    if (!fs::exists(none.path().parent_path() / FLAGS_FILE_NAME) && !fs::exists(fs::path("/") / FLAGS_FILE_NAME)) {
        EXPECT_FALSE(findFlagsFile(lonely.c_str(), found));
        EXPECT_EQ(found.count, 0);
    }
}

// Arguments read from files: `@FILE` on the command line and the flags file
// `orvexasm.flags` an editor finds beside a document. One reader for both,
// so the build (`orvexasm @orvexasm.flags prog.asm`) and the editor agree.
// The syntax is gcc's response files: arguments split at blanks, with single
// and double quotes and backslashes as gcc takes them; an @FILE inside a file
// is read too; an @FILE that cannot be read stays a literal argument. One
// difference from gcc: a relative -I DIR (or -IDIR) given in a file is taken
// from that file's folder. Everything lives in one bounded record.
#pragma once

#include <cstdint>

#include "platform/host_files.h"

constexpr int MAX_EXPANDED_ARGUMENTS = 1024;    // argv[0] and every argument after the expansion
constexpr int EXPANDED_ARGUMENT_BYTES = 65536;  // their texts, each with its terminating NUL
constexpr int MAX_ARGUMENT_FILE_DEPTH = 8;      // @FILE inside @FILE, counting the outermost
constexpr int MAX_ARGUMENT_FILES = 16;          // files read in one expansion
constexpr char FLAGS_FILE_NAME[] = "orvexasm.flags";

enum ArgumentsProblem : std::uint8_t {
    ARGUMENTS_FINE,
    ARGUMENTS_TOO_MANY,       // past MAX_EXPANDED_ARGUMENTS
    ARGUMENTS_TOO_LONG,       // past EXPANDED_ARGUMENT_BYTES
    ARGUMENTS_TOO_DEEP,       // past MAX_ARGUMENT_FILE_DEPTH
    ARGUMENTS_TOO_MANY_FILES, // past MAX_ARGUMENT_FILES
};

// Where an argument came from: the command line itself (file -1, line 0) or
// a line of one of the files read.
struct ArgumentPlace {
    std::int16_t file;  // index into ExpandedArguments::files, or -1
    std::int32_t line;  // from 1, the line where the argument starts
};

struct ExpandedArguments {
    char* arguments[MAX_EXPANDED_ARGUMENTS + 1];  // as argv: a null pointer after the last
    ArgumentPlace places[MAX_EXPANDED_ARGUMENTS];
    int count;
    char bytes[EXPANDED_ARGUMENT_BYTES];
    int used;
    char files[MAX_ARGUMENT_FILES][HOST_PATH_SIZE];  // the paths as they were opened
    int fileCount;
    ArgumentsProblem problem;
};

// Expands every @FILE of argv[1..argc) into `out`; argv[0] is kept first.
// When `argv` has no @ argument, `out` is left untouched and false returned
// (the caller keeps its argv). On true, out.problem tells an overflow.
bool expandArguments(int argc, char** argv, ExpandedArguments& out);

// For the editor: finds FLAGS_FILE_NAME in the folder of `documentPath` or
// the nearest folder above it and reads it as an @FILE into `out` (whose
// arguments then start at index 0, with no program name). False when there
// is none; `out.files[0]` is the flags file's path. No side effects beyond `out`.
bool findFlagsFile(const char* documentPath, ExpandedArguments& out);

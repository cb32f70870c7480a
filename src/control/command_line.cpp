#include "control/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>

#include "control/first_pass.h"
#include "control/run.h"
#include "output/listing.h"
#include "state/report.h"

namespace {

constexpr int STATUS_CLEAN = 0;
constexpr int STATUS_ERRORS = 1;   // errors in a source
constexpr int STATUS_TROUBLE = 2;  // usage, or a file that cannot be read or written

constexpr char USAGE[] =
    "Usage: orvexasm [OPTION]... FILE...\n"
    "Assemble ORVEX sources. Without arguments, ask for a source at the console.\n"
    "\n"
    "  -o, --output=FILE   write the program-memory file as FILE (one FILE only)\n"
    "  -l, --listing=FILE  write the listing as FILE (one FILE only)\n"
    "      --no-listing    write no listing\n"
    "  -v, --verbose       show every line and the summary, as the console does\n"
    "  -w                  show no warnings\n"
    "  -Werror             make every warning an error\n"
    "  -h, --help          show this help and exit\n"
    "  -V, --version       show the version and exit\n"
    "\n"
    "FILE is taken as given when it is a file; a FILE without an extension that\n"
    "is none is tried as FILE.asm. The listing (.txt) and the program-memory\n"
    "file (.ucf for PRAM 1, 2 or 4 and without PRAM, .orx for PRAM 0) are\n"
    "written beside the source, the latter only when the source has no errors.\n"
    "\n"
    "Exit status: 0 no errors, 1 errors in a source, 2 trouble (usage, files).\n";

enum LongOnly : int { OPTION_NO_LISTING = 256 };

constexpr option LongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"listing", required_argument, nullptr, 'l'},
    {"no-listing", no_argument, nullptr, OPTION_NO_LISTING},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// What the options ask for; the texts point into argv.
struct Options {
    const char* output;
    const char* listing;
    bool noListing;
    bool verbose;
    WarningMode warnings;
};

int usageError(std::FILE* err, const char* what, const char* argument) {
    std::fprintf(err, "orvexasm: %s%s\nTry 'orvexasm --help' for more information.\n", what,
                 argument);
    return STATUS_TROUBLE;
}

// getopt keeps its place between calls; a test or the fuzzer may run many
// command lines in one process.
void restartOptions() {
#ifdef __GLIBC__
    optind = 0;
#else
    optind = 1;
#endif
    opterr = 0;
}

// Reads the options; returns -1 when the files follow at argv[optind], or
// the exit status to end with.
int readOptions(int argc, char** argv, std::FILE* out, std::FILE* err, Options& options) {
    restartOptions();
    int code;
    while ((code = getopt_long(argc, argv, ":o:l:vwW:hV", LongOptions, nullptr)) != -1) {
        switch (code) {
        case 'o':
            options.output = optarg;
            break;
        case 'l':
            options.listing = optarg;
            break;
        case OPTION_NO_LISTING:
            options.noListing = true;
            break;
        case 'v':
            options.verbose = true;
            break;
        case 'w':
            options.warnings = WARNINGS_OFF;
            break;
        case 'W':
            if (std::strcmp(optarg, "error") != 0) {
                return usageError(err, "unknown warning option: -W", optarg);
            }
            options.warnings = WARNINGS_AS_ERRORS;
            break;
        case 'h':
            std::fputs(USAGE, out);
            return std::fflush(out) == 0 ? STATUS_CLEAN : STATUS_TROUBLE;
        case 'V':
            std::fputs("orvexasm " ORVEXASM_VERSION "\n", out);
            return std::fflush(out) == 0 ? STATUS_CLEAN : STATUS_TROUBLE;
        case ':':
            return usageError(err, "missing argument of option ", argv[optind - 1]);
        default:
            return usageError(err, "unknown option ", argv[optind - 1]);
        }
    }
    int files = argc - optind;
    if (files == 0) return usageError(err, "no source file given", "");
    if (files > 1 && options.output != nullptr) {
        return usageError(err, "-o/--output takes one source file only", "");
    }
    if (files > 1 && options.listing != nullptr) {
        return usageError(err, "-l/--listing takes one source file only", "");
    }
    const char* dash = "'-' (standard input or output) cannot be a file here";
    if ((options.output != nullptr && std::strcmp(options.output, "-") == 0) ||
        (options.listing != nullptr && std::strcmp(options.listing, "-") == 0)) {
        return usageError(err, dash, "");
    }
    for (int i = optind; i < argc; ++i) {
        if (std::strcmp(argv[i], "-") == 0) return usageError(err, dash, "");
    }
    return -1;
}

// `path` with the extension of its last component replaced by `extension`
// (added when it has none). False when the result is too long.
bool replaceExtension(const char* path, const char* extension, char* out) {
    int length = static_cast<int>(std::strlen(path));
    int dot = -1;
    for (int i = length - 1; i > 0 && !isPathSeparator(path[i]); --i) {
        if (path[i] == '.' && !isPathSeparator(path[i - 1])) {
            dot = i;
            break;
        }
    }
    int stem = dot >= 0 ? dot : length;
    int extensionLength = static_cast<int>(std::strlen(extension));
    if (stem + extensionLength >= HOST_PATH_SIZE) return false;
    std::memcpy(out, path, static_cast<std::size_t>(stem));
    std::memcpy(out + stem, extension, static_cast<std::size_t>(extensionLength) + 1);
    return true;
}

bool hasExtension(const char* path) {
    char replaced[HOST_PATH_SIZE];
    return replaceExtension(path, "", replaced) && std::strcmp(replaced, path) != 0;
}

// Finds the source that FILE names: FILE itself when it is a regular file,
// else FILE.asm when FILE's last component has no extension. Returns null
// and the path in state.sourcePath, or why there is none.
const char* findSource(AssemblyState& state, const char* file) {
    const char* reason = regularFileProblem(file);
    if (reason == nullptr && std::strlen(file) < HOST_PATH_SIZE) {
        std::memcpy(state.sourcePath, file, std::strlen(file) + 1);
        return nullptr;
    }
    if (reason == nullptr) reason = std::strerror(ENAMETOOLONG);
    if (!hasExtension(file) && replaceExtension(file, ".asm", state.sourcePath) &&
        regularFileProblem(state.sourcePath) == nullptr) {
        return nullptr;
    }
    return reason;
}

// Program-memory files an earlier run may have left under the names this
// run would write: they would contradict the listing of a source with errors.
void removeStaleFiles(const AssemblyState& state, const Options& options) {
    if (options.output != nullptr) {
        removeStaleFile(options.output, state.sourcePath);
        return;
    }
    constexpr MemoryFile Files[] = {MEMORY_HEX_IMAGE, MEMORY_BLOCK_RAM};
    for (MemoryFile file : Files) {
        char path[HOST_PATH_SIZE];
        if (replaceExtension(state.sourcePath, extensionOf(file), path)) {
            removeStaleFile(path, state.sourcePath);
        }
    }
}

int statusOf(const AssemblyState& state) {
    if (state.fileFailed) return STATUS_TROUBLE;
    return state.errorCount > 0 ? STATUS_ERRORS : STATUS_CLEAN;
}

// One FILE, from finding the source to the program-memory file.
int assembleFile(AssemblyState& state, const Options& options, const char* file) {
    const char* problem = findSource(state, file);
    if (problem == nullptr && !openPathForReading(state.workFile, state.sourcePath)) {
        problem = std::strerror(errno);
    }
    if (problem != nullptr) {
        std::fprintf(state.console.err, "orvexasm: cannot open '%s': %s\n", file, problem);
        return STATUS_TROUBLE;
    }
    runFirstPass(state);
    if (ioFailed(state)) return endFailedRun(state);

    char path[HOST_PATH_SIZE];
    if (!options.noListing) {
        const char* listing = options.listing;
        if (listing == nullptr) {
            listing = replaceExtension(state.sourcePath, ".txt", path) ? path : "";
        }
        writeListing(state, listing);
        if (ioFailed(state)) return endFailedRun(state);
    }
    if (state.echo) writeSummary(state);

    if (state.errorCount == 0) {
        MemoryFile memory = memoryFileOf(state.romsize);
        const char* output = options.output;
        if (output == nullptr) {
            output = replaceExtension(state.sourcePath, extensionOf(memory), path) ? path : "";
        }
        writeMemoryFile(state, memory, output);
        if (ioFailed(state)) return endFailedRun(state);
    }
    if (state.errorCount > 0) removeStaleFiles(state, options);
    consoleFlush(state.console);
    if (ioFailed(state)) return endFailedRun(state);
    return statusOf(state);
}

}  // namespace

int runCommandLine(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                   std::FILE* err) {
    Options options{};
    int status = readOptions(argc, argv, out, err, options);
    if (status >= 0) return status;
    status = STATUS_CLEAN;
    for (int i = optind; i < argc; ++i) {
        resetState(state, in, out, err);
        state.mode = MODE_COMMAND_LINE;
        state.echo = options.verbose;
        state.warnings = options.warnings;
        int fileStatus = assembleFile(state, options, argv[i]);
        if (fileStatus > status) status = fileStatus;
    }
    return status;
}

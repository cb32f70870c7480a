#include "control/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "source/conditionals.h"
#include "control/first_pass.h"
#include "control/flags_file.h"
#include "source/line_sources.h"
#include "disassembler/disassemble.h"
#include "control/run.h"
#include "output/listing.h"
#include "output/memory_formats.h"
#include "output/pc_filter.h"
#include "output/symbol_files.h"
#include "platform/host.h"
#include "state/diagnostic_documents.h"
#include "state/report.h"

namespace {

constexpr int STATUS_CLEAN = 0;
constexpr int STATUS_ERRORS = 1;   // errors in a source
constexpr int STATUS_TROUBLE = 2;  // usage, or a file that cannot be read or written

constexpr char USAGE[] =
    "Usage: orvexasm [OPTION]... FILE...\n"
    "       orvexasm -d [-o FILE] [--instance=PATH] FILE...\n"
    "       orvexasm --decode\n"
    "       orvexasm --lsp\n"
    "Assemble ORVEX sources. Without arguments, ask for a source at the console.\n"
    "\n"
    "  -d, --disassemble   turn program-memory files (hex image, UCF, XDC, $readmemh,\n"
    "                      COE, MIF) back into source text, on standard output or -o\n"
    "  -f, --format=LIST   the program-memory files to write, comma-separated:\n"
    "                      auto (the default: what PRAM selects), ucf, orx, xdc,\n"
    "                      mem, coe, mif, verilog, vhdl\n"
    "  -o, --output=FILE   write the program-memory file as FILE (one FILE only);\n"
    "                      with several formats, FILE with each one's extension\n"
    "  -l, --listing=FILE  write the listing as FILE (one FILE only)\n"
    "      --no-listing    write no listing\n"
    "      --instance=PATH the block RAM instance in UCF and XDC files (pgmram), or\n"
    "                      one PATH per block RAM, comma-separated\n"
    "      --module=NAME   the module or entity of the Verilog and VHDL ROMs\n"
    "      --pc-filter[=FILE] write a GTKWave translate filter file: each program\n"
    "                      address as a PC trace shows it, its label and line\n"
    "                      (FILE.filter beside the program-memory file)\n"
    "      --pc-width=BITS the PC trace's width (that of the memory's addresses)\n"
    "      --decode        read instruction words in hex, one a line, on standard\n"
    "                      input and write each one's statement, a line each, as\n"
    "                      GTKWave's translate filter processes do\n"
    "      --symbols=LIST  write the labels and constants as well, comma-separated:\n"
    "                      verilog, vhdl, c, json (named as the program-memory\n"
    "                      file, with _symbols.vh, .vhd, .h, .json)\n"
    "      --symbols-file=FILE\n"
    "                      write the symbol file as FILE (one format, one FILE)\n"
    "      --prefix-symbols=PREFIX\n"
    "                      put PREFIX before every name of the Verilog, VHDL and\n"
    "                      C symbol files\n"
    "      --extended      read every FILE in the extended language (a source can\n"
    "                      also opt in with .EXTENDED as its first statement)\n"
    "  -I DIR              look for .INCLUDE files in DIR too, after the including\n"
    "                      file's folder (repeatable: searched in order)\n"
    "  -D NAME[=VALUE]     define NAME as a constant (1 without a VALUE), for\n"
    "                      .IFDEF and .IFNDEF and wherever a value stands\n"
    "  @FILE               read more arguments from FILE, split as gcc does; a\n"
    "                      relative -I in FILE is from FILE's folder\n"
    "  -MD                 write a Make rule of the files read (FILE.d, beside the\n"
    "                      listing), as gcc -MD -MP does\n"
    "      --deps-file=FILE write that rule as FILE (one FILE only)\n"
    "  -v, --verbose       show every line and the summary, as the console does\n"
    "  -w                  show no warnings\n"
    "  -Werror             make every warning an error\n"
    "      --color[=WHEN]  colour the diagnostics: auto (the default: on a terminal,\n"
    "                      unless NO_COLOR is set), always (the bare option), never;\n"
    "                      a terminal also shows each one's source line\n"
    "      --diagnostics-format=FORMAT\n"
    "                      text (the default), or json or sarif: one document of\n"
    "                      the run's diagnostics on standard error, for tools\n"
    "      --lsp           serve editors: the Language Server Protocol on standard\n"
    "                      input and output, every change a run that writes no file\n"
    "                      (the only argument; arguments for the runs come from the\n"
    "                      client's initializationOptions)\n"
    "  -h, --help          show this help and exit\n"
    "  -V, --version       show the version and exit\n"
    "\n"
    "FILE is taken as given when it is a file; a FILE without an extension that\n"
    "is none is tried as FILE.asm, and when both FILE and FILE.asm exist, neither\n"
    "is assembled: name the one you mean. The listing (.txt) and the program-\n"
    "memory file (.ucf for PRAM 1, 2 or 4 and without PRAM, .orx for PRAM 0) are\n"
    "written beside the source, the latter only when the source has no errors.\n"
    "The files of a source replace earlier ones all together, once all are\n"
    "complete; a run in which an output would be another output, a FILE or a\n"
    "file a FILE includes writes nothing. /dev/stdout, /dev/stderr and /dev/fd/N\n"
    "are written through the descriptor, so that appending and pipes work; no\n"
    "name is made from such a name or a device's: give -o, -l and --deps-file.\n"
    "\n"
    "Exit status: 0 no errors, 1 errors in a source, 2 trouble (usage, files).\n";

enum LongOnly : int {
    OPTION_NO_LISTING = 256,
    OPTION_INSTANCE,
    OPTION_MODULE,
    OPTION_EXTENDED,
    OPTION_DEPS_FILE,
    OPTION_PC_FILTER,
    OPTION_PC_WIDTH,
    OPTION_DECODE,
    OPTION_SYMBOLS,
    OPTION_SYMBOLS_FILE,
    OPTION_PREFIX_SYMBOLS,
    OPTION_COLOR,
    OPTION_DIAGNOSTICS_FORMAT,
};

constexpr option LongOptions[] = {
    {"disassemble", no_argument, nullptr, 'd'},
    {"format", required_argument, nullptr, 'f'},
    {"instance", required_argument, nullptr, OPTION_INSTANCE},
    {"module", required_argument, nullptr, OPTION_MODULE},
    {"output", required_argument, nullptr, 'o'},
    {"listing", required_argument, nullptr, 'l'},
    {"no-listing", no_argument, nullptr, OPTION_NO_LISTING},
    {"extended", no_argument, nullptr, OPTION_EXTENDED},
    {"deps-file", required_argument, nullptr, OPTION_DEPS_FILE},
    {"pc-filter", optional_argument, nullptr, OPTION_PC_FILTER},
    {"pc-width", required_argument, nullptr, OPTION_PC_WIDTH},
    {"decode", no_argument, nullptr, OPTION_DECODE},
    {"symbols", required_argument, nullptr, OPTION_SYMBOLS},
    {"symbols-file", required_argument, nullptr, OPTION_SYMBOLS_FILE},
    {"prefix-symbols", required_argument, nullptr, OPTION_PREFIX_SYMBOLS},
    {"color", optional_argument, nullptr, OPTION_COLOR},
    {"diagnostics-format", required_argument, nullptr, OPTION_DIAGNOSTICS_FORMAT},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

constexpr unsigned AUTO_FORMAT = 1u << MEMORY_FORMAT_COUNT;  // beside one bit per format

enum ColourWhen : std::uint8_t { COLOUR_AUTO = 0, COLOUR_ALWAYS = 1, COLOUR_NEVER = 2 };

// The words of an option that takes one of a few, in the order of their
// values, and how the option's refusal lists them.
constexpr const char* ColourWords[] = {"auto", "always", "never"};
constexpr const char* FormatWords[] = {"text", "json", "sarif"};

template <std::size_t count>
int findWord(const char* const (&words)[count], const char* word) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(words[i], word) == 0) return static_cast<int>(i);
    }
    return -1;
}

// What the options ask for; the texts point into argv.
struct Options {
    unsigned formats;  // a bit per MemoryFormat, and AUTO_FORMAT; none given: auto
    const char* output;
    const char* listing;
    const char* instance;
    const char* module;
    bool noListing;
    bool checkOnly;  // the language server's runs: reports only, no file made or removed
    bool verbose;
    bool severalFiles;  // more than one FILE
    bool disassemble;
    bool extended;
    WarningMode warnings;
    ColourWhen colour;
    DiagnosticsFormat diagnosticsFormat;
    bool dependencies;       // -MD or --deps-file
    const char* depsFile;
    bool pcFilter;           // --pc-filter
    const char* pcFilterFile;
    int pcWidth;             // 0: the memory's
    bool decode;
    const char* includeFolders[MAX_INCLUDE_FOLDERS];
    int includeFolderCount;
    const char* definitions[MAX_DEFINITIONS];
    DefinitionPlace definitionPlaces[MAX_DEFINITIONS];  // an @FILE's file and line
    int definitionCount;
    unsigned symbols;  // a bit per SymbolFormat
    const char* symbolsFile;
    const char* symbolPrefix;
};

// Adds the formats of one -f list; false for a name that is none.
bool addFormats(const char* list, unsigned& formats) {
    for (const char* name = list;; ++name) {
        const char* end = std::strchr(name, ',');
        int length = end != nullptr ? static_cast<int>(end - name) : static_cast<int>(std::strlen(name));
        int format = findMemoryFormat(name, length);
        if (length == 4 && std::strncmp(name, "auto", 4) == 0) {
            formats |= AUTO_FORMAT;
        } else if (format >= 0) {
            formats |= 1u << format;
        } else {
            return false;
        }
        if (end == nullptr) return true;
        name = end;
    }
}

// Adds the formats of one --symbols list; false for a name that is none.
bool addSymbolFormats(const char* list, unsigned& formats) {
    for (const char* name = list;; ++name) {
        const char* end = std::strchr(name, ',');
        int length = end != nullptr ? static_cast<int>(end - name) : static_cast<int>(std::strlen(name));
        int format = findSymbolFormat(name, length);
        if (format < 0) return false;
        formats |= 1u << format;
        if (end == nullptr) return true;
        name = end;
    }
}

// A letter, then letters, digits and single underscores: before a name (a
// letter first) it leaves a name that every symbol file takes.
bool isSymbolPrefix(const char* prefix) {
    int length = static_cast<int>(std::strlen(prefix));
    if (length == 0 || length > SYMBOL_PREFIX_SIZE || std::strstr(prefix, "__") != nullptr) return false;
    for (int i = 0; i < length; ++i) {
        char c = prefix[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || ((c < '0' || c > '9') && c != '_'))) return false;
    }
    return true;
}

int usageError(AssemblyState& state, CheckedMessage<0> message) {
    reportUsage(state, message);
    return STATUS_TROUBLE;
}
template <std::size_t count>
int usageError(AssemblyState& state, Checked<count> message, ArgumentArray<count> arguments) {
    reportUsage(state, message, arguments);
    return STATUS_TROUBLE;
}

// The option getopt refused, as the user knows it: a short one by its
// character, which may stand inside a bundle (-werror) or before more text
// (-x.asm), as getopt's own message names it; a long one as written.
const char* refusedOption(int code, int argc, char** argv, char (&shortOption)[3]) {
    // An unknown long option leaves optopt 0; one without its argument ends
    // the command line, so the last word is the option's own. (Where optind
    // then points differs between C libraries: musl's is past the end.)
    const char* argument = code == ':' ? argv[argc - 1] : argv[optind - 1];
    bool isLong = code == ':' ? std::strncmp(argument, "--", 2) == 0 : optopt == 0;
    if (isLong) return argument;
    shortOption[0] = '-';
    shortOption[1] = static_cast<char>(optopt);
    shortOption[2] = '\0';
    return shortOption;
}

// A name whose last component is a folder's: "out/", ".", "..".
bool namesFolder(const char* path) {
    int length = static_cast<int>(std::strlen(path));
    int start = length;
    while (start > 0 && !isPathSeparator(path[start - 1])) --start;
    const char* last = path + start;
    return *last == '\0' || std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0;
}

// --help and --version. Standard output is unbuffered, so no final flush
// would see a write that failed: every write is checked, as GNU tools do.
int writeInformation(AssemblyState& state, const char* text) {
    consoleText(state.console, text);
    consoleFlush(state.console);
    if (!consoleFailed(state.console)) return STATUS_CLEAN;
    int error = state.console.out.failure.error;
    reportTrouble(state, MSG_WRITE_ERROR, {textArgument(error != 0 ? std::strerror(error) : "I/O error")});
    return STATUS_TROUBLE;
}

// getopt keeps its place between calls; a test or the fuzzer may run many
// command lines in one process. An optind of 0 starts it afresh in each C
// library we build with (glibc, musl, and MinGW-w64's, which is BSD's).
void restartOptions() {
    optind = 0;
    opterr = 0;
}

// The symbol options with one another and with the rest; -1 when they fit.
int checkSymbolOptions(AssemblyState& state, const Options& options, int files) {
    const char* alone = options.symbolsFile != nullptr ? "--symbols-file"
                        : options.symbolPrefix != nullptr ? "--prefix-symbols"
                                                          : nullptr;
    if (options.disassemble && (options.symbols != 0 || alone != nullptr)) {
        return usageError(state, MSG_DISASSEMBLE_SYMBOLS,
                          {textArgument(options.symbols != 0 ? "--symbols" : alone)});
    }
    if (options.symbols == 0 && alone != nullptr) {
        return usageError(state, MSG_SYMBOL_OPTION_ALONE, {textArgument(alone)});
    }
    if (options.symbolsFile != nullptr && std::popcount(options.symbols) != 1) {
        return usageError(state, MSG_SYMBOLS_FILE_ONE_FORMAT);
    }
    if (options.symbolsFile != nullptr && files > 1) return usageError(state, MSG_SYMBOLS_FILE_ONE_FILE);
    return -1;
}

// The arguments after every @FILE is read: static, as they may be large.
ExpandedArguments expanded;

// Where argv[index] was given: for the note of a -D that an @FILE gave.
// getopt_long's moves of the FILEs behind the options touch only the
// arguments before the option it returns, so the option's index is still
// the one the places were kept for.
DefinitionPlace definitionPlace(char** argv, int index) {
    if (argv != expanded.arguments || expanded.places[index].file < 0) return {nullptr, 0};
    return {expanded.files[expanded.places[index].file], expanded.places[index].line};
}

// Reads the options; returns -1 when the files follow at argv[optind], or
// the exit status to end with.
int readOptions(AssemblyState& state, int argc, char** argv, Options& options) {
    restartOptions();
    int code;
    char shortOption[3];
    while ((code = getopt_long(argc, argv, ":df:o:l:vwW:hVI:M:D:", LongOptions, nullptr)) != -1) {
        switch (code) {
        case 'd':
            options.disassemble = true;
            break;
        case 'f':
            if (!addFormats(optarg, options.formats)) {
                char names[FORMAT_LIST_SIZE];
                listFormats(false, "auto", ", ", names, FORMAT_LIST_SIZE);
                return usageError(state, MSG_UNKNOWN_FORMAT,
                                  {textArgument(names), shownArgument(optarg)});
            }
            break;
        case OPTION_INSTANCE:
            if (instancePaths(optarg) == 0) {
                return usageError(state, MSG_BAD_INSTANCE, {shownArgument(optarg)});
            }
            options.instance = optarg;
            break;
        case OPTION_MODULE:
            if (!isLegalHdlName(optarg)) {
                return usageError(state, MSG_BAD_MODULE, {shownArgument(optarg)});
            }
            options.module = optarg;
            break;
        case 'o':
            options.output = optarg;
            break;
        case 'l':
            options.listing = optarg;
            break;
        case OPTION_NO_LISTING:
            options.noListing = true;
            break;
        case OPTION_EXTENDED:
            options.extended = true;
            break;
        case 'M':
            // -MD, as gcc spells it, is -M with the argument D to getopt.
            if (std::strcmp(optarg, "D") != 0) {
                char option[3 + LINE_TEXT_SIZE];
                std::snprintf(option, sizeof option, "-M%s", optarg);
                return usageError(state, MSG_UNKNOWN_OPTION, {shownArgument(option)});
            }
            options.dependencies = true;
            break;
        case OPTION_DEPS_FILE:
            options.dependencies = true;
            options.depsFile = optarg;
            break;
        case OPTION_PC_FILTER:
            options.pcFilter = true;
            options.pcFilterFile = optarg;
            break;
        case OPTION_PC_WIDTH: {
            char* end = nullptr;
            long width = std::strtol(optarg, &end, 10);
            if (end == optarg || *end != '\0' || width < MIN_PC_WIDTH || width > MAX_PC_WIDTH) {
                return usageError(state, MSG_BAD_PC_WIDTH, {shownArgument(optarg)});
            }
            options.pcWidth = static_cast<int>(width);
            break;
        }
        case OPTION_DECODE:
            options.decode = true;
            break;
        case OPTION_SYMBOLS:
            if (!addSymbolFormats(optarg, options.symbols)) {
                return usageError(state, MSG_UNKNOWN_SYMBOL_FORMAT,
                                  {textArgument("verilog, vhdl, c and json"), shownArgument(optarg)});
            }
            break;
        case OPTION_SYMBOLS_FILE:
            options.symbolsFile = optarg;
            break;
        case OPTION_PREFIX_SYMBOLS:
            if (!isSymbolPrefix(optarg)) {
                return usageError(state, MSG_BAD_SYMBOL_PREFIX,
                                  {decimalArgument(SYMBOL_PREFIX_SIZE - 1), shownArgument(optarg)});
            }
            options.symbolPrefix = optarg;
            break;
        case OPTION_COLOR: {
            // Bare, as ls and grep take it: always.
            int when = optarg == nullptr ? COLOUR_ALWAYS : findWord(ColourWords, optarg);
            if (when < 0) {
                return usageError(state, MSG_BAD_OPTION_VALUE,
                                  {shownArgument(optarg), textArgument("--color"),
                                   textArgument("auto, always, never")});
            }
            options.colour = static_cast<ColourWhen>(when);
            break;
        }
        case OPTION_DIAGNOSTICS_FORMAT: {
            int format = findWord(FormatWords, optarg);
            if (format < 0) {
                return usageError(state, MSG_BAD_OPTION_VALUE,
                                  {shownArgument(optarg), textArgument("--diagnostics-format"),
                                   textArgument("text, json, sarif")});
            }
            options.diagnosticsFormat = static_cast<DiagnosticsFormat>(format);
            break;
        }
        case 'D':
            if (!isDefinition(optarg)) return usageError(state, MSG_BAD_DEFINITION, {shownArgument(optarg)});
            if (options.definitionCount == MAX_DEFINITIONS) {
                return usageError(state, MSG_TOO_MANY_DEFINITIONS, {decimalArgument(MAX_DEFINITIONS)});
            }
            // The place of the -D itself, before its separate argument.
            options.definitionPlaces[options.definitionCount] =
                definitionPlace(argv, argv[optind - 1] == optarg ? optind - 2 : optind - 1);
            options.definitions[options.definitionCount++] = optarg;
            break;
        case 'I':
            if (options.includeFolderCount == MAX_INCLUDE_FOLDERS) {
                return usageError(state, MSG_TOO_MANY_INCLUDE_FOLDERS, {decimalArgument(MAX_INCLUDE_FOLDERS)});
            }
            options.includeFolders[options.includeFolderCount++] = optarg;
            break;
        case 'v':
            options.verbose = true;
            break;
        case 'w':
            options.warnings = WARNINGS_OFF;
            break;
        case 'W':
            if (std::strcmp(optarg, "error") != 0) {
                return usageError(state, MSG_UNKNOWN_WARNING_OPTION, {shownArgument(optarg)});
            }
            options.warnings = WARNINGS_AS_ERRORS;
            break;
        case 'h':
            return writeInformation(state, USAGE);
        case 'V':
            return writeInformation(state, "orvexasm " ORVEXASM_VERSION "\n");
        case ':':
            return usageError(state, MSG_MISSING_ARGUMENT,
                              {shownArgument(refusedOption(code, argc, argv, shortOption))});
        default:
            return usageError(state, MSG_UNKNOWN_OPTION,
                              {shownArgument(refusedOption(code, argc, argv, shortOption))});
        }
    }
    int files = argc - optind;
    if (options.decode) return argc == 2 ? -1 : usageError(state, MSG_DECODE_ALONE);
    if (files == 0) return usageError(state, MSG_NO_SOURCE);
    if (files > 1 && options.output != nullptr) {
        return usageError(state, MSG_OUTPUT_ONE_FILE);
    }
    if (files > 1 && options.listing != nullptr) {
        return usageError(state, MSG_LISTING_ONE_FILE);
    }
    if (files > 1 && options.depsFile != nullptr) {
        return usageError(state, MSG_DEPS_ONE_FILE);
    }
    if (files > 1 && options.pcFilterFile != nullptr) {
        return usageError(state, MSG_PC_FILTER_ONE_FILE);
    }
    if (options.disassemble &&
        (options.formats != 0 || options.listing != nullptr || options.module != nullptr ||
         options.pcFilter || options.pcWidth != 0)) {
        return usageError(state, MSG_DISASSEMBLE_OPTIONS);
    }
    if (int status = checkSymbolOptions(state, options, files); status >= 0) return status;
    if ((options.output != nullptr && std::strcmp(options.output, "-") == 0) ||
        (options.listing != nullptr && std::strcmp(options.listing, "-") == 0)) {
        return usageError(state, MSG_DASH_NOT_A_FILE);
    }
    for (int i = optind; i < argc; ++i) {
        if (std::strcmp(argv[i], "-") == 0) return usageError(state, MSG_DASH_NOT_A_FILE);
        // The empty name would be tried as ".asm".
        if (argv[i][0] == '\0') return usageError(state, MSG_EMPTY_SOURCE_NAME);
    }
    const struct {
        const char* name;
        const char* option;
    } outputs[] = {{options.output, "-o/--output"},
                   {options.listing, "-l/--listing"},
                   {options.depsFile, "--deps-file"},
                   {options.pcFilterFile, "--pc-filter"},
                   {options.symbolsFile, "--symbols-file"}};
    for (const auto& output : outputs) {
        if (output.name == nullptr) continue;
        if (output.name[0] == '\0') {
            return usageError(state, MSG_EMPTY_OUTPUT_NAME, {textArgument(output.option)});
        }
        // With several formats each would be a hidden file in the folder.
        if (namesFolder(output.name)) {
            return usageError(state, MSG_OUTPUT_IS_FOLDER,
                              {textArgument(output.option), shownArgument(output.name)});
        }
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

// Opens the source that FILE names on workFile: FILE itself when it is a
// regular file, else FILE.asm when FILE's last component has no extension.
// When both are regular files, neither: the choice is the user's, and the
// report says so. Returns false when there is no source; `reason` is then
// empty after that report, else the reason FILE itself gave.
bool openSource(AssemblyState& state, const char* file, char* reason, int size) {
    TextChannel& source = state.workFile;
    char withExtension[HOST_PATH_SIZE];
    reason[0] = '\0';
    if (!hasExtension(file) && replaceExtension(file, ".asm", withExtension) &&
        isRegularFile(file) && isRegularFile(withExtension)) {
        reportTrouble(state, MSG_AMBIGUOUS_SOURCE,
                      {shownArgument(file), shownArgument(file), shownArgument(withExtension)});
        return false;
    }
    bool opened = openPathForReading(source, file);
    if (!opened) {
        std::snprintf(reason, static_cast<std::size_t>(size), "%s", openFailureReason(source));
        opened = !hasExtension(file) && replaceExtension(file, ".asm", withExtension) &&
                 openPathForReading(source, withExtension);
    }
    if (!opened) return false;
    std::memcpy(state.sourcePath, source.path, std::strlen(source.path) + 1);
    return true;
}

// The formats a run writes: those asked for, with auto standing for the one
// that the source's PRAM selects (-1 when there is none).
unsigned formatsToWrite(const Options& options, std::int32_t romsize, bool& noLayout) {
    unsigned formats = options.formats == 0 ? AUTO_FORMAT : options.formats;
    noLayout = false;
    if ((formats & AUTO_FORMAT) != 0) {
        int selected = autoMemoryFormat(romsize);
        if (selected >= 0) formats |= 1u << selected;
        noLayout = selected < 0;
    }
    return formats & ~AUTO_FORMAT;
}

// Whether more than one format was asked for (auto counting as one): then
// -o gives the base of the names, not a name.
bool severalFormats(const Options& options) {
    int count = 0;
    for (int bit = 0; bit <= MEMORY_FORMAT_COUNT; ++bit) count += (options.formats >> bit) & 1;
    return count > 1;
}

// Where a format's file goes: beside the source, named after it; -o names
// the file, or with several formats the base that each format's extension
// replaces.
bool memoryFilePath(const char* sourcePath, const Options& options, MemoryFormat format,
                    bool several, char* path) {
    const char* extension = MemoryFormatTable[format].extension;
    if (options.output == nullptr) return replaceExtension(sourcePath, extension, path);
    if (several) return replaceExtension(options.output, extension, path);
    if (std::strlen(options.output) >= HOST_PATH_SIZE) return false;
    std::memcpy(path, options.output, std::strlen(options.output) + 1);
    return true;
}

// Where a symbol file goes: --symbols-file, else beside the program-memory
// file, named after it (-o's name, else the source's) with the format's suffix.
bool symbolFilePath(const char* sourcePath, const Options& options, SymbolFormat format, char* path) {
    if (options.symbolsFile != nullptr) {
        if (std::strlen(options.symbolsFile) >= HOST_PATH_SIZE) return false;
        std::memcpy(path, options.symbolsFile, std::strlen(options.symbolsFile) + 1);
        return true;
    }
    const char* base = options.output != nullptr ? options.output : sourcePath;
    return replaceExtension(base, SymbolFormatTable[format].suffix, path);
}

// Each of the symbol files the options ask for, with its name: `use` goes on
// while it returns true, and the answer is whether it always did.
template <typename Use>
bool forEachSymbolFile(const char* sourcePath, const Options& options, Use use) {
    for (int format = 0; format < SYMBOL_FORMAT_COUNT; ++format) {
        char path[HOST_PATH_SIZE];
        if (((options.symbols >> format) & 1) == 0) continue;
        if (!symbolFilePath(sourcePath, options, static_cast<SymbolFormat>(format), path)) path[0] = '\0';
        if (!use(static_cast<SymbolFormat>(format), path)) return false;
    }
    return true;
}

// Whether every symbol file can declare its names: checked before the first
// program-memory file is written, so that all files are written or none.
bool symbolNamesFit(AssemblyState& state, const Options& options) {
    return forEachSymbolFile(state.sourcePath, options, [&](SymbolFormat format, const char* path) {
        return checkSymbolNames(state, format, path, options.symbolPrefix);
    });
}

void writeSymbolFiles(AssemblyState& state, const Options& options) {
    forEachSymbolFile(state.sourcePath, options, [&](SymbolFormat format, const char* path) {
        writeSymbolFile(state, format, path, options.symbolPrefix);
        return !ioFailed(state);
    });
}

void writeMemoryFiles(AssemblyState& state, const Options& options) {
    bool noLayout;
    unsigned formats = formatsToWrite(options, state.romsize, noLayout);
    if (noLayout) reportRunProblem(state, MSG_NO_LAYOUT, {decimalArgument(state.romsize)});
    bool several = severalFormats(options);
    char hdlName[HDL_NAME_SIZE + 1];
    if (options.module != nullptr) std::memcpy(hdlName, options.module, std::strlen(options.module) + 1);
    const char* instance = options.instance != nullptr ? options.instance : DEFAULT_INSTANCE;
    // A format that does not fit the memory size fails the run before any
    // file is written: all of them or none. So does a list of instance
    // paths that is not one per block RAM.
    int paths = instancePaths(instance);
    bool listMismatch = false;
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        const MemoryFormatEntry& entry = MemoryFormatTable[format];
        if (((formats >> format) & 1) == 0 || !entry.needsBlockRamLayout) continue;
        if (!hasBlockRamLayout(state.romsize)) {
            reportRunProblem(state, MSG_NEEDS_BLOCK_RAMS,
                             {textArgument(entry.name), decimalArgument(state.romsize)});
        } else if (paths > 1 && paths != state.romsize && !listMismatch) {
            reportRunProblem(state, MSG_INSTANCE_COUNT,
                             {decimalArgument(paths), decimalArgument(state.romsize),
                              decimalArgument(state.romsize)});
            listMismatch = true;
        }
    }
    if (state.fileFailures > 0 || noLayout) return;
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        if (((formats >> format) & 1) == 0) continue;
        char path[HOST_PATH_SIZE];
        if (!memoryFilePath(state.sourcePath, options, static_cast<MemoryFormat>(format), several,
                            path)) {
            path[0] = '\0';
        }
        if (options.module == nullptr) defaultHdlName(path, hdlName);  // named as its file
        writeMemoryFile(state, static_cast<MemoryFormat>(format), path, instance, hdlName);
        if (ioFailed(state)) return;
    }
}

// Where --pc-filter's file goes: FILE, else beside the program-memory file,
// named after it (after -o's name, or the source's).
bool pcFilterPath(const char* sourcePath, const Options& options, char* path) {
    const char* given = options.pcFilterFile;
    if (given == nullptr) {
        return replaceExtension(options.output != nullptr ? options.output : sourcePath, ".filter", path);
    }
    if (std::strlen(given) >= HOST_PATH_SIZE) return false;
    std::memcpy(path, given, std::strlen(given) + 1);
    return true;
}

void writePcFilterFile(AssemblyState& state, const Options& options) {
    char path[HOST_PATH_SIZE];
    if (!pcFilterPath(state.sourcePath, options, path)) path[0] = '\0';
    writePcFilter(state, path, options.pcWidth != 0 ? options.pcWidth : defaultPcWidth(state.maxaddr));
}

// Where -MD's rule goes: --deps-file, else beside the listing, named after it.
bool depsFilePath(const char* sourcePath, const Options& options, char* path) {
    if (options.depsFile != nullptr) {
        if (std::strlen(options.depsFile) >= HOST_PATH_SIZE) return false;
        std::memcpy(path, options.depsFile, std::strlen(options.depsFile) + 1);
        return true;
    }
    char listing[HOST_PATH_SIZE];
    const char* beside = sourcePath;
    // A listing on a device or a descriptor is no name to put a file beside.
    if (options.listing != nullptr && !options.noListing && !namesDeviceOrDescriptor(options.listing)) {
        beside = options.listing;
    }
    if (beside == sourcePath && !replaceExtension(sourcePath, ".txt", listing)) return false;
    return replaceExtension(beside == sourcePath ? listing : beside, ".d", path);
}

// Why GNU make cannot read `name` back as the same file in a rule, or
// nullptr when it can: a line end ends the rule, and a "\" at the end of a
// name escapes what follows it.
const char* makeNameProblem(const char* name) {
    if (std::strchr(name, '\n') != nullptr) return "make reads no line end in a name";
    std::size_t length = std::strlen(name);
    if (length > 0 && name[length - 1] == '\\') return "make reads a '\\' at the end of a name as an escape";
    return nullptr;
}

// A name in a Make rule, as GNU make reads it back: a blank, "#" and ":"
// escaped with a "\" (and every "\" just before one doubled), "$" doubled;
// in a target "%" is escaped too, as a target with one would be a pattern.
void writeMakeName(TextChannel& rule, const char* name, bool target) {
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t' || *c == '#' || *c == ':' || (target && *c == '%')) {
            for (const char* back = c; back > name && back[-1] == '\\'; --back) writeChar(rule, '\\');
            writeChar(rule, '\\');
        } else if (*c == '$') {
            writeChar(rule, '$');
        }
        writeChar(rule, *c);
    }
}

// The Make rule of the run: the outputs written (the held files) depend on
// the source and every file it included, and each included file is a rule
// of its own without prerequisites, so that make does not fail when one is
// deleted. Held with the outputs, and written only when they are.
void writeDependencies(AssemblyState& state, const Options& options) {
    char path[HOST_PATH_SIZE];
    if (!depsFilePath(state.sourcePath, options, path)) path[0] = '\0';
    int targets = state.heldOutputs.count;
    char targetNames[MAX_HELD_FILES][HOST_PATH_SIZE];
    for (int i = 0; i < targets; ++i) {
        std::memcpy(targetNames[i], state.heldOutputs.files[i].path, sizeof targetNames[i]);
    }
    TextChannel& rule = state.workFile;
    if (!createPathForWriting(rule, path)) {
        reportRunProblem(state, MSG_DEPS_NOT_CREATED);
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(rule.path), textArgument(openFailureReason(rule))});
        return;
    }
    for (int i = 0; i < targets; ++i) {
        if (i > 0) writeChar(rule, ' ');
        writeMakeName(rule, targetNames[i], true);
    }
    writeChar(rule, ':');
    writeChar(rule, ' ');
    writeMakeName(rule, state.sourcePath, false);
    const SourceStructure& structure = state.structure;
    int included = state.structureInUse ? structure.fileCount : 0;
    for (int file = 0; file < included; ++file) {
        writeText(rule, " \\\n ");
        writeMakeName(rule, structure.files[file].path, false);
    }
    writeChar(rule, '\n');
    for (int file = 0; file < included; ++file) {
        writeChar(rule, '\n');
        writeMakeName(rule, structure.files[file].path, true);
        writeText(rule, ":\n");
    }
    closeChannel(rule);
}

// Every format whose file a run may write: those asked for, and with auto
// both that a PRAM can select.
unsigned possibleFormats(const Options& options) {
    unsigned formats = options.formats == 0 ? AUTO_FORMAT : options.formats;
    if ((formats & AUTO_FORMAT) != 0) formats |= (1u << MF_UCF) | (1u << MF_ORX);
    return formats & ~AUTO_FORMAT;
}

// Program-memory files an earlier run left under the names this run would
// write: they would contradict the listing of a source with errors. Only a
// file that its format's own reader reads back as one the assembler wrote
// goes; anything else at such a name is the user's and stays (a UCF file of
// pin constraints beside a PRAM 0 source). No such name is another file of
// the run, read or written (checkRunFiles and checkReadFiles saw to that).
void removeStaleFiles(AssemblyState& state, const Options& options) {
    unsigned formats = possibleFormats(options);
    bool several = severalFormats(options);
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        if (((formats >> format) & 1) == 0) continue;
        char path[HOST_PATH_SIZE];
        FileStamp read{};
        if (memoryFilePath(state.sourcePath, options, static_cast<MemoryFormat>(format), several,
                           path) &&
            readsBackAsWritten(state, state.memoryFile, path, static_cast<MemoryFormat>(format), read)) {
            removeStaleFile(path, state.workFile.source, read);
        }
    }
    char path[HOST_PATH_SIZE];
    FileStamp read{};
    if (options.pcFilter && pcFilterPath(state.sourcePath, options, path) &&
        pcFilterReadsBackAsWritten(state.memoryFile, path, read)) {
        removeStaleFile(path, state.workFile.source, read);
    }
    forEachSymbolFile(state.sourcePath, options, [&](SymbolFormat format, const char* path) {
        FileStamp read{};
        if (symbolFileReadsBack(state, state.memoryFile, path, format, read)) {
            removeStaleFile(path, state.workFile.source, read);
        }
        return true;
    });
}

// ---------------------------------------------------------------- the run's files
// Before anything is written, every name of the run is looked up: no output
// may be another output or one of the FILEs, whatever names they go by
// (links, "./", another spelling of a folder). Names written directly (a
// device, a descriptor of the process) take no part: any number of writers
// can share them.

enum RunRole : std::uint8_t {
    ROLE_SOURCE, ROLE_LISTING, ROLE_MEMORY, ROLE_OUTPUT, ROLE_DEPS, ROLE_PC_FILTER, ROLE_SYMBOLS
};
constexpr std::uint8_t ANY_MEMORY_FORMAT = 0xFF;  // the one program-memory file, of a format PRAM picks
static_assert(MEMORY_FORMAT_COUNT < ANY_MEMORY_FORMAT);
// Every output of one source can wait to be renamed with the others.
static_assert(3 + MEMORY_FORMAT_COUNT + SYMBOL_FORMAT_COUNT <= MAX_HELD_FILES);

// The source that FILE names, as openSource finds it; false when there is
// none (or two), which the FILE's own run reports.
bool findSource(const char* file, char* path) {
    bool bare = !hasExtension(file);
    char withExtension[HOST_PATH_SIZE];
    bool asmBeside = bare && replaceExtension(file, ".asm", withExtension) && isRegularFile(withExtension);
    if (isRegularFile(file)) {
        if (asmBeside || std::strlen(file) >= HOST_PATH_SIZE) return false;
        std::memcpy(path, file, std::strlen(file) + 1);
        return true;
    }
    if (!asmBeside) return false;
    std::memcpy(path, withExtension, std::strlen(withExtension) + 1);
    return true;
}

// The name of a run's file: the source or FILE as given, its listing, one of
// its program-memory files, or the output of -d. False when it has none.
bool runNamePath(const Options& options, char** argv, const RunName& name, char* path) {
    const char* file = argv[name.fileIndex];
    if (name.role == ROLE_OUTPUT) {
        std::snprintf(path, HOST_PATH_SIZE, "%s", options.output);
        return true;
    }
    char source[HOST_PATH_SIZE];
    bool found = !options.disassemble && findSource(file, source);
    if (name.role == ROLE_SOURCE) {
        std::snprintf(path, HOST_PATH_SIZE, "%s", found ? source : file);
        return true;
    }
    if (!found) return false;
    if (name.role == ROLE_DEPS) return depsFilePath(source, options, path);
    if (name.role == ROLE_PC_FILTER) return pcFilterPath(source, options, path);
    if (name.role == ROLE_SYMBOLS) return symbolFilePath(source, options, static_cast<SymbolFormat>(name.format), path);
    if (name.role == ROLE_LISTING) {
        if (options.listing != nullptr) {
            std::snprintf(path, HOST_PATH_SIZE, "%s", options.listing);
            return true;
        }
        return replaceExtension(source, ".txt", path);
    }
    MemoryFormat format = name.format == ANY_MEMORY_FORMAT ? MF_UCF
                                                           : static_cast<MemoryFormat>(name.format);
    return memoryFilePath(source, options, format, severalFormats(options), path);
}

std::uint64_t placeKey(const PlaceIdentity& place) {
    std::uint64_t key = 0x84222325cbf29ce4u;
    for (std::uint64_t part : {place.device, place.file, place.name}) {
        key = (key ^ part) * 0x9E3779B97F4A7C15u;
        key ^= key >> 31;
    }
    return key;
}

// Enters one name; false when the table is full.
bool enterRunName(AssemblyState& state, const Options& options, char** argv, int fileIndex,
                  RunRole role, std::uint8_t format) {
    RunName name{0, fileIndex, role, format, false};
    char path[HOST_PATH_SIZE];
    if (!runNamePath(options, argv, name, path)) return true;
    PlaceIdentity place{};
    // A source is a file that exists; a FILE that does not is still a name
    // that no output may take, lest a later FILE read what an earlier wrote.
    // An output through a descriptor is the file the descriptor is open on.
    bool known = role == ROLE_SOURCE && existingPlace(path, place);
    if (!known) known = replaceablePlace(path, place);
    if (!known && role != ROLE_SOURCE) known = name.direct = descriptorPlace(path, place);
    if (!known) return true;
    RunNames& names = state.runNames;
    if (names.count == MAX_RUN_NAMES) return false;
    name.place = placeKey(place);
    names.names[names.count++] = name;
    return true;
}

// What a name is to the run, for the report: "the listing of 'prog.asm'".
void describeRunName(const Options& options, char** argv, const RunName& name, char* text,
                     std::size_t size) {
    const char* file = argv[name.fileIndex];
    switch (name.role) {
    case ROLE_SOURCE:
        std::snprintf(text, size, "%s", options.disassemble ? "a file to disassemble"
                                                            : "a file to assemble");
        break;
    case ROLE_LISTING:
        std::snprintf(text, size, "the listing of '%s'", file);
        break;
    case ROLE_MEMORY:
        if (name.format == ANY_MEMORY_FORMAT) {
            std::snprintf(text, size, "the program-memory file of '%s'", file);
        } else {
            std::snprintf(text, size, "the %s file of '%s'", MemoryFormatTable[name.format].name,
                          file);
        }
        break;
    case ROLE_OUTPUT:
        std::snprintf(text, size, "the output");
        break;
    case ROLE_DEPS:
        std::snprintf(text, size, "the dependency file of '%s'", file);
        break;
    case ROLE_PC_FILTER:
        std::snprintf(text, size, "the PC filter file of '%s'", file);
        break;
    case ROLE_SYMBOLS:
        std::snprintf(text, size, "the %s symbol file of '%s'", SymbolFormatTable[name.format].name, file);
        break;
    }
}

bool sameRunName(const RunName& a, const RunName& b) {
    return a.fileIndex == b.fileIndex && a.role == b.role && a.format == b.format;
}

// Whether the run may go ahead: no output is another file of the run. Else
// one line naming both, and the run writes nothing.
bool checkRunFiles(AssemblyState& state, const Options& options, int argc, char** argv) {
    RunNames& names = state.runNames;
    names.count = 0;
    unsigned formats = possibleFormats(options);
    bool several = severalFormats(options);
    bool room = true;
    for (int i = optind; i < argc && room; ++i) {
        room = enterRunName(state, options, argv, i, ROLE_SOURCE, 0);
        if (options.disassemble) continue;
        if (!options.noListing) room = room && enterRunName(state, options, argv, i, ROLE_LISTING, 0);
        if (options.dependencies) room = room && enterRunName(state, options, argv, i, ROLE_DEPS, 0);
        if (options.pcFilter) room = room && enterRunName(state, options, argv, i, ROLE_PC_FILTER, 0);
        for (int format = 0; format < SYMBOL_FORMAT_COUNT && room; ++format) {
            if (((options.symbols >> format) & 1) != 0) {
                room = enterRunName(state, options, argv, i, ROLE_SYMBOLS, static_cast<std::uint8_t>(format));
            }
        }
        if (!several) {
            room = room && enterRunName(state, options, argv, i, ROLE_MEMORY,
                                        (options.formats & AUTO_FORMAT) != 0 || options.formats == 0
                                            ? ANY_MEMORY_FORMAT
                                            : static_cast<std::uint8_t>(std::countr_zero(formats)));
            continue;
        }
        for (int format = 0; format < MEMORY_FORMAT_COUNT && room; ++format) {
            if (((formats >> format) & 1) == 0) continue;
            room = enterRunName(state, options, argv, i, ROLE_MEMORY,
                                static_cast<std::uint8_t>(format));
        }
    }
    if (options.disassemble && options.output != nullptr && room) {
        room = enterRunName(state, options, argv, optind, ROLE_OUTPUT, 0);
    }
    if (!room) {
        reportTrouble(state, MSG_TOO_MANY_RUN_NAMES, {decimalArgument(MAX_RUN_NAMES)});
        return false;
    }
    // In the order of the place, and within a place in the order of the run.
    std::sort(names.names, names.names + names.count, [](const RunName& a, const RunName& b) {
        if (a.place != b.place) return a.place < b.place;
        if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
        if (a.role != b.role) return a.role < b.role;
        return a.format < b.format;
    });
    // The first place in the run's order where a name is an earlier one.
    auto runOrder = [](const RunName& a, const RunName& b) {
        if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
        if (a.role != b.role) return a.role < b.role;
        return a.format < b.format;
    };
    const RunName* clashOne = nullptr;
    const RunName* clashOther = nullptr;
    for (int first = 0; first < names.count;) {
        int end = first + 1;
        while (end < names.count && names.names[end].place == names.names[first].place) ++end;
        for (int b = first + 1; b < end; ++b) {
            const RunName& other = names.names[b];
            for (int a = first; a < b; ++a) {
                const RunName& one = names.names[a];
                // FILEs may be one file: reading it twice harms nothing; nor
                // does writing one descriptor twice, which appends.
                if (sameRunName(one, other) ||
                    (one.role == ROLE_SOURCE && other.role == ROLE_SOURCE) ||
                    (one.direct && other.direct)) {
                    continue;
                }
                if (clashOther == nullptr || runOrder(other, *clashOther)) {
                    clashOne = &one;
                    clashOther = &other;
                }
                break;
            }
        }
        first = end;
    }
    if (clashOther != nullptr) {
        char onePath[HOST_PATH_SIZE];
        char otherPath[HOST_PATH_SIZE];
        char oneRole[HOST_PATH_SIZE + 64];
        char otherRole[HOST_PATH_SIZE + 64];
        if (!runNamePath(options, argv, *clashOne, onePath)) onePath[0] = '\0';
        if (!runNamePath(options, argv, *clashOther, otherPath)) otherPath[0] = '\0';
        describeRunName(options, argv, *clashOne, oneRole, sizeof oneRole);
        describeRunName(options, argv, *clashOther, otherRole, sizeof otherRole);
        reportTrouble(state, MSG_SAME_FILE,
                      {shownArgument(onePath), shownArgument(oneRole), shownArgument(otherPath),
                       shownArgument(otherRole)});
        return false;
    }
    return true;
}

// A name made from another (the listing and the program-memory file after
// the source, the rule after the listing, each format's file after -o) is
// made only from a file's name: from /dev/stdin it would be /dev/stdin.txt,
// a file in /dev. Where the run would need one, it asks for the name.
int checkDerivedNames(AssemblyState& state, const Options& options, int argc, char** argv) {
    if (options.disassemble) return -1;
    if (options.output != nullptr && severalFormats(options) && namesDeviceOrDescriptor(options.output)) {
        return usageError(state, MSG_NO_DERIVED_NAME,
                          {textArgument("the file of each format"), shownArgument(options.output),
                           textArgument("-o/--output a file's name, or one format")});
    }
    if (options.pcFilter && options.pcFilterFile == nullptr && options.output != nullptr &&
        namesDeviceOrDescriptor(options.output)) {
        return usageError(state, MSG_NO_DERIVED_NAME,
                          {textArgument("the PC filter file"), shownArgument(options.output),
                           textArgument("--pc-filter=FILE")});
    }
    if (options.symbols != 0 && options.symbolsFile == nullptr && options.output != nullptr &&
        namesDeviceOrDescriptor(options.output)) {
        return usageError(state, MSG_NO_DERIVED_NAME,
                          {textArgument("the symbol files"), shownArgument(options.output),
                           textArgument("-o/--output a file's name, or --symbols-file")});
    }
    bool listingDirect = options.listing != nullptr && namesDeviceOrDescriptor(options.listing);
    for (int i = optind; i < argc; ++i) {
        char source[HOST_PATH_SIZE];
        if (!findSource(argv[i], source) || !namesDeviceOrDescriptor(source)) continue;
        const char* what = nullptr;
        const char* option = nullptr;
        if (!options.noListing && options.listing == nullptr) {
            what = "the listing";
            option = "-l/--listing or --no-listing";
        } else if (options.output == nullptr) {
            what = "the program-memory file";
            option = "-o/--output";
        } else if (options.dependencies && options.depsFile == nullptr &&
                   (options.noListing || listingDirect)) {
            what = "the dependency file";
            option = "--deps-file";
        }
        if (what != nullptr) {
            return usageError(state, MSG_NO_DERIVED_NAME,
                              {textArgument(what), shownArgument(argv[i]), textArgument(option)});
        }
    }
    return -1;
}

// ---------------------------------------------------------------- the files a source read
// The files a source includes are known only after its first pass, before
// which nothing is written: they are checked then. No output of the run may
// be one of them (this FILE's outputs are looked up afresh, a later FILE's
// in the run's table, which checkRunFiles filled before any was written),
// and with -MD every name of the rule must read back through make as the
// same file. Else one report: this source writes and removes nothing, and
// after a clash with a later FILE's output the run stops.

enum ReadFilesVerdict : std::uint8_t { READ_FILES_CLEAR, READ_FILES_REFUSED, READ_FILES_STOP };

void reportReadFileClash(AssemblyState& state, const Options& options, char** argv, int fileIndex,
                         const char* readPath, const RunName& output, const char* outputPath) {
    char readRole[HOST_PATH_SIZE + 64];
    char outputRole[HOST_PATH_SIZE + 64];
    std::snprintf(readRole, sizeof readRole, "a file that '%s' includes", argv[fileIndex]);
    describeRunName(options, argv, output, outputRole, sizeof outputRole);
    reportTrouble(state, MSG_SAME_FILE,
                  {shownArgument(readPath), shownArgument(readRole), shownArgument(outputPath),
                   shownArgument(outputRole)});
}

// The included file at the existing place `place`, or -1.
int includedFileAt(const AssemblyState& state, const PlaceIdentity& place) {
    if (place.name != 0) return -1;  // a file yet to be made was read by no one
    const SourceStructure& structure = state.structure;
    int included = state.structureInUse ? structure.fileCount : 0;
    for (int file = 0; file < included; ++file) {
        const FileStamp& stamp = structure.files[file].stamp;
        if (stamp.known && stamp.device == place.device && stamp.file == place.file) return file;
    }
    return -1;
}

// Whether one output of this FILE is a file it read; if so, the report.
bool outputIsRead(AssemblyState& state, const Options& options, char** argv, const RunName& output,
                  const char* path) {
    PlaceIdentity place{};
    if (!replaceablePlace(path, place) && !descriptorPlace(path, place)) return false;
    int file = includedFileAt(state, place);
    if (file < 0) return false;
    reportReadFileClash(state, options, argv, output.fileIndex, state.structure.files[file].path, output,
                        path);
    return true;
}

bool ruleNameRefused(AssemblyState& state, const char* name) {
    const char* problem = makeNameProblem(name);
    if (problem == nullptr) return false;
    reportTrouble(state, MSG_MAKE_NAME, {shownArgument(name), textArgument(problem)});
    return true;
}

ReadFilesVerdict checkReadFiles(AssemblyState& state, const Options& options, char** argv,
                                int fileIndex) {
    const SourceStructure& structure = state.structure;
    int included = state.structureInUse ? structure.fileCount : 0;
    char path[HOST_PATH_SIZE];
    if (included > 0) {
        if (!options.noListing) {
            const char* listing = options.listing;
            if (listing == nullptr) listing = replaceExtension(state.sourcePath, ".txt", path) ? path : "";
            if (outputIsRead(state, options, argv, {0, fileIndex, ROLE_LISTING, 0, false}, listing)) {
                return READ_FILES_REFUSED;
            }
        }
        if (options.dependencies && depsFilePath(state.sourcePath, options, path) &&
            outputIsRead(state, options, argv, {0, fileIndex, ROLE_DEPS, 0, false}, path)) {
            return READ_FILES_REFUSED;
        }
        if (options.pcFilter && pcFilterPath(state.sourcePath, options, path) &&
            outputIsRead(state, options, argv, {0, fileIndex, ROLE_PC_FILTER, 0, false}, path)) {
            return READ_FILES_REFUSED;
        }
        // Every format whose file the run may write or remove as stale.
        unsigned formats = possibleFormats(options);
        bool several = severalFormats(options);
        for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
            if (((formats >> format) & 1) == 0) continue;
            RunName output{0, fileIndex, ROLE_MEMORY,
                           several ? static_cast<std::uint8_t>(format) : ANY_MEMORY_FORMAT, false};
            if (memoryFilePath(state.sourcePath, options, static_cast<MemoryFormat>(format), several,
                               path) &&
                outputIsRead(state, options, argv, output, path)) {
                return READ_FILES_REFUSED;
            }
        }
        auto symbolFileRead = [&](SymbolFormat format, const char* symbolPath) {
            return !outputIsRead(state, options, argv, {0, fileIndex, ROLE_SYMBOLS, format, false}, symbolPath);
        };
        if (!forEachSymbolFile(state.sourcePath, options, symbolFileRead)) return READ_FILES_REFUSED;
        // The outputs of the FILEs still to come, in the order of their places.
        const RunNames& names = state.runNames;
        for (int file = 0; file < included; ++file) {
            const FileStamp& stamp = structure.files[file].stamp;
            if (!stamp.known) continue;
            std::uint64_t key = placeKey({stamp.device, stamp.file, 0});
            const RunName* first = std::lower_bound(
                names.names, names.names + names.count, key,
                [](const RunName& name, std::uint64_t place) { return name.place < place; });
            for (const RunName* name = first; name < names.names + names.count && name->place == key; ++name) {
                if (name->role == ROLE_SOURCE || name->fileIndex <= fileIndex) continue;
                if (!runNamePath(options, argv, *name, path)) path[0] = '\0';
                reportReadFileClash(state, options, argv, fileIndex, structure.files[file].path, *name,
                                    path);
                return READ_FILES_STOP;
            }
        }
    }
    if (!options.dependencies) return READ_FILES_CLEAR;
    // The names of the rule: its targets, the source and every included file.
    if (!options.noListing) {
        const char* listing = options.listing;
        if (listing == nullptr) listing = replaceExtension(state.sourcePath, ".txt", path) ? path : "";
        if (!namesDeviceOrDescriptor(listing) && ruleNameRefused(state, listing)) return READ_FILES_REFUSED;
    }
    bool noLayout;
    unsigned formats = formatsToWrite(options, state.romsize, noLayout);
    bool several = severalFormats(options);
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        if (((formats >> format) & 1) == 0) continue;
        if (memoryFilePath(state.sourcePath, options, static_cast<MemoryFormat>(format), several, path) &&
            !namesDeviceOrDescriptor(path) && ruleNameRefused(state, path)) {
            return READ_FILES_REFUSED;
        }
    }
    if (options.pcFilter && pcFilterPath(state.sourcePath, options, path) &&
        !namesDeviceOrDescriptor(path) && ruleNameRefused(state, path)) {
        return READ_FILES_REFUSED;
    }
    auto symbolRuleName = [&](SymbolFormat, const char* symbolPath) {
        return namesDeviceOrDescriptor(symbolPath) || !ruleNameRefused(state, symbolPath);
    };
    if (!forEachSymbolFile(state.sourcePath, options, symbolRuleName)) return READ_FILES_REFUSED;
    if (ruleNameRefused(state, state.sourcePath)) return READ_FILES_REFUSED;
    for (int file = 0; file < included; ++file) {
        if (ruleNameRefused(state, structure.files[file].path)) return READ_FILES_REFUSED;
    }
    return READ_FILES_CLEAR;
}

int statusOf(const AssemblyState& state) {
    if (state.fileFailures > 0) return STATUS_TROUBLE;
    return state.errorCount > 0 ? STATUS_ERRORS : STATUS_CLEAN;
}

// With -v and several FILEs, the echo of each begins with its name, as head
// names its files: "==> prog.asm <==".
void writeFileHeading(AssemblyState& state) {
    Console& console = state.console;
    consoleText(console, "==> ");
    int length = static_cast<int>(std::strlen(state.sourcePath));
    if (console.outIsTerminal) {
        char shown[SHOWN_TEXT_FACTOR * HOST_PATH_SIZE];
        consoleChars(console, shown, showControls(state.sourcePath, length, shown));
    } else {
        consoleChars(console, state.sourcePath, length);
    }
    consoleText(console, " <==");
    consoleLineEnd(console);
}

// One FILE, from finding the source to the program-memory files; `stop`
// when no later FILE may run.
int assembleFile(AssemblyState& state, const Options& options, char** argv, int fileIndex, bool& stop) {
    const char* file = argv[fileIndex];
    // Every output is complete before the first is renamed.
    state.workFile.held = &state.heldOutputs;
    char reason[IO_REPORT_SIZE];
    if (!openSource(state, file, reason, IO_REPORT_SIZE)) {
        if (reason[0] != '\0') reportCannot(state, "open", file, reason);
        return STATUS_TROUBLE;
    }
    if (state.echo && options.severalFiles) writeFileHeading(state);
    runFirstPass(state);
    if (ioFailed(state)) return endFailedRun(state);
    if (options.checkOnly) {
        closeChannel(state.rereadFile);
        closeIncludedFiles(state);
        return statusOf(state);
    }
    ReadFilesVerdict verdict = checkReadFiles(state, options, argv, fileIndex);
    if (verdict != READ_FILES_CLEAR) {
        stop = verdict == READ_FILES_STOP;
        closeChannel(state.rereadFile);
        closeIncludedFiles(state);
        consoleFlush(state.console);
        return ioFailed(state) ? endFailedRun(state) : STATUS_TROUBLE;
    }

    // What the console holds goes out before any output: one of them may be
    // standard output itself (-o /dev/stdout).
    consoleFlush(state.console);
    if (ioFailed(state)) return endFailedRun(state);
    if (!options.noListing) {
        char path[HOST_PATH_SIZE];
        const char* listing = options.listing;
        if (listing == nullptr) {
            listing = replaceExtension(state.sourcePath, ".txt", path) ? path : "";
        }
        writeListing(state, listing);
        if (ioFailed(state)) return endFailedRun(state);
    } else {
        closeChannel(state.rereadFile);
    }
    closeIncludedFiles(state);
    if (state.echo) writeSummary(state);
    consoleFlush(state.console);
    if (ioFailed(state)) return endFailedRun(state);

    if (state.errorCount == 0 && symbolNamesFit(state, options)) writeMemoryFiles(state, options);
    if (state.errorCount == 0 && state.fileFailures == 0) writeSymbolFiles(state, options);
    if (ioFailed(state)) return endFailedRun(state);
    if (state.errorCount == 0 && state.fileFailures == 0 && options.pcFilter) {
        writePcFilterFile(state, options);
        if (ioFailed(state)) return endFailedRun(state);
    }
    if (state.errorCount == 0 && state.fileFailures == 0 && options.dependencies) {
        writeDependencies(state, options);
        if (ioFailed(state)) return endFailedRun(state);
    }
    commitHeldOutputs(state);
    if (state.errorCount > 0 && state.fileFailures == 0) removeStaleFiles(state, options);
    consoleFlush(state.console);
    if (ioFailed(state)) return endFailedRun(state);
    return statusOf(state);
}

// One memory file back to source text: on standard output, or into the -o
// file, which is written only when the whole text is.
int disassembleOne(AssemblyState& state, const Options& options, const char* file, bool several) {
    if (options.output == nullptr) {
        int status = disassembleFile(state, file, options.instance, state.console.out, several);
        consoleFlush(state.console);
        return ioFailed(state) ? endFailedRun(state) : status;
    }
    TextChannel& text = state.workFile;
    if (!createPathForWriting(text, options.output)) {
        reportCannot(state, "create", options.output, openFailureReason(text));
        return STATUS_TROUBLE;
    }
    int status = disassembleFile(state, file, options.instance, text, false);
    if (status != STATUS_CLEAN) {
        abandonChannel(text);
        return status;
    }
    closeChannel(text);
    return ioFailed(state) ? endFailedRun(state) : status;
}

// --decode: the words of standard input, each answered at once.
int decodeWords(AssemblyState& state) {
    decodeLines(state.console);
    return ioFailed(state) ? endFailedRun(state) : STATUS_CLEAN;
}

int argumentsOverflow(AssemblyState& state, ArgumentsProblem problem) {
    struct Bound {
        const char* what;
        int count;
    };
    constexpr Bound Bounds[] = {
        {"", 0},
        {"arguments with those of @FILE", MAX_EXPANDED_ARGUMENTS - 1},
        {"bytes of arguments with those of @FILE", EXPANDED_ARGUMENT_BYTES},
        {"levels of @FILE inside @FILE", MAX_ARGUMENT_FILE_DEPTH},
        {"files read for @FILE", MAX_ARGUMENT_FILES},
    };
    const Bound& bound = Bounds[problem];
    return usageError(state, MSG_ARGUMENT_FILES_OVERFLOW,
                      {textArgument(bound.what), decimalArgument(bound.count)});
}

}  // namespace

namespace {
int runCommandLineFor(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                      std::FILE* err, bool checkOnly) {
    Options options{};
    // The options' reports go through the state's console, as a run's do.
    resetStateForOptions(state, in, out, err);
    state.mode = MODE_COMMAND_LINE;
    state.echo = false;
    if (expandArguments(argc, argv, expanded)) {
        if (expanded.problem != ARGUMENTS_FINE) return argumentsOverflow(state, expanded.problem);
        argc = expanded.count;
        argv = expanded.arguments;
    }
    int status = readOptions(state, argc, argv, options);
    if (status >= 0) return status;
    options.checkOnly = checkOnly;
    if (checkOnly && (options.decode || options.disassemble)) return STATUS_TROUBLE;
    if (options.decode) return decodeWords(state);
    options.severalFiles = argc - optind > 1;
    status = checkDerivedNames(state, options, argc, argv);
    if (status >= 0) return status;
    if (!checkRunFiles(state, options, argc, argv)) return STATUS_TROUBLE;
    // A reset empties the table of the run's names without touching its
    // entries: each FILE's run looks the later FILEs' outputs up there.
    const std::int32_t runNameCount = state.runNames.count;
    status = STATUS_CLEAN;
    bool stop = false;
    DiagnosticDocument document{options.diagnosticsFormat, 0};
    beginDiagnosticDocument(state, document, ORVEXASM_VERSION);
    // A set NO_COLOR turns automatic colour off (no-color.org); an empty one
    // does not.
    const char* noColour = std::getenv("NO_COLOR");
    bool colourAllowed = noColour == nullptr || noColour[0] == '\0';
    for (int i = optind; i < argc && !stop; ++i) {
        resetState(state, in, out, err);
        state.runNames.count = runNameCount;
        state.mode = MODE_COMMAND_LINE;
        state.echo = options.verbose;
        state.warnings = options.warnings;
        bool text = options.diagnosticsFormat == DIAGNOSTICS_TEXT;
        bool terminal = state.console.errIsTerminal;
        state.diagnosticsFormat = options.diagnosticsFormat;
        state.colourDiagnostics = text && (options.colour == COLOUR_ALWAYS ||
                                           (options.colour == COLOUR_AUTO && terminal && colourAllowed));
        state.showSourceLines = text && terminal;
        state.extended = options.extended;
        state.includeFolders = options.includeFolders;
        state.includeFolderCount = options.includeFolderCount;
        state.definitions = options.definitions;
        state.definitionCount = options.definitionCount;
        state.definitionPlaces = options.definitionPlaces;
        int fileStatus = options.disassemble ? disassembleOne(state, options, argv[i], argc - optind > 1)
                                             : assembleFile(state, options, argv, i, stop);
        if (fileStatus > status) status = fileStatus;
        addDiagnosticRecords(state, document);
    }
    endDiagnosticDocument(state, document);
    return status;
}
}  // namespace

int runCommandLine(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                   std::FILE* err) {
    return runCommandLineFor(state, argc, argv, in, out, err, false);
}

int checkCommandLine(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                     std::FILE* err) {
    return runCommandLineFor(state, argc, argv, in, out, err, true);
}

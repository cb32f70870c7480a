// The fuzz target: one whole assembly per input, in this process.
//
// The input bytes become the source file prog.asm in a private temporary
// directory, which the process makes its current directory on the first
// input. The console answers are fixed: the name "prog", then end of input,
// so every pause returns at once. The console output goes to /dev/null.
// Each input runs on a freshly reset state, and everything the run wrote is
// removed before the next one; the directory goes when the process ends.
//
// Each input runs a second time behind a comment line long enough to put
// the end of the reader's first buffer into the middle of the input.
//
// Every clean input also runs in the extended language, which must read it
// to the same files; and every input runs in the extended language beside a
// small set of files to include, some of which include each other in a
// cycle, one another 9 deep, or themselves, with -I, -D and -MD: the run
// must end (no hang, however deep the cycle), its listing rows must be the
// rows read, and its Make rule must name the files it included.
//
// Besides the sanitizers, the target checks what a run must always leave:
// exit status 0, the source unchanged, a consistent line map and symbol
// table, a listing whose every line ends in CR LF and whose rows match the
// lines read, and a program-memory file exactly when no error was counted,
// well formed and holding the words that the listing shows. After a clean
// run it also writes every program-memory format (XDC, $readmemh, COE, MIF,
// Verilog, VHDL, and the UCF and hex image again) and reads each back with
// the independent readers of tests/support: each holds the listing's words,
// never-written slots as the dialogue's file shows them; and the dialogue's
// file, disassembled and assembled again, comes out byte for byte the same.
// A broken promise aborts, so the fuzzer keeps the input as a finding.
//
// Built twice: with libFuzzer (LLVMFuzzerTestOneInput is its entry), and
// with replay_main.cpp as a plain program that runs every file it is given.
// The current directory changes on the first input, so give the fuzzer
// absolute paths for its corpus and artifacts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "control/command_line.h"
#include "control/dialogue.h"
#include "disassembler/disassemble.h"
#include "output/memory_formats.h"
#include "sandbox.h"
#include "support/program_reader.h"

namespace {

AssemblyState state;  // a few hundred kilobytes: static, not on the stack
AssemblyState again;  // the disassembly and the second assembly, apart from the first
AssemblyState rule;   // the runs of the compatibility rule, apart from the first

using fuzz::broken;
using fuzz::check;

struct Sandbox {
    std::FILE* answers;  // what the user types: "prog", then end of input
    std::FILE* sink;     // the console output
};

const char* const OutputNames[] = {"prog.txt", "prog.ucf", "prog.orx"};
// What the format writers write, besides the dialogue's files.
const char* const FormatBase = "formats";
const char* const FormatNames[] = {"formats.ucf", "formats.orx", "formats.xdc", "formats.mem",
                                   "formats.coe", "formats.mif", "formats.v", "formats.vhd"};

// The files an input may include ("a.inc" and so on, in any nesting), with
// their text: a cycle, a chain deeper than the bound, one that includes
// itself, conditionals left open.
struct IncludedFile {
    const char* name;
    const char* text;
};
constexpr IncludedFile IncludedFiles[] = {
    {"a.inc", "a: NOP\n.INCLUDE \"b.inc\"\n@x: JMP @x\n"},
    {"b.inc", ".IFDEF ON\n.INCLUDE \"a.inc\"\n.ELSE\nLDL R1, 1\n.ENDIF\n"},
    {"self.inc", ".INCLUDE \"self.inc\"\n"},
    {"open.inc", ".IFNDEF ON\nNOP\n"},
    {"d1.inc", ".INCLUDE \"d2.inc\"\n"}, {"d2.inc", ".INCLUDE \"d3.inc\"\n"},
    {"d3.inc", ".INCLUDE \"d4.inc\"\n"}, {"d4.inc", ".INCLUDE \"d5.inc\"\n"},
    {"d5.inc", ".INCLUDE \"d6.inc\"\n"}, {"d6.inc", ".INCLUDE \"d7.inc\"\n"},
    {"d7.inc", ".INCLUDE \"d8.inc\"\n"}, {"d8.inc", ".INCLUDE \"d9.inc\"\n"},
    {"d9.inc", ".INCLUDE \"prog.asm\"\nNOP\n"},
    // Macros: one that counts down through a conditional, one that calls
    // itself twice, one whose expansion includes a file that calls it, and
    // a definition left open.
    {"m.inc", ".MACRO DOWN n\n.IF \\n > 0\nNOP\nDOWN \\n-1\n.ENDIF\n.ENDM\n"
              ".MACRO SELF\nSELF\nSELF\n.ENDM\n"
              ".MACRO PUT a, b\n@l: LDL \\a, \\b\nJMP @l\nDW \\@\n.INCLUDE \"m2.inc\"\n.ENDM\n"},
    {"m2.inc", "PUT R1, (1, 2)\n"},
    {"openm.inc", ".MACRO OPEN x\nNOP \\x\n"},
};

// Everything a run may leave in the sandbox.
const char* const LeftFiles[] = {"prog.asm",    "prog.txt",    "prog.ucf",    "prog.orx",
                                 "formats.ucf", "formats.orx", "formats.xdc", "formats.mem",
                                 "formats.coe", "formats.mif", "formats.v",   "formats.vhd",
                                 "prog.d",      "a.inc",       "b.inc",       "self.inc",
                                 "open.inc",    "d1.inc",      "d2.inc",      "d3.inc",
                                 "d4.inc",      "d5.inc",      "d6.inc",      "d7.inc",
                                 "d8.inc",      "d9.inc",      "m.inc",       "m2.inc",
                                 "openm.inc"};

Sandbox setUpSandbox() {
    fuzz::enterSandbox("fuzz_assembly", LeftFiles);
    Sandbox box;
    box.answers = std::tmpfile();
    box.sink = std::fopen("/dev/null", "wb");
    if (box.answers == nullptr || box.sink == nullptr) broken("cannot open the console files");
    std::fputs("prog\n", box.answers);
    std::fflush(box.answers);
    for (const IncludedFile& included : IncludedFiles) {
        std::FILE* file = std::fopen(included.name, "wb");
        if (file == nullptr || std::fputs(included.text, file) < 0 || std::fclose(file) != 0) {
            broken("cannot write the files to include");
        }
    }
    return box;
}

std::string readWhole(const char* name, bool& exists) {
    std::string bytes;
    std::FILE* file = std::fopen(name, "rb");
    exists = file != nullptr;
    if (file == nullptr) return bytes;
    char chunk[1 << 16];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    std::fclose(file);
    return bytes;
}

// Counts the lines of a file whose every line must end in CR LF, with no CR
// or LF anywhere else; returns -1 when that does not hold.
long countCrlfLines(const std::string& bytes) {
    long lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return -1;
            ++lines;
            ++i;
        } else if (bytes[i] == '\n') {
            return -1;
        }
    }
    if (!bytes.empty() && bytes.back() != '\n') return -1;
    return lines;
}

std::string summaryLine() {
    return std::to_string(state.errorCount) + " errors, " + std::to_string(state.symbols.symbolCount) +
           " symbols used, " + std::to_string(state.paddr) + " instructions.";
}

void checkState() {
    check(state.errorCount >= 0, "errorCount is negative");
    check(state.symbols.symbolCount >= 0 && state.symbols.symbolCount <= MAX_SYMBOL, "symbolCount out of range");
    check(state.lineLength >= 0 && state.lineLength <= LINE_TEXT_SIZE, "lineLength out of range");
    check(state.paddr >= 0, "paddr is negative");
    check(state.symbols.symbolKinds[0] == UNDEF && state.symbols.symbolValues[0] == 0 &&
              state.symbols.symbolNameLengths[0] == 0,
          "symbol 0 was used");
    int mappedLines = state.lineNumber < LINE_MAP_SIZE ? state.lineNumber : LINE_MAP_SIZE - 1;
    for (int line = 1; line <= mappedLines; ++line) {
        int words = state.lineMap.lineWords[line];
        int address = state.lineMap.lineAddress[line];
        check(words >= 0 && words <= 2, "a line stored more than two words");
        check((address == -1) == (words == 0), "line address and word count disagree");
        check(words == 0 || (address >= 0 && address + words <= IMAGE_SIZE),
              "a line stored words outside the image");
    }
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The value of `count` upper-case hex digits at `pos`, most significant first.
std::uint32_t hexAt(const std::string& text, std::size_t pos, int count) {
    check(pos + static_cast<std::size_t>(count) <= text.size(), "a hex field is cut short");
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + static_cast<std::size_t>(i)];
        check(isUpperHex(c), "a hex field holds a character that is no upper-case hex digit");
        value = 16 * value + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

struct ListedWord {
    std::uint32_t address;
    std::uint32_t word;
};

// Checks the listing's shape against the state and returns the address and
// word of every row that shows them.
std::vector<ListedWord> checkListing() {
    bool exists = false;
    std::string listing = readWhole("prog.txt", exists);
    check(exists, "no listing was written");
    long lines = countCrlfLines(listing);
    check(lines >= 0, "a listing line does not end in CR LF");

    long expected = 4 + state.lineNumber + 2 + state.symbols.symbolCount + 1;
    int mappedLines = state.lineNumber < LINE_MAP_SIZE ? state.lineNumber : LINE_MAP_SIZE - 1;
    for (int line = 1; line <= mappedLines; ++line) {
        if (state.lineMap.lineWords[line] == 2) ++expected;
    }
    check(lines == expected, "the listing rows do not match the lines of the first pass");

    std::size_t pos = listing.find("\r\n") + 2;
    std::string summary = summaryLine() + "\r\n";
    check(listing.compare(pos, summary.size(), summary) == 0,
          "the listing summary line differs from the counters");

    // The rows run from the column header to the empty line before the
    // symbol header; a row is never empty.
    const std::string header = "\r\nLine Addr  Inst Source\r\n";
    pos = listing.find(header, pos);
    check(pos != std::string::npos, "the listing has no column header");
    pos += header.size();
    std::vector<ListedWord> listed;
    for (;;) {
        std::size_t end = listing.find("\r\n", pos);
        check(end != std::string::npos, "the listing rows do not end");
        if (end == pos) break;
        std::string row = listing.substr(pos, end - pos);
        check(row.size() >= 15, "a listing row is shorter than its columns");
        if (row.compare(5, 10, "          ") != 0) {
            check(row.compare(9, 2, ": ") == 0, "a listing row has a broken address column");
            listed.push_back({hexAt(row, 5, 4), hexAt(row, 11, 4)});
        }
        pos = end + 2;
    }
    check(listing.compare(pos, 29, "\r\nSym  Type  Hex. Dec. Name\r\n") == 0,
          "the symbol dump does not follow the rows");
    return listed;
}

// The words of the dialogue's program-memory files, read by the test
// support's strict readers: a fault in the file breaks the promise.
std::vector<std::uint32_t> wordsOf(const std::vector<std::uint16_t>& words, const std::string& fault,
                                   const char* promise) {
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_assembly: %s\n", fault.c_str());
        broken(promise);
    }
    return std::vector<std::uint32_t>(words.begin(), words.end());
}

std::vector<std::uint32_t> readBlockRamFile(const std::string& file, int blocks) {
    program_reader::BlockRamFile ram = program_reader::readBlockRamFile(file);
    std::vector<std::uint32_t> words = wordsOf(ram.words, ram.fault, "the block RAM file is malformed");
    check(ram.blocks == blocks, "the block RAM file has another layout");
    return words;
}

std::vector<std::uint32_t> readHexImage(const std::string& file) {
    check(file.size() == 4 * static_cast<std::size_t>(state.paddr) + 8,
          "the hex image file has the wrong length");
    program_reader::HexImage image = program_reader::readHexImage(file);
    std::vector<std::uint32_t> words = wordsOf(image.words, image.fault, "the hex image file is malformed");
    for (std::size_t address = IMAGE_SIZE; address < words.size(); ++address) {
        check(words[address] == 0x8000, "an address beyond the image does not read 8000");
    }
    return words;
}

// The program-memory file is there exactly when no error was counted and the
// memory size names one, and it holds the words that the listing shows.
void checkProgramMemoryFile(const std::vector<ListedWord>& listed) {
    bool ucf = false;
    bool orx = false;
    std::string blockRam = readWhole("prog.ucf", ucf);
    std::string hexImage = readWhole("prog.orx", orx);
    std::vector<std::uint32_t> words;
    if (state.errorCount != 0) {
        check(!ucf && !orx, "a program-memory file was written despite errors");
        return;
    }
    switch (state.romsize) {
    case 0:
        check(orx && !ucf, "the hex image file is missing");
        words = readHexImage(hexImage);
        break;
    case 1:
    case 2:
    case 4:
        check(ucf && !orx, "the block RAM file is missing");
        check(countCrlfLines(blockRam) == (state.romsize == 1   ? 66
                                           : state.romsize == 2 ? 132
                                                                : 262),
              "the block RAM file has the wrong number of lines");
        words = readBlockRamFile(blockRam, state.romsize);
        break;
    default:
        check(!ucf && !orx, "a program-memory file was written for an invalid memory size");
        return;
    }
    for (const ListedWord& row : listed) {
        if (row.address < words.size()) {
            check(words[row.address] == row.word,
                  "the program-memory file and the listing show different words");
        }
    }
}

TextChannel formatChannel;  // static, like the state: it holds a buffer

// Every format written with its writer and read back independently: each
// holds the words of the memory that PRAM selects, as the listing shows them
// and as the dialogue's own file holds them.
void checkMemoryFormats(const std::vector<ListedWord>& listed) {
    namespace reader = program_reader;
    int depth = memoryDepth(state.romsize);
    std::vector<std::uint16_t> words(static_cast<std::size_t>(depth));
    for (int address = 0; address < depth; ++address) {
        words[static_cast<std::size_t>(address)] = address < state.paddr ? 0x8000 : 0;
    }
    for (const ListedWord& row : listed) {
        if (row.address < words.size()) words[row.address] = static_cast<std::uint16_t>(row.word);
    }
    bool exists = false;
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        check(createForWriting(formatChannel, FormatBase, 7, MemoryFormatTable[format].extension),
              "cannot create a format file");
        bool written = writeMemoryText(state, formatChannel, static_cast<MemoryFormat>(format),
                                       DEFAULT_INSTANCE, "prog_rom");
        closeChannel(formatChannel);
        std::string bytes = readWhole(FormatNames[format], exists);
        unlink(FormatNames[format]);
        check(written == (!MemoryFormatTable[format].needsBlockRamLayout || hasBlockRamLayout(state.romsize)),
              "a format writer refused a memory size it serves, or took one it does not");
        if (!written) {
            check(bytes.empty(), "a refused format wrote something");
            continue;
        }
        reader::MemoryFile file;
        switch (static_cast<MemoryFormat>(format)) {
        case MF_UCF: {
            bool ucf = false;
            check(bytes == readWhole("prog.ucf", ucf) && ucf,
                  "the UCF writer's text differs from the dialogue's file");
            continue;
        }
        case MF_ORX: {
            reader::HexImage image = reader::readHexImage(bytes);
            check(image.fault.empty(), "the hex image text is malformed");
            for (std::size_t address = 0; address < image.words.size() && address < words.size(); ++address) {
                check(image.words[address] == words[address], "the hex image text holds other words");
            }
            continue;
        }
        case MF_XDC: file = reader::readXdcFile(bytes); break;
        case MF_MEM: file = reader::readMemFile(bytes); break;
        case MF_COE: file = reader::readCoeFile(bytes); break;
        case MF_MIF: file = reader::readMifFile(bytes); break;
        case MF_VERILOG: file = reader::readVerilogRom(bytes); break;
        case MF_VHDL: file = reader::readVhdlRom(bytes); break;
        case MF_AUTO: continue;  // no format of its own
        }
        if (!file.fault.empty()) {
            std::fprintf(stderr, "fuzz_assembly: %s: %s\n", MemoryFormatTable[format].name,
                         file.fault.c_str());
            broken("a program-memory format is malformed");
        }
        check(file.words == words, "a program-memory format holds other words than the listing");
    }
}

// The program-memory file of a clean run, disassembled into the source and
// assembled again, must come out the same.
void checkRoundTrip(const Sandbox& box) {
    const char* name = nullptr;
    bool exists = false;
    std::string before;
    for (const char* candidate : {"prog.ucf", "prog.orx"}) {
        std::string bytes = readWhole(candidate, exists);
        if (exists) {
            name = candidate;
            before = bytes;
        }
    }
    if (name == nullptr) return;
    resetState(again, box.answers, box.sink, box.sink);
    check(createPathForWriting(again.workFile, "prog.asm"), "cannot write the disassembly");
    int status = disassembleFile(again, name, nullptr, again.workFile, false);
    closeChannel(again.workFile);
    check(status == 0, "the program-memory file of a clean run does not disassemble");
    for (const char* output : OutputNames) unlink(output);
    std::rewind(box.answers);
    resetState(again, box.answers, box.sink, box.sink);
    check(runDialogue(again) == 0 && again.errorCount == 0,
          "the disassembly does not assemble without errors");
    check(readWhole(name, exists) == before && exists,
          "the disassembly does not assemble to the same program-memory file");
}

// The same source on the command line, `orvexasm prog.asm`: the same files,
// byte for byte, the same error count, and the exit status that goes with it.
void checkCommandLine(const Sandbox& box) {
    std::string before[std::size(OutputNames)];
    bool existed[std::size(OutputNames)];
    for (std::size_t i = 0; i < std::size(OutputNames); ++i) {
        before[i] = readWhole(OutputNames[i], existed[i]);
        unlink(OutputNames[i]);
    }
    std::int32_t errors = state.errorCount;
    bool layout = state.romsize == 0 || state.romsize == 1 || state.romsize == 2 ||
                  state.romsize == 4;
    static char program[] = "orvexasm";
    static char file[] = "prog.asm";
    char* argv[] = {program, file, nullptr};
    int status = runCommandLine(state, 2, argv, box.answers, box.sink, box.sink);
    // A source that opens with .EXTENDED is read in the extended language on
    // the command line, and in base by the dialogue.
    if (state.extended) return;
    check(state.errorCount == errors + (errors == 0 && !layout ? 1 : 0),
          "the command line counted other errors than the dialogue");
    check(status == (errors == 0 && layout ? 0 : 1),
          "the command line ended with the wrong exit status");
    for (std::size_t i = 0; i < std::size(OutputNames); ++i) {
        bool exists = false;
        std::string after = readWhole(OutputNames[i], exists);
        check(exists == existed[i] && after == before[i],
              "the command line wrote other files than the dialogue");
    }
}

// The extended language's compatibility rule: a source that is clean in base
// (no error, no warning) assembles with --extended to the same listing, its
// title aside, and the same program-memory file, clean as well.
void checkCompatibility(const Sandbox& box) {
    static char program[] = "orvexasm";
    static char werror[] = "-Werror";
    static char extended[] = "--extended";
    static char file[] = "prog.asm";
    char* base[] = {program, werror, file, nullptr};
    if (runCommandLine(rule, 3, base, box.answers, box.sink, box.sink) != 0) return;
    std::string before[std::size(OutputNames)];
    bool existed[std::size(OutputNames)];
    for (std::size_t i = 0; i < std::size(OutputNames); ++i) {
        before[i] = readWhole(OutputNames[i], existed[i]);
        unlink(OutputNames[i]);
    }
    char* both[] = {program, werror, extended, file, nullptr};
    int status = runCommandLine(rule, 4, both, box.answers, box.sink, box.sink);
    check(status == 0 && rule.errorCount == 0, "a clean source has errors in the extended language");
    for (std::size_t i = 0; i < std::size(OutputNames); ++i) {
        bool exists = false;
        std::string after = readWhole(OutputNames[i], exists);
        if (i == 0) {
            // The listing's title names the language.
            before[0].erase(0, before[0].find('\r'));
            after.erase(0, after.find('\r'));
        }
        check(exists == existed[i] && after == before[i],
              "a clean source gives other files in the extended language");
    }
}

// The input in the extended language beside the files to include: the run
// ends with errors or none, never trouble; its listing has a row for every
// row read, between balanced marker rows; with no error, its Make rule names
// each file it included.
void checkStructure(const Sandbox& box) {
    static char program[] = "orvexasm";
    static char extended[] = "--extended";
    static char define[] = "-DON=2";
    static char folder[] = "-I.";
    static char rule[] = "-MD";
    static char file[] = "prog.asm";
    char* argv[] = {program, extended, define, folder, rule, file, nullptr};
    int status = runCommandLine(again, 6, argv, box.answers, box.sink, box.sink);
    check(status == 0 || status == 1, "an extended run with included files ended in trouble");
    check(status == 0 || !std::filesystem::exists("prog.d"), "a Make rule after errors");
    bool exists = false;
    std::string listing = readWhole("prog.txt", exists);
    check(exists, "an extended run with included files wrote no listing");
    std::size_t at = listing.find("Line Addr  Inst Source\r\n");
    check(at != std::string::npos, "the listing has no column header");
    at += 24;
    std::int32_t rows = 0;
    int depth = 0;
    while (at < listing.size() && listing.compare(at, 2, "\r\n") != 0) {
        std::size_t end = listing.find("\r\n", at);
        check(end != std::string::npos, "a listing row does not end in CR LF");
        if (listing.compare(at, 4, ">>> ") == 0) {
            ++depth;
        } else if (listing.compare(at, 4, "<<< ") == 0) {
            check(--depth >= 0, "a marker row closes no included file");
        } else if (listing.compare(at, 5, "     ") != 0) {
            ++rows;
        }
        at = end + 2;
    }
    check(depth == 0, "the listing leaves an included file open");
    check(rows == again.lineNumber, "the listing's rows are not the rows read");
    check(again.structure.depth == 0 && again.structure.conditionCount >= 0, "the chain of includes stayed open");
    if (status == 0 && again.structureInUse) {
        std::string made = readWhole("prog.d", exists);
        for (int i = 0; i < again.structure.fileCount; ++i) {
            check(made.find(std::string(" ") + again.structure.files[i].path) != std::string::npos,
                  "the Make rule leaves out an included file");
        }
    }
    unlink("prog.d");
}

// One whole run on `source`, with every check; removes the files afterwards.
// `formats`: write and check every program-memory format too, and the
// round trip through the disassembler.
void assembleAndCheck(const Sandbox& box, const std::string& source, bool formats) {
    std::FILE* file = std::fopen("prog.asm", "wb");
    if (file == nullptr) broken("cannot write the source file");
    if (!source.empty() && std::fwrite(source.data(), 1, source.size(), file) != source.size()) {
        broken("cannot write the source file");
    }
    if (std::fclose(file) != 0) broken("cannot write the source file");

    std::rewind(box.answers);
    resetState(state, box.answers, box.sink, box.sink);
    int status = runDialogue(state);
    check(status == 0, "the run did not end with exit status 0");

    checkState();
    std::vector<ListedWord> listed = checkListing();
    checkProgramMemoryFile(listed);
    if (formats && state.errorCount == 0) checkMemoryFormats(listed);

    bool exists = false;
    check(readWhole("prog.asm", exists) == source && exists, "the source file was changed");
    checkCommandLine(box);
    checkCompatibility(box);
    if (formats) checkRoundTrip(box);
    checkStructure(box);

    for (const char* name : OutputNames) unlink(name);
    unlink("prog.asm");
}

// What a run made of the source, for comparing two runs.
struct Outcome {
    std::int32_t errorCount;
    std::int32_t symbolCount;
    std::int32_t paddr;
    std::int32_t romsize;
    std::int32_t lineNumber;
    std::int32_t lineAddress[LINE_MAP_SIZE];
    std::int32_t lineWords[LINE_MAP_SIZE];
    std::uint16_t words[IMAGE_SIZE];
};

Outcome plain;  // static, like the state

void keepOutcome(Outcome& outcome) {
    outcome.errorCount = state.errorCount;
    outcome.symbolCount = state.symbols.symbolCount;
    outcome.paddr = state.paddr;
    outcome.romsize = state.romsize;
    outcome.lineNumber = state.lineNumber;
    std::memcpy(outcome.lineAddress, state.lineMap.lineAddress, sizeof outcome.lineAddress);
    std::memcpy(outcome.lineWords, state.lineMap.lineWords, sizeof outcome.lineWords);
    std::memcpy(outcome.words, state.image.words, sizeof outcome.words);
}

// The same source behind one comment line: everything is as before, one line
// further down.
void checkShiftedByOneLine(const Outcome& before) {
    check(state.lineNumber == before.lineNumber + 1 && state.errorCount == before.errorCount &&
              state.symbols.symbolCount == before.symbolCount && state.paddr == before.paddr &&
              state.romsize == before.romsize,
          "a comment line in front of the source changed the run");
    for (int line = 1; line <= before.lineNumber; ++line) {
        check(state.lineMap.lineAddress[line + 1] == before.lineAddress[line] &&
                  state.lineMap.lineWords[line + 1] == before.lineWords[line],
              "a comment line in front of the source changed the line map");
    }
    check(std::memcmp(state.image.words, before.words, sizeof before.words) == 0,
          "a comment line in front of the source changed the program");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox box = setUpSandbox();
    std::string source(reinterpret_cast<const char*>(data), size);
    assembleAndCheck(box, source, true);

    // The source is read in buffers of CHANNEL_BUFFER_SIZE bytes, and inputs
    // are mostly shorter than that. So each input runs a second time behind a
    // comment line that puts the end of the first buffer into the middle of
    // the input: a line end, a CR LF pair or a Ctrl-Z split across two
    // buffers must read as in one piece.
    if (size + 2 > static_cast<std::size_t>(CHANNEL_BUFFER_SIZE)) return 0;
    keepOutcome(plain);
    std::size_t padding = static_cast<std::size_t>(CHANNEL_BUFFER_SIZE) - size / 2;
    std::string comment(padding - 1, '-');
    comment.front() = ';';
    // The formats come from the same words: they were checked on the first run.
    assembleAndCheck(box, comment + "\n" + source, false);
    // Lines past the line map are not assembled, so a shift changes those.
    if (plain.lineNumber < LINE_MAP_SIZE - 1) checkShiftedByOneLine(plain);
    return 0;
}

// The program-memory files for the tool flows around the assembler: the
// dialogue's UCF file and hex image, and XDC properties, a $readmemh file, a
// COE file, a MIF, and ROMs in Verilog and VHDL. Each content writer writes
// a whole file's text, in one buffered pass over the words, on a channel
// that its caller has opened and will close; naming and creating the files
// is the caller's part.
//
// Every writer reads the words through programWord (state/state.h), so all
// files show the same words, the ones the listing shows.
#pragma once

#include <cstdint>

#include "state/state.h"

enum MemoryFormat : std::uint8_t {
    MF_UCF,
    MF_ORX,
    MF_XDC,
    MF_MEM,
    MF_COE,
    MF_MIF,
    MF_VERILOG,
    MF_VHDL,
};

struct MemoryFormatEntry {
    const char* name;       // as the user types it
    const char* extension;  // of the file, the dot included
    bool needsBlockRamLayout;  // only for a PRAM of 1, 2 or 4 block RAMs
};

// ORDER: the rows follow MemoryFormat.
constexpr MemoryFormatEntry MemoryFormatTable[] = {
    // name       extension  layout
    {"ucf",       ".ucf",    true},
    {"orx",       ".orx",    false},
    {"xdc",       ".xdc",    true},
    {"mem",       ".mem",    false},
    {"coe",       ".coe",    false},
    {"mif",       ".mif",    false},
    {"verilog",   ".v",      false},
    {"vhdl",      ".vhd",    false},
};
constexpr int MEMORY_FORMAT_COUNT = MF_VHDL + 1;
static_assert(sizeof MemoryFormatTable / sizeof MemoryFormatTable[0] == MEMORY_FORMAT_COUNT);

// The format whose name is the `length` characters at `name` (exactly, case
// and all), or -1.
int findMemoryFormat(const char* name, int length);

// The instance name of the block RAMs that the dialogue's UCF file names.
constexpr const char* DEFAULT_INSTANCE = "pgmram";

// ---------------------------------------------------------------- the depth

constexpr int BLOCK_RAM_WORDS = 1024;  // 16-bit words one block RAM holds

// The words of the memory that PRAM selects: PRAM x 1024, at most the
// image's IMAGE_SIZE (PRAM 0, and 4 and above, give 4096; PRAM 3 gives 3072).
int memoryDepth(const AssemblyState& state);
// The address bits the memory needs: 10, 11 or 12.
int memoryAddressBits(const AssemblyState& state);
// PRAM 1, 2 and 4 lay the memory out in block RAMs (the UCF and XDC files).
inline bool hasBlockRamLayout(std::int32_t romsize) {
    return romsize == 1 || romsize == 2 || romsize == 4;
}

// ---------------------------------------------------------------- names

// An instance name or hierarchical path that the UCF file can quote and the
// XDC file can brace: printable characters other than blanks, '"', '\', '{'
// and '}', at least one.
bool isLegalInstanceName(const char* name);

// The longest module or entity name taken: a prefix, a file name of 255
// bytes and "_rom".
constexpr int HDL_NAME_SIZE = 6 + 255 + 4;

// A name that both a Verilog-2001 module and a VHDL-93 entity can carry: a
// letter, then letters, digits and single underscores, not ending in one; not
// a reserved word of Verilog (case-sensitively) or of VHDL (in any case), nor
// one of the names the ROM files use themselves (clk, addr, data, words ...,
// in any case); at most HDL_NAME_SIZE characters.
bool isLegalHdlName(const char* name);

// The default module name for a source: its file name without folder ("/"
// or "\") and without the last extension, each run of characters other than
// letters and digits turned into one "_" (none at either end), "orvex_" in
// front when that leaves a digit first, "program" when it leaves nothing, and
// "_rom" after it. Writes it NUL-terminated into `out` (HDL_NAME_SIZE + 1
// characters) and returns its length; too long a file name is cut.
int defaultHdlName(const char* sourceName, char* out);

// ---------------------------------------------------------------- writers

// XDC properties for the block RAMs of PRAM 1, 2 or 4 (romsize must be one
// of them; writeMemoryText checks): the INIT values of the UCF file, as
// "set_property INIT_00 256'h... [get_cells {pgmram0}]" lines. `instance`
// replaces "pgmram" (a hierarchical path may stand there).
void writeXdcText(const AssemblyState& state, TextChannel& channel, const char* instance);
// One word per line as 4 hex digits, memoryDepth lines and nothing else:
// what $readmemh reads.
void writeMemText(const AssemblyState& state, TextChannel& channel);
// A COE file for a block memory generator: radix 16 and the vector of words.
void writeCoeText(const AssemblyState& state, TextChannel& channel);
// A MIF: WIDTH, DEPTH, hex radixes and the content, runs of equal words as
// address ranges.
void writeMifText(const AssemblyState& state, TextChannel& channel);
// A Verilog-2001 module `moduleName` with ports clk, addr and data: the
// words in an initial block, read synchronously so that synthesis infers
// block RAM.
void writeVerilogText(const AssemblyState& state, TextChannel& channel, const char* moduleName);
// The same as a VHDL-93 entity `entityName` with a constant array.
void writeVhdlText(const AssemblyState& state, TextChannel& channel, const char* entityName);

// Writes `format` with the writer above (UCF and hex image from their own
// modules). Returns false, having written nothing, for a format that needs a
// block RAM layout when romsize has none.
bool writeMemoryText(const AssemblyState& state, TextChannel& channel, MemoryFormat format,
                     const char* instance, const char* hdlName);

// The file that a memory size selects, as the dialogue writes it: the hex
// image for PRAM 0, the UCF file for 1, 2 or 4 block RAMs; -1 for the
// sizes that have no file layout.
int autoMemoryFormat(std::int32_t romsize);

// Creates the file at `path` and writes `format` into it, the one file
// writer of both modes. A file that cannot be created is reported through
// reportRunProblem and the reason; the format's layout must fit romsize.
void writeMemoryFile(AssemblyState& state, MemoryFormat format, const char* path,
                     const char* instance, const char* hdlName);

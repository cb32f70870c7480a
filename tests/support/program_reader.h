// Readers for the files a run writes, used by the tests to turn them back
// into program words.
//
// They are written from the description of the file formats alone and share
// no code with the writers in src/output: a digit-order or field-order fault
// in a writer then shows as a word that differs from the listing, instead of
// being undone by the same fault in the reader.
//
// Each reader checks the form of the whole file strictly (every line, every
// line end, upper-case digits, no trailing bytes) and names the first fault
// it meets; the words are only meaningful when the fault is empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace program_reader {

// A UCF block RAM file: the blocks it initialises (1, 2 or 4) and the words
// of the whole program memory they make up (1024, 2048 or 4096).
struct BlockRamFile {
    int blocks = 0;
    std::vector<std::uint16_t> words;
    std::string fault;
};
BlockRamFile readBlockRamFile(const std::string& bytes);

// A hex image file: the words from address 0 up, with the checksum checked.
struct HexImage {
    std::vector<std::uint16_t> words;
    std::string fault;
};
HexImage readHexImage(const std::string& bytes);

// The files of the other tool flows. Each gives the words of the whole
// memory, from address 0 up; `fault` as above.
struct MemoryFile {
    std::vector<std::uint16_t> words;
    std::string fault;
    int blocks = 0;       // XDC: the block RAMs the properties set (1, 2 or 4)
    int addressBits = 0;  // Verilog and VHDL: the width of the addr port
    std::string name;     // Verilog and VHDL: the module or entity
};
// XDC properties: a comment line, then per block RAM 64 lines
// "set_property INIT_xx 256'h<64 digits> [get_cells {<instance>}]" with the
// block number after `instance` when there are several.
MemoryFile readXdcFile(const std::string& bytes, const std::string& instance = "pgmram");
// A $readmemh file: one word of 4 digits per line, nothing else.
MemoryFile readMemFile(const std::string& bytes);
// A COE file: comment lines, "memory_initialization_radix=16;",
// "memory_initialization_vector=", then one word per line, each followed by
// "," and the last by ";".
MemoryFile readCoeFile(const std::string& bytes);
// A MIF: comment lines, WIDTH=16; DEPTH=n; ADDRESS_RADIX=HEX; DATA_RADIX=HEX;
// CONTENT BEGIN, entries "    AAA : WWWW;" or "    [AAA..BBB] : WWWW;" that
// cover every address once, in order, with runs of equal words joined into
// ranges, and END;.
MemoryFile readMifFile(const std::string& bytes);
// The ROMs: the lines that hold the words ("        words[N'hAAA] = 16'hWWWW;"
// and "        16#AAA# => x"WWWW","), every address once and in order, in
// the shape the files have around them.
MemoryFile readVerilogRom(const std::string& bytes);
MemoryFile readVhdlRom(const std::string& bytes);

// One address/word column of a listing, from a source row or a continuation row.
struct ListedWord {
    int line = 0;  // the source line the row belongs to
    int address = 0;
    std::uint16_t word = 0;
};

// A listing file: its summary numbers, every address/word column in file
// order, and the number of rows in the symbol dump.
struct Listing {
    int errors = -1;
    int symbols = -1;
    int instructions = -1;  // the location counter after the first pass
    int sourceRows = 0;
    std::vector<ListedWord> words;
    int symbolRows = 0;
    std::string fault;
};
Listing readListing(const std::string& bytes);

}  // namespace program_reader

// The image of a program memory that every format speaks: the writers take
// one and the readers return one, so a file is a function of the image and
// never of the assembler's state. makeMemoryImage (formats/formats.h) makes
// it from the state.
#pragma once

#include <cstdint>

#include "formats/format_list.h"
#include "state/state.h"

constexpr int BLOCK_RAM_WORDS = 1024;  // 16-bit words one block RAM holds
constexpr int MAX_BLOCK_RAMS = 4;
constexpr int MEMORY_INSTANCE_SIZE = 255;  // characters kept of a block RAM instance name
// An --instance list: one path per block RAM, comma-separated.
constexpr int INSTANCE_LIST_SIZE = MAX_BLOCK_RAMS * (MEMORY_INSTANCE_SIZE + 1) - 1;
// The longest module or entity name taken: a prefix, a file name of 255
// bytes and "_rom".
constexpr int HDL_NAME_SIZE = 6 + 255 + 4;
// The longest hex image the assembler writes: an ORG or DS on the last
// address of the image can leave the location counter 65535 further up.
constexpr std::int32_t HEX_IMAGE_MAX_WORDS = (IMAGE_SIZE - 1) + 65535;

struct MemoryImage {
    MemoryFormat format;  // the format read, or the one the image was made for
    // The memory size selector: the source's PRAM when writing; when
    // reading, 0 for a hex image, the block RAMs (1, 2 or 4) of a UCF or XDC
    // file, the depth in 1024-word blocks (rounded up) otherwise.
    std::int32_t pram;
    // How many words the file spans: the memory's depth (PRAM x 1024, at
    // most IMAGE_SIZE), or for the hex image its word count, which can run
    // past the image (the words there are 8000). When reading: DEPTH for a
    // MIF, the number of words of a COE, one past the highest address given
    // for $readmemh text.
    std::int32_t depth;
    // UCF and XDC: the instance name as --instance takes it: "pgmram" for
    // pgmram0 to pgmram3, the name itself for one block, or one path per
    // block, comma-separated.
    char instance[INSTANCE_LIST_SIZE + 1];
    std::int32_t instanceLength;
    char moduleName[HDL_NAME_SIZE + 1];  // Verilog and VHDL: the module or entity
    // UCF and XDC, when reading: the file carries the header comment that
    // the writer puts there, which tells the assembler's file from the
    // user's own constraints of the same format.
    bool marked;
    std::uint16_t words[IMAGE_SIZE];
    bool given[IMAGE_SIZE];  // which addresses the file gives a word for
};

// The words of the memory that PRAM selects: PRAM x 1024, at most the
// image's IMAGE_SIZE (PRAM 0, and 4 and above, give 4096; PRAM 3 gives 3072).
int memoryDepth(std::int32_t pram);
// The address bits a memory of `depth` words needs: 10, 11 or 12.
int memoryAddressBits(std::int32_t depth);
// PRAM 1, 2 and 4 lay the memory out in block RAMs (the UCF and XDC files).
inline bool hasBlockRamLayout(std::int32_t pram) { return pram == 1 || pram == 2 || pram == 4; }

// The word at an address as every file shows it: past the image (a
// trailing ORG or DS can leave the location counter there) it reads as
// never written.
inline std::uint16_t imageWord(const MemoryImage& image, std::int32_t address) {
    return address < IMAGE_SIZE ? image.words[address] : NEVER_WRITTEN_WORD;
}

// The block RAM layout that the UCF and XDC files share, both directions: 1
// RAM of 16-bit words, 2 byte-wide RAMs or 4 nibble-wide RAMs, each given as
// 64 INIT values of 256 bits with the lowest address at the right-hand end.
// The writers take the INIT digits from formatInitData; the readers keep the
// INIT lines of the instances they may need and put the chosen layout
// together into words.
#pragma once

#include "formats/scanner.h"

constexpr int INIT_LINES_PER_BLOCK = 64;  // INIT_00 to INIT_3F per block RAM
constexpr int INIT_DATA_DIGITS = 64;      // 256 bits in hex
// Characters kept of an INIT value: "256'h" and the digits.
constexpr int INIT_VALUE_SIZE = INIT_DATA_DIGITS + 8;
constexpr int INIT_CANDIDATES = 1 + MAX_BLOCK_RAMS;  // the first name, and base0 to base3

// The 64 data digits of INIT line `lineIndex` of block `block` in the
// layout of `blocks` block RAMs (1, 2 or 4): the line's elements from the
// highest down to the lowest, each the block's field of a word, most
// significant digit first.
void formatInitData(const MemoryImage& image, int blocks, int block, int lineIndex, char* out);

// The INIT lines of one block RAM instance, as read so far.
struct InitBlock {
    char name[MEMORY_INSTANCE_SIZE + 1];
    int nameLength;
    int firstLine;  // 0 while the block has no line
    bool seen[INIT_LINES_PER_BLOCK];
    std::uint8_t digits[INIT_LINES_PER_BLOCK][INIT_DATA_DIGITS];  // leftmost digit first
};

// The instances whose INIT lines are kept: the first name met (or the one
// given), and the names of a layout of several block RAMs built on it.
struct InitBlocks {
    InitBlock block[INIT_CANDIDATES];
    int count;
    bool chosen;  // the candidates are known
    const char* given;
    char base[MEMORY_INSTANCE_SIZE + 1];
    int baseLength;
    bool haveBase;
    int listed;  // the paths of a given list of one per block; 0 for none
    // The block RAMs that the file's own comments give (those the writers
    // put there), 0 when they give none: the layout must then be whole.
    int declared;
    bool marked;  // a header comment of the writers was met
};

constexpr int LAYOUT_COMMENT_SIZE = 80;  // characters of a comment line looked at

// Reads a comment line from its '#' to the line end and notes the layout it
// gives, if it is one of the comments the UCF and XDC writers write: "# RAM
// n" (4 blocks), "# instruction LSB" or "MSB" (2), and the XDC header "#
// ORVEX program memory: N words of 16 bits ..." (N / 1024); the headers
// of the two writers mark the file as the assembler's.
void readLayoutComment(Scanner& s, InitBlocks& blocks);

// Reads "INIT_hh" into its index, or -1 when the word is another attribute.
int initIndex(const char* word, int length);

// Checks an INIT value, "256'h" (optional) and 64 hex digits, and keeps it
// for the instance when it is one of the candidates.
bool noteInitLine(Scanner& s, InitBlocks& blocks, const char* name, int nameLength, int index,
                  const char* value, int valueLength, int line);

// Puts the INIT lines of the chosen layout together into words. Block b of
// a layout of n holds bits 16/n x b up of every word; line i holds the
// 16 x n words from 16 x n x i, the lowest address at the right-hand end.
bool assembleBlocks(Scanner& s, InitBlocks& blocks, MemoryImage& memory);

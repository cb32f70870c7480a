// The readers of program-memory files: the hex image, the UCF and XDC block
// RAM files, $readmemh text, COE and MIF, each in the general syntax of its
// format (LF or CR LF, lower-case hex, the format's comments, @address lines,
// any instance names), not only in the spelling the assembler writes.
//
// The format is recognised from the content; the file name plays no part. A
// file is read in one pass through the fixed buffer of a text channel, and
// what it holds lands in a ProgramMemory record of fixed size. The first
// fault ends the reading with one "FILE:LINE: error: MESSAGE" line on the
// console's error stream; nothing is allocated, whatever the bytes.
#pragma once

#include <cstdint>

#include "state/state.h"

enum InputFormat : std::uint8_t {
    INPUT_AUTO = 0,  // recognise the format from the content
    INPUT_HEX_IMAGE,
    INPUT_UCF,
    INPUT_XDC,
    INPUT_READMEMH,
    INPUT_COE,
    INPUT_MIF,
};

constexpr int MEMORY_INSTANCE_SIZE = 255;  // characters kept of a block RAM instance name
// The longest hex image the assembler writes: an ORG or DS on the last
// address of the image can leave the location counter 65535 further up.
constexpr std::int32_t HEX_IMAGE_MAX_WORDS = (IMAGE_SIZE - 1) + 65535;

// Exit statuses of a read, as the command line reports them.
constexpr int READ_OK = 0;
constexpr int READ_BAD_INPUT = 1;  // not a well-formed memory file
constexpr int READ_IO_FAILURE = 2; // the file cannot be opened or read

struct ProgramMemory {
    InputFormat format;
    // UCF and XDC: the block RAMs of the layout (1, 2 or 4); 0 otherwise.
    std::int32_t blocks;
    // How many words the file spans: the hex image's word count (which can
    // run past the image: the words there are 8000), 1024 x blocks for a
    // block RAM file, DEPTH for a MIF, the number of words of a COE, and one
    // past the highest address given for $readmemh text.
    std::int32_t depth;
    // UCF and XDC: the instance name as the writer's --instance takes it:
    // "pgmram" for pgmram0 to pgmram3, the name itself for one block.
    char instance[MEMORY_INSTANCE_SIZE + 1];
    std::int32_t instanceLength;
    std::uint16_t words[IMAGE_SIZE];
    bool given[IMAGE_SIZE];  // which addresses the file gives a word for
};

// Reads the program-memory file at `path` (as given: no name mapping) into
// `memory`, on state.rereadFile. `instance`, when not null, names the block
// RAM instance (the base of pgmram0, pgmram1 ...) to read from a UCF or XDC
// file; otherwise the first instance with INIT lines picks them. `format`
// forces a format instead of recognising it. Returns READ_OK, READ_BAD_INPUT
// (one error line written) or READ_IO_FAILURE ("orvexasm: cannot open ...").
int readProgramMemory(AssemblyState& state, const char* path, const char* instance,
                      InputFormat format, ProgramMemory& memory);

// The name of a format as the messages and the documents write it.
const char* inputFormatName(InputFormat format);

// The one writer of what is wrong with a memory file or with what it holds:
// "FILE:LINE: error: MESSAGE", or "FILE: error: MESSAGE" for line 0, on the
// console's error stream, with a line feed as compilers end it.
void reportMemoryError(AssemblyState& state, const char* path, int line, const char* message);

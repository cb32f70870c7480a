// The stages of a run that the console dialogue and the command line share:
// one first pass, one resolution, one listing and one set of program-memory
// writers, so that the two modes can never assemble differently.
#pragma once

#include "state/state.h"

// The program-memory files the assembler writes.
enum MemoryFile : std::uint8_t {
    MEMORY_NONE = 0,   // the memory size has no file layout
    MEMORY_HEX_IMAGE,  // ".orx", memory size 0
    MEMORY_BLOCK_RAM,  // ".ucf", 1, 2 or 4 block RAMs
};

// The file that a memory size selects, as the dialogue writes it.
MemoryFile memoryFileOf(std::int32_t romsize);
const char* extensionOf(MemoryFile file);

// Writes `file` at `path`; a MEMORY_NONE is reported as such.
void writeMemoryFile(AssemblyState& state, MemoryFile file, const char* path);

// The summary line: "<e> errors, <s> symbols used, <p> instructions."
void writeSummary(AssemblyState& state);

// Whether an unexpected I/O failure has cut the run short, and its one
// report on standard error; returns the exit status such a run ends with.
bool ioFailed(const AssemblyState& state);
int endFailedRun(AssemblyState& state);

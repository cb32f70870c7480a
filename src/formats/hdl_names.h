// The names that the block RAM files and the HDL ROMs carry: which instance
// paths a UCF file can quote and an XDC file can brace, which module names a
// Verilog module and a VHDL entity can both carry, the default module
// name made from a source's file name, and the reserved words that the
// names of the symbol files are checked against.
#pragma once

#include <cstring>

#include "formats/memory_image.h"

// The instance name of the block RAMs that the dialogue's UCF file names.
constexpr const char* DEFAULT_INSTANCE = "pgmram";

// An instance name or hierarchical path that the UCF file can quote, the
// XDC file can brace and get_cells takes as a name, not a pattern or an
// option: 1 to MEMORY_INSTANCE_SIZE printable characters other than blanks,
// '"', '\', '{', '}', '*', '?' and ',', not beginning with '-'. Brackets may
// stand in it: the braces keep them literal.
bool isLegalInstanceName(const char* name, int length);
inline bool isLegalInstanceName(const char* name) {
    return isLegalInstanceName(name, static_cast<int>(std::strlen(name)));
}

// What --instance takes: one path, the base that the block number follows
// in a layout of several (so one character shorter than a name), or one
// path per block RAM of the layout, comma-separated. Returns how many
// paths (1, 2 or 4), or 0 when the text is none of these.
int instancePaths(const char* text);

// The instance name of block `block` in a layout of `blocks` block RAMs,
// NUL-terminated into `out` (MEMORY_INSTANCE_SIZE + 1 characters): the
// block-th path of a list, or the one path followed by the block number
// when there are several blocks.
void blockInstanceName(const char* instance, int blocks, int block, char* out);

// A name that both a Verilog-2001 module and a VHDL-93 entity can carry: a
// letter, then letters, digits and single underscores, not ending in one; not
// a reserved word of Verilog (case-sensitively) or of VHDL (in any case), nor
// one of the names the ROM files use themselves (clk, addr, data, words ...,
// in any case); at most HDL_NAME_SIZE characters.
bool isLegalHdlName(const char* name);

// The default module name for the ROM file at `path`, so that a linter finds
// the module named as its file: the file name without folder ("/" or "\")
// and without the last extension, each run of characters other than letters
// and digits turned into one "_" (none at either end), "orvex_" in front
// when that leaves a digit first, "program" when it leaves nothing, and
// "_rom" after it only when the name is no legal one (isLegalHdlName) or a
// keyword of SystemVerilog. Writes it NUL-terminated into `out`
// (HDL_NAME_SIZE + 1 characters) and returns its length; too long a file
// name is cut.
int defaultHdlName(const char* path, char* out);

// The reserved words of each language, for the names the symbol files
// declare: a keyword of Verilog-2001 or of SystemVerilog-2017 (Verilator
// reads a header as SystemVerilog), case-sensitively; a reserved word of
// VHDL-93 or VHDL-2008, in any case.
bool isVerilogKeyword(const char* name);
bool isVhdlReservedWord(const char* name);

// A basic identifier of VHDL: a letter, then letters, digits and single
// underscores, not ending in one (any length, reserved words included).
bool isVhdlBasicIdentifier(const char* name);

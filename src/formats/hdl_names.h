// The names that the block RAM files and the HDL ROMs carry: which instance
// paths a UCF file can quote and an XDC file can brace, which module names a
// Verilog module and a VHDL entity can both carry, and the default module
// name made from a source's file name.
#pragma once

#include "formats/memory_image.h"

// The instance name of the block RAMs that the dialogue's UCF file names.
constexpr const char* DEFAULT_INSTANCE = "pgmram";

// An instance name or hierarchical path that the UCF file can quote and the
// XDC file can brace: printable characters other than blanks, '"', '\', '{'
// and '}', at least one.
bool isLegalInstanceName(const char* name);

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

// The one list of program-memory formats. Every consumer expands it: the
// format table and its dispatch (formats/formats.h), the command line's -f
// and --help, the messages that list formats, the fuzz targets and the test
// tables. A new format is one row here and one file of its own in
// src/formats/ holding its writer and, if it has one, its reader.
//
// Columns: the identifier; the name the user types after -f; the file's
// extension; the title that messages and -d's help give it; whether it
// needs a PRAM of 1, 2 or 4 block RAMs; whether it spans the words up to the
// location counter instead of the memory's depth; its place among the
// formats that -d reads (1 first; 0 for one that is not read); then its
// writer, its reader (readNone for none) and the test that tells its
// content (recognisesNone for none). The rows are in the order the command
// line writes files and --help lists the names.
#pragma once

#include <cstdint>

#define MEMORY_FORMATS(X)                                                                        \
    /*  id          name       ext     title          layout program read  writer        reader        recogniser */ \
    X(MF_UCF,     "ucf",     ".ucf", "UCF",         true,  false,  2,  writeUcf,     readUcf,      recognisesUcf)      \
    X(MF_ORX,     "orx",     ".orx", "hex image",   false, true,   1,  writeHexImageText, readHexImage, recognisesHexImage) \
    X(MF_XDC,     "xdc",     ".xdc", "XDC",         true,  false,  3,  writeXdc,     readXdc,      recognisesXdc)      \
    X(MF_MEM,     "mem",     ".mem", "$readmemh",   false, false,  4,  writeMem,     readReadmemh, recognisesReadmemh) \
    X(MF_COE,     "coe",     ".coe", "COE",         false, false,  5,  writeCoe,     readCoe,      recognisesCoe)      \
    X(MF_MIF,     "mif",     ".mif", "MIF",         false, false,  6,  writeMif,     readMif,      recognisesMif)      \
    X(MF_VERILOG, "verilog", ".v",   "Verilog ROM", false, false,  0,  writeVerilog, readNone,     recognisesNone)     \
    X(MF_VHDL,    "vhdl",    ".vhd", "VHDL ROM",    false, false,  0,  writeVhdl,    readNone,     recognisesNone)

enum MemoryFormat : std::uint8_t {
#define MEMORY_FORMAT_ID(id, ...) id,
    MEMORY_FORMATS(MEMORY_FORMAT_ID)
#undef MEMORY_FORMAT_ID
    // None chosen: recognise the format from the content when reading, take
    // what PRAM selects when writing.
    MF_AUTO,
};
constexpr int MEMORY_FORMAT_COUNT = MF_AUTO;

#include "output/memory_formats.h"

#include <cerrno>
#include <cstring>

#include "output/block_ram.h"
#include "output/hex_digits.h"
#include "output/hex_image.h"
#include "state/report.h"

int findMemoryFormat(const char* name, int length) {
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        const char* candidate = MemoryFormatTable[format].name;
        if (static_cast<int>(std::strlen(candidate)) == length &&
            std::memcmp(candidate, name, static_cast<std::size_t>(length)) == 0) {
            return format;
        }
    }
    return -1;
}

int memoryDepth(const AssemblyState& state) {
    if (state.romsize <= 0 || state.romsize >= IMAGE_SIZE / BLOCK_RAM_WORDS) return IMAGE_SIZE;
    return state.romsize * BLOCK_RAM_WORDS;
}

int memoryAddressBits(const AssemblyState& state) {
    int depth = memoryDepth(state);
    int bits = 0;
    while ((1 << bits) < depth) ++bits;
    return bits;
}

// ---------------------------------------------------------------- names

namespace {

// IEEE 1364-2001, all lower case; Verilog tells case apart.
constexpr const char* VerilogReserved[] = {
    "always", "and", "assign", "automatic", "begin", "buf", "bufif0", "bufif1", "case", "casex",
    "casez", "cell", "cmos", "config", "deassign", "default", "defparam", "design", "disable",
    "edge", "else", "end", "endcase", "endconfig", "endfunction", "endgenerate", "endmodule",
    "endprimitive", "endspecify", "endtable", "endtask", "event", "for", "force", "forever",
    "fork", "function", "generate", "genvar", "highz0", "highz1", "if", "ifnone", "incdir",
    "include", "initial", "inout", "input", "instance", "integer", "join", "large", "liblist",
    "library", "localparam", "macromodule", "medium", "module", "nand", "negedge", "nmos", "nor",
    "noshowcancelled", "not", "notif0", "notif1", "or", "output", "parameter", "pmos", "posedge",
    "primitive", "pull0", "pull1", "pulldown", "pullup", "pulsestyle_onevent",
    "pulsestyle_ondetect", "rcmos", "real", "realtime", "reg", "release", "repeat", "rnmos",
    "rpmos", "rtran", "rtranif0", "rtranif1", "scalared", "showcancelled", "signed", "small",
    "specify", "specparam", "strong0", "strong1", "supply0", "supply1", "table", "task", "time",
    "tran", "tranif0", "tranif1", "tri", "tri0", "tri1", "triand", "trior", "trireg", "unsigned",
    "use", "vectored", "wait", "wand", "weak0", "weak1", "while", "wire", "wor", "xnor", "xor",
};

// IEEE 1076-1993; VHDL does not tell case apart, so these are compared with
// the name in lower case.
constexpr const char* VhdlReserved[] = {
    "abs", "access", "after", "alias", "all", "and", "architecture", "array", "assert",
    "attribute", "begin", "block", "body", "buffer", "bus", "case", "component", "configuration",
    "constant", "disconnect", "downto", "else", "elsif", "end", "entity", "exit", "file", "for",
    "function", "generate", "generic", "group", "guarded", "if", "impure", "in", "inertial",
    "inout", "is", "label", "library", "linkage", "literal", "loop", "map", "mod", "nand", "new",
    "next", "nor", "not", "null", "of", "on", "open", "or", "others", "out", "package", "port",
    "postponed", "procedure", "process", "pure", "range", "record", "register", "reject", "rem",
    "report", "return", "rol", "ror", "select", "severity", "signal", "shared", "sla", "sll",
    "sra", "srl", "subtype", "then", "to", "transport", "type", "unaffected", "units", "until",
    "use", "variable", "wait", "when", "while", "with", "xnor", "xor",
};

// ORDER: RomFileNames lists the names that writeVerilogText and
// writeVhdlText declare or use; a module of one of these names would clash.
constexpr const char* RomFileNames[] = {
    "clk", "addr", "data", "words", "word_array", "rtl", "ieee", "std", "work",
    "std_logic_1164", "numeric_std", "std_logic", "std_logic_vector", "unsigned", "to_integer",
    "rising_edge",
};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
bool listed(const char* const (&words)[N], const char* name) {
    for (const char* word : words) {
        if (std::strcmp(word, name) == 0) return true;
    }
    return false;
}

}  // namespace

bool isLegalInstanceName(const char* name) {
    if (*name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c <= ' ' || *c > '~' || *c == '"' || *c == '\\' || *c == '{' || *c == '}') {
            return false;
        }
    }
    return true;
}

bool isLegalHdlName(const char* name) {
    std::size_t length = std::strlen(name);
    if (length == 0 || length > HDL_NAME_SIZE || !isAsciiLetter(name[0]) ||
        name[length - 1] == '_') {
        return false;
    }
    char lower[HDL_NAME_SIZE + 1];
    for (std::size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
        if (c == '_' && name[i + 1] == '_') return false;
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lower[length] = '\0';
    return !listed(VerilogReserved, name) && !listed(VhdlReserved, lower) &&
           !listed(RomFileNames, lower);
}

int defaultHdlName(const char* sourceName, char* out) {
    static constexpr char Prefix[] = "orvex_";
    static constexpr char Suffix[] = "_rom";
    static constexpr char Empty[] = "program";
    constexpr int PrefixLength = sizeof Prefix - 1;
    constexpr int SuffixLength = sizeof Suffix - 1;
    constexpr int StemLimit = HDL_NAME_SIZE - PrefixLength - SuffixLength;

    const char* start = sourceName;
    for (const char* c = sourceName; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') start = c + 1;
    }
    const char* end = std::strrchr(start, '.');
    if (end == nullptr) end = start + std::strlen(start);

    // The stem goes after room for the prefix, which it may need.
    char* stem = out + PrefixLength;
    int length = 0;
    bool separated = false;  // characters other than letters and digits came before
    for (const char* c = start; c < end; ++c) {
        if (!isAsciiLetter(*c) && !isAsciiDigit(*c)) {
            separated = true;
            continue;
        }
        bool underscore = separated && length > 0;
        if (length + (underscore ? 2 : 1) > StemLimit) break;
        if (underscore) stem[length++] = '_';
        stem[length++] = *c;
        separated = false;
    }
    if (length == 0) {
        std::memcpy(stem, Empty, sizeof Empty - 1);
        length = sizeof Empty - 1;
    }
    char* name = stem;
    if (isAsciiDigit(stem[0])) {
        name = out;
        std::memcpy(name, Prefix, PrefixLength);
        length += PrefixLength;
    }
    std::memcpy(name + length, Suffix, SuffixLength + 1);
    length += SuffixLength;
    if (name != out) std::memmove(out, name, static_cast<std::size_t>(length) + 1);
    return length;
}

// ---------------------------------------------------------------- writers

namespace {

// "<comment> ORVEX program memory: N words of 16 bits, generated by orvexasm
// X.Y.Z; do not edit", the first line of every file that takes a comment.
void writeHeaderLine(const AssemblyState& state, TextChannel& channel, const char* comment) {
    writeText(channel, comment);
    writeText(channel, " ORVEX program memory: ");
    writeNumber(channel, memoryDepth(state), 0);
    writeText(channel, " words of 16 bits, generated by orvexasm " ORVEXASM_VERSION
                       "; do not edit");
    writeLineEnd(channel);
}

// An address of the memory as 3 hex digits (the memory ends at FFF).
void formatAddress3(std::int32_t address, char* out) {
    out[0] = hexDigit(address >> 8);
    out[1] = hexDigit(address >> 4);
    out[2] = hexDigit(address);
}

}  // namespace

void writeXdcText(const AssemblyState& state, TextChannel& channel, const char* instance) {
    int blocks = state.romsize;
    writeHeaderLine(state, channel, "#");
    for (int block = 0; block < blocks; ++block) {
        for (int line = 0; line < INIT_LINES_PER_BLOCK; ++line) {
            char data[INIT_DATA_DIGITS];
            formatInitData(state, blocks, block, line, data);
            writeText(channel, "set_property INIT_");
            writeChar(channel, hexDigit(line >> 4));
            writeChar(channel, hexDigit(line));
            writeText(channel, " 256'h");
            writeChars(channel, data, INIT_DATA_DIGITS);
            writeText(channel, " [get_cells {");
            writeText(channel, instance);
            if (blocks > 1) writeChar(channel, static_cast<char>('0' + block));
            writeText(channel, "}]");
            writeLineEnd(channel);
        }
    }
}

void writeMemText(const AssemblyState& state, TextChannel& channel) {
    int depth = memoryDepth(state);
    char line[6] = {0, 0, 0, 0, '\r', '\n'};
    for (std::int32_t address = 0; address < depth; ++address) {
        formatHex4(programWord(state, address), line);
        writeChars(channel, line, 6);
    }
}

void writeCoeText(const AssemblyState& state, TextChannel& channel) {
    writeHeaderLine(state, channel, ";");
    writeText(channel, "memory_initialization_radix=16;");
    writeLineEnd(channel);
    writeText(channel, "memory_initialization_vector=");
    writeLineEnd(channel);
    int depth = memoryDepth(state);
    char line[7] = {0, 0, 0, 0, ',', '\r', '\n'};
    for (std::int32_t address = 0; address < depth; ++address) {
        formatHex4(programWord(state, address), line);
        line[4] = address + 1 < depth ? ',' : ';';
        writeChars(channel, line, 7);
    }
}

void writeMifText(const AssemblyState& state, TextChannel& channel) {
    int depth = memoryDepth(state);
    writeHeaderLine(state, channel, "--");
    writeText(channel, "WIDTH=16;");
    writeLineEnd(channel);
    writeText(channel, "DEPTH=");
    writeNumber(channel, depth, 0);
    writeChar(channel, ';');
    writeLineEnd(channel);
    writeText(channel, "ADDRESS_RADIX=HEX;");
    writeLineEnd(channel);
    writeText(channel, "DATA_RADIX=HEX;");
    writeLineEnd(channel);
    writeText(channel, "CONTENT BEGIN");
    writeLineEnd(channel);

    std::int32_t address = 0;
    std::int32_t word = programWord(state, 0);
    while (address < depth) {
        // The run of words equal to the one at `address`; `next` is the word after it.
        std::int32_t end = address + 1;
        std::int32_t next = 0;
        while (end < depth && (next = programWord(state, end)) == word) ++end;
        // "    AAA : WWWW;" or "    [AAA..BBB] : WWWW;"
        char line[24];
        std::memset(line, ' ', 4);
        int used = 4;
        if (end - address == 1) {
            formatAddress3(address, line + used);
            used += 3;
        } else {
            line[used++] = '[';
            formatAddress3(address, line + used);
            used += 3;
            line[used++] = '.';
            line[used++] = '.';
            formatAddress3(end - 1, line + used);
            used += 3;
            line[used++] = ']';
        }
        line[used++] = ' ';
        line[used++] = ':';
        line[used++] = ' ';
        formatHex4(word, line + used);
        used += 4;
        line[used++] = ';';
        line[used++] = '\r';
        line[used++] = '\n';
        writeChars(channel, line, used);
        address = end;
        word = next;
    }
    writeText(channel, "END;");
    writeLineEnd(channel);
}

namespace {

// "[N:0]" for the address, padded to the width of "[15:0]".
void writeAddressRange(TextChannel& channel, int bits) {
    writeChar(channel, '[');
    writeNumber(channel, bits - 1, 0);
    writeText(channel, bits - 1 < 10 ? ":0]  " : ":0] ");
}

void writeRomComment(TextChannel& channel, const char* comment) {
    writeText(channel, comment);
    writeText(channel, " A ROM with a synchronous read, which synthesis maps onto block RAM.");
    writeLineEnd(channel);
}

}  // namespace

// ORDER: RomFileNames holds every name declared or used here.
void writeVerilogText(const AssemblyState& state, TextChannel& channel, const char* moduleName) {
    int depth = memoryDepth(state);
    int bits = memoryAddressBits(state);
    writeHeaderLine(state, channel, "//");
    writeRomComment(channel, "//");
    writeText(channel, "module ");
    writeText(channel, moduleName);
    writeText(channel, " (");
    writeLineEnd(channel);
    writeText(channel, "    input  wire        clk,");
    writeLineEnd(channel);
    writeText(channel, "    input  wire ");
    writeAddressRange(channel, bits);
    writeText(channel, "addr,");
    writeLineEnd(channel);
    writeText(channel, "    output reg  [15:0] data");
    writeLineEnd(channel);
    writeText(channel, ");");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    reg [15:0] words [0:");
    writeNumber(channel, depth - 1, 0);
    writeText(channel, "];");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    initial begin");
    writeLineEnd(channel);

    // "        words[12'h000] = 16'h8051;"
    char line[40];
    std::memcpy(line, "        words[", 14);
    int used = 14;
    used += formatDecimal(bits, line + used);
    line[used++] = '\'';
    line[used++] = 'h';
    int addressAt = used;
    used += 3;
    std::memcpy(line + used, "] = 16'h", 8);
    used += 8;
    int wordAt = used;
    used += 4;
    std::memcpy(line + used, ";\r\n", 3);
    used += 3;
    for (std::int32_t address = 0; address < depth; ++address) {
        formatAddress3(address, line + addressAt);
        formatHex4(programWord(state, address), line + wordAt);
        writeChars(channel, line, used);
    }

    writeText(channel, "    end");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    always @(posedge clk)");
    writeLineEnd(channel);
    writeText(channel, "        data <= words[addr];");
    writeLineEnd(channel);
    writeText(channel, "endmodule");
    writeLineEnd(channel);
}

// ORDER: RomFileNames holds every name declared or used here.
void writeVhdlText(const AssemblyState& state, TextChannel& channel, const char* entityName) {
    int depth = memoryDepth(state);
    int bits = memoryAddressBits(state);
    writeHeaderLine(state, channel, "--");
    writeRomComment(channel, "--");
    writeText(channel, "library ieee;");
    writeLineEnd(channel);
    writeText(channel, "use ieee.std_logic_1164.all;");
    writeLineEnd(channel);
    writeText(channel, "use ieee.numeric_std.all;");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "entity ");
    writeText(channel, entityName);
    writeText(channel, " is");
    writeLineEnd(channel);
    writeText(channel, "    port (");
    writeLineEnd(channel);
    writeText(channel, "        clk  : in  std_logic;");
    writeLineEnd(channel);
    writeText(channel, "        addr : in  std_logic_vector(");
    writeNumber(channel, bits - 1, 0);
    writeText(channel, " downto 0);");
    writeLineEnd(channel);
    writeText(channel, "        data : out std_logic_vector(15 downto 0)");
    writeLineEnd(channel);
    writeText(channel, "    );");
    writeLineEnd(channel);
    writeText(channel, "end entity ");
    writeText(channel, entityName);
    writeChar(channel, ';');
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "architecture rtl of ");
    writeText(channel, entityName);
    writeText(channel, " is");
    writeLineEnd(channel);
    writeText(channel, "    type word_array is array (0 to ");
    writeNumber(channel, depth - 1, 0);
    writeText(channel, ") of std_logic_vector(15 downto 0);");
    writeLineEnd(channel);
    writeText(channel, "    constant words : word_array := (");
    writeLineEnd(channel);

    // "        16#000# => x"8051","
    char line[32];
    std::memcpy(line, "        16#000# => x\"0000\",\r\n", 29);
    for (std::int32_t address = 0; address < depth; ++address) {
        formatAddress3(address, line + 11);
        formatHex4(programWord(state, address), line + 21);
        if (address + 1 < depth) {
            writeChars(channel, line, 29);
        } else {
            writeChars(channel, line, 26);  // no comma after the last
            writeLineEnd(channel);
        }
    }
    writeText(channel, "    );");
    writeLineEnd(channel);
    writeText(channel, "begin");
    writeLineEnd(channel);
    writeText(channel, "    process (clk)");
    writeLineEnd(channel);
    writeText(channel, "    begin");
    writeLineEnd(channel);
    writeText(channel, "        if rising_edge(clk) then");
    writeLineEnd(channel);
    writeText(channel, "            data <= words(to_integer(unsigned(addr)));");
    writeLineEnd(channel);
    writeText(channel, "        end if;");
    writeLineEnd(channel);
    writeText(channel, "    end process;");
    writeLineEnd(channel);
    writeText(channel, "end architecture rtl;");
    writeLineEnd(channel);
}

bool writeMemoryText(const AssemblyState& state, TextChannel& channel, MemoryFormat format,
                     const char* instance, const char* hdlName) {
    if (MemoryFormatTable[format].needsBlockRamLayout && !hasBlockRamLayout(state.romsize)) {
        return false;
    }
    switch (format) {
    case MF_UCF:
        writeBlockRamText(state, channel, state.romsize, instance);
        break;
    case MF_ORX:
        writeHexImageText(state, channel);
        break;
    case MF_XDC:
        writeXdcText(state, channel, instance);
        break;
    case MF_MEM:
        writeMemText(state, channel);
        break;
    case MF_COE:
        writeCoeText(state, channel);
        break;
    case MF_MIF:
        writeMifText(state, channel);
        break;
    case MF_VERILOG:
        writeVerilogText(state, channel, hdlName);
        break;
    case MF_VHDL:
        writeVhdlText(state, channel, hdlName);
        break;
    }
    return true;
}

int autoMemoryFormat(std::int32_t romsize) {
    if (romsize == 0) return MF_ORX;
    return hasBlockRamLayout(romsize) ? MF_UCF : -1;
}

void writeMemoryFile(AssemblyState& state, MemoryFormat format, const char* path,
                     const char* instance, const char* hdlName) {
    TextChannel& file = state.workFile;
    if (!createPathForWriting(file, path)) {
        reportRunProblem(state, format == MF_ORX   ? MSG_HEX_IMAGE_NOT_CREATED
                                : format == MF_UCF ? MSG_UCF_NOT_CREATED
                                                   : MSG_MEMORY_FILE_NOT_CREATED);
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(file.path),
                       textArgument(openFailureReason(file))});
        return;
    }
    writeMemoryText(state, file, format, instance, hdlName);
    closeChannel(file);
}

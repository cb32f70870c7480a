#include "formats/hdl_names.h"

#include <cstring>

namespace {

constexpr std::size_t HDL_RESERVED_WORD_SIZE = 24;  // longer than the longest reserved word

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

// The words that VHDL-2002 and VHDL-2008 reserve beyond VHDL-93's: GHDL
// reads a package as VHDL-2008 when asked to.
constexpr const char* Vhdl2008Reserved[] = {
    "assume", "assume_guarantee", "context", "cover", "default", "fairness", "force", "parameter",
    "property", "protected", "release", "restrict", "restrict_guarantee", "sequence", "strong",
    "vmode", "vprop", "vunit",
};

// ORDER: RomFileNames lists the names that writeVerilog and
// writeVhdl declare or use; a module of one of these names would clash.
constexpr const char* RomFileNames[] = {
    "clk", "addr", "data", "words", "word_array", "rtl", "ieee", "std", "work",
    "std_logic_1164", "numeric_std", "std_logic", "std_logic_vector", "unsigned", "to_integer",
    "rising_edge",
};

// The keywords that IEEE 1800-2017 adds to those of Verilog-2001: Verilator
// reads a .v file as SystemVerilog, so a default name must not be one.
constexpr const char* SystemVerilogReserved[] = {
    "accept_on", "alias", "always_comb", "always_ff", "always_latch", "assert", "assume", "before",
    "bind", "bins", "binsof", "bit", "break", "byte", "chandle", "checker", "class", "clocking",
    "const", "constraint", "context", "continue", "cover", "covergroup", "coverpoint", "cross",
    "dist", "do", "endchecker", "endclass", "endclocking", "endgroup", "endinterface",
    "endpackage", "endprogram", "endproperty", "endsequence", "enum", "eventually", "expect",
    "export", "extends", "extern", "final", "first_match", "foreach", "forkjoin", "global", "iff",
    "ignore_bins", "illegal_bins", "implements", "implies", "import", "inside", "int",
    "interconnect", "interface", "intersect", "join_any", "join_none", "let", "local", "logic",
    "longint", "matches", "modport", "nettype", "new", "nexttime", "null", "package", "packed",
    "priority", "program", "property", "protected", "pure", "rand", "randc", "randcase",
    "randsequence", "ref", "reject_on", "restrict", "return", "s_always", "s_eventually",
    "s_nexttime", "s_until", "s_until_with", "sequence", "shortint", "shortreal", "soft", "solve",
    "static", "string", "strong", "struct", "super", "sync_accept_on", "sync_reject_on", "tagged",
    "this", "throughout", "timeprecision", "timeunit", "type", "typedef", "union", "unique",
    "unique0", "until", "until_with", "untyped", "uwire", "var", "virtual", "void", "wait_order",
    "weak", "wildcard", "with", "within",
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

bool isLegalInstanceName(const char* name, int length) {
    if (length < 1 || length > MEMORY_INSTANCE_SIZE || name[0] == '-') return false;
    for (int i = 0; i < length; ++i) {
        char c = name[i];
        if (c <= ' ' || c > '~' || c == '"' || c == '\\' || c == '{' || c == '}' || c == '*' ||
            c == '?' || c == ',') {
            return false;
        }
    }
    return true;
}

int instancePaths(const char* text) {
    int paths = 0;
    for (const char* path = text;; ++path) {
        const char* end = std::strchr(path, ',');
        int length = end != nullptr ? static_cast<int>(end - path) : static_cast<int>(std::strlen(path));
        if (!isLegalInstanceName(path, length)) return 0;
        ++paths;
        if (end == nullptr) break;
        path = end;
    }
    if (paths == 1 && std::strlen(text) >= MEMORY_INSTANCE_SIZE) return 0;  // no room for the digit
    return paths == 1 || paths == 2 || paths == MAX_BLOCK_RAMS ? paths : 0;
}

void blockInstanceName(const char* instance, int blocks, int block, char* out) {
    const char* path = instance;
    for (int skipped = 0; skipped < block && std::strchr(path, ',') != nullptr; ++skipped) {
        path = std::strchr(path, ',') + 1;
    }
    const char* end = std::strchr(path, ',');
    bool listed = path != instance || end != nullptr;
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - path) : std::strlen(path);
    bool numbered = !listed && blocks > 1;
    std::size_t room = numbered ? MEMORY_INSTANCE_SIZE - 1 : MEMORY_INSTANCE_SIZE;
    if (length > room) length = room;
    std::memcpy(out, path, length);
    if (numbered) out[length++] = static_cast<char>('0' + block);
    out[length] = '\0';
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
    name[length] = '\0';
    if (!isLegalHdlName(name) || listed(SystemVerilogReserved, name)) {
        std::memcpy(name + length, Suffix, SuffixLength + 1);
        length += SuffixLength;
    }
    if (name != out) std::memmove(out, name, static_cast<std::size_t>(length) + 1);
    return length;
}


bool isVerilogKeyword(const char* name) {
    return listed(VerilogReserved, name) || listed(SystemVerilogReserved, name);
}

bool isVhdlReservedWord(const char* name) {
    char lower[HDL_RESERVED_WORD_SIZE + 1];
    std::size_t length = std::strlen(name);
    if (length > HDL_RESERVED_WORD_SIZE) return false;  // longer than every reserved word
    for (std::size_t i = 0; i <= length; ++i) {
        char c = name[i];
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return listed(VhdlReserved, lower) || listed(Vhdl2008Reserved, lower);
}

bool isVhdlBasicIdentifier(const char* name) {
    if (!isAsciiLetter(name[0])) return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (!isAsciiLetter(*c) && !isAsciiDigit(*c) && *c != '_') return false;
        if (*c == '_' && (c[1] == '_' || c[1] == '\0')) return false;
    }
    return true;
}

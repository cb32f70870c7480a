#include "formats/symbol_formats.h"

#include <cstdio>
#include <cstring>

#include "formats/hdl_names.h"
#include "formats/scanner.h"
#include "isa/names.h"

namespace {

// C and C++ keywords, and the names the C library may define as macros
// first: a macro of such a name breaks any file that includes a standard
// header after the symbol file.
constexpr const char* CReserved[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "assert", "auto", "bitand", "bitor", "bool",
    "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl",
    "complex", "concept", "const", "consteval", "constexpr", "constinit", "const_cast",
    "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do",
    "double", "dynamic_cast", "else", "enum", "errno", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "imaginary", "inline", "int", "long", "mutable",
    "namespace", "new", "noexcept", "not", "not_eq", "noreturn", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires",
    "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using", "virtual",
    "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// The names the VHDL package uses itself: a constant of one would hide it.
constexpr const char* VhdlPackageNames[] = {"integer", "std", "standard", "work"};

// VHDL reads names in any case, as the language's own compare does.
bool sameIgnoringCase(const char* one, const char* other) {
    return sameInAnyCase(one, static_cast<int>(std::strlen(one)), other);
}

// The length of the UTF-8 sequence at `text`, or 0 when it is none.
int utf8Length(const unsigned char* text) {
    unsigned char lead = text[0];
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if (length == 3 && ((lead == 0xE0 && text[1] < 0xA0) || (lead == 0xED && text[1] >= 0xA0))) return 0;
    if (length == 4 && ((lead == 0xF0 && text[1] < 0x90) || (lead == 0xF4 && text[1] >= 0x90))) return 0;
    return length;
}

void writeJsonString(TextChannel& channel, const char* text) {
    writeChar(channel, '"');
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    while (*c != '\0') {
        if (*c == '"' || *c == '\\') {
            writeChar(channel, '\\');
            writeChar(channel, static_cast<char>(*c++));
        } else if (*c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", *c++);
            writeText(channel, escape);
        } else if (*c < 0x80) {
            writeChar(channel, static_cast<char>(*c++));
        } else if (int length = utf8Length(c); length > 0) {
            writeChars(channel, reinterpret_cast<const char*>(c), length);
            c += length;
        } else {
            writeText(channel, "\\ufffd");
            ++c;
        }
    }
    writeChar(channel, '"');
}

// ---------------------------------------------------------------- reading back
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '+' || c == '-';
}
bool isValueByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '(' || c == ')' || c == ' '; }

// The end of the field at `text` of the kind `field`, or nullptr when none stands there.
const char* fieldEnd(char field, const char* text, const char* end) {
    const char* c = text;
    switch (field) {
    case 'r':
    case 'w':
        while (c < end && isWordByte(*c)) ++c;
        break;
    case 'v':
        // A value ends before the ';' or blank that follows it in every template.
        while (c < end && isValueByte(*c) && !(*c == ' ' && (c + 1 == end || c[1] == ' ' || c[1] == '/'))) ++c;
        break;
    case 'k':
        while (c < end && *c >= 'A' && *c <= 'Z') ++c;
        break;
    case 's':
        if (c == end || *c++ != '"') return nullptr;
        while (c < end && *c != '"') {
            if (static_cast<unsigned char>(*c) < 0x20) return nullptr;
            if (*c == '\\' && ++c == end) return nullptr;
            ++c;
        }
        if (c == end) return nullptr;
        ++c;
        break;
    case ',':
        return c < end && *c == ',' ? c + 1 : c;
    default:
        return nullptr;
    }
    return c > text ? c : nullptr;
}

// Whether the line `text` to `end` is one that the template `line` gives.
bool fitsTemplate(const char* line, const char* text, const char* end) {
    for (const char* t = line; *t != '\0'; ++t) {
        if (*t == '%') {
            text = fieldEnd(*++t, text, end);
            if (text == nullptr) return false;
        } else if (text == end || *text++ != *t) {
            return false;
        }
    }
    return text == end;
}

constexpr int READ_LINE_SIZE = 2 * HOST_PATH_SIZE;  // a JSON line with an escaped file name

// The next line without its line end into `text`; -1 at the end of the
// file, and a line too long for one of ours is cut (and so fits nothing).
int readLine(Scanner& s, char* text) {
    if (peekChar(s) < 0) return -1;
    int length = 0;
    for (int c = getChar(s); c >= 0 && c != '\n'; c = getChar(s)) {
        if (length < READ_LINE_SIZE) text[length++] = static_cast<char>(c);
    }
    if (length > 0 && text[length - 1] == '\r') --length;
    return length;
}

bool readsBack(Scanner& s, const SymbolFormatEntry& entry) {
    char text[READ_LINE_SIZE];
    int length = readLine(s, text);
    for (const char* head : entry.head) {
        if (head == nullptr) break;
        if (length < 0 || !fitsTemplate(head, text, text + length)) return false;
        length = readLine(s, text);
    }
    while (length >= 0 && fitsTemplate(entry.declaration, text, text + length)) length = readLine(s, text);
    for (const char* tail : entry.tail) {
        if (tail == nullptr) break;
        if (length < 0 || !fitsTemplate(tail, text, text + length)) return false;
        length = readLine(s, text);
    }
    return length < 0 && s.status == READ_OK;
}

}  // namespace

int findSymbolFormat(const char* name, int length) {
    for (int format = 0; format < SYMBOL_FORMAT_COUNT; ++format) {
        const char* candidate = SymbolFormatTable[format].name;
        if (static_cast<int>(std::strlen(candidate)) == length &&
            std::memcmp(candidate, name, static_cast<std::size_t>(length)) == 0) {
            return format;
        }
    }
    return -1;
}

void formatSymbolValue(SymbolFormat format, std::int32_t value, char* out) {
    if (value == INT32_MIN && format != SF_JSON) {
        std::snprintf(out, SYMBOL_VALUE_SIZE, "(-2147483647 - 1)");
    } else if (value < 0 && format == SF_C) {
        std::snprintf(out, SYMBOL_VALUE_SIZE, "(%d)", static_cast<int>(value));
    } else {
        std::snprintf(out, SYMBOL_VALUE_SIZE, "%d", static_cast<int>(value));
    }
}

void writeTemplateLine(TextChannel& channel, const char* line, const char* const* arguments, bool last) {
    for (const char* t = line; *t != '\0'; ++t) {
        if (*t != '%') {
            writeChar(channel, *t);
        } else if (*++t == ',') {
            if (!last) writeChar(channel, ',');
        } else if (*t == 's') {
            writeJsonString(channel, *arguments++);
        } else {
            writeText(channel, *arguments++);
        }
    }
    writeLineEnd(channel);
}

bool symbolFileReadsBack(AssemblyState& state, TextChannel& in, const char* path, SymbolFormat format,
                         FileStamp& read) {
    read = {};
    Scanner s{state, in, path, 1, 1, READ_OK, true};
    if (!openPathForReading(in, path)) return false;
    in.bufferPos = 0;
    in.bufferEnd = 0;
    bool ours = readsBack(s, SymbolFormatTable[format]);
    read = in.source;
    closeChannel(in);
    return ours;
}

const char* declaredNameProblem(SymbolFormat format, const char* name) {
    switch (format) {
    case SF_VERILOG:
        if (isVerilogKeyword(name)) return "a keyword of Verilog or SystemVerilog";
        break;
    case SF_VHDL:
        if (!isVhdlBasicIdentifier(name)) return "VHDL takes no \"__\" in a name and no \"_\" at its end";
        if (isVhdlReservedWord(name)) return "a reserved word of VHDL";
        for (const char* used : VhdlPackageNames) {
            if (sameIgnoringCase(name, used)) return "a name the package itself uses";
        }
        break;
    case SF_C:
        if (std::strstr(name, "__") != nullptr) return "C and C++ reserve names with \"__\" to the compiler";
        for (const char* word : CReserved) {
            if (std::strcmp(word, name) == 0) return "a keyword of C or C++, or a name of the C library";
        }
        break;
    default:
        break;
    }
    return nullptr;
}

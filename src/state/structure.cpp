#include "state/structure.h"

#include <cstring>

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The text behind a length byte in a pool.
const char* pooledText(const char* pool, std::int32_t offset, int& length) {
    length = static_cast<unsigned char>(pool[offset]);
    return pool + offset + 1;
}

}  // namespace

int nextParameterReference(const char* text, int length, int pos, int& nameLength) {
    char quote = 0;
    for (; pos < length; ++pos) {
        char c = text[pos];
        if (quote != 0) {
            if (c == '\\') {
                ++pos;  // an escape: the next character cannot close the quote
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == ';') return -1;
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c != '\\') continue;
        if (pos + 1 < length && text[pos + 1] == '@') {
            nameLength = 1;
            return pos;
        }
        int end = pos + 1;
        while (end < length && isNameChar(text[end])) ++end;
        if (end > pos + 1) {
            nameLength = end - pos - 1;
            return pos;
        }
    }
    return -1;
}

int expandBodyLine(const SourceStructure& structure, std::int32_t expansion, std::int32_t bodyLine,
                   char* out, std::uint8_t* columns) {
    const Expansion& made = structure.expansions[expansion];
    const Macro& macro = structure.macros[made.macro];
    int length;
    const char* text = pooledText(structure.macroText, structure.bodyLines[macro.firstBodyLine + bodyLine].offset, length);
    int used = 0;
    // Copies `count` characters, each from body column `column` on (or all
    // from `column` when `fixed`), as far as `out` has room.
    auto put = [&](const char* from, int count, int column, bool fixed) {
        for (int i = 0; i < count; ++i, ++used) {
            if (used >= LINE_TEXT_SIZE) continue;
            out[used] = from[i];
            if (columns != nullptr) columns[used] = static_cast<std::uint8_t>(fixed ? column : column + i);
        }
    };
    int pos = 0;
    for (;;) {
        int nameLength = 0;
        int reference = nextParameterReference(text, length, pos, nameLength);
        if (reference < 0) break;
        put(text + pos, reference - pos, pos + 1, false);
        const char* name = text + reference + 1;
        pos = reference + 1 + nameLength;
        if (name[0] == '@') {
            char digits[12];
            int count = 0;
            for (std::uint32_t number = static_cast<std::uint32_t>(expansion) + 1; number > 0; number /= 10) {
                digits[count++] = static_cast<char>('0' + number % 10);
            }
            char shown[12];
            for (int i = 0; i < count; ++i) shown[i] = digits[count - 1 - i];
            put(shown, count, reference + 1, true);
            continue;
        }
        int parameter = 0;
        while (parameter < macro.parameterCount &&
               (macro.parameterLengths[parameter] != nameLength ||
                std::memcmp(macro.parameters[parameter], name, static_cast<std::size_t>(nameLength)) != 0)) {
            ++parameter;
        }
        if (parameter == macro.parameterCount) {
            // Reported where the macro was defined: kept as written.
            put(text + reference, 1 + nameLength, reference + 1, false);
            continue;
        }
        std::int32_t offset = made.arguments;
        int argumentLength;
        for (int skipped = 0; skipped < parameter; ++skipped) {
            pooledText(structure.argumentText, offset, argumentLength);
            offset += 1 + argumentLength;
        }
        const char* argument = pooledText(structure.argumentText, offset, argumentLength);
        put(argument, argumentLength, reference + 1, true);
    }
    put(text + pos, length - pos, pos + 1, false);
    // A report one past the line's end stands one past the body line's.
    if (columns != nullptr) columns[used < LINE_TEXT_SIZE ? used : LINE_TEXT_SIZE] = static_cast<std::uint8_t>(length + 1);
    return used;
}

int bodyLineOfRow(const SourceStructure& structure, std::int32_t row) {
    const Macro& macro = structure.macros[structure.expansions[structure.rowExpansion[row]].macro];
    int bodyLine = 0;
    while (bodyLine + 1 < macro.bodyLineCount &&
           structure.bodyLines[macro.firstBodyLine + bodyLine].line != structure.rowLine[row]) {
        ++bodyLine;
    }
    return bodyLine;
}

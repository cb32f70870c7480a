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

// The decimal digits of a positive number, as "\\@" stands for it.
constexpr int DECIMAL_DIGITS = 10;
int decimalDigits(std::uint32_t number, char* out) {
    char reversed[DECIMAL_DIGITS];
    int count = 0;
    for (; number > 0; number /= 10) reversed[count++] = static_cast<char>('0' + number % 10);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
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
    const BodyLine& body = structure.bodyLines[macro.firstBodyLine + bodyLine];
    int length;
    const char* text = pooledText(structure.macroText, body.offset, length);
    int used = 0;
    // Copies `count` characters, each from body column `column` on (or all
    // from `column` when `fixed`), as far as `out` has room.
    auto put = [&](const char* from, int count, int column, bool fixed) {
        int kept = used + count <= LINE_TEXT_SIZE ? count : used < LINE_TEXT_SIZE ? LINE_TEXT_SIZE - used : 0;
        std::memcpy(out + used, from, static_cast<std::size_t>(kept));
        if (columns != nullptr) {
            for (int i = 0; i < kept; ++i) columns[used + i] = static_cast<std::uint8_t>(fixed ? column : column + i);
        }
        used += count;
    };
    int pos = 0;
    for (int i = 0; i < body.referenceCount; ++i) {
        const BodyReference& reference = structure.references[body.firstReference + i];
        put(text + pos, reference.position - pos, pos + 1, false);
        pos = reference.position + 1 + reference.length;
        if (reference.parameter == REFERENCE_NUMBER) {
            char digits[DECIMAL_DIGITS];
            put(digits, decimalDigits(expansion + 1, digits), reference.position + 1, true);
        } else if (reference.parameter == REFERENCE_UNKNOWN) {
            // Reported where the macro was defined: kept as written.
            put(text + reference.position, 1 + reference.length, reference.position + 1, false);
        } else {
            std::int32_t offset = made.arguments;
            int argumentLength;
            for (int skipped = 0; skipped < reference.parameter; ++skipped) {
                pooledText(structure.argumentText, offset, argumentLength);
                offset += 1 + argumentLength;
            }
            const char* argument = pooledText(structure.argumentText, offset, argumentLength);
            put(argument, argumentLength, reference.position + 1, true);
        }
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

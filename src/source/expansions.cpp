#include "source/expansions.h"

#include <cstring>

int expandBodyLine(const SourceStructure& structure, std::int32_t expansion, std::int32_t bodyLine,
                   char* out, LineColumns* columns) {
    const Expansion& made = structure.expansions[expansion];
    const Macro& macro = structure.macros[made.macro];
    const BodyLine& body = structure.bodyLines[macro.firstBodyLine + bodyLine];
    const char* text = structure.macroText + body.offset;
    int length = body.length;
    int used = 0;
    // Copies `count` characters, each from body column `column` on (or all
    // from `column` when `fixed`), as far as `out` has room.
    auto put = [&](const char* from, int count, int column, bool fixed) {
        int kept = used + count <= LINE_TEXT_SIZE ? count : used < LINE_TEXT_SIZE ? LINE_TEXT_SIZE - used : 0;
        std::memcpy(out + used, from, static_cast<std::size_t>(kept));
        if (columns != nullptr && kept > 0) {
            columns->segments[columns->count++] = {static_cast<std::uint8_t>(used), static_cast<std::uint8_t>(column),
                                                   fixed};
        }
        used += count;
    };
    if (columns != nullptr) columns->count = 0;
    int pos = 0;
    for (int i = 0; i < body.referenceCount; ++i) {
        const BodyReference& reference = structure.references[body.firstReference + i];
        put(text + pos, reference.position - pos, pos + 1, false);
        pos = reference.position + 1 + reference.length;
        if (reference.parameter == REFERENCE_NUMBER) {
            char digits[DECIMAL_SIZE];
            put(digits, formatDecimal(expansion + 1, digits), reference.position + 1, true);
        } else if (reference.parameter == REFERENCE_UNKNOWN) {
            // Reported where the macro was defined: kept as written.
            put(text + reference.position, 1 + reference.length, reference.position + 1, false);
        } else {
            std::int32_t offset = made.arguments;
            for (int before = 0; before < reference.parameter; ++before) offset += made.argumentLengths[before];
            put(structure.argumentText + offset, made.argumentLengths[reference.parameter], reference.position + 1,
                true);
        }
    }
    put(text + pos, length - pos, pos + 1, false);
    if (columns != nullptr) {
        columns->length = used < LINE_TEXT_SIZE ? used : LINE_TEXT_SIZE;
        // A report one past the line's end stands one past the body line's.
        columns->end = length + 1;
    }
    return used;
}

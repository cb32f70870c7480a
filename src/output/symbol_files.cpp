#include "output/symbol_files.h"

#include <algorithm>
#include <cstring>

#include "formats/hdl_names.h"
#include "isa/names.h"
#include "state/report.h"

namespace {

constexpr const char* KindNames[] = {"UNDEF", "REG", "PADDR", "DADDR", "DATA"};
static_assert(sizeof KindNames / sizeof KindNames[0] == SYMBOL_KIND_COUNT, "one name per SymbolKind");

// The package's or the include guard's name, from the file's name:
// "prog_symbols" and "PROG_SYMBOLS_H" for prog_symbols.vhd and .h.
constexpr int UNIT_NAME_SIZE = HDL_NAME_SIZE + 2;

void unitName(SymbolFormat format, const char* path, char* out) {
    out[0] = '\0';
    if (format != SF_VHDL && format != SF_C) return;
    int length = defaultHdlName(path, out);
    if (format == SF_C) {
        for (int i = 0; i < length; ++i) {
            if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
        }
        std::memcpy(out + length, "_H", 3);
    }
}

bool declares(const AssemblyState& state, SymbolFormat format, int symbol) {
    SymbolKind kind = state.symbols.symbolKinds[symbol];
    if (SymbolFormatTable[format].everySymbol) return kind != UNDEF;
    return (kind == PADDR || kind == DADDR || kind == DATA) &&
           std::memchr(state.symbols.symbolNames[symbol], '@', state.symbols.symbolNameLengths[symbol]) == nullptr;
}

// The prefix and the symbol's name; JSON's is the symbol's own.
void declaredName(const AssemblyState& state, SymbolFormat format, const char* prefix, int symbol, char* out) {
    std::size_t used = 0;
    if (!SymbolFormatTable[format].everySymbol && prefix != nullptr) {
        used = std::strlen(prefix);
        std::memcpy(out, prefix, used);
    }
    std::memcpy(out + used, state.symbols.symbolNames[symbol], state.symbols.symbolNameLengths[symbol]);
    out[used + state.symbols.symbolNameLengths[symbol]] = '\0';
}

// VHDL reads names in any case, as the language's own compare does.
bool sameIgnoringCase(const char* one, const char* other) {
    return sameInAnyCase(one, static_cast<int>(std::strlen(one)), other);
}

void noteDefinition(AssemblyState& state, int symbol, const char* name) {
    std::int32_t row = state.symbols.symbolLine[symbol];
    if (row > 0) {
        reportNote(state, MSG_DEFINED_HERE, SourcePlace{row, state.symbols.symbolColumn[symbol]}, {shownArgument(name)});
    } else if (isDefinitionRow(row)) {
        if (row == COMMAND_LINE_ROW) {
            reportNote(state, MSG_DEFINED_BY_OPTION, SourcePlace{row, 0}, {shownArgument(name)});
        } else {
            reportNote(state, MSG_DEFINED_BY_OPTION_HERE, SourcePlace{row, 0}, {shownArgument(name)});
        }
    }
}

// Lower-case order of the names, and in it the table's order.
bool beforeInAnyCase(const SymbolTable& symbols, int one, int other) {
    const char* a = symbols.symbolNames[one];
    const char* b = symbols.symbolNames[other];
    for (;; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return x < y;
        if (x == '\0') return one < other;
    }
}

// Whether no two declared names are one when case is ignored; else the
// report names the pair whose later symbol comes first in the table, and
// the earliest symbol it is one with. The prefix is the same before every
// name, so the symbols' own names decide; sorted, as a program can have
// a thousand of them.
bool namesTellApartInAnyCase(AssemblyState& state, SymbolFormat format, const char* prefix) {
    const SymbolTable& symbols = state.symbols;
    std::int16_t order[MAX_SYMBOL];
    int count = 0;
    for (int symbol = 1; symbol <= symbols.symbolCount; ++symbol) {
        if (declares(state, format, symbol)) order[count++] = static_cast<std::int16_t>(symbol);
    }
    std::sort(order, order + count, [&](int one, int other) { return beforeInAnyCase(symbols, one, other); });
    int first = 0;
    int second = 0;
    for (int i = 0, group = 0; i < count; ++i) {
        if (i > 0 && sameIgnoringCase(symbols.symbolNames[order[i]], symbols.symbolNames[order[i - 1]])) {
            if (i == group + 1 && (second == 0 || order[i] < second)) {
                first = order[group];
                second = order[i];
            }
        } else {
            group = i;
        }
    }
    if (second == 0) return true;
    char one[DECLARED_NAME_SIZE + 1];
    char other[DECLARED_NAME_SIZE + 1];
    declaredName(state, format, prefix, first, one);
    declaredName(state, format, prefix, second, other);
    reportRunProblem(state, MSG_SYMBOL_NAMES_COLLIDE,
                     {textArgument(SymbolFormatTable[format].title), shownArgument(one), shownArgument(other),
                      textArgument("VHDL does not tell upper and lower case apart")});
    noteDefinition(state, first, symbols.symbolNames[first]);
    noteDefinition(state, second, symbols.symbolNames[second]);
    return false;
}

}  // namespace

SymbolPlace symbolPlace(const AssemblyState& state, int symbol) {
    std::int32_t row = state.symbols.symbolLine[symbol];
    if (row <= 0) return {COMMAND_LINE_FILE, 0};
    std::int32_t line;
    std::int16_t file = rowFile(state, row, line);
    return {rowFilePath(state, file), line};
}

bool checkSymbolNames(AssemblyState& state, SymbolFormat format, const char* path, const char* prefix) {
    const SymbolFormatEntry& entry = SymbolFormatTable[format];
    if (entry.everySymbol) return true;  // JSON takes any name
    char unit[UNIT_NAME_SIZE + 1];
    unitName(format, path, unit);
    char name[DECLARED_NAME_SIZE + 1];
    const SymbolTable& symbols = state.symbols;
    for (int symbol = 1; symbol <= symbols.symbolCount; ++symbol) {
        if (!declares(state, format, symbol)) continue;
        declaredName(state, format, prefix, symbol, name);
        const char* problem = declaredNameProblem(format, name);
        if (problem != nullptr) {
            reportRunProblem(state, MSG_SYMBOL_NAME_REFUSED,
                             {textArgument(entry.title), shownArgument(name), textArgument(problem)});
            noteDefinition(state, symbol, symbols.symbolNames[symbol]);
            return false;
        }
        bool caseBlind = format == SF_VHDL;
        if (unit[0] != '\0' && (caseBlind ? sameIgnoringCase(name, unit) : std::strcmp(name, unit) == 0)) {
            reportRunProblem(state, MSG_SYMBOL_NAMES_COLLIDE,
                             {textArgument(entry.title), shownArgument(name), shownArgument(unit),
                              textArgument(format == SF_VHDL ? "the package has that name (in any case)"
                                                             : "the include guard has that name")});
            noteDefinition(state, symbol, symbols.symbolNames[symbol]);
            return false;
        }
    }
    return format != SF_VHDL || namesTellApartInAnyCase(state, format, prefix);
}

void writeSymbolFile(AssemblyState& state, SymbolFormat format, const char* path, const char* prefix) {
    TextChannel& file = state.workFile;
    if (!createPathForWriting(file, path)) {
        reportRunProblem(state, MSG_SYMBOL_FILE_NOT_CREATED);
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(file.path), textArgument(openFailureReason(file))});
        return;
    }
    const SymbolFormatEntry& entry = SymbolFormatTable[format];
    char unit[UNIT_NAME_SIZE + 1];
    unitName(format, path, unit);
    auto writeFixed = [&](const char* line) {
        const char* arguments[] = {std::strstr(line, "%r") != nullptr ? ORVEXASM_VERSION : unit};
        writeTemplateLine(file, line, arguments, false);
    };
    for (const char* line : entry.head) {
        if (line != nullptr) writeFixed(line);
    }
    const SymbolTable& symbols = state.symbols;
    int last = 0;
    for (int symbol = 1; symbol <= symbols.symbolCount; ++symbol) {
        if (declares(state, format, symbol)) last = symbol;
    }
    for (int symbol = 1; symbol <= last; ++symbol) {
        if (!declares(state, format, symbol)) continue;
        char name[DECLARED_NAME_SIZE + 1];
        declaredName(state, format, prefix, symbol, name);
        SymbolKind kind = symbols.symbolKinds[symbol];
        char value[SYMBOL_VALUE_SIZE];
        formatSymbolValue(format, kind == DATA ? symbols.symbolFullValues[symbol] : symbols.symbolValues[symbol],
                          value);
        if (entry.everySymbol) {
            SymbolPlace place = symbolPlace(state, symbol);
            char line[SYMBOL_VALUE_SIZE];
            formatSymbolValue(format, place.line, line);
            const char* arguments[] = {name, KindNames[kind], value, place.file, line};
            writeTemplateLine(file, entry.declaration, arguments, symbol == last);
        } else {
            const char* arguments[] = {name, value, KindNames[kind]};
            writeTemplateLine(file, entry.declaration, arguments, symbol == last);
        }
    }
    for (const char* line : entry.tail) {
        if (line != nullptr) writeFixed(line);
    }
    closeChannel(file);
}

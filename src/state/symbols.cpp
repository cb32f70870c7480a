#include "state/symbols.h"

#include <cstring>

int findSymbol(const AssemblyState& state, const char* name, int length, std::uint32_t hash) {
    std::uint32_t pos = hash & (SYMBOL_INDEX_SIZE - 1);
    for (;;) {
        int symbol = state.symbols.symbolIndex[pos];
        if (symbol == 0) return 0;
        if (state.symbols.symbolNameLengths[symbol] == length &&
            std::memcmp(state.symbols.symbolNames[symbol], name, static_cast<std::size_t>(length)) == 0) {
            return symbol;
        }
        pos = (pos + 1) & (SYMBOL_INDEX_SIZE - 1);
    }
}

int enterSymbol(AssemblyState& state, const char* name, int length, std::uint32_t hash) {
    int symbol = ++state.symbols.symbolCount;
    // A reset leaves the entries past symbolCount as they were: a new one
    // is cleared here, every field of it.
    clearSymbolEntry(state.symbols, symbol);
    std::memcpy(state.symbols.symbolNames[symbol], name, static_cast<std::size_t>(length));
    state.symbols.symbolNames[symbol][length] = '\0';
    state.symbols.symbolNameLengths[symbol] = static_cast<std::uint8_t>(length);
    std::uint32_t pos = hash & (SYMBOL_INDEX_SIZE - 1);
    while (state.symbols.symbolIndex[pos] != 0) pos = (pos + 1) & (SYMBOL_INDEX_SIZE - 1);
    state.symbols.symbolIndex[pos] = static_cast<std::int16_t>(symbol);
    return symbol;
}

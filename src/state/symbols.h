// The symbol table's operations: the hash that the symbol index and the
// mnemonic index share, lookup and entry of a name.
#pragma once

#include <cstdint>

#include "state/state.h"

// FNV-1a, so that an identifier is hashed once however many tables it is
// looked up in. constexpr: the mnemonic index is built by the compiler.
constexpr std::uint32_t hashName(const char* name, int length) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    }
    return hash;
}

// Index of a name with hash hashName(name, length), 1 to symbolCount, or 0.
int findSymbol(const AssemblyState& state, const char* name, int length, std::uint32_t hash);

// Enters a new name as UNDEF with value 0; there must be room for it.
int enterSymbol(AssemblyState& state, const char* name, int length, std::uint32_t hash);

#include "isa/instruction_set.h"

#include <cstring>

namespace {

constexpr int MNEMONIC_HASH_SIZE = 512;  // a power of two, over four times the rows

constexpr std::uint32_t hashName(const char* name, int length) {
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    }
    return hash;
}

constexpr int nameLength(const char* name) {
    int length = 0;
    while (name[length] != '\0') ++length;
    return length;
}

struct MnemonicHash {
    std::int16_t slots[MNEMONIC_HASH_SIZE];
};

// Built by the compiler: the table is constant, so is its index.
constexpr MnemonicHash buildMnemonicHash() {
    MnemonicHash index{};
    for (std::int16_t& slot : index.slots) slot = -1;
    for (int row = 0; row <= MAX_MNEMONIC; ++row) {
        const char* name = MnemonicTable[row].name;
        std::uint32_t pos = hashName(name, nameLength(name)) & (MNEMONIC_HASH_SIZE - 1);
        while (index.slots[pos] != -1) pos = (pos + 1) & (MNEMONIC_HASH_SIZE - 1);
        index.slots[pos] = static_cast<std::int16_t>(row);
    }
    return index;
}

constexpr MnemonicHash MnemonicIndex = buildMnemonicHash();

}  // namespace

int findMnemonic(const char* name, int length) {
    std::uint32_t pos = hashName(name, length) & (MNEMONIC_HASH_SIZE - 1);
    for (;;) {
        int row = MnemonicIndex.slots[pos];
        if (row < 0) return -1;
        const char* candidate = MnemonicTable[row].name;
        if (std::strncmp(candidate, name, static_cast<std::size_t>(length)) == 0 &&
            candidate[length] == '\0') {
            return row;
        }
        pos = (pos + 1) & (MNEMONIC_HASH_SIZE - 1);
    }
}

int findRegister(const char* name, int length) {
    if (length > 3 || name[0] != 'R') return -1;  // no register name is longer
    for (int reg = 0; reg <= MAX_REGISTER; ++reg) {
        const char* candidate = RegisterNames[reg];
        if (std::strncmp(candidate, name, static_cast<std::size_t>(length)) == 0 &&
            candidate[length] == '\0') {
            return reg;
        }
    }
    return -1;
}

#include "isa/instruction_set.h"

#include "isa/names.h"
#include "state/symbols.h"

namespace {

constexpr int MNEMONIC_HASH_SIZE = 512;  // a power of two, over four times the rows

constexpr int nameLength(const char* name) {
    int length = 0;
    while (name[length] != '\0') ++length;
    return length;
}

struct MnemonicSlot {
    std::int16_t row;  // -1 for a free slot
    std::int16_t length;
};

struct MnemonicHash {
    MnemonicSlot slots[MNEMONIC_HASH_SIZE];
};

// Built by the compiler: the table is constant, so is its index.
constexpr MnemonicHash buildMnemonicHash() {
    MnemonicHash index{};
    for (MnemonicSlot& slot : index.slots) slot = {-1, 0};
    for (int row = 0; row <= MAX_MNEMONIC; ++row) {
        const char* name = MnemonicTable[row].name;
        int length = nameLength(name);
        std::uint32_t pos = hashName(name, length) & (MNEMONIC_HASH_SIZE - 1);
        while (index.slots[pos].row != -1) pos = (pos + 1) & (MNEMONIC_HASH_SIZE - 1);
        index.slots[pos] = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(length)};
    }
    return index;
}

constexpr MnemonicHash MnemonicIndex = buildMnemonicHash();

bool sameChars(const char* a, const char* b, int length) {
    for (int i = 0; i < length; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

int findMnemonic(const char* name, int length, std::uint32_t hash) {
    std::uint32_t pos = hash & (MNEMONIC_HASH_SIZE - 1);
    for (;;) {
        const MnemonicSlot& slot = MnemonicIndex.slots[pos];
        if (slot.row < 0) return -1;
        if (slot.length == length && sameChars(MnemonicTable[slot.row].name, name, length)) {
            return slot.row;
        }
        pos = (pos + 1) & (MNEMONIC_HASH_SIZE - 1);
    }
}

int findRegister(const char* name, int length) {
    // The names are "R" and the number in decimal: read the number, then
    // compare with the one name it can be.
    if (length < 2 || length > 3 || name[0] != 'R') return -1;
    int reg = 0;
    for (int i = 1; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        reg = 10 * reg + (name[i] - '0');
    }
    if (reg > MAX_REGISTER) return -1;
    const char* candidate = RegisterNames[reg];
    return sameChars(candidate, name, length) && candidate[length] == '\0' ? reg : -1;
}

int findMnemonicInAnyCase(const char* name, int length) {
    char upper[SYMBOL_NAME_SIZE];
    foldToUpper(name, length, upper);
    return findMnemonic(upper, length, hashName(upper, length));
}

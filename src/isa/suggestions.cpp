#include "isa/suggestions.h"

#include <cstring>

#include "isa/instruction_set.h"
#include "isa/names.h"

int editDistance(const char* a, int aLength, const char* b, int bLength, bool anyCase, int limit) {
    int gap = aLength > bLength ? aLength - bLength : bLength - aLength;
    if (gap > limit) return limit + 1;
    if (aLength >= NEAR_MISS_WORD_SIZE || bLength >= NEAR_MISS_WORD_SIZE) return limit + 1;
    // Three rows of the table: two before the one being filled, for the swaps.
    int rows[3][NEAR_MISS_WORD_SIZE + 1];
    auto same = [anyCase](char x, char y) { return anyCase ? upperCase(x) == upperCase(y) : x == y; };
    for (int j = 0; j <= bLength; ++j) rows[0][j] = j;
    for (int i = 1; i <= aLength; ++i) {
        int* row = rows[i % 3];
        const int* above = rows[(i - 1) % 3];
        const int* twoAbove = rows[(i + 1) % 3];
        row[0] = i;
        int least = row[0];
        for (int j = 1; j <= bLength; ++j) {
            int cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            int best = above[j - 1] + cost;
            if (above[j] + 1 < best) best = above[j] + 1;
            if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]) && twoAbove[j - 2] + 1 < best) {
                best = twoAbove[j - 2] + 1;
            }
            row[j] = best;
            if (best < least) least = best;
        }
        if (least > limit) return limit + 1;
    }
    int distance = rows[aLength % 3][bLength];
    return distance > limit ? limit + 1 : distance;
}

NearMiss startNearMiss(const char* word, int length, bool anyCase) {
    return {word, length, anyCase, nullptr, 0, nearMissLimit(length) + 1, false, false};
}

void considerNearMiss(NearMiss& search, const char* candidate, int length) {
    if (search.length < 3) return;
    int limit = nearMissLimit(search.length);
    int distance = editDistance(search.word, search.length, candidate, length, search.anyCase, limit);
    // The word itself (in another case, where any case counts) is known:
    // whatever was refused, it was not this word.
    if (distance == 0) search.exact = true;
    if (distance == 0 || distance > limit || distance > search.distance) return;
    if (distance == search.distance) {
        // One candidate met twice (a spelling of two table rows) is one.
        if (search.bestLength != length || std::memcmp(search.best, candidate, static_cast<std::size_t>(length)) != 0) {
            search.tied = true;
        }
        return;
    }
    search.best = candidate;
    search.bestLength = length;
    search.distance = distance;
    search.tied = false;
}

void considerMnemonics(NearMiss& search) {
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (entry.name[0] == ' ') continue;  // the second words of two-word statements
        considerNearMiss(search, entry.name, static_cast<int>(std::strlen(entry.name)));
    }
}

namespace {

// "Rn" for each register, as the tokenizer reads them.
constexpr const char* RegisterSpellings[] = {"R0", "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
                                         "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};

// Where "@" splits a local name into its scope and its own part, or -1.
int localSplit(const char* name, int length) {
    const void* at = std::memchr(name, '@', static_cast<std::size_t>(length));
    return at == nullptr ? -1 : static_cast<int>(static_cast<const char*>(at) - name);
}

// A local label of another scope with the own part of `symbol`: its index, or 0.
int otherScopeLocal(const AssemblyState& state, int symbol) {
    const SymbolTable& symbols = state.symbols;
    const char* name = symbols.symbolNames[symbol];
    int length = symbols.symbolNameLengths[symbol];
    int split = localSplit(name, length);
    if (split < 0) return 0;
    int own = length - split;
    for (int other = 1; other <= symbols.symbolCount; ++other) {
        if (other == symbol || symbols.symbolKinds[other] == UNDEF || symbols.symbolLine[other] <= 0) continue;
        int otherLength = symbols.symbolNameLengths[other];
        const char* otherName = symbols.symbolNames[other];
        if (otherLength <= own || std::memcmp(otherName + otherLength - own, name + split, static_cast<std::size_t>(own)) != 0) {
            continue;
        }
        // The scope before it must be a whole scope, a label's name.
        if (localSplit(otherName, otherLength - own) < 0) return other;
    }
    return 0;
}

}  // namespace

void suggestRegister(AssemblyState& state, int symbol, std::int32_t column) {
    if (state.mode != MODE_COMMAND_LINE) return;
    const SymbolTable& symbols = state.symbols;
    const char* name = symbols.symbolNames[symbol];
    int length = symbols.symbolNameLengths[symbol];
    NearMiss search = startNearMiss(name, length, false);
    for (const char* candidate : RegisterSpellings) considerNearMiss(search, candidate, static_cast<int>(std::strlen(candidate)));
    for (int other = 1; other <= symbols.symbolCount; ++other) {
        if (symbols.symbolKinds[other] == REG) considerNearMiss(search, symbols.symbolNames[other], symbols.symbolNameLengths[other]);
    }
    if (!nearMissFound(search)) return;
    reportSuggestion(state, MSG_DID_YOU_MEAN, here(state, column), here(state, column + length).column,
                     {shownArgument(search.best, search.bestLength)});
}

void suggestSymbol(AssemblyState& state, int symbol, SourcePlace place, std::uint32_t kinds) {
    if (state.mode != MODE_COMMAND_LINE) return;
    const SymbolTable& symbols = state.symbols;
    const char* name = symbols.symbolNames[symbol];
    int length = symbols.symbolNameLengths[symbol];
    int split = localSplit(name, length);
    if (int other = otherScopeLocal(state, symbol); other != 0) {
        const char* otherName = symbols.symbolNames[other];
        int otherSplit = localSplit(otherName, symbols.symbolNameLengths[other]);
        reportNote(state, MSG_LOCAL_OF_OTHER_SCOPE, SourcePlace{symbols.symbolLine[other], symbols.symbolColumn[other]},
                   {shownArgument(otherName + otherSplit, symbols.symbolNameLengths[other] - otherSplit),
                    shownArgument(otherName, otherSplit)});
        return;
    }
    // A local label is written as its own part, "@name": it may mean one of
    // its own scope, written so; any other name, one that is not local.
    int written = split < 0 ? 0 : split;
    NearMiss search = startNearMiss(name + written, length - written, false);
    for (int other = 1; other <= symbols.symbolCount; ++other) {
        if ((kinds & symbolKindBit(symbols.symbolKinds[other])) == 0 || symbols.symbolKinds[other] == UNDEF) continue;
        const char* otherName = symbols.symbolNames[other];
        int otherLength = symbols.symbolNameLengths[other];
        int otherSplit = localSplit(otherName, otherLength);
        if (split < 0) {
            if (otherSplit < 0) considerNearMiss(search, otherName, otherLength);
        } else if (otherSplit == split && std::memcmp(otherName, name, static_cast<std::size_t>(split)) == 0) {
            considerNearMiss(search, otherName + split, otherLength - split);
        }
    }
    if (!nearMissFound(search)) return;
    reportSuggestion(state, MSG_DID_YOU_MEAN, place, place.column + (length - written),
                     {shownArgument(search.best, search.bestLength)});
}

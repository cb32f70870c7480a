// What a misspelt word most likely meant: the near misses that a report of
// an unknown word, register or symbol suggests as a fix-it. A suggestion is
// made only where it is likely right: the one known word of the same kind,
// in scope, within an edit distance of 1 (2 from five characters on), with
// no other as near, and never for a word of one or two characters, which
// one edit leaves with little or nothing of itself. Run only when an error has been reported, never on a
// clean line.
#pragma once

#include <cstdint>

#include "state/report.h"

constexpr int NEAR_MISS_WORD_SIZE = 40;  // a name and a scope: longer words are never near

// The edits that turn `a` into `b` (insertions, deletions, substitutions
// and swaps of two neighbours), letters compared in any case where `anyCase`;
// `limit` + 1 once past `limit`.
int editDistance(const char* a, int aLength, const char* b, int bLength, bool anyCase, int limit);

// The greatest distance a word of `length` characters may be from what it meant.
constexpr int nearMissLimit(int length) { return length >= 5 ? 2 : 1; }

// The search for the one nearest candidate.
struct NearMiss {
    const char* word;
    int length;
    bool anyCase;
    const char* best;  // null while none is near
    int bestLength;
    int distance;      // of the best
    bool tied;         // another candidate is as near
    bool exact;        // a candidate is the word itself: it is known, and meant
};

NearMiss startNearMiss(const char* word, int length, bool anyCase);
void considerNearMiss(NearMiss& search, const char* candidate, int length);
inline bool nearMissFound(const NearMiss& search) { return search.best != nullptr && !search.tied && !search.exact; }

// The mnemonics (and base's directives, which the mnemonic table holds).
void considerMnemonics(NearMiss& search);

// A register operand that names no REG name: R0 to R15 and the REG names.
void suggestRegister(AssemblyState& state, int symbol, std::int32_t column);

// A symbol that is defined nowhere, named at `place` (`column` of the line
// being read, or a place kept for a late report): the defined symbol of a
// kind in `kinds` (bits 1 << SymbolKind) it may mean, or, for a local label
// that only another label's scope defines, a note where that one stands.
void suggestSymbol(AssemblyState& state, int symbol, SourcePlace place, std::uint32_t kinds);

constexpr std::uint32_t symbolKindBit(SymbolKind kind) { return 1u << kind; }

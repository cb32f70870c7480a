#include "assembler/suggestions.h"

#include <cstring>
#include <iterator>

#include "isa/line_head.h"
#include "isa/names.h"
#include "isa/suggestions.h"
#include "isa/tokenizer.h"
#include "source/directive_list.h"
#include "state/report.h"

namespace {

constexpr ForeignSpelling ForeignSpellings[] = {
    {".DW", "DW", MSG_SUGGEST_DW, false},
    {".DB", "DW", MSG_SUGGEST_DW, false},
    {".BYTE", "DW", MSG_SUGGEST_DW, false},
    {".WORD", "DW", MSG_SUGGEST_DW, false},
    {".ORG", "ORG", MSG_SUGGEST_NO_DOT, false},
    {".EQU", "EQU", MSG_SUGGEST_NO_DOT, false},
    {"#INCLUDE", ".INCLUDE", MSG_SUGGEST_INCLUDE, true},
    {"INCLUDE", ".INCLUDE", MSG_SUGGEST_INCLUDE, true},
};

// Where `pos` (0-based) reaches past the blanks and the statement's last
// character before a comment or the line's end.
int statementEnd(const AssemblyState& state, int pos) {
    const char* text = state.lineText;
    int end = pos;
    while (end < state.lineLength && text[end] != ';' && text[end] != '"' && text[end] != '\'') ++end;
    while (end > pos && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return end;
}

// Where the value of "NAME = value" or "NAME .set value" begins, the name
// ending at `nameEnd`; -1 when the line is neither.
int equateValue(const AssemblyState& state, int nameEnd) {
    const char* text = state.lineText;
    int length = state.lineLength;
    int pos = pastBlanks(text, nameEnd, length);
    if (pos >= length) return -1;
    if (text[pos] == '=' && (pos + 1 >= length || text[pos + 1] != '=')) return pos + 1;
    if (text[pos] == '.') {
        int end = ::nameEnd(text, pos + 1, length);
        if (sameInAnyCase(text + pos, end - pos, ".SET")) return end;
    }
    return -1;
}

// The fix-it of a range of the line being read: columns from `start` to
// `end` (0-based, one past), mapped as reports name them.
void suggestRange(AssemblyState& state, MessageId message, int start, int end, const char* text, int length) {
    MessageArgument replacement = shownArgument(text, length);
    report_detail::suggestion(state, message, here(state, start + 1), here(state, end + 1).column, {&replacement, 1});
}

// The advice of each row names its replacement, and nothing else.
constexpr bool adviceTakesReplacement() {
    for (const ForeignSpelling& row : ForeignSpellings) {
        if (messageArgumentCount(row.advice) != 1) return false;
    }
    return messageArgumentCount(MSG_SUGGEST_INCLUDE_EXTENDED) == 1 && messageArgumentCount(MSG_SUGGEST_EQU) == 1 &&
           messageArgumentCount(MSG_SUGGEST_HEX) == 1 && messageArgumentCount(MSG_DID_YOU_MEAN) == 1;
}
static_assert(adviceTakesReplacement());

}  // namespace

const ForeignSpelling* findForeignSpelling(const char* word, int length) {
    for (const ForeignSpelling& row : ForeignSpellings) {
        if (sameInAnyCase(word, length, row.word)) return &row;
    }
    return nullptr;
}

void suggestOperation(AssemblyState& state) {
    if (state.mode != MODE_COMMAND_LINE) return;
    // Base reads the head of its lines only up to the first statement.
    LineHead head = readLineHead(state);
    const char* text = state.lineText;
    int length = state.lineLength;
    int start = head.operation;
    if (start >= length) return;
    int end = text[start] == '#' ? nameEnd(text, start + 1, length) : head.operationEnd;
    if (end <= start) return;
    const char* word = text + start;
    int wordLength = end - start;

    if (isNameStart(text[start])) {
        // "NAME .EQU value": the directive without its dot.
        int next = pastBlanks(text, end, length);
        int nextEnd = next < length && text[next] == '.' ? nameEnd(text, next + 1, length) : next;
        if (sameInAnyCase(text + next, nextEnd - next, ".EQU")) {
            suggestRange(state, MSG_SUGGEST_NO_DOT, next, nextEnd, "EQU", 3);
            return;
        }
        if (int value = equateValue(state, end); value >= 0) {
            int valueStart = pastBlanks(text, value, length);
            int valueEnd = statementEnd(state, valueStart);
            if (valueEnd <= valueStart) return;
            char replacement[LINE_TEXT_SIZE + 8];
            int used = 0;
            std::memcpy(replacement, word, static_cast<std::size_t>(wordLength));
            used += wordLength;
            std::memcpy(replacement + used, " EQU ", 5);
            used += 5;
            std::memcpy(replacement + used, text + valueStart, static_cast<std::size_t>(valueEnd - valueStart));
            used += valueEnd - valueStart;
            suggestRange(state, MSG_SUGGEST_EQU, start, valueEnd, replacement, used);
            return;
        }
    }
    if (const ForeignSpelling* foreign = findForeignSpelling(word, wordLength); foreign != nullptr) {
        MessageId advice = foreign->needsExtended && !state.extended ? MSG_SUGGEST_INCLUDE_EXTENDED : foreign->advice;
        suggestRange(state, advice, start, end, foreign->replacement,
                     static_cast<int>(std::strlen(foreign->replacement)));
        return;
    }
    if (wordLength >= NEAR_MISS_WORD_SIZE) return;
    NearMiss search = startNearMiss(word, wordLength, true);
    if (text[start] == '.') {
        if (!state.extended) return;
        for (const DirectiveEntry& entry : DirectiveTable) {
            considerNearMiss(search, entry.name, static_cast<int>(std::strlen(entry.name)));
        }
    } else if (isNameStart(text[start])) {
        considerMnemonics(search);
        if (state.structureInUse) {
            for (int macro = 0; macro < state.structure.macroCount; ++macro) {
                considerNearMiss(search, state.structure.macros[macro].name, state.structure.macros[macro].nameLength);
            }
        }
    }
    if (!nearMissFound(search)) return;
    suggestRange(state, MSG_DID_YOU_MEAN, start, end, search.best, search.bestLength);
}

void suggestHexNumber(AssemblyState& state, int pos) {
    const char* text = state.lineText;
    int length = state.lineLength;
    // "0x": the 0 a number of its own, the x and hex digits after it.
    if (pos < 1 || (text[pos] != 'x' && text[pos] != 'X') || text[pos - 1] != '0') return;
    if (pos >= 2 && isNameChar(text[pos - 2])) return;
    int end = pos + 1;
    while (end < length && std::strchr("0123456789ABCDEFabcdef", text[end]) != nullptr && text[end] != '\0') ++end;
    if (end == pos + 1 || end - pos > 8 || (end < length && isNameChar(text[end]))) return;
    char replacement[9];
    replacement[0] = '$';
    for (int i = pos + 1; i < end; ++i) replacement[i - pos] = upperCase(text[i]);
    suggestRange(state, MSG_SUGGEST_HEX, pos - 1, end, replacement, end - pos);
}

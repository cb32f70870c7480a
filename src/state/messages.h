// The table of messages: one identifier per row of message_list.h, and the
// row's severity, its two texts and its cause. The funnels of report.h print
// them; print_messages prints the error table of the language reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

enum MessageSeverity : std::uint8_t {
    SEVERITY_ERROR,    // an error of the source: counted, and no program-memory file
    SEVERITY_WARNING,  // the command line's; an error under -Werror
    SEVERITY_NOTE,     // says more, or says what happens; counts nothing
    SEVERITY_TROUBLE,  // usage, or a file: exit status 2 on the command line
};

enum MessageId : std::uint16_t {
#define MESSAGE(id, severity, dialogue, commandLine, cause) id,
#include "state/message_list.h"
#undef MESSAGE
    MESSAGE_COUNT
};

struct MessageEntry {
    const char* identifier;   // "MSG_SYNTAX_ERROR", for tests and tools
    MessageSeverity severity;
    const char* dialogue;     // null: the dialogue never says it
    const char* commandLine;  // null: the command line never says it
    const char* cause;        // for the language reference's error table, or null
};

inline constexpr MessageEntry MessageTable[] = {
#define MESSAGE(id, severity, dialogue, commandLine, cause) \
    {#id, severity, dialogue, commandLine, cause},
#include "state/message_list.h"
#undef MESSAGE
};
static_assert(std::size(MessageTable) == MESSAGE_COUNT);

namespace message_check {

// The name of the n-th "{name}" of a text, as [begin, end), or false when the
// text has fewer.
constexpr bool placeholder(const char* text, int n, const char*& begin, const char*& end) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '{') continue;
        const char* close = c + 1;
        while (*close != '}' && *close != '\0') ++close;
        if (*close == '\0') return false;
        if (n-- == 0) {
            begin = c + 1;
            end = close;
            return true;
        }
        c = close;
    }
    return false;
}

// The two texts of a row name their arguments alike, as far as both go:
// arguments are taken in order, and one text may stop early.
constexpr bool argumentsAgree(const MessageEntry& entry) {
    if (entry.dialogue == nullptr || entry.commandLine == nullptr) return true;
    for (int n = 0;; ++n) {
        const char *b1 = nullptr, *e1 = nullptr, *b2 = nullptr, *e2 = nullptr;
        bool inFirst = placeholder(entry.dialogue, n, b1, e1);
        bool inSecond = placeholder(entry.commandLine, n, b2, e2);
        if (!inFirst || !inSecond) return true;
        if (e1 - b1 != e2 - b2) return false;
        for (const char *x = b1, *y = b2; x != e1; ++x, ++y) {
            if (*x != *y) return false;
        }
    }
}

constexpr int placeholderCount(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    const char* begin = nullptr;
    const char* end = nullptr;
    while (placeholder(text, count, begin, end)) ++count;
    return count;
}

constexpr bool everyRowAgrees() {
    for (const MessageEntry& entry : MessageTable) {
        if (!argumentsAgree(entry)) return false;
    }
    return true;
}
static_assert(everyRowAgrees(), "a message's two texts name other arguments");

}  // namespace message_check

// The arguments a report of `message` gives: as many as the text with more
// "{name}"s names.
constexpr int messageArgumentCount(MessageId message) {
    int dialogue = message_check::placeholderCount(MessageTable[message].dialogue);
    int commandLine = message_check::placeholderCount(MessageTable[message].commandLine);
    return dialogue > commandLine ? dialogue : commandLine;
}

// A message checked, where its identifier is written, to be given `count`
// arguments: the funnels of report.h take one, so that a report whose
// arguments do not match its texts fails to compile.
template <std::size_t count>
struct CheckedMessage {
    MessageId id;
    // Not explicit: a report names its message as a plain identifier.
    consteval CheckedMessage(MessageId message) : id(message) {  // NOLINT(google-explicit-constructor)
        if (messageArgumentCount(message) != static_cast<int>(count)) {
            throw "the report gives the message another number of arguments than its texts name";
        }
    }
};

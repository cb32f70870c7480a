// The scanner that every reader of a program-memory file reads through: the
// file as a stream of bytes with a line count, read in one pass through the
// fixed buffer of a text channel, and the first fault of the file reported
// as one "FILE:LINE: error: MESSAGE" line (reportFileError). Once a fault
// has been reported the stream reads as ended, so every loop of the readers
// stops; nothing is allocated, whatever the bytes.
#pragma once

#include <cstdint>

#include "formats/memory_image.h"
#include "isa/names.h"
#include "state/report.h"

constexpr int KEYWORD_SIZE = 40;  // characters kept of a keyword or number

// Exit statuses of a read, as the command line reports them.
constexpr int READ_OK = 0;
constexpr int READ_BAD_INPUT = 1;   // not a well-formed memory file
constexpr int READ_IO_FAILURE = 2;  // the file cannot be opened or read

struct Scanner {
    AssemblyState& state;
    TextChannel& in;
    const char* path;
    int line;      // the line of the next byte
    int lastLine;  // the line of the last byte that was not white space
    int status;
    bool quiet = false;  // a fault ends the reading without a report
};

void reportIoFailure(Scanner& s, const char* action, const char* reason);
// Reports the first fault of the file, a row of the readers' part of the
// message table, as "FILE:LINE: error: MESSAGE" ("FILE: error: MESSAGE" for
// line 0), and stops the reading. Returns false, so that a reader can end
// with `return fail(...)`.
bool failWith(Scanner& s, int line, MessageId message, MessageArguments arguments);
inline bool fail(Scanner& s, int line, CheckedMessage<0> message) {
    return failWith(s, line, message.id, {nullptr, 0});
}
template <std::size_t count>
bool fail(Scanner& s, int line, Checked<count> message, ArgumentArray<count> arguments) {
    return failWith(s, line, message.id, {arguments, static_cast<int>(count)});
}

int peekChar(Scanner& s);
int getChar(Scanner& s);

inline bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
inline bool isSpace(int c) { return isBlank(c) || c == '\n'; }
inline bool isHexDigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
inline int hexValue(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A byte as the messages show it: 'G', or "byte 0x07" for one that does not print.
struct ByteText {
    char text[24];
};
ByteText describe(int c);

// A word too long to be a keyword or a number is shown cut.
struct WordText {
    char text[KEYWORD_SIZE + 8];
};
WordText quote(const char* word, int length);

void skipSpace(Scanner& s);
void skipBlanks(Scanner& s);
void skipLine(Scanner& s);

// Reads a run of name characters (isa/names.h): letters, digits and
// underscores. Keeps at most `capacity`
// characters in `word`; returns the length of the whole run.
int readWord(Scanner& s, char* word, int capacity);

// Reads the run of a number as readWord does, without its leading zeros
// (a "0" of its own stays): they do not change its value, and any number of
// them leaves the digits that do in `word`.
int readNumberText(Scanner& s, char* word, int capacity);

// Stores one word of a format that gives addresses (readmemh, MIF).
bool storeAt(Scanner& s, MemoryImage& memory, std::int32_t address, std::int32_t limit,
             std::uint16_t word, int line);

// Converts a word of digits in `radix` (2, 8, 10 or 16) into a number that
// must lie in [low, high]; `negative` when a '-' stood before it.
bool wordNumber(Scanner& s, int line, const char* word, int length, int radix, bool negative,
                std::int32_t low, std::int32_t high, const char* what, std::int32_t& value);

// Reads the word of a number that begins on `line` into `word`: its length,
// or 0 when there is none (the failure reported, or a read that failed).
int readNumberWord(Scanner& s, int line, const char* what, char* word);

bool readNumber(Scanner& s, int radix, bool negative, std::int32_t low, std::int32_t high,
                const char* what, std::int32_t& value);

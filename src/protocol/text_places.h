// Places in a document's bytes, three ways: the assembler's (a line ended by
// LF, its CRs left out, at most 132 characters kept, a column counting the
// bytes kept), the editor's (a line ended by LF, CR LF or a lone CR, a
// character counting UTF-16 code units, or bytes when the client asked for
// UTF-8), and the byte offset that joins them. Every mark goes through the
// offset, so a tab, a multi-byte character, a lone CR or a cut line shifts
// none. And the names: a file URI and the path it stands for.
#pragma once

#include <cstdint>

struct EditorPosition {
    std::int32_t line;       // 0-based
    std::int32_t character;  // 0-based, in code units of the encoding
};

// Where a walk through a text stands, so that places asked for in order cost
// one pass over the text in all: a cursor is reused while the places grow.
struct TextCursor {
    std::int64_t offset;
    std::int32_t line;  // the line that starts at `offset`
};

// The offset of the assembler's line `line` (1-based), column `column`
// (1-based, in the bytes the assembler kept of it; 0 or 1: its start).
// A column past the line's kept text is its end; a line past the last is the end.
std::int64_t offsetOfSourcePlace(const char* text, std::int64_t length, std::int32_t line, std::int32_t column,
                                 TextCursor& cursor);
// The editor's position of `offset`: a line as the editor counts them, and
// the code units before it on that line (an offset inside a character
// stands at the character's start).
EditorPosition positionOfOffset(const char* text, std::int64_t length, std::int64_t offset, bool utf8,
                                TextCursor& cursor);
// The offset of an editor's position, clamped to its line's end and the
// text's end.
std::int64_t offsetOfPosition(const char* text, std::int64_t length, EditorPosition position, bool utf8);
// The offset one character on from `offset` on its line, or `offset` itself at a line end.
std::int64_t nextCharacter(const char* text, std::int64_t length, std::int64_t offset);

// The path of a "file:" URI, percent-decoded; "file:///C:/x" and
// "file:///c%3A/x" give "C:/x". Returns its length, or -1 for another scheme,
// a host, a NUL or a path that does not fit `capacity` (with its NUL).
int pathOfUri(const char* uri, int length, char* path, int capacity);
// The URI of an absolute path, every byte but the unreserved ones and "/"
// percent-encoded; -1 when it does not fit.
int uriOfPath(const char* path, char* uri, int capacity);
// The path without "." and ".." folders and doubled separators, as written
// (no link is followed): how two names of one file are told the same.
// "\" counts as "/" where `backslashes`. Returns its length.
int normalizePath(const char* path, char* out, int capacity, bool backslashes);

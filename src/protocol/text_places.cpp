#include "protocol/text_places.h"

#include <cstring>

namespace {
constexpr int SOURCE_LINE_KEPT = 132;  // the assembler's LINE_TEXT_SIZE

// The offset where assembler line `line` starts, from the cursor when it is
// not past it.
std::int64_t sourceLineStart(const char* text, std::int64_t length, std::int32_t line, TextCursor& cursor) {
    if (cursor.line < 1 || cursor.line > line) cursor = {0, 1};
    while (cursor.line < line) {
        const void* lf = std::memchr(text + cursor.offset, '\n', static_cast<std::size_t>(length - cursor.offset));
        if (lf == nullptr) return length;
        cursor.offset = static_cast<const char*>(lf) - text + 1;
        ++cursor.line;
    }
    return cursor.offset;
}

// The UTF-8 sequence length a lead byte announces; 1 for a byte that leads none.
int sequenceLength(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    return 1;
}
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::int64_t offsetOfSourcePlace(const char* text, std::int64_t length, std::int32_t line, std::int32_t column,
                                 TextCursor& cursor) {
    std::int64_t p = sourceLineStart(text, length, line < 1 ? 1 : line, cursor);
    int kept = 0;
    std::int32_t wanted = column < 1 ? 0 : column - 1;
    if (wanted > SOURCE_LINE_KEPT) wanted = SOURCE_LINE_KEPT;
    while (p < length && text[p] != '\n' && text[p] != 26) {
        if (text[p] != '\r') {
            if (kept == wanted) return p;
            ++kept;
        }
        ++p;
    }
    return p;
}

EditorPosition positionOfOffset(const char* text, std::int64_t length, std::int64_t offset, bool utf8,
                                TextCursor& cursor) {
    if (offset > length) offset = length;
    if (cursor.line < 0 || cursor.offset > offset) cursor = {0, 0};
    // Lines end at LF, CR LF and a lone CR.
    std::int64_t p = cursor.offset;
    for (; p < offset; ++p) {
        char c = text[p];
        if (c == '\n' || (c == '\r' && (p + 1 >= length || text[p + 1] != '\n'))) {
            cursor.offset = p + 1;
            ++cursor.line;
        }
    }
    // An offset between the CR and the LF of a line end stands at its line's end.
    EditorPosition position{cursor.line, 0};
    for (p = cursor.offset; p < offset;) {
        unsigned char c = static_cast<unsigned char>(text[p]);
        if (c == '\r') break;
        int n = sequenceLength(c);
        bool whole = p + n <= length;
        for (int i = 1; whole && i < n; ++i) whole = isContinuation(static_cast<unsigned char>(text[p + i]));
        if (!whole) n = 1;
        if (p + n > offset) break;  // inside a character: at its start
        position.character += utf8 ? n : n == 4 ? 2 : 1;
        p += n;
    }
    return position;
}

std::int64_t offsetOfPosition(const char* text, std::int64_t length, EditorPosition position, bool utf8) {
    std::int64_t p = 0;
    for (std::int32_t line = 0; line < position.line && p < length;) {
        char c = text[p++];
        if (c == '\n') ++line;
        if (c == '\r') {
            if (p < length && text[p] == '\n') ++p;
            ++line;
        }
    }
    std::int32_t units = 0;
    while (p < length && units < position.character) {
        unsigned char c = static_cast<unsigned char>(text[p]);
        if (c == '\n' || c == '\r') break;
        int n = sequenceLength(c);
        bool whole = p + n <= length;
        for (int i = 1; whole && i < n; ++i) whole = isContinuation(static_cast<unsigned char>(text[p + i]));
        if (!whole) n = 1;
        int count = utf8 ? n : n == 4 ? 2 : 1;
        if (units + count > position.character) break;  // inside a surrogate pair: its start
        units += count;
        p += n;
    }
    return p;
}

std::int64_t nextCharacter(const char* text, std::int64_t length, std::int64_t offset) {
    if (offset >= length || text[offset] == '\n' || text[offset] == '\r') return offset;
    int n = sequenceLength(static_cast<unsigned char>(text[offset]));
    bool whole = offset + n <= length;
    for (int i = 1; whole && i < n; ++i) whole = isContinuation(static_cast<unsigned char>(text[offset + i]));
    return offset + (whole ? n : 1);
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

int pathOfUri(const char* uri, int length, char* path, int capacity) {
    constexpr const char* SCHEME = "file://";
    constexpr int SCHEME_LENGTH = 7;
    if (length < SCHEME_LENGTH) return -1;
    for (int i = 0; i < SCHEME_LENGTH; ++i) {
        char c = uri[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != SCHEME[i]) return -1;
    }
    int p = SCHEME_LENGTH;
    // "localhost" is this machine; any other host is no file of ours.
    if (length - p >= 9 && std::memcmp(uri + p, "localhost", 9) == 0) p += 9;
    if (p >= length || uri[p] != '/') return -1;
    int n = 0;
    for (; p < length; ++p) {
        char c = uri[p];
        if (c == '?' || c == '#') break;
        if (c == '%') {
            if (p + 2 >= length) return -1;
            int high = hexDigit(uri[p + 1]);
            int low = hexDigit(uri[p + 2]);
            if (high < 0 || low < 0) return -1;
            c = static_cast<char>(high * 16 + low);
            p += 2;
        }
        if (c == '\0' || n + 1 >= capacity) return -1;
        path[n++] = c;
    }
    path[n] = '\0';
    // "/C:/x": a drive letter, whose path has no leading slash.
    if (n >= 3 && path[0] == '/' && isLetter(path[1]) && path[2] == ':') {
        std::memmove(path, path + 1, static_cast<std::size_t>(n));
        --n;
        if (path[0] >= 'a' && path[0] <= 'z') path[0] = static_cast<char>(path[0] - 'a' + 'A');
    }
    return n;
}

int uriOfPath(const char* path, char* uri, int capacity) {
    int n = 0;
    auto put = [&](char c) {
        if (n + 1 >= capacity) return false;
        uri[n++] = c;
        return true;
    };
    for (const char* c = "file://"; *c != '\0'; ++c) {
        if (!put(*c)) return -1;
    }
    if (isLetter(path[0]) && path[1] == ':' && !put('/')) return -1;
    for (const char* p = path; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool plain = isLetter(static_cast<char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                     c == '_' || c == '~' || c == '/';
        if (c == '\\') c = '/', plain = true;
        if (c == ':' && p == path + 1) plain = true;
        if (plain) {
            if (!put(static_cast<char>(c))) return -1;
        } else if (!put('%') || !put("0123456789ABCDEF"[c >> 4]) || !put("0123456789ABCDEF"[c & 15])) {
            return -1;
        }
    }
    uri[n] = '\0';
    return n;
}

int normalizePath(const char* path, char* out, int capacity, bool backslashes) {
    int n = 0;
    int length = static_cast<int>(std::strlen(path));
    bool absolute = length > 0 && (path[0] == '/' || (backslashes && path[0] == '\\'));
    int p = 0;
    // A drive "C:" stays in front.
    if (length >= 2 && isLetter(path[0]) && path[1] == ':') {
        if (capacity < 3) return 0;
        out[n++] = path[0];
        out[n++] = ':';
        p = 2;
        absolute = p < length && (path[p] == '/' || (backslashes && path[p] == '\\'));
    }
    int root = n;
    if (absolute && n + 1 < capacity) out[n++] = '/';
    root = n;
    while (p < length) {
        auto separator = [&](char c) { return c == '/' || (backslashes && c == '\\'); };
        while (p < length && separator(path[p])) ++p;
        int start = p;
        while (p < length && !separator(path[p])) ++p;
        int part = p - start;
        if (part == 0) break;
        if (part == 1 && path[start] == '.') continue;
        if (part == 2 && path[start] == '.' && path[start + 1] == '.') {
            // Back over the last folder, unless there is none to go back over.
            int back = n;
            while (back > root && out[back - 1] != '/') --back;
            bool folder = back < n && !(n - back == 2 && out[back] == '.' && out[back + 1] == '.');
            if (folder) {
                n = back > root ? back - 1 : back;
                continue;
            }
            if (absolute) continue;
        }
        if (n > root && n + 1 < capacity) out[n++] = '/';
        if (n + part >= capacity) break;
        std::memcpy(out + n, path + start, static_cast<std::size_t>(part));
        n += part;
    }
    if (n == 0 && capacity > 1) out[n++] = '.';
    out[n] = '\0';
    return n;
}

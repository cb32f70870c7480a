#include "protocol/json.h"

#include <cstring>

namespace {

struct Reader {
    JsonDocument& document;
    const char* text;
    std::int32_t length;
    std::int32_t pos;
};

void skipBlanks(Reader& r) {
    while (r.pos < r.length) {
        char c = r.text[r.pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++r.pos;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readString(Reader& r) {
    ++r.pos;  // the quote
    while (r.pos < r.length) {
        unsigned char c = static_cast<unsigned char>(r.text[r.pos]);
        if (c == '"') {
            ++r.pos;
            return true;
        }
        if (c < 0x20) return false;
        if (c == '\\') {
            if (r.pos + 1 >= r.length) return false;
            char e = r.text[r.pos + 1];
            if (e == 'u') {
                if (r.pos + 6 > r.length) return false;
                for (int i = 2; i < 6; ++i) {
                    if (hexValue(r.text[r.pos + i]) < 0) return false;
                }
                r.pos += 6;
                continue;
            }
            if (std::strchr("\"\\/bfnrt", e) == nullptr || e == '\0') return false;
            r.pos += 2;
            continue;
        }
        ++r.pos;
    }
    return false;
}

bool readNumber(Reader& r) {
    std::int32_t p = r.pos;
    if (p < r.length && r.text[p] == '-') ++p;
    if (p >= r.length || !isDigit(r.text[p])) return false;
    if (r.text[p] == '0') {
        ++p;
    } else {
        while (p < r.length && isDigit(r.text[p])) ++p;
    }
    if (p < r.length && r.text[p] == '.') {
        ++p;
        if (p >= r.length || !isDigit(r.text[p])) return false;
        while (p < r.length && isDigit(r.text[p])) ++p;
    }
    if (p < r.length && (r.text[p] == 'e' || r.text[p] == 'E')) {
        ++p;
        if (p < r.length && (r.text[p] == '+' || r.text[p] == '-')) ++p;
        if (p >= r.length || !isDigit(r.text[p])) return false;
        while (p < r.length && isDigit(r.text[p])) ++p;
    }
    r.pos = p;
    return true;
}

bool readLiteral(Reader& r, const char* word) {
    std::int32_t n = static_cast<std::int32_t>(std::strlen(word));
    if (r.length - r.pos < n || std::memcmp(r.text + r.pos, word, static_cast<std::size_t>(n)) != 0) return false;
    r.pos += n;
    return true;
}

// One value and everything in it, iteratively: the open arrays and objects
// on a stack of their tokens. An object's keys are string tokens before
// their values.
bool readValue(Reader& r) {
    JsonDocument& d = r.document;
    std::int32_t stack[MAX_JSON_DEPTH];
    bool keyNext[MAX_JSON_DEPTH];
    int depth = 0;
    for (;;) {
        skipBlanks(r);
        if (r.pos >= r.length || d.count == MAX_JSON_TOKENS) return false;
        int index = d.count++;
        JsonToken& token = d.tokens[index];
        char c = r.text[r.pos];
        token.start = r.pos;
        bool key = depth > 0 && keyNext[depth - 1];
        if (key && c != '"') return false;
        bool complete = true;
        if (c == '{' || c == '[') {
            if (depth == MAX_JSON_DEPTH) return false;
            token.type = c == '{' ? JSON_OBJECT : JSON_ARRAY;
            ++r.pos;
            skipBlanks(r);
            if (r.pos < r.length && r.text[r.pos] == (c == '{' ? '}' : ']')) {
                ++r.pos;
                token.end = r.pos;
                token.next = d.count;
            } else {
                stack[depth] = index;
                keyNext[depth] = c == '{';
                ++depth;
                complete = false;
            }
        } else if (c == '"') {
            if (!readString(r)) return false;
            token.type = JSON_STRING;
            token.start += 1;
            token.end = r.pos - 1;
            token.next = d.count;
        } else if (c == '-' || isDigit(c)) {
            if (!readNumber(r)) return false;
            token.type = JSON_NUMBER;
            token.end = r.pos;
            token.next = d.count;
        } else if (c == 't' || c == 'f' || c == 'n') {
            const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            if (!readLiteral(r, word)) return false;
            token.type = c == 't' ? JSON_TRUE : c == 'f' ? JSON_FALSE : JSON_NULL;
            token.end = r.pos;
            token.next = d.count;
        } else {
            return false;
        }
        if (key) {
            keyNext[depth - 1] = false;
            skipBlanks(r);
            if (r.pos >= r.length || r.text[r.pos] != ':') return false;
            ++r.pos;
            continue;
        }
        if (!complete) continue;
        // A value is complete: a comma or the ends of the containers follow.
        for (;;) {
            if (depth == 0) return true;
            skipBlanks(r);
            if (r.pos >= r.length) return false;
            JsonToken& open = d.tokens[stack[depth - 1]];
            char next = r.text[r.pos++];
            if (next == ',') {
                keyNext[depth - 1] = open.type == JSON_OBJECT;
                break;
            }
            if (next != (open.type == JSON_OBJECT ? '}' : ']')) return false;
            open.end = r.pos;
            open.next = d.count;
            --depth;
        }
    }
}

}  // namespace

bool parseJson(JsonDocument& document, const char* text, std::int32_t length) {
    document.text = text;
    document.length = length;
    document.count = 0;
    Reader r{document, text, length, 0};
    if (!readValue(r)) return false;
    skipBlanks(r);
    return r.pos == length;
}

int jsonFirstElement(const JsonDocument& document, int array) {
    if (array < 0) return -1;
    const JsonToken& t = document.tokens[array];
    if (t.type != JSON_ARRAY || t.next == array + 1) return -1;
    return array + 1;
}

int jsonNextElement(const JsonDocument& document, int array, int element) {
    int next = document.tokens[element].next;
    return next < document.tokens[array].next ? next : -1;
}

int jsonMember(const JsonDocument& document, int object, const char* key) {
    if (object < 0 || document.tokens[object].type != JSON_OBJECT) return -1;
    int end = document.tokens[object].next;
    for (int i = object + 1; i < end;) {
        int value = i + 1;
        if (jsonStringIs(document, i, key)) return value;
        i = document.tokens[value].next;
    }
    return -1;
}

int jsonPath(const JsonDocument& document, int object, const char* const* keys, int count) {
    for (int i = 0; i < count && object >= 0; ++i) object = jsonMember(document, object, keys[i]);
    return object;
}

bool jsonInteger(const JsonDocument& document, int token, std::int64_t& value) {
    if (token < 0 || document.tokens[token].type != JSON_NUMBER) return false;
    const JsonToken& t = document.tokens[token];
    const char* p = document.text + t.start;
    const char* end = document.text + t.end;
    bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t result = 0;
    for (; p < end; ++p) {
        if (!isDigit(*p)) return false;  // a fraction or an exponent
        if (result > (INT64_MAX - 9) / 10) return false;
        result = result * 10 + (*p - '0');
    }
    value = negative ? -result : result;
    return true;
}

namespace {
int putUtf8(std::uint32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}
constexpr std::uint32_t REPLACEMENT = 0xFFFD;

std::uint32_t hex4(const char* p) {
    return static_cast<std::uint32_t>((hexValue(p[0]) << 12) | (hexValue(p[1]) << 8) | (hexValue(p[2]) << 4) |
                                      hexValue(p[3]));
}
}  // namespace

std::int64_t jsonString(const JsonDocument& document, int token, char* out, std::int64_t capacity) {
    if (token < 0 || document.tokens[token].type != JSON_STRING) return -1;
    const JsonToken& t = document.tokens[token];
    const char* p = document.text + t.start;
    const char* end = document.text + t.end;
    std::int64_t length = 0;
    while (p < end) {
        // Runs without escapes go in one copy.
        const char* escape = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
        const char* stop = escape != nullptr ? escape : end;
        if (stop - p > capacity - length) return -1;
        std::memcpy(out + length, p, static_cast<std::size_t>(stop - p));
        length += stop - p;
        p = stop;
        if (p == end) break;
        char e = p[1];
        char bytes[4];
        int count = 1;
        switch (e) {
        case 'b': bytes[0] = '\b'; break;
        case 'f': bytes[0] = '\f'; break;
        case 'n': bytes[0] = '\n'; break;
        case 'r': bytes[0] = '\r'; break;
        case 't': bytes[0] = '\t'; break;
        case 'u': {
            std::uint32_t code = hex4(p + 2);
            p += 6;
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
                    std::uint32_t low = hex4(p + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        p += 6;
                    } else {
                        code = REPLACEMENT;
                    }
                } else {
                    code = REPLACEMENT;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = REPLACEMENT;
            }
            count = putUtf8(code, bytes);
            if (count > capacity - length) return -1;
            std::memcpy(out + length, bytes, static_cast<std::size_t>(count));
            length += count;
            continue;
        }
        default: bytes[0] = e; break;  // " \ /
        }
        if (count > capacity - length) return -1;
        out[length++] = bytes[0];
        p += 2;
    }
    return length;
}

bool jsonStringIs(const JsonDocument& document, int token, const char* text) {
    if (token < 0 || document.tokens[token].type != JSON_STRING) return false;
    const JsonToken& t = document.tokens[token];
    std::size_t wanted = std::strlen(text);
    // The usual key has no escape: compared as it stands.
    if (std::memchr(document.text + t.start, '\\', static_cast<std::size_t>(t.end - t.start)) == nullptr) {
        return static_cast<std::size_t>(t.end - t.start) == wanted &&
               std::memcmp(document.text + t.start, text, wanted) == 0;
    }
    char decoded[256];
    std::int64_t length = jsonString(document, token, decoded, sizeof decoded);
    return length >= 0 && static_cast<std::size_t>(length) == wanted && std::memcmp(decoded, text, wanted) == 0;
}

void jsonRaw(JsonWriter& writer, const char* text, std::int64_t length) {
    if (writer.overflow || length > writer.capacity - writer.length) {
        writer.overflow = true;
        return;
    }
    std::memcpy(writer.buffer + writer.length, text, static_cast<std::size_t>(length));
    writer.length += length;
}
void jsonRaw(JsonWriter& writer, const char* text) { jsonRaw(writer, text, static_cast<std::int64_t>(std::strlen(text))); }

void jsonNumber(JsonWriter& writer, std::int64_t value) {
    char digits[24];
    int n = 0;
    std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[sizeof digits - 1 - n++] = '-';
    jsonRaw(writer, digits + sizeof digits - n, n);
}

namespace {
// The length of the valid UTF-8 sequence at `p`, or 0.
int utf8Length(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (n == 0 || end - p < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
    }
    if (n == 3 && ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))) return 0;
    if (n == 4 && ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))) return 0;
    return n;
}
}  // namespace

void jsonQuoted(JsonWriter& writer, const char* text, std::int64_t length) {
    jsonRaw(writer, "\"", 1);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end && !writer.overflow) {
        const unsigned char* run = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
        jsonRaw(writer, reinterpret_cast<const char*>(run), p - run);
        if (p == end) break;
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            char escaped[2] = {'\\', static_cast<char>(c)};
            jsonRaw(writer, escaped, 2);
            ++p;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            char escaped[2] = {'\\', c == '\n' ? 'n' : c == '\r' ? 'r' : 't'};
            jsonRaw(writer, escaped, 2);
            ++p;
        } else if (c < 0x20) {
            char escaped[7] = {'\\', 'u', '0', '0', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15], 0};
            jsonRaw(writer, escaped, 6);
            ++p;
        } else {
            int n = utf8Length(p, end);
            if (n == 0) {
                jsonRaw(writer, "\xEF\xBF\xBD", 3);
                ++p;
            } else {
                jsonRaw(writer, reinterpret_cast<const char*>(p), n);
                p += n;
            }
        }
    }
    jsonRaw(writer, "\"", 1);
}
void jsonQuoted(JsonWriter& writer, const char* text) {
    jsonQuoted(writer, text, static_cast<std::int64_t>(std::strlen(text)));
}

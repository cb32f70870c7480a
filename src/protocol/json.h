// The JSON of the language server's messages, by hand and over fixed
// buffers: a validating reader that cuts a whole message into tokens once
// (each value's kind and extent, and where the next value starts, so that a
// member is found by skipping and never by parsing again), and a writer that
// appends to a buffer it never outgrows. Strings come out as UTF-8: "\u"
// escapes with surrogate pairs decode to one character, a lone surrogate to
// U+FFFD; bytes that are no UTF-8 go out as U+FFFD too, so that what is
// written is always valid JSON.
#pragma once

#include <cstdint>

constexpr int MAX_JSON_TOKENS = 65536;  // values of one message: an edit's list of changes, a client's capabilities
constexpr int MAX_JSON_DEPTH = 64;     // arrays and objects inside one another

enum JsonType : std::uint8_t { JSON_NULL, JSON_FALSE, JSON_TRUE, JSON_NUMBER, JSON_STRING, JSON_ARRAY, JSON_OBJECT };

struct JsonToken {
    JsonType type;
    std::int32_t start;  // a string's first byte inside the quotes; else the value's first
    std::int32_t end;    // one past the string's last byte inside the quotes; else the value's
    std::int32_t next;   // the token after this value and everything in it
};

struct JsonDocument {
    const char* text;
    std::int32_t length;
    JsonToken tokens[MAX_JSON_TOKENS];
    std::int32_t count;
};

// Reads a whole message; false when it is not one JSON value (with blanks
// around it) or has more tokens or depth than the bounds.
bool parseJson(JsonDocument& document, const char* text, std::int32_t length);
// The value of member `key` of the object `object`, or -1.
int jsonMember(const JsonDocument& document, int object, const char* key);
// The value at the path of keys from `object`, each an object's member; -1 where one is missing.
int jsonPath(const JsonDocument& document, int object, const char* const* keys, int count);
// The first element of an array and the one after `element`; -1 past the last.
int jsonFirstElement(const JsonDocument& document, int array);
int jsonNextElement(const JsonDocument& document, int array, int element);
// A number that is an integer in range, into `value`.
bool jsonInteger(const JsonDocument& document, int token, std::int64_t& value);
// A string's decoded UTF-8, at most `capacity` bytes: its length, or -1 when
// the token is no string or its text does not fit.
std::int64_t jsonString(const JsonDocument& document, int token, char* out, std::int64_t capacity);
bool jsonStringIs(const JsonDocument& document, int token, const char* text);
inline bool jsonIsTrue(const JsonDocument& document, int token) {
    return token >= 0 && document.tokens[token].type == JSON_TRUE;
}

// A writer over a fixed buffer: past its end nothing more is kept and
// `overflow` says so, for the caller to answer otherwise.
struct JsonWriter {
    char* buffer;
    std::int64_t capacity;
    std::int64_t length;
    bool overflow;
};
void jsonRaw(JsonWriter& writer, const char* text, std::int64_t length);
void jsonRaw(JsonWriter& writer, const char* text);
void jsonNumber(JsonWriter& writer, std::int64_t value);
// A string with its quotes, escaped.
void jsonQuoted(JsonWriter& writer, const char* text, std::int64_t length);
void jsonQuoted(JsonWriter& writer, const char* text);
// The raw text of a token (an id as the client wrote it).
inline void jsonCopy(JsonWriter& writer, const JsonDocument& document, int token) {
    const JsonToken& t = document.tokens[token];
    if (t.type == JSON_STRING) {
        jsonRaw(writer, document.text + t.start - 1, t.end - t.start + 2);
    } else {
        jsonRaw(writer, document.text + t.start, t.end - t.start);
    }
}

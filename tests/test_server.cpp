// The language server: its protocol pieces (the position maps, the JSON
// reader and writer, URIs, frames), sessions through the real binary (the
// lifecycle, the error codes, unsaved included files, a folder it may not
// write), and the differential: for every case, in both languages, the
// server's diagnostics are the command line's.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "control/lsp.h"
#include "protocol/framing.h"
#include "protocol/json.h"
#include "protocol/text_places.h"
#include "state/state.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- positions

struct PlaceCase {
    const char* what;
    std::string text;
    int line;      // the assembler's, 1-based
    int column;    // the assembler's, 1-based
    int utf16Line;
    int utf16Character;
    int utf8Character;
};

TEST(ServerPositions, EveryMarkLandsOnItsCharacter) {
    const std::string longLine = std::string(140, 'x') + "\n";
    const PlaceCase cases[] = {
        {"a plain line", "LDL R1, 5\n", 1, 5, 0, 4, 4},
        {"a tab counts one", "\tLDL R1, 5\n", 1, 2, 0, 1, 1},
        {"the second line", "A\nB C\n", 2, 3, 1, 2, 2},
        {"CR LF ends a line", "A\r\nB C\r\n", 2, 3, 1, 2, 2},
        {"a lone CR: the assembler drops it, the editor starts a line", "AB\rCD X\n", 1, 6, 1, 3, 3},
        {"a two-byte character", "; \xC3\xA9 X\n", 1, 6, 0, 4, 5},
        {"a three-byte character", "; \xE2\x82\xAC X\n", 1, 7, 0, 4, 6},
        {"a four-byte character is a surrogate pair", "; \xF0\x9F\x98\x80 X\n", 1, 8, 0, 5, 7},
        {"a column inside a character is its start", "; \xC3\xA9 X\n", 1, 4, 0, 2, 2},
        {"a line cut at 132: one past the kept text", longLine, 1, 133, 0, 132, 132},
        {"a column past a short line is its end", "AB\nC\n", 1, 9, 0, 2, 2},
        {"column 0 is the line's start", "AB\nCD\n", 2, 0, 1, 0, 0},
        {"a line past the last is the end", "AB\n", 5, 1, 1, 0, 0},
        {"a Ctrl-Z ends the line's text", "AB\x1A" "CD\n", 1, 5, 0, 2, 2},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextCursor cursor{0, 1};
        std::int64_t offset = offsetOfSourcePlace(c.text.data(), static_cast<std::int64_t>(c.text.size()), c.line,
                                                  c.column, cursor);
        TextCursor editor{0, 0};
        EditorPosition utf16 =
            positionOfOffset(c.text.data(), static_cast<std::int64_t>(c.text.size()), offset, false, editor);
        EXPECT_EQ(utf16.line, c.utf16Line);
        EXPECT_EQ(utf16.character, c.utf16Character);
        TextCursor editor8{0, 0};
        EditorPosition utf8 =
            positionOfOffset(c.text.data(), static_cast<std::int64_t>(c.text.size()), offset, true, editor8);
        EXPECT_EQ(utf8.character, c.utf8Character);
        // And back: the editor's position is the same byte.
        std::int64_t back = offsetOfPosition(c.text.data(), static_cast<std::int64_t>(c.text.size()), utf16, false);
        TextCursor again{0, 0};
        EditorPosition same = positionOfOffset(c.text.data(), static_cast<std::int64_t>(c.text.size()), back, false, again);
        EXPECT_EQ(same.line, utf16.line);
        EXPECT_EQ(same.character, utf16.character);
    }
}

TEST(ServerPositions, ACursorGivesTheSamePlacesAsAFreshWalk) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\tL" + std::to_string(i) + ": NOP ; \xC3\xA9\r\n";
    TextCursor shared{0, 1};
    TextCursor editor{0, 0};
    for (int line : {1, 2, 7, 7, 30, 3, 50}) {
        TextCursor fresh{0, 1};
        std::int64_t expected = offsetOfSourcePlace(text.data(), static_cast<std::int64_t>(text.size()), line, 4, fresh);
        std::int64_t got = offsetOfSourcePlace(text.data(), static_cast<std::int64_t>(text.size()), line, 4, shared);
        EXPECT_EQ(got, expected) << line;
        TextCursor freshEditor{0, 0};
        EditorPosition a = positionOfOffset(text.data(), static_cast<std::int64_t>(text.size()), got, false, freshEditor);
        EditorPosition b = positionOfOffset(text.data(), static_cast<std::int64_t>(text.size()), got, false, editor);
        EXPECT_EQ(a.line, b.line);
        EXPECT_EQ(a.character, b.character);
        EXPECT_EQ(a.line, line - 1);
    }
}

// ---------------------------------------------------------------- JSON

// A document and the text it points into.
struct Parsed {
    std::string text;
    std::unique_ptr<JsonDocument> document;
    JsonDocument& operator*() const { return *document; }
};
Parsed parsed(const std::string& text, bool& ok) {
    Parsed result{text, std::make_unique<JsonDocument>()};
    ok = parseJson(*result.document, result.text.data(), static_cast<std::int32_t>(result.text.size()));
    return result;
}

TEST(ServerJson, TheReaderTakesJsonAndRefusesTheRest) {
    const char* good[] = {"{}", "[]", " {\"a\": [1, -2.5e3, true, false, null, \"x\"]} ", "\"\\u00e9\"", "0",
                          "{\"a\":{\"b\":{}},\"c\":[[]]}"};
    const char* bad[] = {"", "{", "{\"a\"}", "{\"a\":}", "[1,]", "{,}", "01", "1.", "-", "\"\\x\"", "\"\\u12\"",
                         "\"a\nb\"", "tru", "[1 2]", "{\"a\":1,}", "{} {}", "{\"a\" 1}", "[\"unterminated]"};
    for (const char* text : good) {
        bool ok = false;
        parsed(text, ok);
        EXPECT_TRUE(ok) << text;
    }
    for (const char* text : bad) {
        bool ok = true;
        parsed(text, ok);
        EXPECT_FALSE(ok) << text;
    }
    std::string deep(MAX_JSON_DEPTH + 1, '[');
    deep += std::string(MAX_JSON_DEPTH + 1, ']');
    bool ok = true;
    parsed(deep, ok);
    EXPECT_FALSE(ok) << "deeper than the bound";
}

TEST(ServerJson, MembersAndElementsAreFoundPastNestedValues) {
    bool ok = false;
    auto d = parsed(R"({"x":{"id":9,"list":[1,{"id":2}]},"id":7,"s":"a\"b","list":[3,4,5]})", ok);
    ASSERT_TRUE(ok);
    std::int64_t value = 0;
    ASSERT_TRUE(jsonInteger(*d, jsonMember(*d, 0, "id"), value));
    EXPECT_EQ(value, 7);
    int list = jsonMember(*d, 0, "list");
    std::vector<std::int64_t> elements;
    for (int e = jsonFirstElement(*d, list); e >= 0; e = jsonNextElement(*d, list, e)) {
        ASSERT_TRUE(jsonInteger(*d, e, value));
        elements.push_back(value);
    }
    EXPECT_EQ(elements, (std::vector<std::int64_t>{3, 4, 5}));
    char text[16];
    EXPECT_EQ(jsonString(*d, jsonMember(*d, 0, "s"), text, sizeof text), 3);
    EXPECT_EQ(std::string(text, 3), "a\"b");
    EXPECT_EQ(jsonMember(*d, 0, "missing"), -1);
}

TEST(ServerJson, EscapesDecodeToUtf8WithSurrogatePairsAndLoneSurrogates) {
    const std::pair<const char*, std::string> cases[] = {
        {R"("\u0041\n\t\\\/")", "A\n\t\\/"},
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83d")", "\xEF\xBF\xBD"},
        {R"("\ude00x")", "\xEF\xBF\xBDx"},
        {R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},
    };
    for (const auto& [json, expected] : cases) {
        bool ok = false;
        auto d = parsed(json, ok);
        ASSERT_TRUE(ok) << json;
        char out[32];
        std::int64_t length = jsonString(*d, 0, out, sizeof out);
        ASSERT_GE(length, 0) << json;
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), expected) << json;
    }
    bool ok = false;
    auto d = parsed(R"("abcdef")", ok);
    char small[3];
    EXPECT_EQ(jsonString(*d, 0, small, sizeof small), -1) << "a text that does not fit";
}

TEST(ServerJson, TheWriterEscapesAndStaysInItsBuffer) {
    char buffer[64];
    JsonWriter w{buffer, sizeof buffer, 0, false};
    jsonQuoted(w, "a\"b\\c\x01\n\xC3\xA9\xFF");
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(w.length)),
              "\"a\\\"b\\\\c\\u0001\\n\xC3\xA9\xEF\xBF\xBD\"");
    jsonNumber(w, -42);
    EXPECT_FALSE(w.overflow);
    JsonWriter tiny{buffer, 4, 0, false};
    jsonQuoted(tiny, "longer than four");
    EXPECT_TRUE(tiny.overflow);
    EXPECT_LE(tiny.length, 4);
}

// ---------------------------------------------------------------- URIs

TEST(ServerUris, FileUrisArePathsAndBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///home/a/prog.asm", "/home/a/prog.asm"},
        {"file:///home/a%20b/caf%C3%A9.asm", "/home/a b/caf\xC3\xA9.asm"},
        {"file:///C:/src/prog.asm", "C:/src/prog.asm"},
        {"file:///c%3A/src/prog.asm", "C:/src/prog.asm"},
        {"file://localhost/x.asm", "/x.asm"},
    };
    for (const auto& [uri, path] : cases) {
        char out[256];
        ASSERT_GE(pathOfUri(uri, static_cast<int>(std::strlen(uri)), out, sizeof out), 0) << uri;
        EXPECT_STREQ(out, path);
    }
    for (const char* refused : {"http://x/y", "file://host/x", "file:///a%2", "file:///a%00b", "untitled:1"}) {
        char out[256];
        EXPECT_EQ(pathOfUri(refused, static_cast<int>(std::strlen(refused)), out, sizeof out), -1) << refused;
    }
    char uri[256];
    uriOfPath("/home/a b/caf\xC3\xA9#1.asm", uri, sizeof uri);
    EXPECT_STREQ(uri, "file:///home/a%20b/caf%C3%A9%231.asm");
    uriOfPath("C:/src/p.asm", uri, sizeof uri);
    EXPECT_STREQ(uri, "file:///C:/src/p.asm");
    char path[256];
    uriOfPath("/home/a b/caf\xC3\xA9#1.asm", uri, sizeof uri);
    pathOfUri(uri, static_cast<int>(std::strlen(uri)), path, sizeof path);
    EXPECT_STREQ(path, "/home/a b/caf\xC3\xA9#1.asm");
}

TEST(ServerUris, NamesOfOneFileNormaliseAlike) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/../c.asm", "/a/c.asm"},     {"/a/./b//c.asm", "/a/b/c.asm"}, {"a/../../c.asm", "../c.asm"},
        {"/../c.asm", "/c.asm"},           {"./x", "x"},                     {"C:\\a\\..\\b.asm", "C:/b.asm"},
    };
    for (const auto& [path, normal] : cases) {
        char out[256];
        normalizePath(path, out, sizeof out, true);
        EXPECT_STREQ(out, normal) << path;
    }
}

// ---------------------------------------------------------------- frames

struct FrameCase {
    const char* what;
    std::string input;
    FrameResult result;
    std::string content;
};

TEST(ServerFrames, FramesAreReadWithinTheirBounds) {
    const FrameCase cases[] = {
        {"a frame", "Content-Length: 2\r\n\r\n{}", FRAME_READ, "{}"},
        {"other headers are ignored", "Content-Type: x\r\ncontent-length:3\r\n\r\n[1]", FRAME_READ, "[1]"},
        {"nothing at all", "", FRAME_END, ""},
        {"no length", "Content-Type: x\r\n\r\n{}", FRAME_ERROR, ""},
        {"a length that is no number", "Content-Length: 2x\r\n\r\n{}", FRAME_ERROR, ""},
        {"a cut frame", "Content-Length: 10\r\n\r\n{}", FRAME_ERROR, ""},
        {"cut headers", "Content-Len", FRAME_ERROR, ""},
        {"an absurd length", "Content-Length: 99999999999999999999\r\n\r\n", FRAME_ERROR, ""},
        {"headers past their bound", "X: " + std::string(MAX_HEADER_BYTES, 'y') + "\r\n", FRAME_ERROR, ""},
    };
    auto buffer = std::make_unique<char[]>(MAX_MESSAGE_BYTES);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* in = std::tmpfile();
        std::fwrite(c.input.data(), 1, c.input.size(), in);
        std::rewind(in);
        std::int64_t length = 0;
        const char* problem = nullptr;
        EXPECT_EQ(readFrame(in, buffer.get(), length, problem), c.result);
        if (c.result == FRAME_READ) {
            EXPECT_EQ(std::string(buffer.get(), static_cast<std::size_t>(length)), c.content);
        }
        if (c.result == FRAME_ERROR) {
            EXPECT_NE(problem, nullptr);
        }
        std::fclose(in);
    }
}

// ---------------------------------------------------------------- sessions

std::string frame(const std::string& json) { return "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json; }

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string uriOf(const fs::path& path) {
    char uri[3 * 4096 + 16];
    uriOfPath(path.string().c_str(), uri, sizeof uri);
    return uri;
}

std::string initializeRequest(const std::vector<std::string>& arguments, bool related = true) {
    std::string list;
    for (const std::string& argument : arguments) list += (list.empty() ? "" : ",") + jsonText(argument);
    return frame(std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"textDocument":{"publishDiagnostics":{"relatedInformation":)") +
                 (related ? "true" : "false") + R"(}}},"initializationOptions":{"arguments":[)" + list + "]}}}") +
           frame(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
}
std::string didOpen(const fs::path& path, const std::string& text) {
    return frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uriOf(path) +
                 R"(","languageId":"orvexasm","version":1,"text":)" + jsonText(text) + "}}}");
}
std::string didChange(const fs::path& path, const std::string& text) {
    return frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                 uriOf(path) + R"(","version":2},"contentChanges":[{"text":)" + jsonText(text) + "}]}}");
}
std::string didChangeRange(const fs::path& path, int line, int from, int to, const std::string& text) {
    std::string range = R"({"start":{"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(from) +
                        R"(},"end":{"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(to) + "}}";
    return frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                 uriOf(path) + R"(","version":3},"contentChanges":[{"range":)" + range + R"(,"text":)" + jsonText(text) +
                 "}]}}");
}
const std::string SHUTDOWN = frame(R"({"jsonrpc":"2.0","id":99,"method":"shutdown"})");
const std::string EXIT = frame(R"({"jsonrpc":"2.0","method":"exit"})");

// The server's messages, parsed: each a document of its own.
struct Message {
    std::string text;
    std::unique_ptr<JsonDocument> json;
};

std::vector<Message> messagesOf(const std::string& out) {
    std::vector<Message> messages;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find("\r\n\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a cut frame on standard output: " << out.substr(at);
            break;
        }
        std::string header = out.substr(at, end - at);
        EXPECT_EQ(header.rfind("Content-Length: ", 0), 0u) << header;
        std::size_t length = std::stoul(header.substr(16));
        Message message;
        message.text = out.substr(end + 4, length);
        message.json = std::make_unique<JsonDocument>();
        EXPECT_TRUE(parseJson(*message.json, message.text.data(), static_cast<std::int32_t>(message.text.size())))
            << message.text;
        messages.push_back(std::move(message));
        at = end + 4 + length;
    }
    return messages;
}

std::int64_t integerAt(const Message& m, std::initializer_list<const char*> keys) {
    std::vector<const char*> path(keys);
    std::int64_t value = -1;
    jsonInteger(*m.json, jsonPath(*m.json, 0, path.data(), static_cast<int>(path.size())), value);
    return value;
}
std::string stringAt(const JsonDocument& d, int token) {
    char text[8192];
    std::int64_t length = jsonString(d, token, text, sizeof text);
    return length < 0 ? std::string("<none>") : std::string(text, static_cast<std::size_t>(length));
}
bool hasMember(const Message& m, const char* key) { return jsonMember(*m.json, 0, key) >= 0; }

// What a session's answers say, one line each: "id: result" or "id: error CODE";
// notifications as "publish URI: N".
std::vector<std::string> answersOf(const std::vector<Message>& messages) {
    std::vector<std::string> answers;
    for (const Message& m : messages) {
        int id = jsonMember(*m.json, 0, "id");
        std::string idText = id < 0 ? "none"
                             : m.json->tokens[id].type == JSON_NULL
                                 ? "null"
                                 : m.text.substr(static_cast<std::size_t>(m.json->tokens[id].start),
                                                 static_cast<std::size_t>(m.json->tokens[id].end - m.json->tokens[id].start));
        if (hasMember(m, "error")) {
            answers.push_back(idText + ": error " + std::to_string(integerAt(m, {"error", "code"})));
        } else if (hasMember(m, "result")) {
            answers.push_back(idText + ": result");
        } else {
            answers.push_back("notification");
        }
    }
    return answers;
}

struct LifecycleCase {
    const char* what;
    std::string input;
    int status;
    std::vector<std::string> answers;
};

TEST(ServerSessions, TheLifecycleAndItsErrorCodes) {
    TempDir dir;
    const std::string init = initializeRequest({});
    const std::string ping = frame(R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{}})");
    const LifecycleCase cases[] = {
        {"shutdown then exit", init + SHUTDOWN + EXIT, 0, {"1: result", "99: result"}},
        {"exit without shutdown", init + EXIT, 1, {"1: result"}},
        {"the end of input is an exit", init + SHUTDOWN, 0, {"1: result", "99: result"}},
        {"the end of input without shutdown", init, 1, {"1: result"}},
        {"a request before initialize", ping + init + SHUTDOWN, 0, {"5: error -32002", "1: result", "99: result"}},
        {"a notification before initialize is dropped",
         frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{}})") + init + SHUTDOWN,
         0,
         {"1: result", "99: result"}},
        {"a request after shutdown", init + SHUTDOWN + ping + EXIT, 0, {"1: result", "99: result", "5: error -32600"}},
        {"a second initialize", init + init + SHUTDOWN, 0, {"1: result", "1: error -32600", "99: result"}},
        {"an unknown request", init + ping + SHUTDOWN, 0, {"1: result", "5: error -32601", "99: result"}},
        {"unknown notifications are ignored",
         init + frame(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":1}})") +
             frame(R"({"jsonrpc":"2.0","method":"workspace/unknown"})") + SHUTDOWN,
         0,
         {"1: result", "99: result"}},
        {"malformed JSON", init + frame("{\"jsonrpc\":") + SHUTDOWN, 0, {"1: result", "null: error -32700", "99: result"}},
        {"JSON that is no request", init + frame("[1,2]") + SHUTDOWN, 0, {"1: result", "null: error -32600", "99: result"}},
        {"a string id", frame(R"({"jsonrpc":"2.0","id":"a","method":"initialize","params":{}})") + SHUTDOWN, 0,
         {"a: result", "99: result"}},
        {"a cut frame ends with status 1", init + "Content-Length: 100\r\n\r\n{}", 1, {"1: result"}},
        {"an oversized header ends with status 1", init + std::string(MAX_HEADER_BYTES + 10, 'x'), 1, {"1: result"}},
        {"a frame over the bound ends with status 1",
         init + "Content-Length: " + std::to_string(MAX_MESSAGE_BYTES + 1) + "\r\n\r\n", 1, {"1: result"}},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options;
        options.arguments = {"--lsp"};
        RunResult run = runBinary(dir.path(), c.input, options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(answersOf(messagesOf(run.out)), c.answers);
        if (c.status == 1 && std::string(c.what).find("frame") != std::string::npos) {
            EXPECT_NE(run.err.find("orvexasm --lsp: "), std::string::npos) << "the framing error is logged";
        }
    }
}

TEST(ServerSessions, TheInitializeAnswerNamesTheEncodingTheClientOffered) {
    TempDir dir;
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult plain = runBinary(dir.path(), initializeRequest({}) + SHUTDOWN, options);
    EXPECT_NE(plain.out.find("\"positionEncoding\":\"utf-16\""), std::string::npos);
    RunResult utf8 = runBinary(
        dir.path(),
        frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8","utf-16"]}}}})") +
            SHUTDOWN,
        options);
    EXPECT_NE(utf8.out.find("\"positionEncoding\":\"utf-8\""), std::string::npos);
}

// The diagnostics published last for each URI: "LINE:CHARACTER SEVERITY CODE MESSAGE".
std::map<std::string, std::vector<std::string>> lastDiagnostics(const std::vector<Message>& messages) {
    std::map<std::string, std::vector<std::string>> last;
    for (const Message& m : messages) {
        int method = jsonMember(*m.json, 0, "method");
        if (method < 0 || !jsonStringIs(*m.json, method, "textDocument/publishDiagnostics")) continue;
        int params = jsonMember(*m.json, 0, "params");
        std::string uri = stringAt(*m.json, jsonMember(*m.json, params, "uri"));
        std::vector<std::string>& list = last[uri];
        list.clear();
        int array = jsonMember(*m.json, params, "diagnostics");
        for (int d = jsonFirstElement(*m.json, array); d >= 0; d = jsonNextElement(*m.json, array, d)) {
            std::int64_t line = -1, character = -1, severity = -1;
            const char* start[] = {"range", "start", "line"};
            jsonInteger(*m.json, jsonPath(*m.json, d, start, 3), line);
            const char* startCharacter[] = {"range", "start", "character"};
            jsonInteger(*m.json, jsonPath(*m.json, d, startCharacter, 3), character);
            jsonInteger(*m.json, jsonMember(*m.json, d, "severity"), severity);
            list.push_back(std::to_string(line) + ":" + std::to_string(character) + " " + std::to_string(severity) +
                           " " + stringAt(*m.json, jsonMember(*m.json, d, "code")) + " " +
                           stringAt(*m.json, jsonMember(*m.json, d, "message")));
        }
    }
    return last;
}

TEST(ServerSessions, AnUnsavedIncludedFileIsAssembledWithItsMainFile) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    fs::path included = dir / "inc.asm";
    writeFile(main, ".EXTENDED\n.INCLUDE \"inc.asm\"\n\tLDL R1, 5\n");
    writeFile(included, "\tLDL R2, 1\n");
    RunOptions options;
    options.arguments = {"--lsp"};
    std::string session = initializeRequest({}) + didOpen(main, readFile(main)) + didOpen(included, readFile(included));
    RunResult clean = runBinary(dir.path(), session + SHUTDOWN, options);
    auto before = lastDiagnostics(messagesOf(clean.out));
    EXPECT_EQ(before[uriOf(main)], std::vector<std::string>{});
    EXPECT_EQ(before[uriOf(included)], std::vector<std::string>{});
    // The included file changes in the editor only: the disk still holds the sound text.
    RunResult broken = runBinary(dir.path(), session + didChange(included, "foo: bogus\n\tLDL R1, 300\n") + SHUTDOWN, options);
    auto after = lastDiagnostics(messagesOf(broken.out));
    ASSERT_EQ(after[uriOf(included)].size(), 2u) << broken.out;
    EXPECT_EQ(after[uriOf(included)][0].substr(0, 6), "0:5 1 ");
    EXPECT_EQ(after[uriOf(included)][1].substr(0, 4), "1:9 ");
    EXPECT_EQ(after[uriOf(main)], std::vector<std::string>{});
    EXPECT_EQ(readFile(included), "\tLDL R2, 1\n") << "nothing is saved";
    // An edit of a range mends the first line; the main file's run clears what went away.
    RunResult mended = runBinary(dir.path(),
                                 session + didChange(included, "\tLDL R1, 300\n") + didChangeRange(included, 0, 9, 10, "") +
                                     SHUTDOWN,
                                 options);
    EXPECT_EQ(lastDiagnostics(messagesOf(mended.out))[uriOf(included)], std::vector<std::string>{}) << mended.out;
    // An error of the main file after the include is the main file's.
    RunResult mainError = runBinary(dir.path(), session + didChange(main, ".EXTENDED\n.INCLUDE \"inc.asm\"\nfoo: bogus\n") + SHUTDOWN, options);
    auto third = lastDiagnostics(messagesOf(mainError.out));
    ASSERT_EQ(third[uriOf(main)].size(), 1u) << mainError.out;
    EXPECT_EQ(third[uriOf(main)][0], "2:5 1 MSG_INVALID_OPCODE Invalid opcode 'bogus'");
}

// A file found through a relative -I folder is the open document of its
// whole path: its unsaved text is assembled, and its diagnostics name it whole.
TEST(ServerSessions, AFileOfAnIncludeFolderIsTheOpenDocument) {
    TempDir dir;
    fs::create_directories(dir / "lib");
    fs::path main = dir / "main.asm";
    fs::path library = dir / "lib" / "lib.inc";
    writeFile(main, ".EXTENDED\n.INCLUDE \"lib.inc\"\n");
    writeFile(library, "\tNOP\n");
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult run = runBinary(dir.path(),
                              initializeRequest({"-I", "lib"}) + didOpen(main, readFile(main)) +
                                  didOpen(library, "\tNOP\nfoo: bogus\n") + SHUTDOWN,
                              options);
    auto last = lastDiagnostics(messagesOf(run.out));
    ASSERT_EQ(last[uriOf(library)].size(), 1u) << run.out;
    EXPECT_EQ(last[uriOf(library)][0], "1:5 1 MSG_INVALID_OPCODE Invalid opcode 'bogus'");
    EXPECT_EQ(last[uriOf(main)], std::vector<std::string>{});
}

TEST(ServerSessions, PastTheBoundOfOpenDocumentsOneDiagnosticSaysSo) {
    TempDir dir;
    std::string session = initializeRequest({});
    constexpr int OPENED = 33;  // one more than the server keeps
    for (int i = 0; i < OPENED; ++i) {
        fs::path file = dir / ("f" + std::to_string(i) + ".asm");
        writeFile(file, "\tNOP\n");
        session += didOpen(file, "\tNOP\n");
    }
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult run = runBinary(dir.path(), session + SHUTDOWN, options);
    EXPECT_EQ(run.status, 0);
    auto last = lastDiagnostics(messagesOf(run.out));
    ASSERT_EQ(last[uriOf(dir / "f32.asm")].size(), 1u) << run.out;
    EXPECT_NE(last[uriOf(dir / "f32.asm")][0].find("more documents are open than the server keeps"), std::string::npos);
    EXPECT_EQ(last[uriOf(dir / "f31.asm")], std::vector<std::string>{});
}

TEST(ServerSessions, ASuggestionIsAQuickFix) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    const std::string text = ".EXTENDED\ngone: NOP\n\tJMP done\n";
    writeFile(main, text);
    RunOptions options;
    options.arguments = {"--lsp"};
    std::string ask = frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/codeAction","params":{"textDocument":{"uri":")" +
                            uriOf(main) +
                            R"("},"range":{"start":{"line":2,"character":0},"end":{"line":2,"character":0}},"context":{"diagnostics":[]}}})");
    std::string elsewhere = frame(R"({"jsonrpc":"2.0","id":8,"method":"textDocument/codeAction","params":{"textDocument":{"uri":")" +
                                  uriOf(main) +
                                  R"("},"range":{"start":{"line":0,"character":0},"end":{"line":1,"character":0}},"context":{"diagnostics":[]}}})");
    RunResult run = runBinary(dir.path(), initializeRequest({}) + didOpen(main, text) + ask + elsewhere + SHUTDOWN, options);
    std::vector<Message> messages = messagesOf(run.out);
    int answers = 0;
    for (const Message& m : messages) {
        std::int64_t id = integerAt(m, {"id"});
        if (id != 7 && id != 8) continue;
        ++answers;
        int result = jsonMember(*m.json, 0, "result");
        int action = jsonFirstElement(*m.json, result);
        if (id == 8) {
            EXPECT_EQ(action, -1) << "no fix-it on lines without one: " << m.text;
            continue;
        }
        ASSERT_GE(action, 0) << m.text;
        EXPECT_EQ(stringAt(*m.json, jsonMember(*m.json, action, "title")), "did you mean 'gone'?");
        EXPECT_NE(m.text.find(R"("newText":"gone")"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(R"({"range":{"start":{"line":2,"character":5},"end":{"line":2,"character":9}})"),
                  std::string::npos)
            << m.text;
    }
    EXPECT_EQ(answers, 2);
}

TEST(ServerSessions, ChangedSettingsRunTheOpenDocumentsAgain) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    const std::string text = ".IFDEF X\nfoo: bogus\n.ENDIF\n";
    writeFile(main, text);
    RunOptions options;
    options.arguments = {"--lsp"};
    std::string settings = frame(
        R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"orvexasm":{"arguments":["--extended","-D","X"]}}}})");
    RunResult run = runBinary(dir.path(), initializeRequest({"--extended"}) + didOpen(main, text) + settings + SHUTDOWN, options);
    std::vector<Message> messages = messagesOf(run.out);
    auto last = lastDiagnostics(messages);
    ASSERT_EQ(last[uriOf(main)].size(), 1u) << run.out;
    EXPECT_EQ(last[uriOf(main)][0], "1:5 1 MSG_INVALID_OPCODE Invalid opcode 'bogus'");
}

// The flags file the build reads as @FILE, found in a folder above the
// document, gives the editor's runs the same arguments: its -I relative to
// itself, its -D (whose duplicate's note stands at its line), and it comes
// after the client's settings.
TEST(ServerSessions, TheFlagsFileGivesTheBuildsArguments) {
    TempDir dir;
    fs::create_directories(dir / "src" / "deep");
    fs::create_directories(dir / "lib");
    writeFile(dir / "orvexasm.flags", "--extended\n-I lib\n-D X=5\n");
    writeFile(dir / "lib" / "defs.inc", "Y EQU 1\n");
    fs::path main = dir / "src" / "deep" / "main.asm";
    const std::string text = ".INCLUDE \"defs.inc\"\n.IFDEF X\nfoo: bogus\n.ENDIF\nX EQU 2\n";
    writeFile(main, text);
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult run = runBinary(dir.path(), initializeRequest({}) + didOpen(main, text) + SHUTDOWN, options);
    auto last = lastDiagnostics(messagesOf(run.out));
    ASSERT_EQ(last[uriOf(main)].size(), 2u) << run.out;
    EXPECT_EQ(last[uriOf(main)][0], "2:5 1 MSG_INVALID_OPCODE Invalid opcode 'bogus'");
    EXPECT_EQ(last[uriOf(main)][1].substr(0, 27), "4:0 1 MSG_DUPLICATE_SYMBOL ") << last[uriOf(main)][1];
    EXPECT_NE(run.out.find("orvexasm.flags"), std::string::npos) << "the note names the flags file";
    // The build reads the same file and says the same.
    RunResult build = runWith(dir / "src" / "deep", {"@../../orvexasm.flags", "--no-listing", "main.asm"});
    EXPECT_NE(build.err.find("main.asm:3:6: error: Invalid opcode 'bogus'"), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("orvexasm.flags:3: note: \"X\" is defined by -D here"), std::string::npos) << build.err;
}

TEST(ServerSessions, NotesAreRelatedInformationOrFoldedIntoTheMessage) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    const std::string text = ".EXTENDED\nL: NOP\nL: NOP\n";
    writeFile(main, text);
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult related = runBinary(dir.path(), initializeRequest({}, true) + didOpen(main, text) + SHUTDOWN, options);
    EXPECT_NE(related.out.find("\"relatedInformation\":[{\"location\":{\"uri\":\"" + uriOf(main)), std::string::npos)
        << related.out;
    RunResult folded = runBinary(dir.path(), initializeRequest({}, false) + didOpen(main, text) + SHUTDOWN, options);
    EXPECT_EQ(folded.out.find("relatedInformation"), std::string::npos);
    EXPECT_NE(folded.out.find("\\n" + main.string() + ":2:1: note: "), std::string::npos) << folded.out;
}

TEST(ServerSessions, SkippedConditionalRowsAreUnnecessaryHints) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    const std::string text = ".EXTENDED\n.IFDEF NOPE\n\tNOP\n.ENDIF\n\tNOP\n";
    writeFile(main, text);
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult run = runBinary(dir.path(), initializeRequest({}) + didOpen(main, text) + SHUTDOWN, options);
    EXPECT_NE(run.out.find("\"severity\":4,\"tags\":[1]"), std::string::npos) << run.out;
}

// A whole session in a folder it may not write makes no file: no listing, no
// memory file, no dependency file, whatever the arguments ask.
TEST(ServerSessions, ASessionWritesNothing) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    fs::path included = dir / "inc.asm";
    writeFile(main, ".EXTENDED\n.INCLUDE \"inc.asm\"\n\tLDL R1, 5\n");
    writeFile(included, "\tLDL R2, 1\n");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::vector<std::string> before = namesIn(dir.path());
    RunOptions options;
    options.arguments = {"--lsp"};
    options.unprivileged = true;
    RunResult run = runBinary(dir.path(),
                              initializeRequest({"-MD", "--symbols=c,json", "--pc-filter", "-l", "out.txt"}) +
                                  didOpen(main, readFile(main)) + didOpen(included, "\tLDL R2, 3\n") +
                                  didChange(included, "\tLDL R2, 4\n") + SHUTDOWN + EXIT,
                              options);
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(namesIn(dir.path()), before);
    auto last = lastDiagnostics(messagesOf(run.out));
    EXPECT_EQ(last[uriOf(main)], std::vector<std::string>{}) << run.out;
}

TEST(ServerSessions, PastTheBoundOfADocumentOneDiagnosticSaysSo) {
    TempDir dir;
    fs::path main = dir / "main.asm";
    writeFile(main, "\tNOP\n");
    RunOptions options;
    options.arguments = {"--lsp"};
    RunResult run = runBinary(dir.path(),
                              initializeRequest({}) + didOpen(main, std::string((1 << 20) + 1, ';')) + SHUTDOWN, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("the document is longer than the server takes"), std::string::npos);
}

// ---------------------------------------------------------------- the differential


// A diagnostic as both sides can name it: its file (a name in the case's
// folder), line and column as the command line counts them, kind and text.
using Finding = std::tuple<std::string, int, int, std::string, std::string>;

// The command line's "FILE:LINE:COLUMN: KIND: TEXT" lines (and "FILE: KIND:
// TEXT" of a file as a whole, at its start, as the server shows them).
// A text as a JSON string carries it: bytes that are no UTF-8 become U+FFFD,
// one each, as the server writes them (the command line writes the bytes).
std::string asUtf8(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::multiset<Finding> commandLineFindings(const std::string& err, const fs::path& folder) {
    std::multiset<Finding> findings;
    std::size_t at = 0;
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        std::string line = err.substr(at, end - at);
        at = end == std::string::npos ? err.size() : end + 1;
        for (const char* kind : {": error: ", ": warning: ", ": note: "}) {
            std::size_t k = line.find(kind);
            if (k == std::string::npos) continue;
            std::string place = line.substr(0, k);
            std::string text = asUtf8(line.substr(k + std::strlen(kind)));
            std::string name = std::string(kind).substr(2, std::strlen(kind) - 4);
            int row = 1, column = 1;
            std::size_t c2 = place.rfind(':');
            std::size_t c1 = c2 == std::string::npos ? std::string::npos : place.rfind(':', c2 - 1);
            std::string file = place;
            if (c1 != std::string::npos && place.find_first_not_of("0123456789", c1 + 1) == c2 &&
                place.find_first_not_of("0123456789", c2 + 1) == std::string::npos) {
                file = place.substr(0, c1);
                row = std::stoi(place.substr(c1 + 1, c2 - c1 - 1));
                column = std::max(1, std::stoi(place.substr(c2 + 1)));
                if (row == 0) row = 1;
            }
            if (file == "<command-line>") file = "prog.asm";
            findings.insert({fs::path(file).lexically_relative(folder).string() == "" ? file
                                                                                     : fs::path(file).filename().string(),
                             row, column, name, text});
            break;
        }
    }
    return findings;
}

// The assembler's line and column of an editor's position in `text`.
std::pair<int, int> sourcePlaceOf(const std::string& text, std::int64_t line, std::int64_t character) {
    std::int64_t offset = offsetOfPosition(text.data(), static_cast<std::int64_t>(text.size()),
                                           {static_cast<std::int32_t>(line), static_cast<std::int32_t>(character)}, false);
    int row = 1;
    std::int64_t start = 0;
    for (std::int64_t i = 0; i < offset; ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++row;
            start = i + 1;
        }
    }
    int column = 1;
    for (std::int64_t i = start; i < offset; ++i) {
        if (text[static_cast<std::size_t>(i)] != '\r') ++column;
    }
    return {row, column};
}

// The server names its files by absolute paths, the command line as they
// were given: the case's folder is left out of the texts.
std::string relativeText(std::string text, const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

std::multiset<Finding> serverFindings(const std::vector<Message>& messages, const fs::path& folder) {
    std::multiset<Finding> findings;
    std::map<std::string, std::multiset<Finding>> byUri;
    auto pathOf = [](const std::string& uri) {
        char path[4096];
        pathOfUri(uri.data(), static_cast<int>(uri.size()), path, sizeof path);
        return fs::path(path);
    };
    auto place = [&](const JsonDocument& d, int range, const fs::path& file) {
        std::int64_t line = -1, character = -1;
        const char* l[] = {"start", "line"};
        const char* c[] = {"start", "character"};
        jsonInteger(d, jsonPath(d, range, l, 2), line);
        jsonInteger(d, jsonPath(d, range, c, 2), character);
        return sourcePlaceOf(readFile(file), line, character);
    };
    for (const Message& m : messages) {
        const JsonDocument& d = *m.json;
        int method = jsonMember(d, 0, "method");
        if (method < 0 || !jsonStringIs(d, method, "textDocument/publishDiagnostics")) continue;
        int params = jsonMember(d, 0, "params");
        std::string uri = stringAt(d, jsonMember(d, params, "uri"));
        fs::path file = pathOf(uri);
        std::multiset<Finding>& set = byUri[uri];
        set.clear();
        int array = jsonMember(d, params, "diagnostics");
        for (int item = jsonFirstElement(d, array); item >= 0; item = jsonNextElement(d, array, item)) {
            std::int64_t severity = 0;
            jsonInteger(d, jsonMember(d, item, "severity"), severity);
            if (severity == 4) continue;  // the skipped rows: the command line shows them in the listing
            auto [row, column] = place(d, jsonMember(d, item, "range"), file);
            set.insert({file.lexically_relative(folder).string(), row, column, severity == 1 ? "error" : "warning",
                        relativeText(stringAt(d, jsonMember(d, item, "message")), folder)});
            int related = jsonMember(d, item, "relatedInformation");
            for (int note = jsonFirstElement(d, related); note >= 0; note = jsonNextElement(d, related, note)) {
                int location = jsonMember(d, note, "location");
                fs::path noteFile = pathOf(stringAt(d, jsonMember(d, location, "uri")));
                auto [noteRow, noteColumn] = place(d, jsonMember(d, location, "range"), noteFile);
                set.insert({noteFile.lexically_relative(folder).string(), noteRow, noteColumn, "note",
                            relativeText(stringAt(d, jsonMember(d, note, "message")), folder)});
            }
        }
    }
    for (const auto& [uri, set] : byUri) findings.insert(set.begin(), set.end());
    return findings;
}

std::string describe(const std::multiset<Finding>& findings) {
    std::string text;
    for (const auto& [file, line, column, kind, message] : findings) {
        text += "  " + file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + kind + ": " + message + "\n";
    }
    return text;
}

TEST(ServerDifferential, EveryCaseGivesTheCommandLinesDiagnostics) {
    std::vector<fs::path> cases;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / "tests" / "cases")) {
        if (entry.is_regular_file() && entry.path().extension() == ".asm") cases.push_back(entry.path());
    }
    std::sort(cases.begin(), cases.end());
    ASSERT_FALSE(cases.empty());
    auto state = std::make_unique<AssemblyState>();
    TempDir root;
    int compared = 0;
    for (const fs::path& path : cases) {
        std::vector<std::string> options = caseOptions(readFile(path));
        std::vector<std::vector<std::string>> languages{options};
        if (std::find(options.begin(), options.end(), "--extended") == options.end()) {
            languages.push_back(options);
            languages.back().push_back("--extended");
        }
        for (const std::vector<std::string>& language : languages) {
            fs::path folder = root / ("c" + std::to_string(compared++));
            fs::create_directories(folder);
            fs::copy(path.parent_path(), folder, fs::copy_options::recursive);
            writeFile(folder / "prog.asm", readFile(path));
            std::string name = fs::relative(path, sourceDir()).string();
            for (const std::string& option : language) name += " " + option;
            SCOPED_TRACE(name);
            std::vector<std::string> arguments = language;
            arguments.push_back("--no-listing");
            arguments.push_back("prog.asm");
            RunResult command = runCommandLineOn(*state, folder, arguments);
            std::multiset<Finding> expected = commandLineFindings(command.err, folder);
            // The server, in this process, from the case's folder.
            std::string session = initializeRequest(language) + didOpen(folder / "prog.asm", readFile(folder / "prog.asm")) + SHUTDOWN;
            std::FILE* in = std::tmpfile();
            std::FILE* out = std::tmpfile();
            std::FILE* err = std::tmpfile();
            std::fwrite(session.data(), 1, session.size(), in);
            std::rewind(in);
            auto previous = fs::current_path();
            fs::current_path(folder);
            int status = runLanguageServer(*state, in, out, err);
            fs::current_path(previous);
            EXPECT_EQ(status, 0) << readStream(err);
            std::multiset<Finding> got = serverFindings(messagesOf(readStream(out)), folder);
            for (std::FILE* stream : {in, out, err}) std::fclose(stream);
            EXPECT_EQ(got, expected) << "the server:\n" << describe(got) << "the command line:\n" << describe(expected);
        }
    }
}

// After any sequence of edits, full and incremental, of a main file and the
// file it includes, the last diagnostics are those of a fresh command-line
// run on the final texts.
TEST(ServerDifferential, AfterRandomEditsTheDiagnosticsAreThoseOfAFreshRun) {
    const std::vector<std::string> pieces = {"\tNOP\n", "\tLDL R1, 5\n", "foo: bogus\n", "L: NOP\n", "\t", "\r",
                                             "\n", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "300", "; note\n",
                                             ".IFDEF X\n", ".ENDIF\n", "JMP L\n", "@a: NOP\n", std::string(140, 'x')};
    auto state = std::make_unique<AssemblyState>();
    std::size_t compared = 0;  // the findings compared: a sequence with none proves little
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TempDir edited;
        TempDir fresh;
        std::string texts[2] = {".EXTENDED\n.INCLUDE \"inc.asm\"\n\tNOP\nL: NOP\n", "\tLDL R2, 1\n"};
        const fs::path files[2] = {edited / "prog.asm", edited / "inc.asm"};
        writeFile(files[0], texts[0]);
        writeFile(files[1], texts[1]);
        std::string session = initializeRequest({}) + didOpen(files[0], texts[0]) + didOpen(files[1], texts[1]);
        for (int step = 0; step < 60; ++step) {
            int which = static_cast<int>(random() % 2);
            std::string& text = texts[which];
            std::string piece = pieces[random() % pieces.size()];
            if (random() % 10 == 0) {
                text = (which == 0 ? ".EXTENDED\n.INCLUDE \"inc.asm\"\n" : "") + piece;
                session += didChange(files[which], text);
                continue;
            }
            // A range between two character boundaries, as the editor counts them.
            auto boundary = [&](std::size_t at) {
                while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
                return at;
            };
            std::size_t from = boundary(random() % (text.size() + 1));
            std::size_t to = boundary(std::min(text.size(), from + random() % 8));
            // Not between the CR and the LF of a line end: the editor has no place there.
            if (from > 0 && from < text.size() && text[from - 1] == '\r' && text[from] == '\n') --from;
            if (to > 0 && to < text.size() && text[to - 1] == '\r' && text[to] == '\n') ++to;
            if (to < from) to = from;
            TextCursor a{0, 0};
            TextCursor b{0, 0};
            EditorPosition start = positionOfOffset(text.data(), static_cast<std::int64_t>(text.size()),
                                                    static_cast<std::int64_t>(from), false, a);
            EditorPosition end = positionOfOffset(text.data(), static_cast<std::int64_t>(text.size()),
                                                  static_cast<std::int64_t>(to), false, b);
            std::string range = R"({"start":{"line":)" + std::to_string(start.line) + R"(,"character":)" +
                                std::to_string(start.character) + R"(},"end":{"line":)" + std::to_string(end.line) +
                                R"(,"character":)" + std::to_string(end.character) + "}}";
            session += frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                             uriOf(files[which]) + R"(","version":3},"contentChanges":[{"range":)" + range +
                             R"(,"text":)" + jsonText(piece) + "}]}}");
            text.replace(from, to - from, piece);
        }
        session += SHUTDOWN;
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        std::fwrite(session.data(), 1, session.size(), in);
        std::rewind(in);
        auto previous = fs::current_path();
        fs::current_path(edited.path());
        EXPECT_EQ(runLanguageServer(*state, in, out, err), 0);
        fs::current_path(previous);
        // The server's positions are read against the final texts.
        writeFile(files[0], texts[0]);
        writeFile(files[1], texts[1]);
        std::multiset<Finding> got = serverFindings(messagesOf(readStream(out)), edited.path());
        for (std::FILE* stream : {in, out, err}) std::fclose(stream);
        writeFile(fresh / "prog.asm", texts[0]);
        writeFile(fresh / "inc.asm", texts[1]);
        RunResult command = runCommandLineOn(*state, fresh.path(), {"--no-listing", "prog.asm"});
        std::multiset<Finding> expected = commandLineFindings(command.err, fresh.path());
        compared += expected.size();
        EXPECT_EQ(got, expected) << "the server:\n" << describe(got) << "the command line:\n" << describe(expected)
                                 << "--- prog.asm\n" << texts[0] << "--- inc.asm\n" << texts[1];
    }
    EXPECT_GT(compared, 10u);
}

}  // namespace

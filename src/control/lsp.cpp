#include "control/lsp.h"

#include <cstring>

#include "control/command_line.h"
#include "control/flags_file.h"
#include "platform/host.h"
#include "platform/host_files.h"
#include "protocol/framing.h"
#include "protocol/json.h"
#include "protocol/text_places.h"
#include "state/report.h"

namespace {

constexpr int MAX_OPEN_DOCUMENTS = 32;
constexpr std::int64_t MAX_DOCUMENT_BYTES = 1 << 20;
constexpr int MAX_DIAGNOSTICS_PER_FILE = 256;
constexpr int MAX_NOTES_PER_DIAGNOSTIC = 16;
constexpr int MAX_PUBLISHED_FILES = 64;
constexpr int MAX_SERVER_ARGUMENTS = 64;
constexpr int SERVER_ARGUMENT_TEXT = 8192;
constexpr int MAX_URI_SIZE = 3 * HOST_PATH_SIZE + 16;
constexpr std::int64_t MAX_ANSWER_BYTES = 4 << 20;
constexpr int MESSAGE_TEXT_SIZE = 4096;

// The protocol's error codes.
constexpr int PARSE_ERROR = -32700;
constexpr int INVALID_REQUEST = -32600;
constexpr int METHOD_NOT_FOUND = -32601;
constexpr int INVALID_PARAMS = -32602;
constexpr int SERVER_NOT_INITIALIZED = -32002;

enum Lifecycle : std::uint8_t { WAITING, RUNNING, SHUT_DOWN };

struct Document {
    bool open;
    bool tooLong;  // the client's text passed MAX_DOCUMENT_BYTES: said once, not assembled
    char path[HOST_PATH_SIZE];  // normalised
    char includer[HOST_PATH_SIZE];  // the main file of the last run that included it, or empty
    std::int64_t length;
    char text[MAX_DOCUMENT_BYTES];
};

// A file that was sent diagnostics and by which run, so that a later run of
// that main file clears what went away.
struct Published {
    char path[HOST_PATH_SIZE];
    char owner[HOST_PATH_SIZE];
    bool some;
};

struct Server {
    Lifecycle lifecycle;
    bool utf8;
    bool relatedInformation;
    Document documents[MAX_OPEN_DOCUMENTS];
    Published published[MAX_PUBLISHED_FILES];
    int publishedCount;
    // The arguments every run takes before its file, from initializationOptions.
    char argumentText[SERVER_ARGUMENT_TEXT];
    int argumentTextUsed;
    char* arguments[MAX_SERVER_ARGUMENTS];
    int argumentCount;
    char message[MAX_MESSAGE_BYTES];
    char answer[MAX_ANSWER_BYTES];
    char edit[MAX_DOCUMENT_BYTES];  // an edit's new text, before it goes in
    char diskText[MAX_DOCUMENT_BYTES];  // a file of the run that is not open, for its positions
    char noteText[MAX_DOCUMENT_BYTES];  // and the file of a note
    JsonDocument json;
    std::FILE* out;
    std::FILE* err;
    std::FILE* nullIn;
    std::FILE* nullOut;
    char folder[HOST_PATH_SIZE];  // where the server started: relative paths are in it
};

Server server;  // large and fixed: static, never on the stack

bool backslashPaths() { return isPathSeparator('\\'); }

// A path as the server compares and names files: whole (a relative one, as
// an -I folder gives, joined to the folder the server started in) and
// without "." and "..".
void fullPath(const char* path, char* out) {
    bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
    if (isPathSeparator(path[0]) || drive || server.folder[0] == '\0') {
        normalizePath(path, out, HOST_PATH_SIZE, backslashPaths());
        return;
    }
    char joined[2 * HOST_PATH_SIZE];
    std::snprintf(joined, sizeof joined, "%s/%s", server.folder, path);
    normalizePath(joined, out, HOST_PATH_SIZE, backslashPaths());
}

Document* findDocument(const char* path) {
    for (Document& document : server.documents) {
        if (document.open && std::strcmp(document.path, path) == 0) return &document;
    }
    return nullptr;
}

bool overlayOf(const char* path, SourceOverlay& overlay) {
    char normal[HOST_PATH_SIZE];
    fullPath(path, normal);
    Document* document = findDocument(normal);
    if (document == nullptr) return false;
    overlay = {document->text, document->length};
    return true;
}

void logLine(const char* text) {
    std::fprintf(server.err, "orvexasm --lsp: %s\n", text);
    std::fflush(server.err);
}

void send(JsonWriter& writer) {
    if (writer.overflow) {
        logLine("an answer did not fit the server's buffer; it is left out");
        return;
    }
    writeFrame(server.out, writer.buffer, writer.length);
}

JsonWriter startAnswer() { return {server.answer, MAX_ANSWER_BYTES, 0, false}; }

void sendError(int id, int code, const char* text) {
    JsonWriter w = startAnswer();
    jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"id\":");
    if (id >= 0) {
        jsonCopy(w, server.json, id);
    } else {
        jsonRaw(w, "null");
    }
    jsonRaw(w, ",\"error\":{\"code\":");
    jsonNumber(w, code);
    jsonRaw(w, ",\"message\":");
    jsonQuoted(w, text);
    jsonRaw(w, "}}");
    send(w);
}

void sendResult(int id, const char* result) {
    JsonWriter w = startAnswer();
    jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"id\":");
    jsonCopy(w, server.json, id);
    jsonRaw(w, ",\"result\":");
    jsonRaw(w, result);
    jsonRaw(w, "}");
    send(w);
}

// ---------------------------------------------------------------- settings

// The arguments of the runs. A flags file found beside the document will
// come before these once the command line reads one (@FILE): this is where
// the server asks for it.
void readArguments(int options) {
    server.argumentCount = 0;
    server.argumentTextUsed = 0;
    int list = jsonMember(server.json, options, "arguments");
    for (int element = jsonFirstElement(server.json, list); element >= 0;
         element = jsonNextElement(server.json, list, element)) {
        if (server.argumentCount == MAX_SERVER_ARGUMENTS) {
            logLine("too many arguments in initializationOptions; the rest are left out");
            return;
        }
        char* into = server.argumentText + server.argumentTextUsed;
        std::int64_t length = jsonString(server.json, element, into, SERVER_ARGUMENT_TEXT - server.argumentTextUsed - 1);
        if (length < 0) {
            logLine("an argument of initializationOptions is no string or does not fit; left out");
            continue;
        }
        into[length] = '\0';
        server.argumentTextUsed += static_cast<int>(length) + 1;
        server.arguments[server.argumentCount++] = into;
    }
}

// The arguments of a run of `mainPath`, before its file: at most
// MAX_SERVER_ARGUMENTS into `argv`, then the flags file that the build reads
// as @FILE (orvexasm.flags in the main file's folder or the nearest above),
// as "@FILE": the run reads it as the build's command line does (its -I from
// its folder, its -D's notes at its lines), and, coming last, it wins over
// the client's settings. Returns their count, at most MAX_SERVER_ARGUMENTS + 1.
int runArguments(const char* mainPath, char** argv) {
    int count = 0;
    for (int i = 0; i < server.argumentCount; ++i) argv[count++] = server.arguments[i];
    static ExpandedArguments found;  // large: off the stack
    static char flags[HOST_PATH_SIZE + 1];
    if (findFlagsFile(mainPath, found)) {
        flags[0] = '@';
        std::size_t length = std::strlen(found.files[0]);
        if (length < HOST_PATH_SIZE) {
            std::memcpy(flags + 1, found.files[0], length + 1);
            argv[count++] = flags;
        }
    }
    return count;
}

// ---------------------------------------------------------------- publishing

struct FileText {
    const char* text;
    std::int64_t length;
};

// The bytes the run read for `path`: the open document's, else the disk's.
FileText textOf(const char* path, char* buffer) {
    char normal[HOST_PATH_SIZE];
    fullPath(path, normal);
    if (Document* document = findDocument(normal)) return {document->text, document->length};
    // Only a regular file: a device or a FIFO named by a client could block.
    std::FILE* file = isRegularFile(path) ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) return {"", 0};
    std::size_t got = std::fread(buffer, 1, MAX_DOCUMENT_BYTES, file);
    std::fclose(file);
    return {buffer, static_cast<std::int64_t>(got)};
}

// A run's file index, or -1 for the main file, of a record; -2 for one of no file of the run.
std::int16_t fileOfRecord(const DiagnosticRecord& record) {
    if (record.file >= 0 || record.file == DIAGNOSTIC_MAIN_FILE) return record.file;
    if (record.file == DIAGNOSTIC_OTHER_FILE) return -2;
    return DIAGNOSTIC_MAIN_FILE;  // the run as a whole, the command line: shown on the main file's first line
}

// The range of columns `column` to `endColumn` (one past) of `line`; where
// the extent is not known (endColumn at column), one character, unless
// `exact` (a fix-it that inserts).
void writeRange(JsonWriter& w, const FileText& file, std::int32_t line, std::int32_t column, std::int32_t endColumn,
                TextCursor& sourceCursor, TextCursor& editorCursor, bool exact = false) {
    EditorPosition start{0, 0};
    EditorPosition end{0, 0};
    if (line > 0) {
        std::int64_t from = offsetOfSourcePlace(file.text, file.length, line, column, sourceCursor);
        std::int64_t to = endColumn > column || exact
                              ? offsetOfSourcePlace(file.text, file.length, line, endColumn, sourceCursor)
                              : nextCharacter(file.text, file.length, from);
        start = positionOfOffset(file.text, file.length, from, server.utf8, editorCursor);
        end = positionOfOffset(file.text, file.length, to, server.utf8, editorCursor);
    }
    jsonRaw(w, "{\"start\":{\"line\":");
    jsonNumber(w, start.line);
    jsonRaw(w, ",\"character\":");
    jsonNumber(w, start.character);
    jsonRaw(w, "},\"end\":{\"line\":");
    jsonNumber(w, end.line);
    jsonRaw(w, ",\"character\":");
    jsonNumber(w, end.character);
    jsonRaw(w, "}}");
}

const char* pathOfRunFile(const AssemblyState& state, std::int16_t file) { return rowFilePath(state, file); }

void writeUriOfPath(JsonWriter& w, const char* path) {
    char normal[HOST_PATH_SIZE];
    fullPath(path, normal);
    char uri[MAX_URI_SIZE];
    if (uriOfPath(normal, uri, MAX_URI_SIZE) < 0) uri[0] = '\0';
    jsonQuoted(w, uri);
}

void writeText(JsonWriter& w, const AssemblyState& state, std::int32_t record, bool foldNotes) {
    char text[MESSAGE_TEXT_SIZE];
    int length = diagnosticText(state, record, text, MESSAGE_TEXT_SIZE);
    if (!foldNotes) {
        jsonQuoted(w, text, length);
        return;
    }
    // A client without relatedInformation gets the notes in the message, as the command line writes them.
    static char folded[MESSAGE_TEXT_SIZE * (MAX_NOTES_PER_DIAGNOSTIC + 1)];
    int used = length;
    std::memcpy(folded, text, static_cast<std::size_t>(length));
    const DiagnosticTable& table = state.diagnostics;
    int notes = 0;
    for (std::int32_t i = record + 1; i < table.count && notes < MAX_NOTES_PER_DIAGNOSTIC; ++i) {
        const DiagnosticRecord& note = table.records[i];
        if (note.parent != record) continue;
        ++notes;
        // As the command line names the note's place: "<command-line>" for -D.
        std::size_t room = sizeof folded - static_cast<std::size_t>(used);
        int n = 0;
        if (note.file == DIAGNOSTIC_COMMAND_LINE || note.file == DIAGNOSTIC_NO_FILE) {
            n = std::snprintf(folded + used, room, "\n<command-line>: note: ");
        } else if (note.file == DIAGNOSTIC_OTHER_FILE) {
            n = std::snprintf(folded + used, room, "\n%.*s:%d: note: ", static_cast<int>(note.pathLength),
                              table.text + note.path, static_cast<int>(note.line));
        } else {
            n = std::snprintf(folded + used, room, "\n%s:%d:%d: note: ", pathOfRunFile(state, note.file),
                              static_cast<int>(note.line), static_cast<int>(note.column));
        }
        if (n < 0 || used + n >= static_cast<int>(sizeof folded)) break;
        used += n;
        used += diagnosticText(state, i, folded + used, static_cast<int>(sizeof folded) - used);
    }
    jsonQuoted(w, folded, used);
}

// The publishDiagnostics of one file of the run: its reports, and the
// skipped rows of its conditionals as hints.
void publishFile(const AssemblyState& state, std::int16_t runFile, const char* path) {
    FileText file = textOf(path, server.diskText);
    JsonWriter w = startAnswer();
    jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":");
    writeUriOfPath(w, path);
    jsonRaw(w, ",\"diagnostics\":[");
    TextCursor sourceCursor{0, 1};
    TextCursor editorCursor{0, 0};
    const DiagnosticTable& table = state.diagnostics;
    int shown = 0;
    int left = 0;
    bool first = true;
    auto comma = [&] {
        if (!first) jsonRaw(w, ",");
        first = false;
    };
    char normal[HOST_PATH_SIZE];
    fullPath(path, normal);
    Document* document = findDocument(normal);
    if (document != nullptr && document->tooLong) {
        comma();
        jsonRaw(w, "{\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":0}},"
                   "\"severity\":1,\"source\":\"orvexasm\",\"message\":");
        char text[128];
        std::snprintf(text, sizeof text, "the document is longer than the server takes (%d bytes): it is not assembled",
                      static_cast<int>(MAX_DOCUMENT_BYTES));
        jsonQuoted(w, text);
        jsonRaw(w, "}");
    }
    for (std::int32_t i = 0; i < table.count; ++i) {
        const DiagnosticRecord& record = table.records[i];
        if (record.severity == SEVERITY_NOTE || fileOfRecord(record) != runFile) continue;
        if (shown == MAX_DIAGNOSTICS_PER_FILE) {
            ++left;
            continue;
        }
        ++shown;
        comma();
        jsonRaw(w, "{\"range\":");
        writeRange(w, file, record.line, record.column, record.endColumn, sourceCursor, editorCursor);
        jsonRaw(w, ",\"severity\":");
        jsonNumber(w, record.severity == SEVERITY_WARNING ? 2 : 1);
        jsonRaw(w, ",\"code\":");
        jsonQuoted(w, MessageTable[record.message].identifier);
        jsonRaw(w, ",\"source\":\"orvexasm\",\"message\":");
        writeText(w, state, i, !server.relatedInformation && record.noteCount > 0);
        if (server.relatedInformation && record.noteCount > 0) {
            jsonRaw(w, ",\"relatedInformation\":[");
            int notes = 0;
            for (std::int32_t j = i + 1; j < table.count && notes < MAX_NOTES_PER_DIAGNOSTIC; ++j) {
                const DiagnosticRecord& note = table.records[j];
                if (note.parent != i) continue;
                std::int16_t noteFile = fileOfRecord(note);
                const char* notePath = noteFile == -2 ? table.text + note.path : pathOfRunFile(state, noteFile);
                if (notes++ > 0) jsonRaw(w, ",");
                FileText noteText = noteFile == runFile ? file : textOf(notePath, server.noteText);
                TextCursor noteSource{0, 1};
                TextCursor noteEditor{0, 0};
                jsonRaw(w, "{\"location\":{\"uri\":");
                writeUriOfPath(w, notePath);
                jsonRaw(w, ",\"range\":");
                writeRange(w, noteText, note.line, note.column, note.endColumn, noteSource, noteEditor);
                jsonRaw(w, "},\"message\":");
                writeText(w, state, j, false);
                jsonRaw(w, "}");
            }
            jsonRaw(w, "]");
        }
        jsonRaw(w, "}");
    }
    if (left > 0 || (runFile == DIAGNOSTIC_MAIN_FILE && table.dropped > 0)) {
        comma();
        jsonRaw(w, "{\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":0}},"
                   "\"severity\":2,\"source\":\"orvexasm\",\"message\":");
        char text[160];
        std::snprintf(text, sizeof text, "%d more diagnostics are not shown (at most %d a file, %d a run)",
                      left + (runFile == DIAGNOSTIC_MAIN_FILE ? table.dropped : 0), MAX_DIAGNOSTICS_PER_FILE,
                      MAX_DIAGNOSTICS);
        jsonQuoted(w, text);
        jsonRaw(w, "}");
    }
    // The rows a conditional skipped, greyed out.
    if (state.structureInUse) {
        std::int32_t rows = state.lineNumber < ROW_MAP_SIZE ? state.lineNumber : ROW_MAP_SIZE - 1;
        int hints = 0;
        for (std::int32_t row = 1; row <= rows && hints < MAX_DIAGNOSTICS_PER_FILE; ++row) {
            const RowRecord& record = state.structure.rows[row];
            if (record.mark != ROW_SKIPPED || record.expansion >= 0) continue;
            std::int32_t line = 0;
            if (rowFile(state, row, line) != runFile) continue;
            ++hints;
            comma();
            jsonRaw(w, "{\"range\":");
            writeRange(w, file, line, 1, LINE_TEXT_SIZE + 1, sourceCursor, editorCursor);
            jsonRaw(w, ",\"severity\":4,\"tags\":[1],\"source\":\"orvexasm\",\"message\":\"skipped by a conditional\"}");
        }
    }
    jsonRaw(w, "]}}");
    send(w);
    // Kept, so that the next run of the same main file clears it when it has none.
    for (int i = 0; i < server.publishedCount; ++i) {
        if (std::strcmp(server.published[i].path, normal) == 0) {
            std::memcpy(server.published[i].owner, state.sourcePath, std::strlen(state.sourcePath) + 1);
            server.published[i].some = !first;
            return;
        }
    }
    if (server.publishedCount < MAX_PUBLISHED_FILES) {
        Published& added = server.published[server.publishedCount++];
        std::memcpy(added.path, normal, std::strlen(normal) + 1);
        fullPath(state.sourcePath, added.owner);
        added.some = !first;
    }
}

void publishEmpty(const char* path) {
    JsonWriter w = startAnswer();
    jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":");
    writeUriOfPath(w, path);
    jsonRaw(w, ",\"diagnostics\":[]}}");
    send(w);
}

// One run of `mainPath` with the open documents over the disk; its reports
// stay in state.diagnostics.
void runOnce(AssemblyState& state, const char* mainPath) {
    char* argv[MAX_SERVER_ARGUMENTS + 5];  // the program, the arguments and a flags file, "--", the file
    int argc = 0;
    static char program[] = "orvexasm";
    static char endOfOptions[] = "--";
    static char file[HOST_PATH_SIZE];
    std::memcpy(file, mainPath, std::strlen(mainPath) + 1);
    argv[argc++] = program;
    argc += runArguments(mainPath, argv + argc);
    argv[argc++] = endOfOptions;
    argv[argc++] = file;
    argv[argc] = nullptr;
    setSourceOverlay(overlayOf);
    std::FILE* sink = server.nullOut != nullptr ? server.nullOut : server.err;
    checkCommandLine(state, argc, argv, server.nullIn != nullptr ? server.nullIn : stdin, sink, sink);
    setSourceOverlay(nullptr);
    fullPath(mainPath, file);
    std::memcpy(state.sourcePath, file, std::strlen(file) + 1);
}

// One run of `mainPath`, and its reports published for every file of it.
void assemble(AssemblyState& state, const char* mainPath) {
    runOnce(state, mainPath);
    char mainNormal[HOST_PATH_SIZE];
    fullPath(mainPath, mainNormal);
    publishFile(state, DIAGNOSTIC_MAIN_FILE, mainNormal);
    int files = state.structureInUse ? state.structure.fileCount : 0;
    for (std::int16_t i = 0; i < files; ++i) {
        char normal[HOST_PATH_SIZE];
        fullPath(state.structure.files[i].path, normal);
        publishFile(state, i, normal);
        if (Document* document = findDocument(normal)) {
            std::memcpy(document->includer, mainNormal, std::strlen(mainNormal) + 1);
        }
    }
    // What the last run of this main file published and this one did not reach.
    for (int i = 0; i < server.publishedCount;) {
        Published& entry = server.published[i];
        bool reached = std::strcmp(entry.path, mainNormal) == 0;
        for (std::int16_t f = 0; f < files && !reached; ++f) {
            char normal[HOST_PATH_SIZE];
            fullPath(state.structure.files[f].path, normal);
            reached = std::strcmp(entry.path, normal) == 0;
        }
        if (!reached && std::strcmp(entry.owner, mainNormal) == 0) {
            if (entry.some) publishEmpty(entry.path);
            entry = server.published[--server.publishedCount];
            continue;
        }
        ++i;
    }
}

void assembleFor(AssemblyState& state, const Document& document) {
    if (document.includer[0] != '\0') {
        assemble(state, document.includer);
    } else {
        assemble(state, document.path);
    }
}

// ---------------------------------------------------------------- documents

bool documentPath(int params, char* path) {
    const char* keys[] = {"textDocument", "uri"};
    int uri = jsonPath(server.json, params, keys, 2);
    char text[MAX_URI_SIZE];
    std::int64_t length = jsonString(server.json, uri, text, MAX_URI_SIZE);
    if (length < 0) return false;
    char decoded[HOST_PATH_SIZE];
    if (pathOfUri(text, static_cast<int>(length), decoded, HOST_PATH_SIZE) < 0) return false;
    fullPath(decoded, path);
    return true;
}

// Sets a document's text from a JSON string, or marks it too long.
void setText(Document& document, int token) {
    std::int64_t length = jsonString(server.json, token, document.text, MAX_DOCUMENT_BYTES);
    document.tooLong = length < 0;
    document.length = length < 0 ? 0 : length;
}

void didOpen(AssemblyState& state, int params) {
    char path[HOST_PATH_SIZE];
    if (!documentPath(params, path)) {
        logLine("didOpen names no file: URI; left alone");
        return;
    }
    Document* document = findDocument(path);
    if (document == nullptr) {
        for (Document& free : server.documents) {
            if (!free.open) {
                document = &free;
                break;
            }
        }
    }
    if (document == nullptr) {
        // Past the bound: the file is what the disk holds, and its one diagnostic says so.
        logLine("too many open documents: one more is read from the disk");
        JsonWriter w = startAnswer();
        jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":");
        writeUriOfPath(w, path);
        char text[160];
        std::snprintf(text, sizeof text,
                      "more documents are open than the server keeps (%d): this one is assembled as it is on the disk",
                      MAX_OPEN_DOCUMENTS);
        jsonRaw(w, ",\"diagnostics\":[{\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,"
                   "\"character\":0}},\"severity\":2,\"source\":\"orvexasm\",\"message\":");
        jsonQuoted(w, text);
        jsonRaw(w, "}]}}");
        send(w);
        return;
    }
    document->open = true;
    std::memcpy(document->path, path, std::strlen(path) + 1);
    document->includer[0] = '\0';
    for (int i = 0; i < server.publishedCount; ++i) {
        if (std::strcmp(server.published[i].path, path) == 0 && std::strcmp(server.published[i].owner, path) != 0) {
            std::memcpy(document->includer, server.published[i].owner, std::strlen(server.published[i].owner) + 1);
        }
    }
    const char* keys[] = {"textDocument", "text"};
    setText(*document, jsonPath(server.json, params, keys, 2));
    assembleFor(state, *document);
}

void didChange(AssemblyState& state, int params) {
    char path[HOST_PATH_SIZE];
    Document* document = documentPath(params, path) ? findDocument(path) : nullptr;
    if (document == nullptr) {
        logLine("didChange of a document that is not open; left alone");
        return;
    }
    int changes = jsonMember(server.json, params, "contentChanges");
    for (int change = jsonFirstElement(server.json, changes); change >= 0;
         change = jsonNextElement(server.json, changes, change)) {
        int text = jsonMember(server.json, change, "text");
        int range = jsonMember(server.json, change, "range");
        if (range < 0) {
            setText(*document, text);
            continue;
        }
        if (document->tooLong) continue;
        std::int64_t numbers[4] = {0, 0, 0, 0};
        const char* places[2] = {"start", "end"};
        for (int i = 0; i < 2; ++i) {
            int place = jsonMember(server.json, range, places[i]);
            jsonInteger(server.json, jsonMember(server.json, place, "line"), numbers[2 * i]);
            jsonInteger(server.json, jsonMember(server.json, place, "character"), numbers[2 * i + 1]);
        }
        auto clamp = [](std::int64_t v) { return static_cast<std::int32_t>(v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : v); };
        std::int64_t from = offsetOfPosition(document->text, document->length,
                                             {clamp(numbers[0]), clamp(numbers[1])}, server.utf8);
        std::int64_t to = offsetOfPosition(document->text, document->length,
                                           {clamp(numbers[2]), clamp(numbers[3])}, server.utf8);
        if (to < from) to = from;
        std::int64_t added = jsonString(server.json, text, server.edit, MAX_DOCUMENT_BYTES);
        if (added < 0 || document->length - (to - from) + added > MAX_DOCUMENT_BYTES) {
            document->tooLong = true;
            document->length = 0;
            continue;
        }
        std::memmove(document->text + from + added, document->text + to,
                     static_cast<std::size_t>(document->length - to));
        std::memcpy(document->text + from, server.edit, static_cast<std::size_t>(added));
        document->length += added - (to - from);
    }
    assembleFor(state, *document);
}

void didClose(AssemblyState& state, int params) {
    char path[HOST_PATH_SIZE];
    Document* document = documentPath(params, path) ? findDocument(path) : nullptr;
    if (document == nullptr) return;
    document->open = false;
    char includer[HOST_PATH_SIZE];
    std::memcpy(includer, document->includer, sizeof includer);
    // Its main file now reads the disk's text again; a file of its own has nothing shown.
    if (includer[0] != '\0') {
        assemble(state, includer);
    } else {
        for (int i = 0; i < server.publishedCount;) {
            if (std::strcmp(server.published[i].owner, path) == 0) {
                if (server.published[i].some) publishEmpty(server.published[i].path);
                server.published[i] = server.published[--server.publishedCount];
                continue;
            }
            ++i;
        }
    }
}

// The main file a document is assembled as part of.
const char* mainOf(const Document& document) {
    return document.includer[0] != '\0' ? document.includer : document.path;
}

// workspace/didChangeConfiguration: {"settings": {"orvexasm": {"arguments": [...]}}}
// (or the arguments right under "settings"); every open document's main
// file is run again with them.
void didChangeConfiguration(AssemblyState& state, int params) {
    int settings = jsonMember(server.json, params, "settings");
    int ours = jsonMember(server.json, settings, "orvexasm");
    int options = ours >= 0 ? ours : settings;
    if (jsonMember(server.json, options, "arguments") < 0) return;
    readArguments(options);
    for (int i = 0; i < MAX_OPEN_DOCUMENTS; ++i) {
        const Document& document = server.documents[i];
        if (!document.open) continue;
        bool runBefore = false;
        for (int j = 0; j < i && !runBefore; ++j) {
            runBefore = server.documents[j].open && std::strcmp(mainOf(server.documents[j]), mainOf(document)) == 0;
        }
        if (!runBefore) assemble(state, mainOf(document));
    }
}

// textDocument/codeAction: the fix-its of the reports on the lines asked
// for, each a quick fix that replaces the token at fault.
void codeAction(AssemblyState& state, int id, int params) {
    char path[HOST_PATH_SIZE];
    if (!documentPath(params, path)) {
        sendError(id, INVALID_PARAMS, "codeAction names no file: URI");
        return;
    }
    std::int64_t first = 0, last = INT32_MAX;
    const char* startLine[] = {"range", "start", "line"};
    const char* endLine[] = {"range", "end", "line"};
    jsonInteger(server.json, jsonPath(server.json, params, startLine, 3), first);
    jsonInteger(server.json, jsonPath(server.json, params, endLine, 3), last);
    Document* document = findDocument(path);
    runOnce(state, document != nullptr ? mainOf(*document) : path);
    // The document's file in the run.
    std::int16_t runFile = -2;
    if (std::strcmp(state.sourcePath, path) == 0) runFile = DIAGNOSTIC_MAIN_FILE;
    int files = state.structureInUse ? state.structure.fileCount : 0;
    for (std::int16_t i = 0; i < files && runFile == -2; ++i) {
        char normal[HOST_PATH_SIZE];
        fullPath(state.structure.files[i].path, normal);
        if (std::strcmp(normal, path) == 0) runFile = i;
    }
    FileText file = textOf(path, server.diskText);
    JsonWriter w = startAnswer();
    jsonRaw(w, "{\"jsonrpc\":\"2.0\",\"id\":");
    jsonCopy(w, server.json, id);
    jsonRaw(w, ",\"result\":[");
    const DiagnosticTable& table = state.diagnostics;
    int actions = 0;
    for (std::int32_t i = 0; i < table.suggestionCount && runFile != -2; ++i) {
        const DiagnosticSuggestion& suggestion = table.suggestions[i];
        if (suggestion.file != runFile) continue;
        TextCursor sourceCursor{0, 1};
        TextCursor editorCursor{0, 0};
        std::int64_t at = offsetOfSourcePlace(file.text, file.length, suggestion.line, suggestion.column, sourceCursor);
        EditorPosition place = positionOfOffset(file.text, file.length, at, server.utf8, editorCursor);
        if (place.line < first || place.line > last) continue;
        if (actions++ > 0) jsonRaw(w, ",");
        jsonRaw(w, "{\"title\":");
        writeText(w, state, suggestion.note, false);
        jsonRaw(w, ",\"kind\":\"quickfix\",\"edit\":{\"changes\":{");
        writeUriOfPath(w, path);
        jsonRaw(w, ":[{\"range\":");
        sourceCursor = {0, 1};
        editorCursor = {0, 0};
        writeRange(w, file, suggestion.line, suggestion.column, suggestion.endColumn, sourceCursor, editorCursor, true);
        jsonRaw(w, ",\"newText\":");
        jsonQuoted(w, table.text + suggestion.text, suggestion.length);
        jsonRaw(w, "}]}}}");
    }
    jsonRaw(w, "]}");
    send(w);
}

// ---------------------------------------------------------------- messages

void initialize(int id, int params) {
    const char* encodings[] = {"capabilities", "general", "positionEncodings"};
    int list = jsonPath(server.json, params, encodings, 3);
    server.utf8 = false;
    for (int element = jsonFirstElement(server.json, list); element >= 0;
         element = jsonNextElement(server.json, list, element)) {
        if (jsonStringIs(server.json, element, "utf-8")) server.utf8 = true;
    }
    const char* related[] = {"capabilities", "textDocument", "publishDiagnostics", "relatedInformation"};
    server.relatedInformation = jsonIsTrue(server.json, jsonPath(server.json, params, related, 4));
    readArguments(jsonMember(server.json, params, "initializationOptions"));
    server.lifecycle = RUNNING;
    char result[512];
    std::snprintf(result, sizeof result,
                  "{\"capabilities\":{\"positionEncoding\":\"%s\",\"textDocumentSync\":{\"openClose\":true,"
                  "\"change\":2},\"codeActionProvider\":{\"codeActionKinds\":[\"quickfix\"]}},\"serverInfo\":{\"name\":\"orvexasm\",\"version\":\"%s\"}}",
                  server.utf8 ? "utf-8" : "utf-16", ORVEXASM_VERSION);
    sendResult(id, result);
}

enum Verdict : std::uint8_t { GO_ON, EXIT };

Verdict handle(AssemblyState& state, std::int64_t length) {
    JsonDocument& json = server.json;
    if (!parseJson(json, server.message, static_cast<std::int32_t>(length))) {
        sendError(-1, PARSE_ERROR, "the message is no JSON the server can read");
        return GO_ON;
    }
    int id = jsonMember(json, 0, "id");
    if (id >= 0 && json.tokens[id].type != JSON_NUMBER && json.tokens[id].type != JSON_STRING) id = -1;
    int method = jsonMember(json, 0, "method");
    int params = jsonMember(json, 0, "params");
    if (json.tokens[0].type != JSON_OBJECT || (method >= 0 && json.tokens[method].type != JSON_STRING)) {
        sendError(id, INVALID_REQUEST, "the message is no request or notification");
        return GO_ON;
    }
    if (method < 0) return GO_ON;  // an answer to the server: it asks nothing
    bool request = id >= 0;
    auto is = [&](const char* name) { return jsonStringIs(json, method, name); };
    if (is("exit")) return EXIT;
    if (request) {
        if (server.lifecycle == WAITING && !is("initialize")) {
            sendError(id, SERVER_NOT_INITIALIZED, "the server is not initialized");
        } else if (server.lifecycle == SHUT_DOWN) {
            sendError(id, INVALID_REQUEST, "the server is shut down");
        } else if (is("initialize")) {
            if (server.lifecycle != WAITING) {
                sendError(id, INVALID_REQUEST, "the server is initialized already");
            } else {
                initialize(id, params);
            }
        } else if (is("textDocument/codeAction")) {
            codeAction(state, id, params);
        } else if (is("shutdown")) {
            server.lifecycle = SHUT_DOWN;
            sendResult(id, "null");
        } else {
            sendError(id, METHOD_NOT_FOUND, "the server does not answer this method");
        }
        return GO_ON;
    }
    if (server.lifecycle != RUNNING) return GO_ON;
    if (is("textDocument/didOpen")) {
        didOpen(state, params);
    } else if (is("textDocument/didChange")) {
        didChange(state, params);
    } else if (is("textDocument/didClose")) {
        didClose(state, params);
    } else if (is("workspace/didChangeConfiguration")) {
        didChangeConfiguration(state, params);
    }
    return GO_ON;
}

}  // namespace

void startLanguageServer(std::FILE* out, std::FILE* err) {
    server.lifecycle = WAITING;
    server.publishedCount = 0;
    server.argumentCount = 0;
    for (Document& document : server.documents) document.open = false;
    server.out = out;
    server.err = err;
    if (!currentFolder(server.folder, HOST_PATH_SIZE)) server.folder[0] = '\0';
    // The runs' own streams: their text is not read (the records are), and
    // standard output is the protocol's alone. Where the null device cannot
    // be written, the runs' text goes to the log.
    server.nullIn = openNullDevice("rb");
    server.nullOut = openNullDevice("wb");
    if (server.nullOut == nullptr) logLine("the null device cannot be written: the runs' own text goes to this log");
    if (server.nullIn == nullptr) logLine("the null device cannot be read: the runs read no standard input");
}

bool serveMessage(AssemblyState& state, const char* content, std::int64_t length) {
    if (length > MAX_MESSAGE_BYTES) length = MAX_MESSAGE_BYTES;
    if (content != server.message) std::memmove(server.message, content, static_cast<std::size_t>(length));
    return handle(state, length) == GO_ON;
}

int endLanguageServer() {
    if (server.nullIn != nullptr) std::fclose(server.nullIn);
    if (server.nullOut != nullptr) std::fclose(server.nullOut);
    server.nullIn = nullptr;
    server.nullOut = nullptr;
    return server.lifecycle == SHUT_DOWN ? 0 : 1;
}

int runLanguageServer(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    startLanguageServer(out, err);
    bool framingFailed = false;
    for (;;) {
        std::int64_t length = 0;
        const char* problem = nullptr;
        FrameResult frame = readFrame(in, server.message, length, problem);
        // The end of input is an exit: some clients never send one.
        if (frame == FRAME_END) break;
        if (frame == FRAME_ERROR) {
            logLine(problem);
            framingFailed = true;
            break;
        }
        if (!serveMessage(state, server.message, length)) break;
    }
    int status = endLanguageServer();
    return framingFailed ? 1 : status;
}

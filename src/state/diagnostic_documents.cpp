#include "state/diagnostic_documents.h"

#include <cstdio>
#include <cstring>

#include "state/report.h"

namespace {

constexpr int DOCUMENT_BUFFER_SIZE = 4096;
// The text of one record, as the command line's longest line holds it.
constexpr int RECORD_TEXT_SIZE = HOST_PATH_SIZE + 4 * LINE_TEXT_SIZE + 256;

// The document goes out through a buffer of its own, in pieces.
struct Writer {
    std::FILE* sink;
    char buffer[DOCUMENT_BUFFER_SIZE];
    int used;
};

void flush(Writer& out) {
    if (out.used > 0) std::fwrite(out.buffer, 1, static_cast<std::size_t>(out.used), out.sink);
    out.used = 0;
}
void put(Writer& out, char c) {
    if (out.used == DOCUMENT_BUFFER_SIZE) flush(out);
    out.buffer[out.used++] = c;
}
void put(Writer& out, const char* text) {
    for (; *text != '\0'; ++text) put(out, *text);
}
void putNumber(Writer& out, std::int32_t value) {
    char digits[DECIMAL_SIZE + 1];
    int length = formatDecimal(value, digits);
    digits[length] = '\0';
    put(out, digits);
}

// The length of the well-formed UTF-8 character at text[0], or 0.
int utf8Length(const unsigned char* text, int length) {
    unsigned char first = text[0];
    int count = first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
    if (count == 0 || count > length) return 0;
    for (int i = 1; i < count; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
    }
    // No overlong form, no surrogate, nothing past U+10FFFF.
    if (first == 0xE0 && text[1] < 0xA0) return 0;
    if (first == 0xED && text[1] >= 0xA0) return 0;
    if (first == 0xF0 && text[1] < 0x90) return 0;
    if (first == 0xF4 && text[1] >= 0x90) return 0;
    return count;
}

// A JSON string of `text`.
void putString(Writer& out, const char* text, int length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    put(out, '"');
    for (int i = 0; i < length;) {
        unsigned char c = bytes[i];
        if (c == '"' || c == '\\') {
            put(out, '\\');
            put(out, static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            put(out, escaped);
        } else if (c < 0x80) {
            put(out, static_cast<char>(c));
        } else if (int count = utf8Length(bytes + i, length - i); count > 0) {
            for (int k = 0; k < count; ++k) put(out, static_cast<char>(bytes[i + k]));
            i += count;
            continue;
        } else {
            // Latin-1: U+0080 to U+00FF in two bytes.
            put(out, static_cast<char>(0xC0 | (c >> 6)));
            put(out, static_cast<char>(0x80 | (c & 0x3F)));
        }
        ++i;
    }
    put(out, '"');
}
void putString(Writer& out, const char* text) { putString(out, text, static_cast<int>(std::strlen(text))); }

// A path as a SARIF URI reference: the bytes that a URI cannot hold as they
// are, percent-encoded.
void putUri(Writer& out, const char* path, int length) {
    put(out, '"');
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::strchr("-._~/", c) != nullptr;
        if (plain && c != '\0') {
            put(out, static_cast<char>(c));
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        put(out, escaped);
    }
    put(out, '"');
}

const char* severityName(MessageSeverity severity) {
    switch (severity) {
    case SEVERITY_WARNING:
        return "warning";
    case SEVERITY_NOTE:
        return "note";
    case SEVERITY_ERROR:
    case SEVERITY_TROUBLE:
        break;
    }
    return "error";
}

// The record's text, as a JSON string.
void putText(Writer& out, const AssemblyState& state, const DiagnosticRecord& record) {
    static char text[RECORD_TEXT_SIZE];  // one at a time: off the stack
    putString(out, text, diagnosticText(state, record, text, RECORD_TEXT_SIZE));
}

// Whether the command line says the record's message at all.
bool said(const DiagnosticRecord& record) { return MessageTable[record.message].commandLine != nullptr; }

// Calls `each` with the index of every note of record `report`: they follow
// it, up to the next record that is not a note.
template <typename Each>
void forNotes(const DiagnosticTable& table, int report, Each each) {
    for (int i = report + 1; i < table.count && table.records[i].severity == SEVERITY_NOTE; ++i) {
        if (table.records[i].parent == report && said(table.records[i])) each(i);
    }
}

// The fix-its of record `index`: each the range of its line that it
// replaces (endColumn one past it) and the replacement, for a reader to apply.
void putSuggestions(Writer& out, const AssemblyState& state, int index) {
    const DiagnosticTable& table = state.diagnostics;
    put(out, '[');
    bool first = true;
    for (int i = 0; i < table.suggestionCount; ++i) {
        const DiagnosticSuggestion& fix = table.suggestions[i];
        if (fix.record != index) continue;
        if (!first) put(out, ',');
        first = false;
        put(out, "{\"line\":");
        putNumber(out, fix.line);
        put(out, ",\"column\":");
        putNumber(out, fix.column);
        put(out, ",\"endColumn\":");
        putNumber(out, fix.endColumn);
        put(out, ",\"replacement\":");
        putString(out, table.text + fix.text, fix.length);
        put(out, '}');
    }
    put(out, ']');
}

void putJsonObject(Writer& out, const AssemblyState& state, int index, bool withNotes) {
    const DiagnosticTable& table = state.diagnostics;
    const DiagnosticRecord& record = table.records[index];
    put(out, "{\"severity\":");
    putString(out, severityName(record.severity));
    put(out, ",\"identifier\":");
    putString(out, MessageTable[record.message].identifier);
    put(out, ",\"file\":");
    int pathLength = 0;
    const char* path = diagnosticPath(state, record, pathLength);
    if (path != nullptr) {
        putString(out, path, pathLength);
    } else {
        put(out, "null");
    }
    put(out, ",\"line\":");
    putNumber(out, record.line);
    put(out, ",\"column\":");
    putNumber(out, record.column);
    put(out, ",\"endColumn\":");
    putNumber(out, record.endColumn);
    put(out, ",\"text\":");
    putText(out, state, record);
    put(out, ",\"notes\":[");
    if (withNotes) {
        bool first = true;
        forNotes(table, index, [&](int note) {
            if (!first) put(out, ',');
            first = false;
            putJsonObject(out, state, note, false);
        });
    }
    put(out, "],\"suggestions\":");
    putSuggestions(out, state, index);
    put(out, "}");
}

// A SARIF physicalLocation, or nothing for a record of no file.
void putPhysicalLocation(Writer& out, const AssemblyState& state, const DiagnosticRecord& record) {
    if (record.file == DIAGNOSTIC_NO_FILE || record.file == DIAGNOSTIC_COMMAND_LINE) return;
    int pathLength = 0;
    const char* path = diagnosticPath(state, record, pathLength);
    put(out, ",\"physicalLocation\":{\"artifactLocation\":{\"uri\":");
    putUri(out, path, pathLength);
    put(out, "}");
    if (record.line > 0) {
        put(out, ",\"region\":{\"startLine\":");
        putNumber(out, record.line);
        if (record.column > 0) {
            put(out, ",\"startColumn\":");
            putNumber(out, record.column);
            // SARIF's end is one past the region, as the record's; an
            // extent not known is the column's character.
            put(out, ",\"endColumn\":");
            putNumber(out, record.endColumn > record.column ? record.endColumn : record.column + 1);
        }
        put(out, "}");
    }
    put(out, "}");
}

void putSarifResult(Writer& out, const AssemblyState& state, int index) {
    const DiagnosticTable& table = state.diagnostics;
    const DiagnosticRecord& record = table.records[index];
    put(out, "{\"ruleId\":");
    putString(out, MessageTable[record.message].identifier);
    put(out, ",\"level\":");
    putString(out, severityName(record.severity));
    put(out, ",\"message\":{\"text\":");
    putText(out, state, record);
    put(out, "}");
    if (record.file != DIAGNOSTIC_NO_FILE && record.file != DIAGNOSTIC_COMMAND_LINE) {
        put(out, ",\"locations\":[{\"id\":0");
        putPhysicalLocation(out, state, record);
        put(out, "}]");
    }
    int id = 0;
    forNotes(table, index, [&](int note) {
        put(out, id == 0 ? ",\"relatedLocations\":[" : ",");
        put(out, "{\"id\":");
        putNumber(out, id++);
        put(out, ",\"message\":{\"text\":");
        putText(out, state, table.records[note]);
        put(out, "}");
        putPhysicalLocation(out, state, table.records[note]);
        put(out, "}");
    });
    if (id > 0) put(out, "]");
    put(out, "}");
}

Writer& writerOf(AssemblyState& state) {
    static Writer writer;  // a few kilobytes: off the stack
    writer.sink = state.console.err;
    writer.used = 0;
    return writer;
}

void finish(AssemblyState& state, Writer& out) {
    flush(out);
    std::fflush(state.console.err);
}

}  // namespace

void beginDiagnosticDocument(AssemblyState& state, DiagnosticDocument& document, const char* version) {
    document.written = 0;
    if (document.format == DIAGNOSTICS_TEXT) return;
    Writer& out = writerOf(state);
    if (document.format == DIAGNOSTICS_JSON) {
        put(out, "[");
    } else {
        put(out,
            "{\"version\":\"2.1.0\",\"$schema\":"
            "\"https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json\","
            "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"orvexasm\",\"version\":");
        putString(out, version);
        put(out, "}},\"columnKind\":\"unicodeCodePoints\",\"results\":[");
    }
    finish(state, out);
}

void addDiagnosticRecords(AssemblyState& state, DiagnosticDocument& document) {
    if (document.format == DIAGNOSTICS_TEXT) return;
    Writer& out = writerOf(state);
    const DiagnosticTable& table = state.diagnostics;
    for (int i = 0; i < table.count; ++i) {
        const DiagnosticRecord& record = table.records[i];
        // A note stands in its report's entry; one whose report was not
        // kept stands alone.
        if (!said(record) || record.parent >= 0) continue;
        put(out, document.written++ == 0 ? "\n" : ",\n");
        if (document.format == DIAGNOSTICS_JSON) {
            putJsonObject(out, state, i, true);
        } else {
            putSarifResult(out, state, i);
        }
    }
    finish(state, out);
}

void endDiagnosticDocument(AssemblyState& state, DiagnosticDocument& document) {
    if (document.format == DIAGNOSTICS_TEXT) return;
    Writer& out = writerOf(state);
    put(out, document.format == DIAGNOSTICS_JSON ? "\n]\n" : "\n]}]}\n");
    finish(state, out);
}

// The command line's diagnostics for tools: with --diagnostics-format=json
// or sarif, standard error carries one document of the whole run instead of
// text lines, made from the records (diagnostics.h) of each source once its
// run has ended. docs/editors.md describes both forms; their fields are
// stable.
//
//   json   one array, one object a line: severity, identifier, file, line,
//          column, endColumn, text, notes (objects of the same fields),
//          suggestions
//   sarif  one SARIF 2.1.0 log: a run whose results are the reports, their
//          notes as related locations
//
// Strings are UTF-8: a byte that begins no well-formed UTF-8 character is
// taken as the Latin-1 character of its value, and control characters are
// escaped.
#pragma once

#include "state/state.h"

// A document being written: its form, and the entries written so far.
struct DiagnosticDocument {
    DiagnosticsFormat format;
    int written;
};

// The document's opening, before the first source; `version` is the tool's.
void beginDiagnosticDocument(AssemblyState& state, DiagnosticDocument& document, const char* version);
// The records of the source whose run just ended, before the state is reset.
void addDiagnosticRecords(AssemblyState& state, DiagnosticDocument& document);
// The document's end, after the last source.
void endDiagnosticDocument(AssemblyState& state, DiagnosticDocument& document);

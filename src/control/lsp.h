// The language server: `orvexasm --lsp` speaks the Language Server Protocol
// on standard input and output. Every change of an open document is a whole
// command-line run in process, with the open documents standing in for their
// files (textio.h's overlay), and its reports are published for every file
// of the run. Nothing is written but the protocol on `out` and the server's
// own log on `err`; no file is made.
#pragma once

#include <cstdint>
#include <cstdio>

#include "state/state.h"

// Serves until `exit` or the end of input; returns the exit status: 0 after
// a shutdown, 1 without one or after a framing error.
int runLanguageServer(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err);

// The same, a message at a time, for a driver of its own (the benchmark, a
// fuzz target): start, then each frame's content (at most MAX_MESSAGE_BYTES
// of framing.h; false once it was `exit`), then the end, which returns the
// exit status.
void startLanguageServer(std::FILE* out, std::FILE* err);
bool serveMessage(AssemblyState& state, const char* content, std::int64_t length);
int endLanguageServer();

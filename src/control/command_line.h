// The command-line mode: `orvexasm [OPTION]... FILE...`, for builds, CI and
// editors. Each FILE is assembled on a fresh state with the same stages as
// the console dialogue; there is no banner, prompt, echo or pause, and
// problems are diagnostics on standard error in the form compilers use.
#pragma once

#include <cstdio>

#include "state/state.h"

// Runs the command line `argv` (argv[0] is the program's name). Returns the
// exit status: 0 when every FILE assembled without error, 1 when a source had
// errors, 2 for a usage error or a file that could not be read or written;
// with several FILEs the highest.
int runCommandLine(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                   std::FILE* err);
// The same run without any output: each FILE's first pass and resolution,
// every report kept in state.diagnostics and written on `err`, and no file
// made, replaced or removed (no listing, program-memory, symbol or
// dependency file, whatever the options say). The language server's run.
int checkCommandLine(AssemblyState& state, int argc, char** argv, std::FILE* in, std::FILE* out,
                     std::FILE* err);

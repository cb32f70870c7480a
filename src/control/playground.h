// The entry of the browser page, built into the WebAssembly module: one
// command line run on files that the page has put into the module's
// in-memory file system, through the same runCommandLine as the native
// program. What the run prints on standard output and standard error goes
// into two files, byte for byte what a native run prints; standard input is
// empty, so nothing waits for a user. The page's script (web/) names the
// files, the options and the folder, and reads the results back.
#pragma once

extern "C" {

// Runs `orvexasm argv[1] ...` in the current folder, standard output going
// into the file `outPath` and standard error into `errPath` (both replaced).
// Returns the command line's exit status, or 2 when the two files cannot be
// made.
int playgroundRun(int argc, char** argv, const char* outPath, const char* errPath);

// The program-memory formats, in the order of the command line's list: the
// name that -f takes and the file's extension (with its dot); null past the
// last one.
const char* playgroundFormatName(int format);
const char* playgroundFormatExtension(int format);
}

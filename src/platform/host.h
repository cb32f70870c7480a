// The small answers that differ from one host to the next: whether a stream
// is a terminal, what separates folders, how a run's name becomes a path, and
// how the standard streams are set up for the console.
//
// Each host has a file of its own behind this header (host_posix.cpp,
// host_windows.cpp, and host_wasm.cpp for the browser page's WebAssembly
// module); the paths are those of its system (host_paths_posix.cpp, which
// the browser page's module shares, and host_paths_windows.cpp). CMake
// builds the files of the host it builds for.
#pragma once

#include <cstdio>

// Whether the stream is a terminal.
bool isTerminal(std::FILE* stream);

// The permission bits of a new output file, where files have them: on POSIX
// hosts 0666 less the umask; in the browser page's in-memory file system,
// whose umask starts at 0777, those of a usual umask (0644).
unsigned newFileMode();

// Whether a character separates the folders of a path: "/", and on Windows
// "\" too.
bool isPathSeparator(char c);

// Writes the host's path for a run's name, baseName + extension, to `out`
// (the rules are textio.h's hostFileName). Returns the length of the path, or
// -1 when it does not fit in `outSize` characters with its terminating NUL.
int mapRunName(const char* baseName, int baseLength, const char* extension, char* out,
               int outSize);

// The program writes its own line ends (CR LF on the console, LF in the
// failure report): where the C runtime has a text mode that would add a CR
// to each, standard output and standard error leave it. Called once by the
// program entry.
void useBinaryStandardStreams();
// The same for standard input, for the language server, whose frames count
// bytes: a text mode would drop the CR of each header line. (The dialogue
// keeps the console's own mode.)
void useBinaryStandardInput();
// The null device opened with `mode` ("rb", "wb"): the streams of a run
// whose text nobody reads (the language server's runs keep their reports as
// records). Nothing is made on the disk. nullptr when it cannot open.
std::FILE* openNullDevice(const char* mode);
// The process's current folder, for making a relative path whole; false
// when it does not fit `capacity`.
bool currentFolder(char* out, int capacity);

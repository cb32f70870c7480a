// The host of the browser page: the WebAssembly module, whose files are
// those of emscripten's in-memory file system, reached through the POSIX
// calls of host_files_posix.cpp. Two answers differ from a POSIX host's:
// - No stream is a terminal: a page has none. (emscripten's isatty says
//   yes for its own standard streams, and for pipes under node, and the
//   echo would then show control characters as ^@.)
// - A new file's mode is not taken from the umask, which starts at 0777
//   there: every output would be created with mode 0000, and the next run
//   could not replace it.
// A run's name maps as on a POSIX host, "C:\" standing for the current
// folder.
#include <cstring>

#include "platform/host.h"

bool isTerminal(std::FILE*) { return false; }

unsigned newFileMode() { return 0644; }

bool isPathSeparator(char c) { return c == '/'; }

// ORDER: the same rules as mapRunName in host_posix.cpp.
int mapRunName(const char* baseName, int baseLength, const char* extension, char* out,
               int outSize) {
    int extensionLength = static_cast<int>(std::strlen(extension));
    int start = 0;
    if (baseLength >= 3 && std::memcmp(baseName, "C:\\", 3) == 0) start = 3;
    // "./" keeps a name relative to the current directory, as "C:\" keeps it
    // on one drive; a typed "/" at the start names a path of its own. A typed
    // "\" stays relative: it becomes "/" only after this choice.
    bool absolute = start < baseLength && baseName[start] == '/';
    if (2 + (baseLength - start) + extensionLength + 1 > outSize) return -1;
    int length = 0;
    if (!absolute) {
        out[length++] = '.';
        out[length++] = '/';
    }
    for (int i = start; i < baseLength; ++i) {
        out[length++] = baseName[i] == '\\' ? '/' : baseName[i];
    }
    std::memcpy(out + length, extension, static_cast<std::size_t>(extensionLength) + 1);
    return length + extensionLength;
}

// emscripten's streams have no text mode.

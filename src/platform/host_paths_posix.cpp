// Paths as POSIX spells them, for a POSIX host and for the browser page's
// module, whose in-memory file system has POSIX's paths: "C:\" of a run's
// name stands for the current folder.
#include <cstring>

#include "platform/host.h"

bool isPathSeparator(char c) { return c == '/'; }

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

#include <fcntl.h>
#include <io.h>

#include <cstring>

#include "platform/host.h"

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// On Windows a run's name is a path as it stands, "C:\" and all.
int mapRunName(const char* baseName, int baseLength, const char* extension, char* out,
               int outSize) {
    int extensionLength = static_cast<int>(std::strlen(extension));
    if (baseLength + extensionLength + 1 > outSize) return -1;
    std::memcpy(out, baseName, static_cast<std::size_t>(baseLength));
    std::memcpy(out + baseLength, extension, static_cast<std::size_t>(extensionLength) + 1);
    return baseLength + extensionLength;
}

void useBinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// Paths as Windows spells them.
#include <cstring>

#include "platform/host.h"

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// A run's name is a path as it stands, "C:\" and all.
int mapRunName(const char* baseName, int baseLength, const char* extension, char* out,
               int outSize) {
    int extensionLength = static_cast<int>(std::strlen(extension));
    if (baseLength + extensionLength + 1 > outSize) return -1;
    std::memcpy(out, baseName, static_cast<std::size_t>(baseLength));
    std::memcpy(out + baseLength, extension, static_cast<std::size_t>(extensionLength) + 1);
    return baseLength + extensionLength;
}

#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

unsigned newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// POSIX streams have no text mode.
void useBinaryStandardStreams() {}
void useBinaryStandardInput() {}

std::FILE* openNullDevice(const char* mode) { return std::fopen("/dev/null", mode); }

bool currentFolder(char* out, int capacity) { return capacity > 0 && getcwd(out, static_cast<std::size_t>(capacity)) != nullptr; }

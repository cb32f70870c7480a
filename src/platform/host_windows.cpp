#include <fcntl.h>
#include <direct.h>
#include <io.h>

#include "platform/host.h"

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void useBinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void useBinaryStandardInput() { _setmode(_fileno(stdin), _O_BINARY); }

std::FILE* openNullDevice(const char* mode) { return std::fopen("NUL", mode); }

bool currentFolder(char* out, int capacity) { return capacity > 0 && _getcwd(out, capacity) != nullptr; }

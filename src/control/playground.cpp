#include "control/playground.h"

#include <cstdio>
#include <initializer_list>

#include "control/command_line.h"
#include "output/memory_formats.h"

namespace {
AssemblyState state;  // a few hundred kilobytes: static, as in the program entry
constexpr int STATUS_TROUBLE = 2;
}  // namespace

int playgroundRun(int argc, char** argv, const char* outPath, const char* errPath) {
    std::FILE* in = std::fopen("/dev/null", "rb");
    std::FILE* out = std::fopen(outPath, "wb");
    std::FILE* err = std::fopen(errPath, "wb");
    int status = STATUS_TROUBLE;
    if (in != nullptr && out != nullptr && err != nullptr) {
        status = runCommandLine(state, argc, argv, in, out, err);
    }
    for (std::FILE* stream : {in, out, err}) {
        if (stream != nullptr && std::fclose(stream) != 0) status = STATUS_TROUBLE;
    }
    return status;
}

const char* playgroundFormatName(int format) {
    return format >= 0 && format < MEMORY_FORMAT_COUNT ? MemoryFormatTable[format].name : nullptr;
}

const char* playgroundFormatExtension(int format) {
    return format >= 0 && format < MEMORY_FORMAT_COUNT ? MemoryFormatTable[format].extension
                                                       : nullptr;
}

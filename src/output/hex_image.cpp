#include "output/hex_image.h"

#include "output/memory_formats.h"

void writeHexImage(AssemblyState& state, const char* path) {
    MemoryImage image;
    makeMemoryImage(state, MF_ORX, DEFAULT_INSTANCE, nullptr, image);
    writeImageFile(state, image, path);
}

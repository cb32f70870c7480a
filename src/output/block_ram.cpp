#include "output/block_ram.h"

#include "output/memory_formats.h"

void writeBlockRamFile(AssemblyState& state, int blocks, const char* path) {
    MemoryImage image;
    makeMemoryImage(state, MF_UCF, DEFAULT_INSTANCE, nullptr, image);
    image.pram = blocks;
    writeImageFile(state, image, path);
}

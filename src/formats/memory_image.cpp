#include "formats/memory_image.h"

int memoryDepth(std::int32_t pram) {
    if (pram <= 0 || pram >= IMAGE_SIZE / BLOCK_RAM_WORDS) return IMAGE_SIZE;
    return pram * BLOCK_RAM_WORDS;
}

int memoryAddressBits(std::int32_t depth) {
    int bits = 0;
    while ((1 << bits) < depth) ++bits;
    return bits;
}

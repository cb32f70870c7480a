// Writes the largest legal source to the file named on the command line and
// prints the summary line that an assembly of it must end with; with
// --extended first, the same source in the extended language, with an
// expression for every value and target.
#include <cstdio>
#include <cstring>

#include "largest_source.h"

int main(int argc, char** argv) {
    bool extended = argc == 3 && std::strcmp(argv[1], "--extended") == 0;
    if (argc != 2 && !extended) {
        std::fprintf(stderr, "usage: %s [--extended] FILE.asm\n", argv[0]);
        return 2;
    }
    if (extended) ++argv;
    LargestSource source = makeLargestSource();
    if (extended) source.text = makeLargestExtendedSource().text;
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(source.text.data(), 1, source.text.size(), file) == source.text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("0 errors, %d symbols used, %d instructions.\n", source.symbols, source.words);
    std::fprintf(stderr, "%s: %d lines, %zu bytes\n", argv[1], source.lines, source.text.size());
    return 0;
}

#include "output/memory_formats.h"

#include "state/report.h"

bool writeMemoryText(const AssemblyState& state, TextChannel& channel, MemoryFormat format,
                     const char* instance, const char* hdlName) {
    MemoryImage image;  // some 13 KB, for this call only
    makeMemoryImage(state, format, instance, hdlName, image);
    return writeMemoryImage(image, channel);
}

void writeImageFile(AssemblyState& state, const MemoryImage& image, const char* path) {
    TextChannel& file = state.workFile;
    if (!createPathForWriting(file, path)) {
        FileProblem problem = image.format == MF_ORX   ? FILE_HEX_IMAGE
                              : image.format == MF_UCF ? FILE_BLOCK_RAM
                                                       : FILE_MEMORY;
        reportFileProblem(state, problem, file.path, openFailureReason(file));
        return;
    }
    writeMemoryImage(image, file);
    closeChannel(file);
}

void writeMemoryFile(AssemblyState& state, MemoryFormat format, const char* path,
                     const char* instance, const char* hdlName) {
    MemoryImage image;
    makeMemoryImage(state, format, instance, hdlName, image);
    writeImageFile(state, image, path);
}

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
        reportRunProblem(state, image.format == MF_ORX   ? CheckedMessage<0>(MSG_HEX_IMAGE_NOT_CREATED)
                                : image.format == MF_UCF ? CheckedMessage<0>(MSG_UCF_NOT_CREATED)
                                                         : CheckedMessage<0>(MSG_MEMORY_FILE_NOT_CREATED));
        reportTrouble(state, MSG_CANNOT,
                      {textArgument("create"), shownArgument(file.path),
                       textArgument(openFailureReason(file))});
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

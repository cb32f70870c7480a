// The program-memory files of both modes: the image of the state's program
// (formats/formats.h) made and written in a format, on a channel or into a
// file that this module creates. Every file shows the words the listing
// shows.
#pragma once

#include "formats/formats.h"

// Writes `format` of the state's program on `channel`. Returns false, having
// written nothing, for a format that needs a block RAM layout when the
// state's PRAM has none.
bool writeMemoryText(const AssemblyState& state, TextChannel& channel, MemoryFormat format,
                     const char* instance, const char* hdlName);

// Creates the file at `path` and writes `image` into it, the one file
// writer of both modes. A file that cannot be created is reported through
// reportRunProblem and the reason; the format's layout must fit the
// image's PRAM.
void writeImageFile(AssemblyState& state, const MemoryImage& image, const char* path);

// The same for `format` of the state's program.
void writeMemoryFile(AssemblyState& state, MemoryFormat format, const char* path,
                     const char* instance, const char* hdlName);

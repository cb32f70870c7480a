// The program-memory formats, both directions: the table that the one list
// (formats/format_list.h) expands into, the writer that writes an image in
// any format, and the reader that recognises a file's format from its
// content (the file name plays no part) and reads it into an image.
//
// Each format's writer writes a whole file's text, in one buffered pass over
// the words, on a channel that its caller has opened and will close. Each
// reader reads the general syntax of its format (LF or CR LF, lower-case hex,
// the format's comments, any instance names), not only the spelling the
// writer gives it, and the first fault ends the reading with one error line.
#pragma once

#include "formats/hdl_names.h"
#include "formats/memory_image.h"
#include "formats/scanner.h"

// The first thing in a file that is not white space or a comment of any of
// the formats, by which the formats tell their content.
struct ContentLead {
    int first;         // its first byte
    const char* word;  // the run of letters, digits and '_' there
    int length;        // of the run; 0 for none
};

// Every format's writer, reader and recogniser, named in the list.
#define MEMORY_FORMAT_FUNCTIONS(id, name, extension, title, layout, program, reading, writer,  \
                                reader, recogniser)                                             \
    void writer(const MemoryImage& image, TextChannel& channel);                                \
    bool reader(Scanner& s, const char* instance, MemoryImage& memory);                         \
    bool recogniser(const ContentLead& lead);
MEMORY_FORMATS(MEMORY_FORMAT_FUNCTIONS)
#undef MEMORY_FORMAT_FUNCTIONS

struct MemoryFormatEntry {
    const char* name;       // as the user types it
    const char* extension;  // of the file, the dot included
    const char* title;      // as messages and -d's help name it
    bool needsBlockRamLayout;  // only for a PRAM of 1, 2 or 4 block RAMs
    bool spansProgram;  // the words up to the location counter, not the memory's depth
    int reading;        // the place among the formats -d reads; 0 for none
    void (*write)(const MemoryImage& image, TextChannel& channel);
    bool (*read)(Scanner& s, const char* instance, MemoryImage& memory);
    bool (*recognises)(const ContentLead& lead);
};

constexpr MemoryFormatEntry MemoryFormatTable[] = {
#define MEMORY_FORMAT_ROW(id, name, extension, title, layout, program, reading, writer, reader, \
                          recogniser)                                                          \
    {name, extension, title, layout, program, reading, writer, reader, recogniser},
    MEMORY_FORMATS(MEMORY_FORMAT_ROW)
#undef MEMORY_FORMAT_ROW
};
static_assert(sizeof MemoryFormatTable / sizeof MemoryFormatTable[0] == MEMORY_FORMAT_COUNT);

constexpr bool isReadable(MemoryFormat format) { return MemoryFormatTable[format].reading > 0; }
// How many formats -d reads; their `reading` places run from 1 to this.
constexpr int readableFormatCount() {
    int count = 0;
    for (const MemoryFormatEntry& entry : MemoryFormatTable) count += entry.reading > 0;
    return count;
}
// The readable format in `place` (1 first), or MF_AUTO.
constexpr MemoryFormat readableFormat(int place) {
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        if (MemoryFormatTable[format].reading == place) return static_cast<MemoryFormat>(format);
    }
    return MF_AUTO;
}
constexpr bool readingPlacesAreDistinct() {
    for (int place = 1; place <= readableFormatCount(); ++place) {
        if (readableFormat(place) == MF_AUTO) return false;
    }
    return true;
}
static_assert(readingPlacesAreDistinct(), "the readable formats take the places 1, 2, 3 ...");

// The format whose name is the `length` characters at `name` (exactly, case
// and all), or -1.
int findMemoryFormat(const char* name, int length);

// The names of the formats (with `titles`, the titles of those -d reads, in
// their reading order) joined by ", " and, before the last, by `last`, after
// `first` (which may be null), NUL-terminated into `out` of `size`.
void listFormats(bool titles, const char* first, const char* last, char* out, int size);
constexpr int FORMAT_LIST_SIZE = 160;

// The file that a memory size selects, as the dialogue writes it: the hex
// image for PRAM 0, the UCF file for 1, 2 or 4 block RAMs; -1 for the
// sizes that have no file layout.
int autoMemoryFormat(std::int32_t pram);

// The image of the state's program for `format`: its words, the PRAM, the
// depth the format spans, and the names the files carry (`moduleName` may be
// null for a format that carries none).
void makeMemoryImage(const AssemblyState& state, MemoryFormat format, const char* instance,
                     const char* moduleName, MemoryImage& image);

// Writes `image` in its format. Returns false, having written nothing, for a
// format that needs a block RAM layout when the image's PRAM has none.
bool writeMemoryImage(const MemoryImage& image, TextChannel& channel);

// Reads the program-memory file at `path` (as given: no name mapping) into
// `memory`, on `in`. `instance`, when not null, names the block RAM instance
// (the base of pgmram0, pgmram1 ...) to read from a UCF or XDC file;
// otherwise the first instance with INIT lines picks them. A readable
// `format` forces that format instead of recognising it (MF_AUTO). Returns
// READ_OK, READ_BAD_INPUT (one error line written) or READ_IO_FAILURE
// ("orvexasm: cannot open ...").
int readMemoryImage(AssemblyState& state, TextChannel& in, const char* path, const char* instance,
                    MemoryFormat format, MemoryImage& memory);

// Whether the file at `path` is one that `format`'s writer could have
// written: its reader (the one -d uses) reads it without a fault and says
// nothing, and it bears what the writer gives every file of the format (the
// header comment of UCF and XDC, the hex image's checksum, a depth of whole
// block RAMs for the others). A format without a reader never is. `read` is
// the file that was read. On `in`, which is left closed.
bool readsBackAsWritten(AssemblyState& state, TextChannel& in, const char* path, MemoryFormat format,
                        FileStamp& read);

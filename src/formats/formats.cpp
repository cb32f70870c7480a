#include "formats/formats.h"

#include <cstdio>
#include <cstring>

int findMemoryFormat(const char* name, int length) {
    for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) {
        const char* candidate = MemoryFormatTable[format].name;
        if (static_cast<int>(std::strlen(candidate)) == length &&
            std::memcmp(candidate, name, static_cast<std::size_t>(length)) == 0) {
            return format;
        }
    }
    return -1;
}

void listFormats(bool titles, const char* first, const char* last, char* out, int size) {
    int used = 0;
    auto add = [&](const char* text) {
        int length = static_cast<int>(std::strlen(text));
        if (used + length >= size) length = size - 1 - used;
        std::memcpy(out + used, text, static_cast<std::size_t>(length));
        used += length;
    };
    int count = titles ? readableFormatCount() : MEMORY_FORMAT_COUNT;
    int total = count + (first != nullptr ? 1 : 0);
    int listed = 0;
    auto item = [&](const char* text) {
        if (listed > 0) add(listed + 1 == total ? last : ", ");
        add(text);
        ++listed;
    };
    if (first != nullptr) item(first);
    for (int i = 0; i < count; ++i) {
        item(titles ? MemoryFormatTable[readableFormat(i + 1)].title : MemoryFormatTable[i].name);
    }
    out[used] = '\0';
}

int autoMemoryFormat(std::int32_t pram) {
    if (pram == 0) return MF_ORX;
    return hasBlockRamLayout(pram) ? MF_UCF : -1;
}

void makeMemoryImage(const AssemblyState& state, MemoryFormat format, const char* instance,
                     const char* moduleName, MemoryImage& image) {
    image.format = format;
    image.pram = state.romsize;
    image.depth = MemoryFormatTable[format].spansProgram ? state.paddr : memoryDepth(state.romsize);
    std::int32_t stored = image.depth < IMAGE_SIZE ? image.depth : IMAGE_SIZE;
    std::memcpy(image.words, state.image.words, sizeof image.words);
    std::memset(image.given, 0, sizeof image.given);
    std::memset(image.given, 1, static_cast<std::size_t>(stored));
    std::size_t length = std::strlen(instance);
    if (length > INSTANCE_LIST_SIZE) length = INSTANCE_LIST_SIZE;
    std::memcpy(image.instance, instance, length);
    image.instance[length] = '\0';
    image.instanceLength = static_cast<std::int32_t>(length);
    length = moduleName != nullptr ? std::strlen(moduleName) : 0;
    if (length > HDL_NAME_SIZE) length = HDL_NAME_SIZE;
    if (length > 0) std::memcpy(image.moduleName, moduleName, length);
    image.moduleName[length] = '\0';
}

bool writeMemoryImage(const MemoryImage& image, TextChannel& channel) {
    const MemoryFormatEntry& entry = MemoryFormatTable[image.format];
    if (entry.needsBlockRamLayout && !hasBlockRamLayout(image.pram)) return false;
    entry.write(image, channel);
    return true;
}

// The formats without a reader are never recognised, so never read.
bool readNone(Scanner& s, const char*, MemoryImage&) {
    return fail(s, 1, MSG_READ_NOT_READ_BACK);
}
bool recognisesNone(const ContentLead&) { return false; }

namespace {

constexpr int LEAD_WORD_SIZE = 64;  // characters kept of the first word: more than any keyword

// What the recognition found: the format (MF_AUTO for none), the line it
// stopped on, and whether the file held anything but white space.
struct Recognition {
    MemoryFormat format;
    int line;
    bool empty;
};

// The format from the first thing in the file that is not white space or a
// comment of any of the formats, however much of the file the comments fill.
Recognition recognise(Scanner& s) {
    Recognition found{MF_AUTO, 1, true};
    for (;;) {
        int c = peekChar(s);
        if (c < 0) {
            found.line = s.line;
            return found;
        }
        if (isSpace(c)) {
            getChar(s);
            continue;
        }
        found.empty = false;
        found.line = s.line;
        getChar(s);
        int next = peekChar(s);
        if (c == '#' || c == ';' || (c == '/' && next == '/') || (c == '-' && next == '-')) {
            while (peekChar(s) >= 0 && peekChar(s) != '\n') getChar(s);
        } else if (c == '/' && next == '*') {
            getChar(s);
            for (int previous = 0, d = getChar(s); d >= 0; previous = d, d = getChar(s)) {
                if (previous == '*' && d == '/') break;
            }
        } else if (c == '%') {
            for (int d = getChar(s); d >= 0 && d != '%'; d = getChar(s)) {
            }
        } else {
            char word[LEAD_WORD_SIZE];
            int length = 0;
            if (isNameChar(c)) {
                word[length++] = static_cast<char>(c);
                while (isNameChar(peekChar(s))) {
                    int d = getChar(s);
                    if (length < LEAD_WORD_SIZE) word[length++] = static_cast<char>(d);
                }
            }
            ContentLead lead{c, word, length};
            for (int place = 1; place <= readableFormatCount(); ++place) {
                MemoryFormat format = readableFormat(place);
                if (MemoryFormatTable[format].recognises(lead)) {
                    found.format = format;
                    return found;
                }
            }
            return found;
        }
    }
}

}  // namespace

namespace {

int readImage(AssemblyState& state, TextChannel& in, const char* path, const char* instance,
              MemoryFormat format, MemoryImage& memory, bool quiet) {
    Scanner s{state, in, path, 1, 1, READ_OK, quiet};
    std::memset(&memory, 0, sizeof memory);
    memory.format = format;
    if (!openPathForReading(in, path)) {
        reportIoFailure(s, "open", openFailureReason(in));
        return s.status;
    }
    in.bufferPos = 0;
    in.bufferEnd = 0;
    if (format == MF_AUTO) {
        Recognition found = recognise(s);
        format = found.format;
        if (s.status == READ_OK && format == MF_AUTO) {
            if (found.empty) {
                fail(s, 1, MSG_READ_EMPTY_FILE);
            } else {
                char titles[FORMAT_LIST_SIZE];
                listFormats(true, nullptr, " or ", titles, FORMAT_LIST_SIZE);
                fail(s, found.line, MSG_READ_UNKNOWN_FORMAT, {textArgument(titles)});
            }
        }
        // The reader starts again from the first byte (a source is always a
        // regular file, so it can be read again).
        if (s.status == READ_OK) {
            std::rewind(in.file);
            in.bufferPos = 0;
            in.bufferEnd = 0;
            s.line = 1;
            s.lastLine = 1;
        }
    }
    memory.format = format;
    if (s.status == READ_OK) {
        const MemoryFormatEntry& entry = MemoryFormatTable[format];
        if (entry.read(s, instance, memory)) {
            // The PRAM the memory needs: a block RAM file says its layout
            // (the reader has set it), the hex image is PRAM 0's file, and
            // the others hold as many blocks as their depth fills.
            if (entry.spansProgram) {
                memory.pram = 0;
            } else if (!entry.needsBlockRamLayout) {
                int blocks = (memory.depth + BLOCK_RAM_WORDS - 1) / BLOCK_RAM_WORDS;
                memory.pram = blocks < 1 ? 1 : blocks;
            }
        }
    }
    closeChannel(in);
    return s.status;
}

}  // namespace

int readMemoryImage(AssemblyState& state, TextChannel& in, const char* path, const char* instance,
                    MemoryFormat format, MemoryImage& memory) {
    return readImage(state, in, path, instance, format, memory, false);
}

bool readsBackAsWritten(AssemblyState& state, TextChannel& in, const char* path, MemoryFormat format,
                        FileStamp& read) {
    if (!isReadable(format)) return false;
    MemoryImage memory;  // some 13 KB, for this call only
    read = {};
    if (readImage(state, in, path, nullptr, format, memory, true) != READ_OK) return false;
    read = in.source;
    const MemoryFormatEntry& entry = MemoryFormatTable[format];
    if (entry.needsBlockRamLayout) return memory.marked;
    if (entry.spansProgram) return true;  // the reader has checked its checksum
    for (std::int32_t pram = 1; pram <= MAX_BLOCK_RAMS; ++pram) {
        if (memory.depth == memoryDepth(pram)) return true;
    }
    return false;
}

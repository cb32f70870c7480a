#include "formats/formats.h"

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
    if (length > MEMORY_INSTANCE_SIZE) length = MEMORY_INSTANCE_SIZE;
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
    return fail(s, 1, "this format is not read back");
}
bool recognisesNone(const ContentLead&) { return false; }

namespace {

// The format from the first thing in the file that is not white space or a
// comment of any of the formats, looked for in the first buffer of the file;
// MF_AUTO when no format's content begins so.
MemoryFormat recognise(const char* text, int length, int& line) {
    int i = 0;
    line = 1;
    auto at = [&](int k) { return i + k < length ? static_cast<unsigned char>(text[i + k]) : -1; };
    for (;;) {
        int c = at(0);
        if (c < 0) return MF_AUTO;
        if (c == '\n') {
            ++line;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#' || c == ';' || (c == '/' && at(1) == '/') || (c == '-' && at(1) == '-')) {
            while (at(0) >= 0 && at(0) != '\n') ++i;
        } else if (c == '/' && at(1) == '*') {
            i += 2;
            while (at(0) >= 0 && !(at(0) == '*' && at(1) == '/')) {
                if (at(0) == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == '%') {
            ++i;
            while (at(0) >= 0 && at(0) != '%') {
                if (at(0) == '\n') ++line;
                ++i;
            }
            ++i;
        } else {
            break;
        }
    }
    ContentLead lead{at(0), text + i, 0};
    while (at(0) >= 0 && isWordChar(at(0))) ++i;
    lead.length = static_cast<int>(text + i - lead.word);
    for (int place = 1; place <= readableFormatCount(); ++place) {
        MemoryFormat format = readableFormat(place);
        if (MemoryFormatTable[format].recognises(lead)) return format;
    }
    return MF_AUTO;
}

}  // namespace

int readMemoryImage(AssemblyState& state, TextChannel& in, const char* path, const char* instance,
                    MemoryFormat format, MemoryImage& memory) {
    Scanner s{state, in, path, 1, 1, READ_OK};
    std::memset(&memory, 0, sizeof memory);
    memory.format = format;
    if (!openPathForReading(in, path)) {
        reportIoFailure(s, "open", openFailureReason(in));
        return s.status;
    }
    in.bufferPos = 0;
    in.bufferEnd = 0;
    peekChar(s);  // the first buffer, in which the format is recognised
    if (format == MF_AUTO && s.status == READ_OK) {
        int line = 1;
        format = recognise(in.buffer, in.bufferEnd, line);
        if (format == MF_AUTO) {
            bool empty = true;
            for (int i = 0; i < in.bufferEnd && empty; ++i) {
                empty = isSpace(static_cast<unsigned char>(in.buffer[i]));
            }
            if (empty && in.bufferEnd < CHANNEL_BUFFER_SIZE) {
                fail(s, 1, "the file is empty: no program memory in it");
            } else {
                char titles[FORMAT_LIST_SIZE];
                listFormats(true, nullptr, " or ", titles, FORMAT_LIST_SIZE);
                fail(s, line, "not a program-memory file (%s)", titles);
            }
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

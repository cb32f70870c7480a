#include "control/textio.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

IoFailure ioFailure;

[[noreturn]] void failIo(const char* action, const char* name) {
    int reason = errno;
    std::snprintf(ioFailure.report, sizeof ioFailure.report, "orvexasm: cannot %s %s: %s", action,
                  name, reason != 0 ? std::strerror(reason) : "I/O error");
    if (!ioFailure.armed) {
        std::fprintf(stderr, "%s\r\n", ioFailure.report);
        std::abort();
    }
    std::longjmp(ioFailure.jump, 1);
}

bool hostFileName(const char* baseName, int baseLength, const char* extension, char* out,
                  int outSize) {
    int extensionLength = static_cast<int>(std::strlen(extension));
    if (std::memchr(baseName, '\0', static_cast<std::size_t>(baseLength)) != nullptr) {
        return false;
    }
#ifdef _WIN32
    if (baseLength + extensionLength + 1 > outSize) return false;
    std::memcpy(out, baseName, static_cast<std::size_t>(baseLength));
    std::memcpy(out + baseLength, extension, static_cast<std::size_t>(extensionLength) + 1);
#else
    int start = 0;
    if (baseLength >= 3 && std::memcmp(baseName, "C:\\", 3) == 0) start = 3;
    // "./" keeps every name relative to the current directory, a typed
    // leading "/" included, as "C:\" keeps it on one drive.
    if (2 + (baseLength - start) + extensionLength + 1 > outSize) return false;
    int length = 0;
    out[length++] = '.';
    out[length++] = '/';
    for (int i = start; i < baseLength; ++i) {
        out[length++] = baseName[i] == '\\' ? '/' : baseName[i];
    }
    std::memcpy(out + length, extension, static_cast<std::size_t>(extensionLength) + 1);
#endif
    return true;
}

// ---------------------------------------------------------------- console

void consoleFlush(Console& console) {
    if (console.outUsed > 0 &&
        std::fwrite(console.outBuffer, 1, static_cast<std::size_t>(console.outUsed),
                    console.out) != static_cast<std::size_t>(console.outUsed)) {
        console.outUsed = 0;
        failIo("write to", "standard output");
    }
    console.outUsed = 0;
    if (std::fflush(console.out) != 0) failIo("write to", "standard output");
}

void consoleCharsSlow(Console& console, const char* text, int length) {
    while (length > 0) {
        if (console.outUsed == CONSOLE_BUFFER_SIZE) consoleFlush(console);
        int room = CONSOLE_BUFFER_SIZE - console.outUsed;
        int part = length < room ? length : room;
        std::memcpy(console.outBuffer + console.outUsed, text, static_cast<std::size_t>(part));
        console.outUsed += part;
        text += part;
        length -= part;
    }
}

void consoleNumber(Console& console, std::int32_t value) {
    if (CONSOLE_BUFFER_SIZE - console.outUsed < 11) consoleFlush(console);
    console.outUsed += formatDecimal(value, console.outBuffer + console.outUsed);
}

int consoleReadLine(Console& console, char* text, int capacity) {
    int kept = 0;
    bool readAny = false;
    for (;;) {
        int c = std::getc(console.in);
        if (c == EOF) {
            if (std::ferror(console.in)) failIo("read", "standard input");
            break;
        }
        readAny = true;
        if (c == '\n') break;
        if (c == '\r') {
            int next = std::getc(console.in);
            if (next == '\n') break;
            if (next != EOF) {
                std::ungetc(next, console.in);
            } else if (std::ferror(console.in)) {
                failIo("read", "standard input");
            }
        }
        if (kept < capacity) text[kept++] = static_cast<char>(c);
    }
    return readAny ? kept : -1;
}

// ---------------------------------------------------------------- text files

static int fillBuffer(TextChannel& channel) {
    std::size_t count = std::fread(channel.buffer, 1, CHANNEL_BUFFER_SIZE, channel.file);
    if (count == 0 && std::ferror(channel.file)) failIo("read", channel.path);
    channel.bufferPos = 0;
    channel.bufferEnd = static_cast<int>(count);
    return channel.bufferEnd;
}

static inline int peekByte(TextChannel& channel) {
    if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return -1;
    return static_cast<unsigned char>(channel.buffer[channel.bufferPos]);
}

static bool openChannel(TextChannel& channel, const char* baseName, int baseLength,
                        const char* extension, const char* mode) {
    channel.file = nullptr;
    if (!hostFileName(baseName, baseLength, extension, channel.path, HOST_PATH_SIZE)) return false;
    channel.file = std::fopen(channel.path, mode);
    if (channel.file == nullptr) return false;
    // The channel has its own buffer; a second one inside stdio would only copy.
    std::setvbuf(channel.file, nullptr, _IONBF, 0);
    channel.bufferPos = 0;
    channel.bufferEnd = 0;
    channel.ended = false;
    return true;
}

bool openForReading(TextChannel& channel, const char* baseName, int baseLength,
                    const char* extension) {
    if (!openChannel(channel, baseName, baseLength, extension, "rb")) return false;
    channel.writing = false;
    // A directory opens for reading on some systems, but its first read fails:
    // such a name cannot be opened as a source.
    std::size_t count = std::fread(channel.buffer, 1, CHANNEL_BUFFER_SIZE, channel.file);
    if (count == 0 && std::ferror(channel.file)) {
        std::fclose(channel.file);
        channel.file = nullptr;
        return false;
    }
    channel.bufferEnd = static_cast<int>(count);
    return true;
}

bool createForWriting(TextChannel& channel, const char* baseName, int baseLength,
                      const char* extension) {
    if (!openChannel(channel, baseName, baseLength, extension, "wb")) return false;
    channel.writing = true;
    return true;
}

// Appends the bytes of [from, to) to the line, leaving out every CR: the CR
// of a CR LF pair is part of the line end, and a lone CR is left out. Bytes
// past the capacity are skipped as they are read, never held.
static void appendText(const char* from, const char* to, char* text, int capacity, int& length) {
    while (from < to) {
        const char* cr =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
        const char* stop = cr != nullptr ? cr : to;
        int room = capacity - length;
        int count = static_cast<int>(stop - from);
        if (count > room) count = room;
        if (count > 0) {
            std::memcpy(text + length, from, static_cast<std::size_t>(count));
            length += count;
        }
        from = cr != nullptr ? cr + 1 : to;
    }
}

// Skips what is left of the current line, its line end included.
static void skipRestOfLine(TextChannel& channel) {
    for (;;) {
        if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return;
        const char* start = channel.buffer + channel.bufferPos;
        const void* lf = std::memchr(start, '\n',
                                     static_cast<std::size_t>(channel.bufferEnd - channel.bufferPos));
        if (lf != nullptr) {
            channel.bufferPos = static_cast<int>(static_cast<const char*>(lf) - channel.buffer) + 1;
            return;
        }
        channel.bufferPos = channel.bufferEnd;
    }
}

int readLine(TextChannel& channel, char* text, int capacity) {
    if (channel.ended) return -1;
    int first = peekByte(channel);
    if (first < 0) return -1;
    if (first == 26) {
        channel.ended = true;
        return -1;
    }
    int length = 0;
    for (;;) {
        if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return length;
        // Whole runs of the buffer at a time: find the line end and a Ctrl-Z,
        // and copy what lies before them.
        const char* start = channel.buffer + channel.bufferPos;
        const char* end = channel.buffer + channel.bufferEnd;
        const char* lf =
            static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        const char* stop = lf != nullptr ? lf : end;
        const char* ctrlZ =
            static_cast<const char*>(std::memchr(start, 26, static_cast<std::size_t>(stop - start)));
        appendText(start, ctrlZ != nullptr ? ctrlZ : stop, text, capacity, length);
        if (ctrlZ != nullptr) {
            // A Ctrl-Z ends the text of its line; the rest of the line goes unread.
            channel.bufferPos = static_cast<int>(ctrlZ - channel.buffer);
            skipRestOfLine(channel);
            return length;
        }
        if (lf != nullptr) {
            channel.bufferPos = static_cast<int>(lf - channel.buffer) + 1;
            return length;
        }
        channel.bufferPos = channel.bufferEnd;
    }
}

void flushChannel(TextChannel& channel) {
    std::size_t used = static_cast<std::size_t>(channel.bufferPos);
    channel.bufferPos = 0;
    if (used > 0 && std::fwrite(channel.buffer, 1, used, channel.file) != used) {
        failIo("write", channel.path);
    }
}

void writeCharsSlow(TextChannel& channel, const char* text, int length) {
    while (length > 0) {
        if (channel.bufferPos == CHANNEL_BUFFER_SIZE) flushChannel(channel);
        int room = CHANNEL_BUFFER_SIZE - channel.bufferPos;
        int part = length < room ? length : room;
        std::memcpy(channel.buffer + channel.bufferPos, text, static_cast<std::size_t>(part));
        channel.bufferPos += part;
        text += part;
        length -= part;
    }
}

void writeNumber(TextChannel& channel, std::int32_t value, int width) {
    if (width > NUMBER_WIDTH_LIMIT) width = NUMBER_WIDTH_LIMIT;
    if (CHANNEL_BUFFER_SIZE - channel.bufferPos < NUMBER_WIDTH_LIMIT + 11) flushChannel(channel);
    channel.bufferPos += formatNumber(value, width, channel.buffer + channel.bufferPos);
}

void closeChannel(TextChannel& channel) {
    if (channel.file == nullptr) return;
    if (channel.writing) flushChannel(channel);
    std::FILE* file = channel.file;
    channel.file = nullptr;
    if (std::fclose(file) != 0 && channel.writing) failIo("write", channel.path);
}

void abandonChannel(TextChannel& channel) {
    if (channel.file == nullptr) return;
    std::fclose(channel.file);
    channel.file = nullptr;
}

void abandonConsole(Console& console) {
    if (console.outUsed > 0) {
        std::fwrite(console.outBuffer, 1, static_cast<std::size_t>(console.outUsed), console.out);
    }
    console.outUsed = 0;
    std::fflush(console.out);
}

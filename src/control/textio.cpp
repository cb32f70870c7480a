#include "control/textio.h"

#include <cerrno>
#include <cstring>

[[noreturn]] void failIo(const char* action, const char* name) {
    int reason = errno;
    IoFailure failure;
    std::snprintf(failure.report, sizeof failure.report, "orvexasm: cannot %s %s: %s", action,
                  name, reason != 0 ? std::strerror(reason) : "I/O error");
    throw failure;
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

int formatDecimal(std::int32_t value, char* out) {
    // Unsigned arithmetic, so that the most negative value needs no special case.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    return length;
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

void consoleChars(Console& console, const char* text, int length) {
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

void consoleText(Console& console, const char* text) {
    consoleChars(console, text, static_cast<int>(std::strlen(text)));
}

void consoleNumber(Console& console, std::int32_t value) {
    char digits[12];
    consoleChars(console, digits, formatDecimal(value, digits));
}

void consoleLineEnd(Console& console) { consoleChars(console, "\r\n", 2); }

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

static inline int nextByte(TextChannel& channel) {
    if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return -1;
    return static_cast<unsigned char>(channel.buffer[channel.bufferPos++]);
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
        int c = nextByte(channel);
        if (c < 0 || c == '\n') break;
        if (c == '\r') {
            if (peekByte(channel) == '\n') {
                ++channel.bufferPos;
                break;
            }
            continue;  // a lone CR is left out and does not end the line
        }
        if (c == 26) {
            do c = nextByte(channel);
            while (c >= 0 && c != '\n');
            break;
        }
        // Characters past the capacity are skipped as they are read, never held.
        if (length < capacity) text[length++] = static_cast<char>(c);
    }
    return length;
}

static void flushChannel(TextChannel& channel) {
    std::size_t used = static_cast<std::size_t>(channel.bufferPos);
    channel.bufferPos = 0;
    if (used > 0 && std::fwrite(channel.buffer, 1, used, channel.file) != used) {
        failIo("write", channel.path);
    }
}

void writeChars(TextChannel& channel, const char* text, int length) {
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

void writeText(TextChannel& channel, const char* text) {
    writeChars(channel, text, static_cast<int>(std::strlen(text)));
}

void writeChar(TextChannel& channel, char c) {
    if (channel.bufferPos == CHANNEL_BUFFER_SIZE) flushChannel(channel);
    channel.buffer[channel.bufferPos++] = c;
}

void writeNumber(TextChannel& channel, std::int32_t value, int width) {
    char digits[12];
    int length = formatDecimal(value, digits);
    for (int pad = width - length; pad > 0; --pad) writeChar(channel, ' ');
    writeChars(channel, digits, length);
}

void writeLineEnd(TextChannel& channel) { writeChars(channel, "\r\n", 2); }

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

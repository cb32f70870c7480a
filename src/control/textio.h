// The platform layer: the console and the text files of a run.
//
// Everything the assembler reads or writes goes through here, so that the
// line rules (LF or CR LF in, CR LF out), the mapping of "C:\" names onto
// this file system and the handling of unexpected I/O failures live in one
// place. Buffers are fixed arrays inside the records: a run allocates nothing.
// An unexpected failure goes to failIo, which jumps back to the console
// dialogue; that reports it on standard error and ends the run with exit
// status 1.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

// 16 KiB: a few system calls per file, and the three buffers together stay
// a small part of the program's memory (larger ones only add resident pages).
constexpr int CONSOLE_BUFFER_SIZE = 1 << 14;
constexpr int CHANNEL_BUFFER_SIZE = 1 << 14;
constexpr int HOST_PATH_SIZE = 160;  // "./" + 127 characters of base name + extension
constexpr int IO_REPORT_SIZE = 320;
constexpr int NUMBER_WIDTH_LIMIT = 16;  // the widest field a number is right-aligned in

// The console streams. They are injected by whoever starts a run, so that
// tests and the fuzzer can run the dialogue against files of their own.
struct Console {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
    char outBuffer[CONSOLE_BUFFER_SIZE];
    int outUsed;
};

// A text file channel: one file open at a time, read or written through a
// buffer of its own.
struct TextChannel {
    std::FILE* file;
    char path[HOST_PATH_SIZE];
    char buffer[CHANNEL_BUFFER_SIZE];
    int bufferPos;
    int bufferEnd;
    bool writing;
    bool ended;  // a Ctrl-Z at the start of a line ended the source
};

// Where an unexpected I/O failure goes. The console dialogue sets `jump` with
// setjmp before a run starts and arms it; failIo writes the report and jumps
// there. The frames it leaves hold plain records only, so nothing needs
// unwinding, and the program needs no exception support from the C++
// runtime library. One run at a time per process.
struct IoFailure {
    std::jmp_buf jump;
    bool armed;  // a run is going on, and `jump` leads back to it
    char report[IO_REPORT_SIZE];
};
extern IoFailure ioFailure;

// The one funnel for unexpected I/O failures: formats "orvexasm: cannot
// <action> <name>: <reason>" from errno into ioFailure.report and jumps.
// Outside a run, with nowhere to go back to, it prints the report on
// standard error and aborts.
[[noreturn]] void failIo(const char* action, const char* name);

// Maps a run's file name, baseName + extension, onto the host file system.
// On Windows the name is used as it stands. Elsewhere the leading "C:\" is
// dropped, every other "\" becomes "/", and the name is taken relative to the
// current directory. Returns false for a name that no file can have (one
// holding a NUL character, or one too long for the buffer).
bool hostFileName(const char* baseName, int baseLength, const char* extension, char* out,
                  int outSize);

// The console writers keep the text in the console's buffer; consoleFlush
// writes it out, at every prompt and pause and when the buffer is full.
void consoleFlush(Console& console);
void consoleCharsSlow(Console& console, const char* text, int length);
inline void consoleChars(Console& console, const char* text, int length) {
    if (length <= CONSOLE_BUFFER_SIZE - console.outUsed) {
        std::memcpy(console.outBuffer + console.outUsed, text, static_cast<std::size_t>(length));
        console.outUsed += length;
    } else {
        consoleCharsSlow(console, text, length);
    }
}
inline void consoleText(Console& console, const char* text) {
    consoleChars(console, text, static_cast<int>(std::strlen(text)));
}
inline void consoleLineEnd(Console& console) { consoleChars(console, "\r\n", 2); }
void consoleNumber(Console& console, std::int32_t value);
// Reads one console line; keeps at most `capacity` characters of it in
// `text` (not terminated) and discards the rest. The CR of a CR LF line end
// is not part of the line. Returns the number of characters kept, or -1 when
// standard input had already ended and no character at all was read.
int consoleReadLine(Console& console, char* text, int capacity);

// Both return false when the file cannot be opened or created; a directory
// or anything else that cannot be read as a file does not open.
bool openForReading(TextChannel& channel, const char* baseName, int baseLength,
                    const char* extension);
bool createForWriting(TextChannel& channel, const char* baseName, int baseLength,
                      const char* extension);
// Reads the next source line into `text`: at most `capacity` characters, the
// rest of a longer line skipped. A line ends at LF or CR LF; a lone CR is left
// out; a Ctrl-Z ends the text of its line, and at the start of a line it ends
// the source. Returns the length, or -1 when the source has no further line.
int readLine(TextChannel& channel, char* text, int capacity);

// The writers are inline: the listing and the block RAM file are written a
// few characters at a time, and the common case is a copy into the buffer.
void flushChannel(TextChannel& channel);
void writeCharsSlow(TextChannel& channel, const char* text, int length);
inline void writeChars(TextChannel& channel, const char* text, int length) {
    if (length <= CHANNEL_BUFFER_SIZE - channel.bufferPos) {
        std::memcpy(channel.buffer + channel.bufferPos, text, static_cast<std::size_t>(length));
        channel.bufferPos += length;
    } else {
        writeCharsSlow(channel, text, length);
    }
}
inline void writeText(TextChannel& channel, const char* text) {
    writeChars(channel, text, static_cast<int>(std::strlen(text)));
}
inline void writeChar(TextChannel& channel, char c) {
    if (channel.bufferPos == CHANNEL_BUFFER_SIZE) flushChannel(channel);
    channel.buffer[channel.bufferPos++] = c;
}
inline void writeLineEnd(TextChannel& channel) { writeChars(channel, "\r\n", 2); }
// Decimal, right-aligned in `width` characters (at most NUMBER_WIDTH_LIMIT);
// a longer number is written whole.
void writeNumber(TextChannel& channel, std::int32_t value, int width);
// Flushes and closes; a failure to do so is an unexpected I/O failure.
void closeChannel(TextChannel& channel);
// Closes without looking at errors, after a failure has already ended the run.
void abandonChannel(TextChannel& channel);
// Writes out what the console still holds, without looking at errors, after
// a failure has already ended the run.
void abandonConsole(Console& console);

// Formats a signed number in decimal, at most 11 characters; returns how many.
inline int formatDecimal(std::int32_t value, char* out) {
    // Unsigned arithmetic, so that the most negative value needs no special case.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int length = 0;
    if (value < 0) out[length++] = '-';
    int digits = 1;
    for (std::uint32_t power = 10; digits < 10 && magnitude >= power; power *= 10) ++digits;
    length += digits;
    char* digit = out + length;
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return length;
}

// The same, right-aligned in `width` characters: at most
// NUMBER_WIDTH_LIMIT + 11 of them.
inline int formatNumber(std::int32_t value, int width, char* out) {
    char digits[11];
    int length = formatDecimal(value, digits);
    int pad = width > length ? width - length : 0;
    for (int i = 0; i < pad; ++i) out[i] = ' ';
    for (int i = 0; i < length; ++i) out[pad + i] = digits[i];
    return pad + length;
}

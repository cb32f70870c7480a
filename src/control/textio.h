// The platform layer: the console and the text files of a run.
//
// Everything the assembler reads or writes goes through here, so that the
// line rules (LF or CR LF in, CR LF out), the mapping of "C:\" names onto
// this file system and the handling of unexpected I/O failures live in one
// place. Buffers are fixed arrays inside the records: a run allocates nothing.
// An unexpected failure throws IoFailure; the console dialogue catches it,
// reports it on standard error and ends the run with exit status 1.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int CONSOLE_BUFFER_SIZE = 1 << 16;
constexpr int CHANNEL_BUFFER_SIZE = 1 << 16;
constexpr int HOST_PATH_SIZE = 160;  // "./" + 127 characters of base name + extension
constexpr int IO_REPORT_SIZE = 320;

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

struct IoFailure {
    char report[IO_REPORT_SIZE];
};

// The one funnel for unexpected I/O failures: formats "orvexasm: cannot
// <action> <name>: <reason>" from errno and throws.
[[noreturn]] void failIo(const char* action, const char* name);

// Maps a run's file name, baseName + extension, onto the host file system.
// On Windows the name is used as it stands. Elsewhere the leading "C:\" is
// dropped, every other "\" becomes "/", and the name is taken relative to the
// current directory. Returns false for a name that no file can have (one
// holding a NUL character, or one too long for the buffer).
bool hostFileName(const char* baseName, int baseLength, const char* extension, char* out,
                  int outSize);

void consoleChars(Console& console, const char* text, int length);
void consoleText(Console& console, const char* text);
void consoleNumber(Console& console, std::int32_t value);
void consoleLineEnd(Console& console);
void consoleFlush(Console& console);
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
void writeChars(TextChannel& channel, const char* text, int length);
void writeText(TextChannel& channel, const char* text);
void writeChar(TextChannel& channel, char c);
// Decimal, right-aligned in `width` characters; a longer number is written whole.
void writeNumber(TextChannel& channel, std::int32_t value, int width);
void writeLineEnd(TextChannel& channel);
// Flushes and closes; a failure to do so is an unexpected I/O failure.
void closeChannel(TextChannel& channel);
// Closes without looking at errors, after a failure has already ended the run.
void abandonChannel(TextChannel& channel);

// Formats a signed number in decimal; returns the number of characters.
int formatDecimal(std::int32_t value, char* out);

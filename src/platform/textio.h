// The platform layer: the console and the text files of a run.
//
// Everything the assembler reads or writes goes through here, so that the
// line rules (LF or CR LF in, CR LF out), the mapping of "C:\" names onto
// this file system and the handling of unexpected I/O failures live in one
// place. Buffers are fixed arrays inside the records: a run allocates nothing.
//
// An unexpected failure is sticky, like stdio's error indicator: the stream
// records the first one (what it was doing and the system's reason, taken at
// that call), later writes on it do nothing and reads find the end of input.
// The driver checks after each stage and ends the run with one report.
//
// An output file is complete or untouched: it is written under a temporary
// name beside its final place and renamed over it by closeChannel only when
// every write succeeded (host_files.h says where that is and what is
// written directly instead).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/host_files.h"

// 16 KiB: a few system calls per file, and the three buffers together stay
// a small part of the program's memory (larger ones only add resident pages).
constexpr int CHANNEL_BUFFER_SIZE = 1 << 14;
constexpr int IO_REPORT_SIZE = HOST_PATH_SIZE + 256;
constexpr int NUMBER_WIDTH_LIMIT = 16;  // the widest field a number is right-aligned in
constexpr int DECIMAL_SIZE = 11;        // "-2147483648"

// The first unexpected failure of a stream.
struct IoFailure {
    const char* action;  // "read", "write", "write to"; nullptr while there is none
    int error;           // errno of the failing call, 0 if it set none
};

// What a channel has read of its file so far: how many bytes, and a
// checksum of them, so that a second read can tell it read the same bytes.
// Cheap, as Fletcher's: the sum of the 8-byte words and the sum of those
// sums, which tells where a word changed as well. The words are dealt to
// lanes in turn, each with sums of its own, so that a whole buffer is summed
// in independent additions, several words a step.
constexpr int READ_CHECK_LANES = 4;
struct ReadCheck {
    std::uint64_t count;
    std::uint64_t sum[READ_CHECK_LANES];
    std::uint64_t sumOfSums[READ_CHECK_LANES];
    std::uint64_t partial;  // the bytes past the last whole eight
};
bool sameReadCheck(const ReadCheck& one, const ReadCheck& other);

// Files that are complete under their temporary names and wait to be renamed
// together (the outputs of one source on the command line).
constexpr int MAX_HELD_FILES = 15;  // the listing, one file of each program-memory and symbol format, -MD's, the PC filter
struct HeldFile {
    char path[HOST_PATH_SIZE];  // the name as given, for the reports
    char target[HOST_PATH_SIZE];
    char temporary[HOST_PATH_SIZE];
};
struct alignas(8) HeldFiles {  // one of the state's records in a row (state.h)
    HeldFile files[MAX_HELD_FILES];
    int count;
};

// A text file channel: one file open at a time, read or written through a
// buffer of its own. The console's standard output is one too.
struct TextChannel {
    std::FILE* file;
    char path[HOST_PATH_SIZE];       // the name as given: what every report names
    char target[HOST_PATH_SIZE];     // the final place of a file being written
    char temporary[HOST_PATH_SIZE];  // its name until then; empty when written directly
    char buffer[CHANNEL_BUFFER_SIZE];
    int bufferPos;
    int bufferEnd;
    bool writing;
    bool ended;       // a Ctrl-Z at the start of a line ended the source
    bool endedEarly;  // and bytes followed it
    // What readLine left out of the last line, for the command line's
    // warnings: the columns (1-based, in the text kept) where it cut the
    // line, met a Ctrl-Z or a lone CR; 0 for none.
    std::int32_t cutColumn;
    std::int32_t ctrlZColumn;
    std::int32_t loneCrColumn;
    const char* writeAction;  // how a failed write is reported: "write", or "write to"
    IoFailure failure;
    OpenFailure openFailure;  // why the last open or create on the channel failed
    // The file last opened for reading on the channel, the run's source: no
    // file created on the channel replaces it, and it is read again only
    // while its size and modification time are those it had then.
    FileStamp source;
    ReadCheck readCheck;  // what has been read since the file was opened or restarted
    ReadCheck firstRead;  // of a file read again: what the first read read
    std::int64_t overlayPos;  // how far an overlaid source has been read
    // Where a complete file written under a temporary name goes when the
    // channel closes, to be renamed with the others; nullptr: renamed at once.
    HeldFiles* held;
};

// The console streams. They are injected by whoever starts a run, so that
// tests and the fuzzer can run the dialogue against files of their own.
struct Console {
    std::FILE* in;
    std::FILE* err;
    TextChannel out;
    IoFailure inFailure;
    // Decided once, when the console is opened; a test may set them after.
    bool outIsTerminal;  // echoed source text shows its control characters
    bool errIsTerminal;  // so does text quoted on standard error
};

// Installs the streams of a console on a zeroed record.
void openConsole(Console& console, std::FILE* in, std::FILE* out, std::FILE* err);

// Maps a run's file name, baseName + extension, onto the host file system.
// On Windows the name is used as it stands. Elsewhere the leading "C:\" is
// dropped and every other "\" becomes "/"; a name that then begins with "/"
// is taken as it stands, every other one relative to the current directory.
// Returns false for a name that no file can have (one holding a NUL
// character, or one too long for the buffer).
bool hostFileName(const char* baseName, int baseLength, const char* extension, char* out,
                  int outSize);

// The control characters of a text in a visible form, as cat -v shows them:
// codes 0 to 31 other than the tab as "^" and the character 64 higher ("^["
// for ESC), 127 as "^?"; every other byte as it is. `out` needs room for
// SHOWN_TEXT_FACTOR times `length` characters. Returns how many it holds.
constexpr int SHOWN_TEXT_FACTOR = 2;
int showControls(const char* text, int length, char* out);

// ---------------------------------------------------------------- writing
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

// ---------------------------------------------------------------- console
// The console keeps what is written in its buffer; consoleFlush writes it
// out, at every prompt and pause and when the buffer is full.
inline void consoleChars(Console& console, const char* text, int length) {
    writeChars(console.out, text, length);
}
inline void consoleText(Console& console, const char* text) { writeText(console.out, text); }
inline void consoleLineEnd(Console& console) { writeLineEnd(console.out); }
inline void consoleNumber(Console& console, std::int32_t value) {
    writeNumber(console.out, value, 0);
}
void consoleFlush(Console& console);
// Reads one console line; keeps at most `capacity` characters of it in
// `text` (not terminated) and discards the rest. The CR of a CR LF line end
// is not part of the line. Returns the number of characters kept, or -1 when
// standard input had already ended and no character at all was read, or
// when the console has failed.
int consoleReadLine(Console& console, char* text, int capacity);

// ---------------------------------------------------------------- files
// All four return false when the file cannot be opened or created, with the
// reason in the channel's openFailure and the name tried in its path. Only a
// regular file, or a link to one, opens for reading. A file created for
// writing reaches its name when closeChannel succeeds, and never replaces the
// source opened on the same channel. The first two take a path of the host
// file system as it stands, the last two a run's name, mapped by
// hostFileName; all four go through host_files.h.
bool openPathForReading(TextChannel& channel, const char* path);
bool createPathForWriting(TextChannel& channel, const char* path);
bool openForReading(TextChannel& channel, const char* baseName, int baseLength,
                    const char* extension);
bool createForWriting(TextChannel& channel, const char* baseName, int baseLength,
                      const char* extension);
// A source of bytes beside the file system: an editor's text of a file,
// read in its place by every open of its path for reading, the first read
// and the read again alike (the language server sets it; nothing else
// does). The lookup gets the path as the open names it and says whether an
// overlay stands for it; the bytes stay put until the run ends. An overlaid
// source has no std::FILE behind it: its stamp holds the bytes, and is told
// from another file by the disk file of its name, or by its name where the
// disk has none.
struct SourceOverlay {
    const char* bytes;
    std::int64_t length;
};
using SourceOverlayLookup = bool (*)(const char* path, SourceOverlay& overlay);
void setSourceOverlay(SourceOverlayLookup lookup);
// The reason of the channel's last failed open, for a report.
const char* openFailureReason(const TextChannel& channel);
// Moves the file open for reading on `from` to `to`, to be read again there
// from its start; `from` is free for writing and still knows the source.
// `to` keeps what `from` read, for sameBytesAsFirstRead.
void passForRereading(TextChannel& from, TextChannel& to);
// Goes back to the start of the file passed on by passForRereading. Returns
// false, with the reason in openFailure, when the file changed (its size or
// modification time) since it was opened.
bool rereadFromStart(TextChannel& channel);
// After the second read to its end: whether it read the bytes the first read
// did (their number and checksum). A file cut short or rewritten while it was
// read again fails, with CHANGED_SINCE_READ in openFailure: its size and
// modification time cannot tell, as they were checked before that read.
bool sameBytesAsFirstRead(TextChannel& channel);
// Reads the next source line into `text`: at most `capacity` characters, the
// rest of a longer line skipped. A line ends at LF or CR LF; a lone CR is left
// out; a Ctrl-Z ends the text of its line, and at the start of a line it ends
// the source. Returns the length, or -1 when the source has no further line.
int readLine(TextChannel& channel, char* text, int capacity);
// Flushes and closes; a failure to do so is recorded on the channel. A file
// written under a temporary name is renamed over its final place when no
// failure was recorded on the channel, and removed when one was; with a
// `held` set on the channel it goes there instead, still under its temporary
// name.
void closeChannel(TextChannel& channel);

// Renames every held file over its final place, in the order they were
// written, with the signals held off (host_files.h). Returns -1 when all were
// renamed; else the index of the one that failed, its reason in `error`: the
// files before it are replaced, it and those after it are removed. The set
// still names its files afterwards, for a report; its user empties it.
int commitHeldFiles(HeldFiles& held, int& error);
// Removes every held file: whatever stood at their names stays as it was.
void discardHeldFiles(HeldFiles& held);

// ---------------------------------------------------------------- failures
inline bool channelFailed(const TextChannel& channel) { return channel.failure.action != nullptr; }
inline bool consoleFailed(const Console& console) {
    return console.inFailure.action != nullptr || channelFailed(console.out);
}
// Ends a run after a failure: closes the channel without looking at errors;
// a file being written under a temporary name is removed, and whatever stood
// at its name before stays as it was.
void abandonChannel(TextChannel& channel);
// Writes out what the console still holds, without looking at errors.
void abandonConsole(Console& console);

// ---------------------------------------------------------------- numbers
// The digits of 0 to 99 in pairs: a number is written two digits a step,
// which halves the divisions of the echo's and the listing's numbers.
constexpr char DECIMAL_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// How many decimal digits `magnitude` has, 1 to 10: line numbers and lengths
// are small, so the tests go upwards.
inline int decimalDigits(std::uint32_t magnitude) {
    if (magnitude < 10) return 1;
    if (magnitude < 100) return 2;
    if (magnitude < 1000) return 3;
    if (magnitude < 10000) return 4;
    int digits = 5;
    for (std::uint32_t power = 100000; digits < 10 && magnitude >= power; power *= 10) ++digits;
    return digits;
}

// Writes the digits of `magnitude`, the last just before `end`.
inline void writeDigits(std::uint32_t magnitude, char* end) {
    while (magnitude >= 100) {
        std::uint32_t pair = magnitude % 100;
        magnitude /= 100;
        end -= 2;
        end[0] = DECIMAL_PAIRS[2 * pair];
        end[1] = DECIMAL_PAIRS[2 * pair + 1];
    }
    if (magnitude >= 10) {
        end[-2] = DECIMAL_PAIRS[2 * magnitude];
        end[-1] = DECIMAL_PAIRS[2 * magnitude + 1];
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
}

// Formats a signed number in decimal, at most DECIMAL_SIZE characters;
// returns how many.
inline int formatDecimal(std::int32_t value, char* out) {
    // Unsigned arithmetic, so that the most negative value needs no special case.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int length = 0;
    if (value < 0) out[length++] = '-';
    length += decimalDigits(magnitude);
    writeDigits(magnitude, out + length);
    return length;
}

// The same, right-aligned in `width` characters: at most
// NUMBER_WIDTH_LIMIT + DECIMAL_SIZE of them.
inline int formatNumber(std::int32_t value, int width, char* out) {
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int length = decimalDigits(magnitude) + (value < 0 ? 1 : 0);
    int pad = width > length ? width - length : 0;
    for (int i = 0; i < pad; ++i) out[i] = ' ';
    if (value < 0) out[pad] = '-';
    writeDigits(magnitude, out + pad + length);
    return pad + length;
}

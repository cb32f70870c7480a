#include "platform/textio.h"

#include <cerrno>
#include <cstring>

#include "platform/host.h"

namespace {

// Records the first failure of a stream; errno is read right after the call
// that failed, which cleared it before it began.
void recordFailure(IoFailure& failure, const char* action) {
    // A later failure is often only a consequence of the first, so it must not replace it.
    if (failure.action != nullptr) return;
    failure.action = action;
    failure.error = errno;
}

}  // namespace

// Sets only the fields named here: the buffer position and the failures keep the values the
// console came with, so they must be cleared beforehand.
void openConsole(Console& console, std::FILE* in, std::FILE* out, std::FILE* err) {
    console.in = in;
    console.err = err;
    console.out.file = out;
    std::memcpy(console.out.path, "standard output", sizeof "standard output");
    console.out.writing = true;
    console.out.writeAction = "write to";
    console.outIsTerminal = isTerminal(out);
    console.errIsTerminal = isTerminal(err);
}

bool hostFileName(const char* baseName, int baseLength, const char* extension, char* out,
                  int outSize) {
    // The NUL check comes first because a C string would end there, and the name would silently
    // lead to another, shorter path.
    return std::memchr(baseName, '\0', static_cast<std::size_t>(baseLength)) == nullptr &&
           mapRunName(baseName, baseLength, extension, out, outSize) >= 0;
}

// Returns the number of characters written and adds no NUL. `out` needs room for twice `length`,
// since a control character takes two: byte 27 becomes "^[" (27 + 64 is 91), byte 0 "^@" and byte
// 127 "^?". Tabs and bytes above 127 pass unchanged.
int showControls(const char* text, int length, char* out) {
    int used = 0;
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 32 && c != '\t') || c == 127) {
            out[used++] = '^';
            out[used++] = c == 127 ? '?' : static_cast<char>(c + 64);
        } else {
            out[used++] = static_cast<char>(c);
        }
    }
    return used;
}

// ---------------------------------------------------------------- writing

void flushChannel(TextChannel& channel) {
    std::size_t used = static_cast<std::size_t>(channel.bufferPos);
    // Emptied even when the write fails or is skipped: callers rely on finding room after a flush,
    // and writeCharsSlow would otherwise loop for ever on a failed channel.
    channel.bufferPos = 0;
    if (used == 0 || channelFailed(channel)) return;
    errno = 0;
    if (std::fwrite(channel.buffer, 1, used, channel.file) != used) {
        recordFailure(channel.failure, channel.writeAction);
    }
}

void writeCharsSlow(TextChannel& channel, const char* text, int length) {
    while (length > 0) {
        // The flush waits until there is more to write, so text that exactly fills the buffer
        // stays in it. With 10 bytes free and 25 to write, the first round copies 10 and the
        // second flushes before it goes on.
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
    // formatNumber is given no limit, so the room for the widest padding and a whole number must
    // be free before it writes straight into the buffer.
    if (CHANNEL_BUFFER_SIZE - channel.bufferPos < NUMBER_WIDTH_LIMIT + DECIMAL_SIZE) {
        flushChannel(channel);
    }
    channel.bufferPos += formatNumber(value, width, channel.buffer + channel.bufferPos);
}

// ---------------------------------------------------------------- console

void consoleFlush(Console& console) {
    // Our own buffer has to reach stdio before fflush can pass it on to the system.
    flushChannel(console.out);
    if (channelFailed(console.out)) return;
    errno = 0;
    if (std::fflush(console.out.file) != 0) recordFailure(console.out.failure, "write to");
}

// Returns the number of characters kept, or -1 at the end of input or on a failure. Characters
// past `capacity` are read and dropped, so the next call starts on a new line. No NUL is added.
int consoleReadLine(Console& console, char* text, int capacity) {
    if (consoleFailed(console)) return -1;
    int kept = 0;
    // Tells an empty line, which returns 0, from the end of input, which returns -1. A last line
    // without a line end still counts as a line.
    bool readAny = false;
    for (;;) {
        errno = 0;
        int c = std::getc(console.in);
        if (c == EOF) {
            if (std::ferror(console.in)) {
                recordFailure(console.inFailure, "read");
                return -1;
            }
            break;
        }
        readAny = true;
        if (c == '\n') break;
        if (c == '\r') {
            errno = 0;
            // A CR ends the line only together with an LF. Another character is put back for the
            // next round, and the lone CR is kept as text, unlike in readLine.
            int next = std::getc(console.in);
            if (next == '\n') break;
            if (next != EOF) {
                std::ungetc(next, console.in);
            } else if (std::ferror(console.in)) {
                recordFailure(console.inFailure, "read");
                return -1;
            }
        }
        if (kept < capacity) text[kept++] = static_cast<char>(c);
    }
    return readAny ? kept : -1;
}

// ---------------------------------------------------------------- files

namespace {

constexpr std::uint64_t LANE_BYTES = 8;
// 32 bytes: one word of eight for each of the four lanes.
constexpr std::uint64_t STEP_BYTES = LANE_BYTES * READ_CHECK_LANES;

// Adds the word that ends at the check's count to its lane.
void addWord(ReadCheck& check, std::uint64_t word) {
    // The count already includes the word, so it must be a multiple of 8 and not 0. At count 8 the
    // lane is 8 / 8 - 1 = 0, at 32 it is 3, and at 40 it is 0 again.
    std::uint64_t lane = (check.count / LANE_BYTES - 1) % READ_CHECK_LANES;
    check.sum[lane] += word;
    // The plain sum does not notice two words of a lane changing places; the sum of sums does, as
    // an earlier word is counted more often. Both wrap around at 64 bits.
    check.sumOfSums[lane] += check.sum[lane];
}

// Adds bytes to the check in whole words of eight, counted from the file's
// start, so that the sums do not depend on where the reads were cut.
void addToReadCheck(ReadCheck& check, const char* bytes, std::size_t count) {
    auto addByte = [&check](char byte) {
        std::uint64_t value = static_cast<unsigned char>(byte);
        // The first byte of a word goes lowest, as in a word that memcpy loads on a little-endian
        // machine, so this path and the loop below add the same values. At count 10 the shift is 8
        // * 2 = 16.
        check.partial |= value << (8 * (check.count % LANE_BYTES));
        ++check.count;
        if (check.count % LANE_BYTES == 0) {
            addWord(check, check.partial);
            check.partial = 0;
        }
    };
    // Goes byte by byte up to a multiple of 32, where no partial word is open and the next word
    // belongs to lane 0, as the loop below assumes. With count 20 and 100 new bytes, 12 are added
    // here, two steps take 64, and the last 24 are added at the end.
    while (count > 0 && check.count % STEP_BYTES != 0) {
        addByte(*bytes++);
        --count;
    }
    // Whole steps in local sums, one word to each lane, written out so that
    // the four additions of a step are independent: the loop is the cost of
    // the check.
    static_assert(READ_CHECK_LANES == 4, "a step adds one word to each of the four lanes");
    std::uint64_t sum0 = check.sum[0], sum1 = check.sum[1], sum2 = check.sum[2], sum3 = check.sum[3];
    std::uint64_t sumOfSums0 = check.sumOfSums[0], sumOfSums1 = check.sumOfSums[1];
    std::uint64_t sumOfSums2 = check.sumOfSums[2], sumOfSums3 = check.sumOfSums[3];
    std::size_t steps = count / STEP_BYTES;
    for (std::size_t i = 0; i < steps; ++i) {
        const char* step = bytes + STEP_BYTES * i;
        std::uint64_t word0, word1, word2, word3;
        std::memcpy(&word0, step, LANE_BYTES);
        std::memcpy(&word1, step + LANE_BYTES, LANE_BYTES);
        std::memcpy(&word2, step + 2 * LANE_BYTES, LANE_BYTES);
        std::memcpy(&word3, step + 3 * LANE_BYTES, LANE_BYTES);
        sum0 += word0;
        sum1 += word1;
        sum2 += word2;
        sum3 += word3;
        sumOfSums0 += sum0;
        sumOfSums1 += sum1;
        sumOfSums2 += sum2;
        sumOfSums3 += sum3;
    }
    check.sum[0] = sum0;
    check.sum[1] = sum1;
    check.sum[2] = sum2;
    check.sum[3] = sum3;
    check.sumOfSums[0] = sumOfSums0;
    check.sumOfSums[1] = sumOfSums1;
    check.sumOfSums[2] = sumOfSums2;
    check.sumOfSums[3] = sumOfSums3;
    check.count += STEP_BYTES * steps;
    bytes += STEP_BYTES * steps;
    count -= STEP_BYTES * steps;
    // Fewer than 32 bytes are left. Those that do not complete a word wait in `partial` for the
    // next call.
    while (count > 0) {
        addByte(*bytes++);
        --count;
    }
}

int fillBuffer(TextChannel& channel) {
    channel.bufferPos = 0;
    channel.bufferEnd = 0;
    if (channelFailed(channel)) return 0;
    std::size_t count = 0;
    if (channel.source.overlayBytes != nullptr) {
        std::int64_t left = channel.source.overlayLength - channel.overlayPos;
        count = static_cast<std::size_t>(left < CHANNEL_BUFFER_SIZE ? left : CHANNEL_BUFFER_SIZE);
        std::memcpy(channel.buffer, channel.source.overlayBytes + channel.overlayPos, count);
        channel.overlayPos += static_cast<std::int64_t>(count);
    } else {
        errno = 0;
        count = std::fread(channel.buffer, 1, CHANNEL_BUFFER_SIZE, channel.file);
        if (count == 0 && std::ferror(channel.file)) recordFailure(channel.failure, "read");
    }
    addToReadCheck(channel.readCheck, channel.buffer, count);
    channel.bufferEnd = static_cast<int>(count);
    return channel.bufferEnd;
}

inline int peekByte(TextChannel& channel) {
    if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return -1;
    // The cast keeps byte 255 apart from the -1 that means the end. The byte is not consumed.
    return static_cast<unsigned char>(channel.buffer[channel.bufferPos]);
}

// Starts an open of `path` on the channel: the name is kept for reports,
// and what the channel knew of the file open before is cleared.
bool beginOpen(TextChannel& channel, const char* path) {
    // The pointer is dropped, not closed, so a file open before must have been closed or
    // abandoned. When the open fails it stays null, and closeChannel does nothing.
    channel.file = nullptr;
    channel.temporary[0] = '\0';
    channel.openFailure = {};
    std::size_t length = std::strlen(path);
    if (length >= HOST_PATH_SIZE) {
        // As much of the name as fits is kept, so that a report can still show it.
        std::memcpy(channel.path, path, HOST_PATH_SIZE - 1);
        channel.path[HOST_PATH_SIZE - 1] = '\0';
        channel.openFailure.problem = "the name is too long";
        return false;
    }
    std::memcpy(channel.path, path, length + 1);
    return true;
}

void finishOpen(TextChannel& channel, bool writing) {
    // The channel has its own buffer; a second one inside stdio would only copy.
    if (channel.file != nullptr) std::setvbuf(channel.file, nullptr, _IONBF, 0);
    channel.overlayPos = 0;
    channel.bufferPos = 0;
    channel.bufferEnd = 0;
    channel.ended = false;
    channel.endedEarly = false;
    channel.writing = writing;
    channel.writeAction = "write";
    channel.failure = {};
    channel.readCheck = {};
}

// A run's name that no file can have: the channel names it as well as it can
// (a NUL shown as "^@", as every control character) and says why.
bool refuseName(TextChannel& channel, const char* baseName, int baseLength,
                const char* extension) {
    // Showing a control character doubles it, so the mapped name gets only a fraction of the path
    // buffer. A name that does not fit even here is reported as empty.
    constexpr int KEPT = HOST_PATH_SIZE / SHOWN_TEXT_FACTOR;
    char mapped[KEPT];
    char shown[HOST_PATH_SIZE];
    int length = mapRunName(baseName, baseLength, extension, mapped, KEPT);
    if (length < 0) length = 0;
    shown[showControls(mapped, length, shown)] = '\0';
    beginOpen(channel, shown);
    // Set after beginOpen, which clears the failure.
    channel.openFailure.problem =
        std::memchr(baseName, '\0', static_cast<std::size_t>(baseLength)) != nullptr
            ? "the name holds a NUL character"
            : "the name is too long";
    return false;
}

}  // namespace

namespace {
SourceOverlayLookup overlayLookup = nullptr;

// The stamp of an overlaid source: the identity of the disk file of its
// name, so that an include of it by another name is still the same file;
// for a file the disk does not have, a hash of the name.
bool openOverlay(TextChannel& channel) {
    SourceOverlay overlay{};
    if (overlayLookup == nullptr || !overlayLookup(channel.path, overlay)) return false;
    FileStamp stamp{};
    stamp.known = true;
    PlaceIdentity place{};
    if (existingPlace(channel.path, place)) {
        stamp.device = place.device;
        stamp.file = place.file;
    } else {
        std::uint64_t hash = 14695981039346656037u;
        for (const char* c = channel.path; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
        stamp.device = ~std::uint64_t{0};
        stamp.file = hash;
    }
    stamp.size = overlay.length;
    stamp.overlayBytes = overlay.bytes != nullptr ? overlay.bytes : "";
    stamp.overlayLength = overlay.length;
    channel.source = stamp;
    return true;
}
}  // namespace

void setSourceOverlay(SourceOverlayLookup lookup) { overlayLookup = lookup; }

bool openPathForReading(TextChannel& channel, const char* path) {
    if (!beginOpen(channel, path)) return false;
    if (openOverlay(channel)) {
        finishOpen(channel, false);
        return true;
    }
    channel.source.overlayBytes = nullptr;
    channel.source.overlayLength = 0;
    channel.file = openRegularFile(channel.path, channel.source, channel.openFailure);
    if (channel.file == nullptr) return false;
    finishOpen(channel, false);
    return true;
}

bool createPathForWriting(TextChannel& channel, const char* path) {
    if (!beginOpen(channel, path)) return false;
    // `source` is an input here: the stamp of the file that the output must not replace, which the
    // caller sets before this call. The target keeps its old content until the temporary file is
    // renamed over it.
    channel.file = createReplacement(channel.path, channel.source, channel.target,
                                     channel.temporary, channel.openFailure);
    if (channel.file == nullptr) return false;
    finishOpen(channel, true);
    return true;
}

bool openForReading(TextChannel& channel, const char* baseName, int baseLength,
                    const char* extension) {
    char path[HOST_PATH_SIZE];
    if (!hostFileName(baseName, baseLength, extension, path, HOST_PATH_SIZE)) {
        return refuseName(channel, baseName, baseLength, extension);
    }
    return openPathForReading(channel, path);
}

bool createForWriting(TextChannel& channel, const char* baseName, int baseLength,
                      const char* extension) {
    char path[HOST_PATH_SIZE];
    if (!hostFileName(baseName, baseLength, extension, path, HOST_PATH_SIZE)) {
        return refuseName(channel, baseName, baseLength, extension);
    }
    return createPathForWriting(channel, path);
}

const char* openFailureReason(const TextChannel& channel) {
    // A problem in words comes before an error number, and a failure that recorded neither is
    // called an I/O error.
    if (channel.openFailure.problem != nullptr) return channel.openFailure.problem;
    return channel.openFailure.error != 0 ? std::strerror(channel.openFailure.error) : "I/O error";
}

// Call this when the first reading is over: the sums so far become what the second reading must
// match. The file now belongs to `to`, and closing `from` does nothing. `to` is not ready for
// readLine until rereadFromStart has reset its buffer.
void passForRereading(TextChannel& from, TextChannel& to) {
    to.file = from.file;
    std::memcpy(to.path, from.path, std::strlen(from.path) + 1);
    to.temporary[0] = '\0';
    to.source = from.source;
    to.openFailure = {};
    to.firstRead = from.readCheck;
    from.file = nullptr;
}

bool rereadFromStart(TextChannel& channel) {
    channel.openFailure = {};
    if (channel.source.overlayBytes != nullptr && channel.file == nullptr) {
        finishOpen(channel, false);
        reachMoment(MOMENT_REREAD_STARTED, channel.path);
        return true;
    }
    if (channel.file == nullptr) {
        channel.openFailure.error = EBADF;
        return false;
    }
    if (!restartRegularFile(channel.file, channel.source, channel.openFailure)) return false;
    finishOpen(channel, false);
    reachMoment(MOMENT_REREAD_STARTED, channel.path);
    return true;
}

bool sameReadCheck(const ReadCheck& one, const ReadCheck& other) {
    // `partial` holds the last bytes of a file whose length is not a multiple of 8; they are in no
    // lane yet.
    if (one.count != other.count || one.partial != other.partial) return false;
    for (int lane = 0; lane < READ_CHECK_LANES; ++lane) {
        if (one.sum[lane] != other.sum[lane]) return false;
        if (one.sumOfSums[lane] != other.sumOfSums[lane]) return false;
    }
    return true;
}

// Meant for after the second reading: the byte counts are compared too, so a reading that stopped
// earlier than the first does not match.
bool sameBytesAsFirstRead(TextChannel& channel) {
    const ReadCheck& now = channel.readCheck;
    const ReadCheck& first = channel.firstRead;
    if (sameReadCheck(now, first)) return true;
    channel.openFailure = {};
    channel.openFailure.problem = CHANGED_SINCE_READ;
    return false;
}

namespace {

// Appends the bytes of [from, to) to the line, leaving out every CR: the CR
// of a CR LF pair is part of the line end, and a lone CR is left out. Bytes
// past the capacity are skipped as they are read, never held. A CR that is
// the range's last byte is left for the caller to judge (`lastIsCr`): what
// follows it decides whether it is a line end.
void appendText(TextChannel& channel, const char* from, const char* to, char* text, int capacity,
                int& length, bool& lastIsCr) {
    lastIsCr = false;
    while (from < to) {
        const char* cr =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
        const char* stop = cr != nullptr ? cr : to;
        int room = capacity - length;
        int count = static_cast<int>(stop - from);
        if (count > room) {
            // Columns count from 1, so the first character that does not fit is at capacity + 1.
            // Only the first cut of a line is recorded.
            if (channel.cutColumn == 0) channel.cutColumn = capacity + 1;
            count = room;
        }
        if (count > 0) {
            std::memcpy(text + length, from, static_cast<std::size_t>(count));
            length += count;
        }
        if (cr != nullptr) {
            // The range stops before any LF, so a CR with another byte after it in the range
            // cannot be part of a line end. In "AB\rCD" the column is 3, and the line becomes
            // "ABCD".
            if (cr + 1 < to) {
                if (channel.loneCrColumn == 0) channel.loneCrColumn = length + 1;
            } else {
                lastIsCr = true;
            }
        }
        from = cr != nullptr ? cr + 1 : to;
    }
}

// Skips what is left of the current line, its line end included.
void skipRestOfLine(TextChannel& channel) {
    for (;;) {
        if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) return;
        const char* start = channel.buffer + channel.bufferPos;
        const void* lf = std::memchr(start, '\n',
                                     static_cast<std::size_t>(channel.bufferEnd - channel.bufferPos));
        if (lf != nullptr) {
            channel.bufferPos = static_cast<int>(static_cast<const char*>(lf) - channel.buffer) + 1;
            return;
        }
        // No LF in what is buffered: drop it all, so that the next round refills.
        channel.bufferPos = channel.bufferEnd;
    }
}

}  // namespace

// Returns the length of the line without its line end, or -1 when the source has ended or failed.
// The three columns describe this line alone and are 0 when nothing was found. No NUL is added.
int readLine(TextChannel& channel, char* text, int capacity) {
    channel.cutColumn = 0;
    channel.ctrlZColumn = 0;
    channel.loneCrColumn = 0;
    if (channel.ended) return -1;
    int first = peekByte(channel);
    if (first < 0) return -1;
    // A Ctrl-Z (26) at the start of a line ends the whole source; further along it ends only that
    // line's text.
    if (first == 26) {
        channel.ended = true;
        ++channel.bufferPos;
        // Looks past the Ctrl-Z, so that a file that goes on after it can be told from one that
        // ends there.
        channel.endedEarly = peekByte(channel) >= 0;
        return -1;
    }
    int length = 0;
    bool pendingCr = false;  // the last byte so far was a CR
    for (;;) {
        if (channel.bufferPos == channel.bufferEnd && fillBuffer(channel) == 0) {
            // The file ended without an LF, so a CR at its end is a lone one. What was collected
            // is still returned as a line.
            if (pendingCr && channel.loneCrColumn == 0) channel.loneCrColumn = length + 1;
            // A failed read ends the source; the driver reports it.
            return channelFailed(channel) ? -1 : length;
        }
        // Whole runs of the buffer at a time: find the line end and a Ctrl-Z,
        // and copy what lies before them.
        const char* start = channel.buffer + channel.bufferPos;
        const char* end = channel.buffer + channel.bufferEnd;
        const char* lf =
            static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        const char* stop = lf != nullptr ? lf : end;
        // Searched only up to the LF: a Ctrl-Z beyond it belongs to a later line.
        const char* ctrlZ =
            static_cast<const char*>(std::memchr(start, 26, static_cast<std::size_t>(stop - start)));
        const char* textEnd = ctrlZ != nullptr ? ctrlZ : stop;
        // A CR that ended the last run is a line end only before an LF.
        if (pendingCr && start != lf && channel.loneCrColumn == 0) {
            channel.loneCrColumn = length + 1;
        }
        // Must come after the check above, since it overwrites `pendingCr` with the state of this
        // run.
        appendText(channel, start, textEnd, text, capacity, length, pendingCr);
        if (ctrlZ != nullptr) {
            if (pendingCr && channel.loneCrColumn == 0) channel.loneCrColumn = length + 1;
            // A Ctrl-Z ends the text of its line; the rest of the line goes unread.
            channel.ctrlZColumn = length + 1;
            // Starts the skip at the Ctrl-Z itself, so the LF that follows is found and the next
            // call begins on the next line.
            channel.bufferPos = static_cast<int>(ctrlZ - channel.buffer);
            skipRestOfLine(channel);
            return length;
        }
        // A pending CR needs no report here: it stood right before the LF and is part of the line
        // end.
        if (lf != nullptr) {
            channel.bufferPos = static_cast<int>(lf - channel.buffer) + 1;
            return length;
        }
        channel.bufferPos = channel.bufferEnd;
    }
}

void closeChannel(TextChannel& channel) {
    if (channel.file == nullptr) return;
    if (channel.writing) flushChannel(channel);
    std::FILE* file = channel.file;
    // Cleared before the close, so that a second call does not close the file again.
    channel.file = nullptr;
    errno = 0;
    // A failed close can mean that written data was lost, which matters only for an output.
    if (std::fclose(file) != 0 && channel.writing) recordFailure(channel.failure, "write");
    // Sources, and devices written in place, have no temporary name and are finished here.
    if (channel.temporary[0] == '\0') return;
    // After any failure the target keeps its old content, and the incomplete file goes away.
    if (channelFailed(channel)) {
        discardReplacement(channel.temporary);
    } else if (channel.held != nullptr && channel.held->count < MAX_HELD_FILES) {
        // The rename is left to commitHeldFiles. The temporary file stays in the pending record
        // until then, so a signal still removes it. When the list is full, the file is committed
        // at once instead.
        HeldFile& held = channel.held->files[channel.held->count++];
        std::memcpy(held.path, channel.path, sizeof held.path);
        std::memcpy(held.target, channel.target, sizeof held.target);
        std::memcpy(held.temporary, channel.temporary, sizeof held.temporary);
    } else {
        int error = 0;
        if (!commitReplacement(channel.temporary, channel.target, error)) {
            // recordFailure takes its reason from errno.
            errno = error;
            recordFailure(channel.failure, "replace");
        }
    }
    channel.temporary[0] = '\0';
}

// Returns the index of the first file that could not be replaced, or -1. If the second of three
// fails, the first stays replaced, the third is discarded and the result is 1; `error` keeps the
// reason, since no further commit is tried.
int commitHeldFiles(HeldFiles& held, int& error) {
    error = 0;
    int failed = -1;
    holdSignals();
    for (int i = 0; i < held.count; ++i) {
        if (failed >= 0) {
            discardReplacement(held.files[i].temporary);
        } else if (!commitReplacement(held.files[i].temporary, held.files[i].target, error)) {
            failed = i;
        }
    }
    releaseSignals();
    return failed;
}

void discardHeldFiles(HeldFiles& held) {
    for (int i = 0; i < held.count; ++i) discardReplacement(held.files[i].temporary);
    // With the count at 0 a second call removes nothing, and the list can be filled again.
    held.count = 0;
}

// ---------------------------------------------------------------- failures

void abandonChannel(TextChannel& channel) {
    // Unlike closeChannel, this drops what is still in the buffer and records no failure.
    if (channel.file == nullptr) return;
    std::fclose(channel.file);
    channel.file = nullptr;
    // Comes after the close, because Windows does not remove a file that stdio still holds open.
    if (channel.temporary[0] != '\0') discardReplacement(channel.temporary);
    channel.temporary[0] = '\0';
}

void abandonConsole(Console& console) {
    TextChannel& out = console.out;
    // A last attempt to show what was written so far: results are ignored, and output that has
    // already failed is not tried again.
    if (out.bufferPos > 0 && !channelFailed(out)) {
        std::fwrite(out.buffer, 1, static_cast<std::size_t>(out.bufferPos), out.file);
    }
    out.bufferPos = 0;
    std::fflush(out.file);
}

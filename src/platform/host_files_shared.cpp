/*
 * Keeps a fixed table of the temporary files being written, so that a signal handler can remove
 * them, and carries each from its creation to the rename over its target. openPendingTemporary
 * enters a file; commitReplacement or discardReplacement takes it out once its name has been dealt
 * with on disk. The path helpers work out folders and temporary names within HOST_PATH_SIZE, and
 * restartRegularFile lets an open source be read again if its stamp still matches.
 */
#include "platform/host_files_shared.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/host.h"

// ---------------------------------------------------------------- the record

PendingTemporary pendingTemporaries[MAX_TEMPORARIES_AT_ONCE];

namespace {
HostMomentHook momentHook = nullptr;
}

void setHostMomentHook(HostMomentHook hook) { momentHook = hook; }

void reachMoment(HostMoment moment, const char* path) {
    if (momentHook != nullptr) momentHook(moment, path);
}

bool enterPending(const char* path) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used) continue;
        // The path must be shorter than HOST_PATH_SIZE, since the copy takes its whole length and
        // the NUL.
        std::memcpy(pending.path, path, std::strlen(path) + 1);
        // The path is complete before a handler can see the slot in use.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pending.used = 1;
        return true;
    }
    return false;
}

void leavePending(const char* path) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used && std::strcmp(pending.path, path) == 0) {
            // Only the flag is cleared: the old path stays in the slot, and no reader looks at it
            // while the flag is 0.
            pending.used = 0;
            return;
        }
    }
}

extern "C" void removePendingTemporaries(int signalNumber) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used) removeFile(pending.path);
    }
    std::raise(signalNumber);
}

std::FILE* openPendingTemporary(int descriptor, char* temporary, OpenFailure& why) {
    // Entered before anything can fail, so that a signal finds it.
    if (!enterPending(temporary)) {
        // The descriptor is used up on failure too. It is closed before the removal, as Windows
        // does not remove a file that is open this way.
        closeDescriptor(descriptor);
        removeFile(temporary);
        temporary[0] = '\0';
        why.problem = TOO_MANY_AT_ONCE;
        return nullptr;
    }
    std::FILE* file = writingStream(descriptor);
    if (file == nullptr) {
        // Saved first, since closing and removing may change errno.
        why.error = errno;
        closeDescriptor(descriptor);
        discardReplacement(temporary);
        temporary[0] = '\0';
        return nullptr;
    }
    return file;
}

// ---------------------------------------------------------------- reading

bool restartRegularFile(std::FILE* file, const FileStamp& stamp, OpenFailure& why) {
    why = {};
    FileStamp now{};
    // A failing stamp need not set errno, so it is cleared here and a value still 0 is reported as
    // EIO.
    errno = 0;
    if (!stampOfOpenFile(file, now)) {
        why.error = errno != 0 ? errno : EIO;
        return false;
    }
    // An unknown stamp counts as a change. Device and file number are not compared, since the
    // stream is still the same open file.
    if (!stamp.known || now.size != stamp.size || now.modifiedSeconds != stamp.modifiedSeconds ||
        now.modifiedNanoseconds != stamp.modifiedNanoseconds) {
        why.problem = CHANGED_SINCE_READ;
        return false;
    }
    errno = 0;
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        why.error = errno != 0 ? errno : EIO;
        return false;
    }
    std::clearerr(file);
    return true;
}

// ---------------------------------------------------------------- writing

bool commitReplacement(const char* temporary, const char* target, int& error) {
    error = 0;
    reachMoment(MOMENT_BEFORE_RENAME, target);
    bool moved = renameOver(temporary, target, error);
    if (!moved) removeFile(temporary);
    // The slot is freed last: a signal before this still finds the name, and a name already
    // renamed away leaves the handler nothing to remove.
    leavePending(temporary);
    return moved;
}

void discardReplacement(const char* temporary) {
    removeFile(temporary);
    leavePending(temporary);
}

// ---------------------------------------------------------------- names

bool copyPath(char* out, const char* from, std::size_t length, OpenFailure& why) {
    // The length leaves out the NUL, so a path of exactly HOST_PATH_SIZE characters is already too
    // long.
    if (length >= HOST_PATH_SIZE) {
        why.error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, from, length);
    out[length] = '\0';
    return true;
}

std::size_t folderLength(const char* path) {
    std::size_t length = std::strlen(path);
    while (length > 0 && !isPathSeparator(path[length - 1])) --length;
    return length;
}

bool temporaryStem(const char* target, char* out, std::size_t room, OpenFailure& why) {
    std::size_t folder = folderLength(target);
    const char* base = target + folder;
    std::size_t baseLength = std::strlen(base);
    if (baseLength > TEMPORARY_BASE_KEPT) baseLength = TEMPORARY_BASE_KEPT;
    // For "out/prog.com" the folder is 4 and the name 8 characters, so the stem is
    // "out/.prog.com." with its NUL at index 14, and 14 + room must stay below HOST_PATH_SIZE.
    if (folder + 1 + baseLength + 1 + room >= HOST_PATH_SIZE) {
        why.error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, target, folder);
    out[folder] = '.';
    std::memcpy(out + folder + 1, base, baseLength);
    out[folder + 1 + baseLength] = '.';
    out[folder + 2 + baseLength] = '\0';
    return true;
}

std::size_t newFileFolder(const char* target, char* folderPath) {
    std::size_t folder = folderLength(target);
    if (folder == 0) {
        std::memcpy(folderPath, ".", sizeof ".");
    } else {
        std::memcpy(folderPath, target, folder);
        folderPath[folder] = '\0';
    }
    return folder;
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
    // Two stamps that were never filled do not match, although their fields are equal.
    return a.known && b.known && a.device == b.device && a.file == b.file;
}

std::uint64_t nameHash(const char* name, bool foldCase) {
    // FNV-1a.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char* c = name; *c != '\0'; ++c) {
        char byte = *c;
        if (foldCase && byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
    // Setting the lowest bit keeps the result from being 0; hashes that differ only in that bit
    // become equal.
    return hash | 1u;
}

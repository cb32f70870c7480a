#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/host_files.h"
#include "platform/host_files_shared.h"

namespace {

extern "C" void removePendingTemporaries(int signalNumber) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used) unlink(pending.path);
    }
    // The default action is back in place (SA_RESETHAND): the signal now
    // ends the program as it would have without us.
    std::raise(signalNumber);
}

enum PlaceKind { PLACE_FAILED, PLACE_NOTHING, PLACE_REGULAR, PLACE_OTHER };

void stampOfStat(const struct stat& info, FileStamp& stamp) {
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.file = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
}

bool stampOfOpenFile(std::FILE* file, FileStamp& stamp) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return false;
    stampOfStat(info, stamp);
    return true;
}

// Follows the links of the last name of `path`, each relative to the folder
// of the link that names it, to the place a write must replace. `info` is
// that place's when it exists.
PlaceKind finalPlace(const char* path, char* target, struct stat& info, OpenFailure& why) {
    if (!copyPath(target, path, std::strlen(path), why)) return PLACE_FAILED;
    for (int hop = 0;; ++hop) {
        if (lstat(target, &info) != 0) {
            if (errno == ENOENT) return PLACE_NOTHING;
            why.error = errno;
            return PLACE_FAILED;
        }
        if (!S_ISLNK(info.st_mode)) return S_ISREG(info.st_mode) ? PLACE_REGULAR : PLACE_OTHER;
        if (hop == MAX_LINK_HOPS) {
            why.error = ELOOP;
            return PLACE_FAILED;
        }
        char link[HOST_PATH_SIZE];
        ssize_t length = readlink(target, link, sizeof link - 1);
        if (length < 0) {
            why.error = errno;
            return PLACE_FAILED;
        }
        std::size_t folder = link[0] == '/' ? 0 : folderLength(target);
        if (folder + static_cast<std::size_t>(length) >= HOST_PATH_SIZE) {
            why.error = ENAMETOOLONG;
            return PLACE_FAILED;
        }
        std::memcpy(target + folder, link, static_cast<std::size_t>(length));
        target[folder + static_cast<std::size_t>(length)] = '\0';
    }
}

mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// ---------------------------------------------------------------- reading

std::FILE* openRegularFile(const char* path, FileStamp& stamp, OpenFailure& why) {
    why = {};
    stamp = {};
    // O_NONBLOCK: opening a FIFO, or a device that waits for a line, must not
    // stop the run before the kind of the file is known.
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        why.error = errno;
        return nullptr;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0) {
        why.error = errno;
        close(descriptor);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        close(descriptor);
        why.problem = NOT_A_REGULAR_FILE;
        return nullptr;
    }
    int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        why.error = errno;
        close(descriptor);
        return nullptr;
    }
    stampOfStat(info, stamp);
    return file;
}

bool restartRegularFile(std::FILE* file, const FileStamp& stamp, OpenFailure& why) {
    why = {};
    FileStamp now{};
    errno = 0;
    if (!stampOfOpenFile(file, now)) {
        why.error = errno != 0 ? errno : EIO;
        return false;
    }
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

std::FILE* createReplacement(const char* path, const FileStamp& keep, char* target,
                             char* temporary, OpenFailure& why) {
    why = {};
    temporary[0] = '\0';
    struct stat info;
    PlaceKind place = finalPlace(path, target, info, why);
    if (place == PLACE_FAILED) return nullptr;
    if (place == PLACE_OTHER) {
        // A device or a FIFO is written as it is: it is never replaced.
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) why.error = errno;
        return file;
    }
    if (place == PLACE_REGULAR) {
        FileStamp existing{};
        stampOfStat(info, existing);
        if (sameFile(existing, keep)) {
            why.problem = IS_THE_SOURCE;
            return nullptr;
        }
        // A file we may not write is not replaced either, as it would not
        // have been overwritten.
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
            why.error = errno;
            return nullptr;
        }
    }

    if (!temporaryStem(target, temporary, sizeof "XXXXXX", why)) return nullptr;
    std::strcat(temporary, "XXXXXX");
    int descriptor = mkstemp(temporary);
    if (descriptor < 0) {
        why.error = errno;
        temporary[0] = '\0';
        return nullptr;
    }
    if (place == PLACE_REGULAR) {
        // The owner can be kept only by the privileged; a failure leaves the
        // writer as the owner, as a newly written file would have.
        if (fchown(descriptor, info.st_uid, info.st_gid) != 0) {
            // Not privileged: the writer stays the owner, as of any file it writes.
        }
        fchmod(descriptor, info.st_mode & 07777);
    } else {
        // mkstemp makes 0600; a new output file is as readable as any other.
        fchmod(descriptor, newFileMode());
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        why.error = errno;
        close(descriptor);
        unlink(temporary);
        temporary[0] = '\0';
        return nullptr;
    }
    enterPending(temporary);
    return file;
}

bool commitReplacement(const char* temporary, const char* target, int& error) {
    error = 0;
    bool moved = std::rename(temporary, target) == 0;
    if (!moved) {
        error = errno;
        unlink(temporary);
    }
    leavePending(temporary);
    return moved;
}

void discardReplacement(const char* temporary) {
    unlink(temporary);
    leavePending(temporary);
}

// ---------------------------------------------------------------- process

void installTemporaryFileCleanup() {
    struct sigaction action {};
    action.sa_handler = removePendingTemporaries;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the program was started with ignored (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signalNumber, &action, nullptr);
    }
}

void removeStaleFile(const char* path, const FileStamp& keep) {
    FileStamp stamp{};
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return;
    stampOfStat(info, stamp);
    if (!sameFile(stamp, keep)) std::remove(path);
}

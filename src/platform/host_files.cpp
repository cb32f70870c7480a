#include "platform/host_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// ---------------------------------------------------------------- the record
// The one process-level record of the program. A signal can end the run
// while an output file is being written, and its handler cannot be handed the
// assembly state; yet it must know which temporary files exist in order to
// remove them. So each temporary file is entered here while it is written and
// taken out once it has been renamed or removed. The handler only reads the
// record and calls unlink on its paths, which is async-signal-safe.
constexpr int MAX_PENDING_TEMPORARIES = 4;  // a run writes one file at a time

struct PendingTemporary {
    volatile std::sig_atomic_t used;
    char path[HOST_PATH_SIZE];
};
PendingTemporary pendingTemporaries[MAX_PENDING_TEMPORARIES];

void enterPending(const char* path) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used) continue;
        std::memcpy(pending.path, path, std::strlen(path) + 1);
        // The path is complete before a handler can see the slot in use.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pending.used = 1;
        return;
    }
    // With every slot taken the file is still written; only a signal would
    // leave it behind.
}

void leavePending(const char* path) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.used && std::strcmp(pending.path, path) == 0) {
            pending.used = 0;
            return;
        }
    }
}

extern "C" void removePendingTemporaries(int signalNumber) {
    for (PendingTemporary& pending : pendingTemporaries) {
#ifdef _WIN32
        if (pending.used) _unlink(pending.path);
#else
        if (pending.used) unlink(pending.path);
#endif
    }
    // The default action is back in place (SA_RESETHAND, and Windows resets
    // it before every handler): the signal now ends the program as it would
    // have without us.
    std::raise(signalNumber);
}

// ---------------------------------------------------------------- names

constexpr int MAX_LINK_HOPS = 40;            // as the systems' own SYMLOOP_MAX
constexpr int TEMPORARY_BASE_KEPT = 64;      // characters of the name kept in a temporary name

enum PlaceKind { PLACE_FAILED, PLACE_NOTHING, PLACE_REGULAR, PLACE_OTHER };

bool copyPath(char* out, const char* from, std::size_t length, OpenFailure& why) {
    if (length >= HOST_PATH_SIZE) {
        why.error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, from, length);
    out[length] = '\0';
    return true;
}

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The length of the folder part of a path, its last separator included.
std::size_t folderLength(const char* path) {
    std::size_t length = std::strlen(path);
    while (length > 0 && !isSeparator(path[length - 1])) --length;
    return length;
}

// "<folder>.<name>." in `out`, the start of a temporary name beside `target`.
bool temporaryStem(const char* target, char* out, std::size_t room, OpenFailure& why) {
    std::size_t folder = folderLength(target);
    const char* base = target + folder;
    std::size_t baseLength = std::strlen(base);
    if (baseLength > TEMPORARY_BASE_KEPT) baseLength = TEMPORARY_BASE_KEPT;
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

#ifdef _WIN32

// ---------------------------------------------------------------- Windows

bool stampOfHandle(HANDLE handle, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
    stamp.known = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                           info.nFileSizeLow);
    stamp.modifiedSeconds = static_cast<std::int64_t>(
        (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
        info.ftLastWriteTime.dwLowDateTime);  // in 100 ns steps
    stamp.modifiedNanoseconds = 0;
    return true;
}

bool stampOfOpenFile(std::FILE* file, FileStamp& stamp) {
    return stampOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), stamp);
}

bool stampOfPath(const char* path, FileStamp& stamp) {
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool known = stampOfHandle(handle, stamp);
    CloseHandle(handle);
    return known;
}

// Windows links are rare in a project folder and are not followed: a name
// is taken as the place itself.
PlaceKind finalPlace(const char* path, char* target, OpenFailure& why) {
    if (!copyPath(target, path, std::strlen(path), why)) return PLACE_FAILED;
    struct _stat64 info;
    if (_stat64(target, &info) != 0) {
        if (errno == ENOENT) return PLACE_NOTHING;
        why.error = errno;
        return PLACE_FAILED;
    }
    return (info.st_mode & _S_IFMT) == _S_IFREG ? PLACE_REGULAR : PLACE_OTHER;
}

#else

// ---------------------------------------------------------------- POSIX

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

#endif

bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.known && b.known && a.device == b.device && a.file == b.file;
}

}  // namespace

// ---------------------------------------------------------------- reading

std::FILE* openRegularFile(const char* path, FileStamp& stamp, OpenFailure& why) {
    why = {};
    stamp = {};
#ifdef _WIN32
    struct _stat64 info;
    if (_stat64(path, &info) != 0) {
        why.error = errno;
        return nullptr;
    }
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        why.problem = NOT_A_REGULAR_FILE;
        return nullptr;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        why.error = errno;
        return nullptr;
    }
    if (!stampOfOpenFile(file, stamp)) stamp = {};
#else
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
#endif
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
#ifdef _WIN32
    PlaceKind place = finalPlace(path, target, why);
#else
    struct stat info;
    PlaceKind place = finalPlace(path, target, info, why);
#endif
    if (place == PLACE_FAILED) return nullptr;
    if (place == PLACE_OTHER) {
        // A device or a FIFO is written as it is: it is never replaced.
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) why.error = errno;
        return file;
    }
    if (place == PLACE_REGULAR) {
        FileStamp existing{};
#ifdef _WIN32
        if (stampOfPath(target, existing) && sameFile(existing, keep)) {
#else
        stampOfStat(info, existing);
        if (sameFile(existing, keep)) {
#endif
            why.problem = IS_THE_SOURCE;
            return nullptr;
        }
        // A file we may not write is not replaced either, as it would not
        // have been overwritten.
#ifdef _WIN32
        if (_access(target, 2) != 0) {
#else
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
#endif
            why.error = errno;
            return nullptr;
        }
    }

#ifdef _WIN32
    constexpr std::size_t SUFFIX_ROOM = 24;  // "<pid>-<counter>"
    if (!temporaryStem(target, temporary, SUFFIX_ROOM, why)) return nullptr;
    std::size_t stem = std::strlen(temporary);
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        std::snprintf(temporary + stem, SUFFIX_ROOM, "%d-%lu", _getpid(),
                      static_cast<unsigned long>(GetTickCount()) + static_cast<unsigned long>(attempt));
        descriptor = _open(temporary, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                           _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        why.error = errno;
        temporary[0] = '\0';
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
#else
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
#endif
    if (file == nullptr) {
        why.error = errno;
#ifdef _WIN32
        _close(descriptor);
        _unlink(temporary);
#else
        close(descriptor);
        unlink(temporary);
#endif
        temporary[0] = '\0';
        return nullptr;
    }
    enterPending(temporary);
    return file;
}

bool commitReplacement(const char* temporary, const char* target, int& error) {
    error = 0;
#ifdef _WIN32
    bool moved = MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING) != 0;
    if (!moved) {
        error = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
        _unlink(temporary);
    }
#else
    bool moved = std::rename(temporary, target) == 0;
    if (!moved) {
        error = errno;
        unlink(temporary);
    }
#endif
    leavePending(temporary);
    return moved;
}

void discardReplacement(const char* temporary) {
#ifdef _WIN32
    _unlink(temporary);
#else
    unlink(temporary);
#endif
    leavePending(temporary);
}

// ---------------------------------------------------------------- process

void installTemporaryFileCleanup() {
#ifdef _WIN32
    for (int signalNumber : {SIGINT, SIGTERM}) {
        // A signal the program was started with ignored stays ignored.
        if (std::signal(signalNumber, removePendingTemporaries) == SIG_IGN) {
            std::signal(signalNumber, SIG_IGN);
        }
    }
#else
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
#endif
}

bool isTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool isPathSeparator(char c) { return isSeparator(c); }

void removeStaleFile(const char* path, const FileStamp& keep) {
    FileStamp stamp{};
#ifdef _WIN32
    struct _stat64 info;
    if (_stat64(path, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return;
    if (!stampOfPath(path, stamp)) return;
#else
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return;
    stampOfStat(info, stamp);
#endif
    if (!sameFile(stamp, keep)) std::remove(path);
}

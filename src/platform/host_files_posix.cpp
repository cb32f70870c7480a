#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/host.h"
#include "platform/host_files.h"
#include "platform/host_files_shared.h"

namespace {

enum PlaceKind { PLACE_FAILED, PLACE_NOTHING, PLACE_REGULAR, PLACE_OTHER, PLACE_DESCRIPTOR };

// The signals whose default action ends the process and that a run's own
// faults do not raise; the real-time signals come on top.
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE,
                                 SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1,   SIGUSR2,
                                 SIGVTALRM, SIGPROF, SIGPOLL};

void endingSignalSet(sigset_t& set) {
    sigemptyset(&set);
    for (int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        sigaddset(&set, signalNumber);
    }
}

// The descriptor a name of the process's own descriptors stands for, or -1:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N and
// /proc/<pid>/fd/N. Opening such a name would open the file behind the
// descriptor anew (truncating a log that standard output appends to), and
// renaming over it would replace that file.
int descriptorOfName(const char* path) {
    if (std::strcmp(path, "/dev/stdin") == 0) return 0;
    if (std::strcmp(path, "/dev/stdout") == 0) return 1;
    if (std::strcmp(path, "/dev/stderr") == 0) return 2;
    char own[40];
    std::snprintf(own, sizeof own, "/proc/%ld/fd/", static_cast<long>(getpid()));
    const char* number = nullptr;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", static_cast<const char*>(own)}) {
        std::size_t length = std::strlen(prefix);
        if (std::strncmp(path, prefix, length) == 0) number = path + length;
    }
    if (number == nullptr || *number == '\0') return -1;
    long descriptor = 0;
    for (const char* digit = number; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || descriptor > 1000000) return -1;
        descriptor = descriptor * 10 + (*digit - '0');
    }
    return static_cast<int>(descriptor);
}

void stampOfStat(const struct stat& info, FileStamp& stamp) {
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.file = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
}

// Follows the links of the last name of `path`, each relative to the folder
// of the link that names it, to the place a write must replace. `info` is
// that place's when it exists. A name on the way that stands for one of the
// process's descriptors ends the search: its number goes to `descriptor`.
PlaceKind finalPlace(const char* path, char* target, struct stat& info, int& descriptor,
                     OpenFailure& why) {
    if (!copyPath(target, path, std::strlen(path), why)) return PLACE_FAILED;
    for (int hop = 0;; ++hop) {
        descriptor = descriptorOfName(target);
        if (descriptor >= 0) return PLACE_DESCRIPTOR;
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

void identityOfStat(const struct stat& info, PlaceIdentity& identity) {
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.file = static_cast<std::uint64_t>(info.st_ino);
}

}  // namespace

// ---------------------------------------------------------------- host calls

bool stampOfOpenFile(std::FILE* file, FileStamp& stamp) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return false;
    stampOfStat(info, stamp);
    return true;
}

void removeFile(const char* path) { unlink(path); }

bool renameOver(const char* from, const char* to, int& error) {
    if (std::rename(from, to) == 0) return true;
    error = errno;
    return false;
}

std::FILE* writingStream(int descriptor) { return fdopen(descriptor, "wb"); }

void closeDescriptor(int descriptor) { close(descriptor); }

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

// ---------------------------------------------------------------- writing

std::FILE* createReplacement(const char* path, const FileStamp& keep, char* target,
                             char* temporary, OpenFailure& why) {
    why = {};
    temporary[0] = '\0';
    struct stat info;
    int descriptor = -1;
    PlaceKind place = finalPlace(path, target, info, descriptor, why);
    if (place == PLACE_FAILED) return nullptr;
    if (place == PLACE_DESCRIPTOR) {
        // Written through a descriptor of its own, which fclose closes; the
        // process's descriptor stays open.
        int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            why.error = EBADF;
            return nullptr;
        }
        int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) {
            why.error = errno;
            return nullptr;
        }
        std::FILE* file = writingStream(copy);
        if (file == nullptr) {
            why.error = errno;
            closeDescriptor(copy);
        }
        return file;
    }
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
    descriptor = mkstemp(temporary);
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
        fchmod(descriptor, static_cast<mode_t>(newFileMode()));
    }
    return openPendingTemporary(descriptor, temporary, why);
}

// ---------------------------------------------------------------- process

void installTemporaryFileCleanup() {
    struct sigaction action {};
    action.sa_handler = removePendingTemporaries;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigset_t handled;
    endingSignalSet(handled);
    for (int signalNumber = 1; signalNumber <= SIGRTMAX; ++signalNumber) {
        if (sigismember(&handled, signalNumber) != 1) continue;
        struct sigaction previous {};
        // A signal the program was started with ignored (nohup) stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signalNumber, &action, nullptr);
    }
}

void holdSignals() {
    sigset_t held;
    endingSignalSet(held);
    sigprocmask(SIG_BLOCK, &held, nullptr);
}

void releaseSignals() {
    sigset_t held;
    endingSignalSet(held);
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

bool replaceablePlace(const char* path, PlaceIdentity& identity) {
    identity = {};
    char target[HOST_PATH_SIZE];
    struct stat info;
    int descriptor = -1;
    OpenFailure why{};
    PlaceKind place = finalPlace(path, target, info, descriptor, why);
    if (place == PLACE_REGULAR) {
        identityOfStat(info, identity);
        return true;
    }
    if (place != PLACE_NOTHING) return false;
    char folderPath[HOST_PATH_SIZE];
    std::size_t folder = newFileFolder(target, folderPath);
    if (stat(folderPath, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    identityOfStat(info, identity);
    identity.name = nameHash(target + folder, false);
    return true;
}

bool descriptorPlace(const char* path, PlaceIdentity& identity) {
    identity = {};
    char target[HOST_PATH_SIZE];
    struct stat info;
    int descriptor = -1;
    OpenFailure why{};
    if (finalPlace(path, target, info, descriptor, why) != PLACE_DESCRIPTOR) return false;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    identityOfStat(info, identity);
    return true;
}

bool existingPlace(const char* path, PlaceIdentity& identity) {
    identity = {};
    struct stat info;
    if (stat(path, &info) != 0) return false;
    identityOfStat(info, identity);
    return true;
}

bool isRegularFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

void removeStaleFile(const char* path, const FileStamp& keep, const FileStamp& read) {
    FileStamp stamp{};
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return;
    stampOfStat(info, stamp);
    bool unchanged = sameFile(stamp, read) && stamp.size == read.size &&
                     stamp.modifiedSeconds == read.modifiedSeconds &&
                     stamp.modifiedNanoseconds == read.modifiedNanoseconds;
    if (unchanged && !sameFile(stamp, keep)) std::remove(path);
}

bool namesDeviceOrDescriptor(const char* path) {
    char target[HOST_PATH_SIZE];
    struct stat info;
    int descriptor = -1;
    OpenFailure why{};
    PlaceKind place = finalPlace(path, target, info, descriptor, why);
    return place == PLACE_DESCRIPTOR || place == PLACE_OTHER;
}

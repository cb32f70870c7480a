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

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/host_files.h"
#include "platform/host_files_shared.h"

namespace {

enum PlaceKind { PLACE_FAILED, PLACE_NOTHING, PLACE_REGULAR, PLACE_OTHER };

bool stampOfHandle(HANDLE handle, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    // Also catches the invalid handle that _get_osfhandle returns for a bad descriptor, so
    // stampOfOpenFile needs no check of its own.
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
    stamp.known = true;
    stamp.device = info.dwVolumeSerialNumber;
    // The volume serial number and this 64-bit index together tell one file from another, which is
    // what sameFile compares.
    stamp.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                           info.nFileSizeLow);
    // Holds the raw count of 100 ns steps, not seconds. Stamps are only compared for equality, so
    // the unit does not matter as long as every stamp is filled here.
    stamp.modifiedSeconds = static_cast<std::int64_t>(
        (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
        info.ftLastWriteTime.dwLowDateTime);  // in 100 ns steps
    stamp.modifiedNanoseconds = 0;
    return true;
}

bool stampOfPath(const char* path, FileStamp& stamp) {
    // Access 0 asks for the attributes only, so a file that may not be read can still be stamped,
    // and the share flags let others keep it open. FILE_FLAG_BACKUP_SEMANTICS is needed to open a
    // folder, which replaceablePlace does for a file yet to be made.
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
        // A missing folder gives ENOENT as well, so PLACE_NOTHING does not promise that a file can
        // be made there; the later open reports that.
        if (errno == ENOENT) return PLACE_NOTHING;
        why.error = errno;
        return PLACE_FAILED;
    }
    return (info.st_mode & _S_IFMT) == _S_IFREG ? PLACE_REGULAR : PLACE_OTHER;
}

void identityOfStamp(const FileStamp& stamp, PlaceIdentity& identity) {
    identity.device = stamp.device;
    identity.file = stamp.file;
}

}  // namespace

// ---------------------------------------------------------------- host calls

bool stampOfOpenFile(std::FILE* file, FileStamp& stamp) {
    return stampOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), stamp);
}

void removeFile(const char* path) { _unlink(path); }

bool renameOver(const char* from, const char* to, int& error) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return true;
    // Callers expect an errno value, so the Windows code is translated: a denied access becomes
    // EACCES and the rest EIO.
    error = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

std::FILE* writingStream(int descriptor) { return _fdopen(descriptor, "wb"); }

void closeDescriptor(int descriptor) { _close(descriptor); }

// ---------------------------------------------------------------- reading

std::FILE* openRegularFile(const char* path, FileStamp& stamp, OpenFailure& why) {
    why = {};
    stamp = {};
    struct _stat64 info;
    if (_stat64(path, &info) != 0) {
        why.error = errno;
        return nullptr;
    }
    // Checked before the open, so that a device or folder is refused without being opened.
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        why.problem = NOT_A_REGULAR_FILE;
        return nullptr;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        why.error = errno;
        return nullptr;
    }
    // A file that cannot be stamped is still readable, but its stamp stays unknown:
    // restartRegularFile will refuse to read it again, and sameFile will match it with nothing.
    if (!stampOfOpenFile(file, stamp)) stamp = {};
    return file;
}

// ---------------------------------------------------------------- writing

std::FILE* createReplacement(const char* path, const FileStamp& keep, char* target,
                             char* temporary, OpenFailure& why) {
    why = {};
    temporary[0] = '\0';
    PlaceKind place = finalPlace(path, target, why);
    if (place == PLACE_FAILED) return nullptr;
    // `temporary` stays empty on this path, which tells closeChannel that there is nothing to
    // rename or remove.
    if (place == PLACE_OTHER) {
        // A device is written as it is: it is never replaced.
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) why.error = errno;
        return file;
    }
    if (place == PLACE_REGULAR) {
        FileStamp existing{};
        if (stampOfPath(target, existing) && sameFile(existing, keep)) {
            why.problem = IS_THE_SOURCE;
            return nullptr;
        }
        // A file we may not write is not replaced either, as it would not
        // have been overwritten.
        if (_access(target, 2) != 0) {
            why.error = errno;
            return nullptr;
        }
    }

    constexpr std::size_t SUFFIX_ROOM = 24;  // "<pid>-<counter>"
    if (!temporaryStem(target, temporary, SUFFIX_ROOM, why)) return nullptr;
    std::size_t stem = std::strlen(temporary);
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        // Each attempt rewrites only the suffix: with process 1234 and tick 567890 the first is
        // "1234-567890" and the next normally ends in 567891. The longest takes 10 + 1 + 10
        // characters and a NUL, 22 of the 24 reserved.
        std::snprintf(temporary + stem, SUFFIX_ROOM, "%d-%lu", _getpid(),
                      static_cast<unsigned long>(GetTickCount()) + static_cast<unsigned long>(attempt));
        // _O_EXCL makes the open fail when the name exists, so another file is never opened in its
        // place; only that failure is worth another attempt.
        descriptor = _open(temporary, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                           _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        why.error = errno;
        temporary[0] = '\0';
        return nullptr;
    }
    return openPendingTemporary(descriptor, temporary, why);
}

// ---------------------------------------------------------------- process

void installTemporaryFileCleanup() {
    for (int signalNumber : {SIGINT, SIGTERM}) {
        // A signal the program was started with ignored stays ignored.
        if (std::signal(signalNumber, removePendingTemporaries) == SIG_IGN) {
            std::signal(signalNumber, SIG_IGN);
        }
    }
}

// The C runtime of Windows has no way to hold a signal off.
void holdSignals() {}
void releaseSignals() {}

bool replaceablePlace(const char* path, PlaceIdentity& identity) {
    identity = {};
    char target[HOST_PATH_SIZE];
    OpenFailure why{};
    PlaceKind place = finalPlace(path, target, why);
    // An existing file is identified by its own stamp, and its name part stays 0.
    if (place == PLACE_REGULAR) {
        FileStamp stamp{};
        if (!stampOfPath(target, stamp)) return false;
        identityOfStamp(stamp, identity);
        return true;
    }
    if (place != PLACE_NOTHING) return false;
    char folderPath[HOST_PATH_SIZE];
    std::size_t folder = newFileFolder(target, folderPath);
    FileStamp stamp{};
    if (!stampOfPath(folderPath, stamp)) return false;
    identityOfStamp(stamp, identity);
    // A file yet to be made has no index, so its folder's identity and the hash of its name stand
    // for it: "Out.txt" and "OUT.TXT" in one folder give the same identity.
    identity.name = nameHash(target + folder, true);  // Windows names ignore case
    return true;
}

// Windows has no names for the process's descriptors.
bool descriptorPlace(const char*, PlaceIdentity& identity) {
    identity = {};
    return false;
}

bool existingPlace(const char* path, PlaceIdentity& identity) {
    identity = {};
    FileStamp stamp{};
    // Folders and devices are not ruled out here, unlike in replaceablePlace; whatever can be
    // opened and stamped has an identity.
    if (!stampOfPath(path, stamp)) return false;
    identityOfStamp(stamp, identity);
    return true;
}

bool isRegularFile(const char* path) {
    struct _stat64 info;
    return _stat64(path, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}

void removeStaleFile(const char* path, const FileStamp& keep, const FileStamp& read) {
    FileStamp stamp{};
    struct _stat64 info;
    if (_stat64(path, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return;
    if (!stampOfPath(path, stamp)) return;
    bool unchanged = sameFile(stamp, read) && stamp.size == read.size &&
                     stamp.modifiedSeconds == read.modifiedSeconds;
    if (unchanged && !sameFile(stamp, keep)) std::remove(path);
}

bool namesDeviceOrDescriptor(const char* path) {
    char target[HOST_PATH_SIZE];
    OpenFailure why{};
    return finalPlace(path, target, why) == PLACE_OTHER;
}

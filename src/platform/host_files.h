// The host file system beneath the text channels: opening a source without
// blocking, telling whether a file is the one read before and whether it
// changed, and replacing an output file only once it is complete.
//
// Each host has a file of its own behind this header (host_files_posix.cpp,
// host_files_windows.cpp; what they share is in host_files_shared.h), and
// CMake builds the one of the host it builds for: nothing in the program
// sees an #ifdef of the host.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int HOST_PATH_SIZE = 4096;  // the longest path a channel keeps, as PATH_MAX

// What tells one file from another (the device and file number; on Windows
// the volume serial number and file index) and whether it changed (its size
// and modification time), taken from a file that is open.
struct FileStamp {
    bool known;
    std::uint64_t device;
    std::uint64_t file;
    std::int64_t size;
    std::int64_t modifiedSeconds;
    std::int64_t modifiedNanoseconds;
};

// Why a file did not open: the system's error number, or a reason of our own
// where the system reports none.
struct OpenFailure {
    int error;            // errno of the failing call, 0 when `problem` says it
    const char* problem;  // nullptr, or a reason such as "not a regular file"
};

inline constexpr char NOT_A_REGULAR_FILE[] = "not a regular file";
inline constexpr char IS_THE_SOURCE[] = "it is the source file";
inline constexpr char CHANGED_SINCE_READ[] = "it changed after the first pass";

// Opens an existing regular file, or a link to one, for reading. Anything
// else (a directory, a FIFO, a device) does not open, and finding that out
// never blocks. Fills `stamp` from the open file.
std::FILE* openRegularFile(const char* path, FileStamp& stamp, OpenFailure& why);

// Goes back to the start of a file opened by openRegularFile, unless its size
// or modification time differ from `stamp`.
bool restartRegularFile(std::FILE* file, const FileStamp& stamp, OpenFailure& why);

// Opens `path` for writing. When the name leads, through any symbolic links,
// to a regular file or to nothing, the file is written under a temporary
// name in the folder of that final place, which goes to `temporary`, and the
// final place goes to `target`; commitReplacement then puts it there. A name
// that leads to anything else (a device, a FIFO) is written directly, and
// `temporary` is left empty. The file `keep` (the run's source) is never
// replaced: it does not open, with IS_THE_SOURCE as the reason.
std::FILE* createReplacement(const char* path, const FileStamp& keep, char* target,
                             char* temporary, OpenFailure& why);
// Renames the complete temporary file over the target. A replaced file keeps
// its permission bits; a new one has those of a newly created file (0666 less
// the umask). Returns false, with the reason in `error`, when the rename
// failed; the temporary file is gone either way.
bool commitReplacement(const char* temporary, const char* target, int& error);
// Removes the temporary file of a write that did not complete.
void discardReplacement(const char* temporary);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files being written
// before the program ends by the signal. Called once by the program entry.
// The handler reads the program's one process-level record, the temporary
// files being written (host_files_shared.h says why it must be one).
void installTemporaryFileCleanup();

// Removes `path` when it is a regular file itself (not a link, a device or
// anything else) and not the file `keep`: what an earlier run left there.
void removeStaleFile(const char* path, const FileStamp& keep);

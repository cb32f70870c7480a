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
// The temporary files that can exist at once: every output of one source is
// complete under its temporary name before the first is renamed.
constexpr int MAX_TEMPORARIES_AT_ONCE = 16;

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
    // A source read from bytes beside the file system (textio.h's overlay):
    // its text, or nullptr for a file of the disk.
    const char* overlayBytes;
    std::int64_t overlayLength;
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
inline constexpr char TOO_MANY_AT_ONCE[] = "too many files are being written at once";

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
// `temporary` is left empty; so is a name of one of the process's own
// descriptors (/dev/stdout, /dev/stderr, /dev/fd/N and the links that lead
// to one), which is written through that descriptor, so that a standard
// output appended to a log or read by a pipe stays what it is. The file
// `keep` (the run's source) is never replaced: it does not open, with
// IS_THE_SOURCE as the reason.
std::FILE* createReplacement(const char* path, const FileStamp& keep, char* target,
                             char* temporary, OpenFailure& why);
// Renames the complete temporary file over the target. A replaced file keeps
// its permission bits; a new one has those of a newly created file (0666 less
// the umask). Returns false, with the reason in `error`, when the rename
// failed; the temporary file is gone either way.
bool commitReplacement(const char* temporary, const char* target, int& error);
// Removes the temporary file of a write that did not complete.
void discardReplacement(const char* temporary);

// Makes every signal whose default action ends the process (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1,
// SIGUSR2, SIGVTALRM, SIGPROF, SIGPOLL and the real-time signals; on Windows
// SIGINT and SIGTERM) remove the temporary files being written, after which
// the program ends as that signal would have ended it. The faults of the
// program itself (SIGSEGV and the like) are left to their default action. A
// signal the program was started with ignored stays ignored. Called once by
// the program entry. The handler reads the program's one process-level
// record, the temporary files being written (host_files_shared.h says why it
// must be one).
void installTemporaryFileCleanup();
// Holds those signals off, and lets them come again: a signal that arrives
// meanwhile is handled after releaseSignals. Around the renames of a set of
// files that belong together.
void holdSignals();
void releaseSignals();

// Where a name leads as a write would see it, to tell whether two names are
// one file: the device and file number of an existing file; for a file yet
// to be made, those of the folder it would be made in and a hash of its
// name. Two equal identities are one place (a hash of 64 bits tells names
// apart for any run's number of names).
struct PlaceIdentity {
    std::uint64_t device;
    std::uint64_t file;
    std::uint64_t name;  // 0 for an existing file
};
// The identity of the place a write of `path` would replace or make, as
// createReplacement finds it. False for a name that would be written
// directly (a device, a FIFO, a descriptor of the process) or that cannot be
// written at all: such a name is one of many writers, or fails on its own.
bool replaceablePlace(const char* path, PlaceIdentity& identity);
// The identity of the regular file behind a name of one of the process's
// descriptors (standard output redirected to a file); false for any other
// name, and for a descriptor that is a terminal, a pipe or a device.
bool descriptorPlace(const char* path, PlaceIdentity& identity);
// The identity of an existing file, through its links; false when there is
// none.
bool existingPlace(const char* path, PlaceIdentity& identity);

// Removes `path` when it is a regular file itself (not a link, a device or
// anything else), not the file `keep`, and still the file `read` as it was
// when it was read: what an earlier run left there, and nothing that took
// its place since.
void removeStaleFile(const char* path, const FileStamp& keep, const FileStamp& read);

// Whether a write of `path` would go to a device, a FIFO or one of the
// process's descriptors, which createReplacement writes directly: no file's
// name, and so the base of no other name.
bool namesDeviceOrDescriptor(const char* path);

// A seam for the tests of races: when a hook is set, the platform calls it at
// the moments where another process could strike, with the path concerned.
// No hook is set in the program.
enum HostMoment : std::uint8_t {
    MOMENT_REREAD_STARTED,  // the source was checked and is about to be read again
    MOMENT_BEFORE_RENAME,   // a complete temporary file is about to be renamed
};
using HostMomentHook = void (*)(HostMoment moment, const char* path);
void setHostMomentHook(HostMomentHook hook);
void reachMoment(HostMoment moment, const char* path);

// Whether a file exists under `path` as a regular file or a link to one.
bool isRegularFile(const char* path);

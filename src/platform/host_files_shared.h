// What the host files (host_files_posix.cpp, host_files_windows.cpp) share:
// the process's record of the temporary files being written, which a
// signal handler reads, the rules for the temporary name beside a target,
// and the steps that differ from one host to the other only by a system
// call, written once over the small host calls each of the two defines.
// Only those two files include this header.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>

#include "platform/host_files.h"

// ---------------------------------------------------------------- the record
// The one process-level record of the program. A signal can end the run
// while an output file is being written, and its handler cannot be handed the
// assembly state; yet it must know which temporary files exist in order to
// remove them. So each temporary file is entered here while it is written and
// taken out once it has been renamed or removed. The handler only reads the
// record and removes its paths, which is async-signal-safe.
struct PendingTemporary {
    volatile std::sig_atomic_t used;
    char path[HOST_PATH_SIZE];
};
extern PendingTemporary pendingTemporaries[MAX_TEMPORARIES_AT_ONCE];

// False when every slot is taken: the file is then not made, since a
// signal would leave it behind.
bool enterPending(const char* path);
void leavePending(const char* path);

// The handler of the signals that end the process: removes every temporary
// file of the record, then raises the signal again, whose default action is
// back in place by then (SA_RESETHAND on POSIX; Windows resets it before
// every handler), so that it ends the program as it would have without us.
extern "C" void removePendingTemporaries(int signalNumber);

// Enters the temporary file just made under the name `temporary`, open on
// `descriptor`, in the record and opens it for writing. When that fails the
// file is closed and removed, `temporary` is left empty and `why` says why.
std::FILE* openPendingTemporary(int descriptor, char* temporary, OpenFailure& why);

// ---------------------------------------------------------------- host calls
// Each host file defines these over its own system's calls.

// Fills `stamp` from a file that is open; false when the system cannot.
bool stampOfOpenFile(std::FILE* file, FileStamp& stamp);
// Removes the file `path` names. Async-signal-safe: the handler calls it.
void removeFile(const char* path);
// Renames `from` over `to`; false, with the errno-style reason in `error`,
// when it did not.
bool renameOver(const char* from, const char* to, int& error);
// A stream that writes to `descriptor` and owns it from then on; nullptr,
// with the reason in errno, when none can be made.
std::FILE* writingStream(int descriptor);
void closeDescriptor(int descriptor);

// ---------------------------------------------------------------- names

constexpr int MAX_LINK_HOPS = 40;        // as the systems' own SYMLOOP_MAX
constexpr int TEMPORARY_BASE_KEPT = 64;  // characters of the name kept in a temporary name

// Copies `length` characters of `from` and a NUL to `out`, a HOST_PATH_SIZE
// buffer; false (ENAMETOOLONG in `why`) when they do not fit.
bool copyPath(char* out, const char* from, std::size_t length, OpenFailure& why);
// The length of the folder part of a path, its last separator included.
std::size_t folderLength(const char* path);
// "<folder>.<name>." in `out`, the start of a temporary name beside `target`,
// with `room` characters left for what makes it unique.
bool temporaryStem(const char* target, char* out, std::size_t room, OpenFailure& why);
// The folder a file yet to be made at `target` would be made in, to
// `folderPath` (a HOST_PATH_SIZE buffer): "." for a name without one.
// Returns the length of the folder part of `target`, as folderLength.
std::size_t newFileFolder(const char* target, char* folderPath);

bool sameFile(const FileStamp& a, const FileStamp& b);

// The name part of a PlaceIdentity: never 0, which marks an existing file.
// `foldCase` for a host whose names ignore case.
std::uint64_t nameHash(const char* name, bool foldCase);

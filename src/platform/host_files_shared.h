// What the host files (host_files_posix.cpp, host_files_windows.cpp) share:
// the process's record of the temporary files being written, which a
// signal handler reads, and the rules for the temporary name beside a target.
// Only those two files include this header.
#pragma once

#include <csignal>
#include <cstddef>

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

bool sameFile(const FileStamp& a, const FileStamp& b);

// The name part of a PlaceIdentity: never 0, which marks an existing file.
// `foldCase` for a host whose names ignore case.
std::uint64_t nameHash(const char* name, bool foldCase);

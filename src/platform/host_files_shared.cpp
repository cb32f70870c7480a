#include "platform/host_files_shared.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/host.h"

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
            pending.used = 0;
            return;
        }
    }
}

bool copyPath(char* out, const char* from, std::size_t length, OpenFailure& why) {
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

bool sameFile(const FileStamp& a, const FileStamp& b) {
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
    return hash | 1u;
}

// The private temporary directory a fuzz target runs in, and how a target
// says that a promise was broken. The process makes the directory its
// current directory on the first input; the files a run leaves there are
// removed when a promise breaks and when the process ends, and the
// directory with them. One sandbox per process, as one target per process.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

struct SandboxRecord {
    const char* target;         // the name a report starts with
    const char* const* files;   // what a run may leave in the directory
    int fileCount;
    std::string path;
    std::string startingDirectory;  // where crash reports with relative names go
};

inline SandboxRecord& sandbox() {
    static SandboxRecord record;
    return record;
}

inline void removeSandbox() {
    SandboxRecord& box = sandbox();
    if (box.path.empty()) return;
    for (int i = 0; i < box.fileCount; ++i) unlink(box.files[i]);
    if (chdir(box.startingDirectory.c_str()) == 0 || chdir("/") == 0) rmdir(box.path.c_str());
    box.path.clear();
}

// The fuzzer keeps the input that led here; the directory goes all the same.
[[noreturn]] inline void broken(const char* promise) {
    std::fprintf(stderr, "%s: %s\n", sandbox().target, promise);
    removeSandbox();
    std::abort();
}

inline void check(bool kept, const char* promise) {
    if (!kept) broken(promise);
}

// Makes a fresh directory under the system's temporary directory and goes
// there; `files` (count of them) are the names a run may leave behind.
template <int N>
void enterSandbox(const char* target, const char* const (&files)[N]) {
    SandboxRecord& box = sandbox();
    box.target = target;
    box.files = files;
    box.fileCount = N;
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(target) + "-XXXXXX")).string();
    char here[4096];
    char* made = mkdtemp(pattern.data());
    if (getcwd(here, sizeof here) == nullptr || made == nullptr || chdir(made) != 0) {
        broken("cannot set up the temporary directory");
    }
    box.startingDirectory = here;
    box.path = made;
    std::atexit(removeSandbox);
}

}  // namespace fuzz

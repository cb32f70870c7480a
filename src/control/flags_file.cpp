#include "control/flags_file.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"

namespace {

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAbsolute(const char* path) {
    if (isPathSeparator(path[0])) return true;
    // A drive letter only where the backslash separates too: on Windows.
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    return letter && path[1] == ':' && isPathSeparator('\\');
}

// The length of the folder part of `path`, with its separator.
int folderLength(const char* path) {
    int length = 0;
    for (int i = 0; path[i] != '\0'; ++i) {
        if (isPathSeparator(path[i])) length = i + 1;
    }
    return length;
}

bool fail(ExpandedArguments& out, ArgumentsProblem problem) {
    if (out.problem == ARGUMENTS_FINE) out.problem = problem;
    return false;
}

bool putByte(ExpandedArguments& out, char c) {
    if (out.used >= EXPANDED_ARGUMENT_BYTES) return fail(out, ARGUMENTS_TOO_LONG);
    out.bytes[out.used++] = c;
    return true;
}

bool putText(ExpandedArguments& out, const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (!putByte(out, text[i])) return false;
    }
    return true;
}

bool startArgument(ExpandedArguments& out, ArgumentPlace place) {
    if (out.count >= MAX_EXPANDED_ARGUMENTS) return fail(out, ARGUMENTS_TOO_MANY);
    out.arguments[out.count] = out.bytes + out.used;
    out.places[out.count] = place;
    return true;
}

bool addArgument(ExpandedArguments& out, const char* text, ArgumentPlace place, int depth);

// Reads one file's arguments as gcc's buildargv splits them. Each finished
// argument goes through addArgument, so an @FILE in it is expanded in turn.
bool readArgumentFile(ExpandedArguments& out, std::FILE* file, int fileIndex, int depth) {
    // A relative -I folder in the file is the file's: its folder goes first.
    const char* path = out.files[fileIndex];
    const int folder = folderLength(path);
    bool includeFolderNext = false;  // the previous argument was a lone -I
    int line = 1;
    int c = std::getc(file);
    for (;;) {
        while (c != EOF && isBlank(c)) {
            if (c == '\n') ++line;
            c = std::getc(file);
        }
        if (c == EOF) return !std::ferror(file);
        char text[HOST_PATH_SIZE * 2];  // one argument, before it is placed
        int length = 0;
        const int start = line;
        bool singleQuote = false, doubleQuote = false, backslash = false;
        for (; c != EOF; c = std::getc(file)) {
            if (isBlank(c) && !singleQuote && !doubleQuote && !backslash) break;
            if (c == '\n') ++line;
            char kept = 0;
            bool keep = false;
            if (backslash) {
                backslash = false;
                keep = true;
            } else if (c == '\\') {
                backslash = true;
            } else if (singleQuote) {
                if (c == '\'') singleQuote = false; else keep = true;
            } else if (doubleQuote) {
                if (c == '"') doubleQuote = false; else keep = true;
            } else if (c == '\'') {
                singleQuote = true;
            } else if (c == '"') {
                doubleQuote = true;
            } else {
                keep = true;
            }
            kept = static_cast<char>(c);
            if (!keep) continue;
            if (length + 1 >= static_cast<int>(sizeof text)) return fail(out, ARGUMENTS_TOO_LONG);
            text[length++] = kept;
        }
        text[length] = '\0';
        const ArgumentPlace place{static_cast<std::int16_t>(fileIndex), start};
        const char* dir = nullptr;  // a relative include folder in the argument
        if (includeFolderNext) {
            dir = text;
        } else if (std::strncmp(text, "-I", 2) == 0 && text[2] != '\0') {
            dir = text + 2;
        }
        includeFolderNext = std::strcmp(text, "-I") == 0;
        if (dir != nullptr && folder > 0 && !isAbsolute(dir)) {
            if (!startArgument(out, place)) return false;
            if (!putText(out, text, static_cast<int>(dir - text)) || !putText(out, path, folder) ||
                !putText(out, dir, static_cast<int>(std::strlen(dir))) || !putByte(out, '\0')) {
                return false;
            }
            ++out.count;
        } else if (!addArgument(out, text, place, depth)) {
            return false;
        }
    }
}

// Adds one argument, or the arguments of the file an @FILE names when that
// file can be read; anything else stays the literal argument, as in gcc.
bool addArgument(ExpandedArguments& out, const char* text, ArgumentPlace place, int depth) {
    if (text[0] == '@' && isRegularFile(text + 1)) {
        FileStamp stamp{};
        OpenFailure why{};
        std::FILE* file = openRegularFile(text + 1, stamp, why);
        if (file != nullptr) {
            if (depth >= MAX_ARGUMENT_FILE_DEPTH) {
                std::fclose(file);
                return fail(out, ARGUMENTS_TOO_DEEP);
            }
            if (out.fileCount >= MAX_ARGUMENT_FILES) {
                std::fclose(file);
                return fail(out, ARGUMENTS_TOO_MANY_FILES);
            }
            const int index = out.fileCount++;
            std::snprintf(out.files[index], HOST_PATH_SIZE, "%s", text + 1);
            out.fromFiles = true;
            bool read = readArgumentFile(out, file, index, depth + 1);
            std::fclose(file);
            // A file that fails while read is one that cannot be read.
            if (read || out.problem != ARGUMENTS_FINE) return read;
        }
    }
    if (!startArgument(out, place)) return false;
    if (!putText(out, text, static_cast<int>(std::strlen(text))) || !putByte(out, '\0')) return false;
    ++out.count;
    return true;
}

void clear(ExpandedArguments& out) {
    out.count = 0;
    out.used = 0;
    out.fileCount = 0;
    out.problem = ARGUMENTS_FINE;
    out.fromFiles = false;
}

}  // namespace

bool expandArguments(int argc, char** argv, ExpandedArguments& out) {
    bool any = false;
    for (int i = 1; i < argc && !any; ++i) any = argv[i][0] == '@';
    if (!any) return false;
    clear(out);
    for (int i = 0; i < argc; ++i) {
        if (!addArgument(out, argv[i], ArgumentPlace{-1, 0}, i == 0 ? MAX_ARGUMENT_FILE_DEPTH : 0)) break;
    }
    out.arguments[out.count] = nullptr;
    return true;
}

bool findFlagsFile(const char* documentPath, ExpandedArguments& out) {
    clear(out);
    out.arguments[0] = nullptr;
    char name[HOST_PATH_SIZE + 1] = "@";
    int folder = folderLength(documentPath);
    for (;;) {
        if (folder + static_cast<int>(sizeof FLAGS_FILE_NAME) >= HOST_PATH_SIZE) return false;
        std::memcpy(name + 1, documentPath, folder);
        std::memcpy(name + 1 + folder, FLAGS_FILE_NAME, sizeof FLAGS_FILE_NAME);
        if (isRegularFile(name + 1)) break;
        // The folder above: drop the last component, separators and all.
        if (folder == 0) return false;
        int end = folder;
        while (end > 0 && isPathSeparator(documentPath[end - 1])) --end;
        if (end == 0) return false;  // the root
        int above = 0;
        for (int i = 0; i < end; ++i) {
            if (isPathSeparator(documentPath[i])) above = i + 1;
        }
        const char* last = documentPath + above;
        // A relative path names no folder above its first component.
        if (std::strncmp(last, "..", end - above) == 0 || (end - above == 1 && *last == '.')) {
            return false;
        }
        folder = above;
    }
    addArgument(out, name, ArgumentPlace{-1, 0}, 0);
    out.arguments[out.count] = nullptr;
    return out.fileCount > 0;
}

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

bool placeArgument(ExpandedArguments& out, int start, ArgumentPlace place) {
    if (out.count >= MAX_EXPANDED_ARGUMENTS) return fail(out, ARGUMENTS_TOO_MANY);
    out.arguments[out.count] = out.bytes + start;
    out.places[out.count] = place;
    ++out.count;
    return true;
}

bool expandOrKeep(ExpandedArguments& out, int start, ArgumentPlace place, int depth);

// Reads one file's arguments as gcc's buildargv splits them, each straight
// into the pool; each finished one goes through expandOrKeep, so that an
// @FILE in it is read in turn.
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
        const int start = out.used;
        const ArgumentPlace place{static_cast<std::int16_t>(fileIndex), line};
        bool singleQuote = false, doubleQuote = false, backslash = false;
        for (; c != EOF; c = std::getc(file)) {
            if (isBlank(c) && !singleQuote && !doubleQuote && !backslash) break;
            if (c == '\n') ++line;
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
            if (keep && !putByte(out, static_cast<char>(c))) return false;
        }
        if (!putByte(out, '\0')) return false;
        char* text = out.bytes + start;
        char* dir = nullptr;  // an include folder in the argument
        if (includeFolderNext) {
            dir = text;
        } else if (std::strncmp(text, "-I", 2) == 0 && text[2] != '\0') {
            dir = text + 2;
        }
        includeFolderNext = std::strcmp(text, "-I") == 0;
        if (dir != nullptr && folder > 0 && !isAbsolute(dir)) {
            if (EXPANDED_ARGUMENT_BYTES - out.used < folder) return fail(out, ARGUMENTS_TOO_LONG);
            std::memmove(dir + folder, dir, static_cast<std::size_t>(out.bytes + out.used - dir));
            std::memcpy(dir, path, static_cast<std::size_t>(folder));
            out.used += folder;
            if (!placeArgument(out, start, place)) return false;
        } else if (!expandOrKeep(out, start, place, depth)) {
            return false;
        }
    }
}

// Keeps the argument at `start` of the pool, or puts in its place the
// arguments of the file an @FILE names when that file can be read; anything
// else stays the literal argument, as in gcc.
bool expandOrKeep(ExpandedArguments& out, int start, ArgumentPlace place, int depth) {
    const char* text = out.bytes + start;
    const int length = out.used - 1 - start;
    if (text[0] != '@' || length > HOST_PATH_SIZE || !isRegularFile(text + 1)) {
        return placeArgument(out, start, place);
    }
    FileStamp stamp{};
    OpenFailure why{};
    std::FILE* file = openRegularFile(text + 1, stamp, why);
    if (file == nullptr) return placeArgument(out, start, place);
    if (depth >= MAX_ARGUMENT_FILE_DEPTH || out.fileCount >= MAX_ARGUMENT_FILES) {
        std::fclose(file);
        return fail(out, depth >= MAX_ARGUMENT_FILE_DEPTH ? ARGUMENTS_TOO_DEEP : ARGUMENTS_TOO_MANY_FILES);
    }
    const int index = out.fileCount++;
    std::memcpy(out.files[index], text + 1, static_cast<std::size_t>(length));  // with its NUL
    const int count = out.count;
    out.used = start;  // the name gives way to the file's arguments
    bool read = readArgumentFile(out, file, index, depth + 1);
    std::fclose(file);
    if (read || out.problem != ARGUMENTS_FINE) return read;
    // A file that fails while it is read is one that cannot be read.
    out.count = count;
    out.used = start;
    return putText(out, "@", 1) && putText(out, out.files[index], length) && placeArgument(out, start, place);
}

// Copies `text` into the pool and keeps or expands it.
bool addArgument(ExpandedArguments& out, const char* text, ArgumentPlace place, int depth) {
    const int start = out.used;
    return putText(out, text, static_cast<int>(std::strlen(text)) + 1) && expandOrKeep(out, start, place, depth);
}

void clear(ExpandedArguments& out) {
    out.count = 0;
    out.used = 0;
    out.fileCount = 0;
    out.problem = ARGUMENTS_FINE;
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

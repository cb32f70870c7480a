#include <unistd.h>
// The host of the browser page: the WebAssembly module, whose files are
// those of emscripten's in-memory file system, reached through the POSIX
// calls of host_files_posix.cpp and spelled as host_paths_posix.cpp spells
// them. Two answers differ from a POSIX host's:
// - No stream is a terminal: a page has none. (emscripten's isatty says
//   yes for its own standard streams, and for pipes under node, and the
//   echo would then show control characters as ^@.)
// - A new file's mode is not taken from the umask, which starts at 0777
//   there: every output would be created with mode 0000, and the next run
//   could not replace it.
#include "platform/host.h"

bool isTerminal(std::FILE*) { return false; }

unsigned newFileMode() { return 0644; }

// emscripten's streams have no text mode.
void useBinaryStandardStreams() {}
void useBinaryStandardInput() {}

std::FILE* openNullDevice(const char* mode) { return std::fopen("/dev/null", mode); }

bool currentFolder(char* out, int capacity) { return capacity > 0 && getcwd(out, static_cast<std::size_t>(capacity)) != nullptr; }

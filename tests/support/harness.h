// Test harness: temporary directories, file bytes, and runs of the assembler,
// either as the real binary in a child process (what users see) or in this
// process on a fresh state (where a run cannot be arranged from outside).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct AssemblyState;

namespace harness {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);

struct RunResult {
    int status = -1;   // exit status, or 128 + signal number
    std::string out;   // standard output bytes
    std::string err;   // standard error bytes
    std::string unreadInput;  // what the run left of standard input (runInProcess only)
};

struct RunOptions {
    std::string stdoutPath;    // when set, standard output goes to this file instead
    bool closedStdin = false;  // start with standard input closed
    std::vector<std::string> arguments;  // command-line arguments after the program name
};

// Runs the orvexasm binary in `dir` with `input` on standard input.
RunResult runBinary(const std::filesystem::path& dir, const std::string& input,
                    const RunOptions& options = {});

// Runs one assembly in this process with the current directory set to `dir`
// for the run, on a fresh state.
RunResult runInProcess(const std::filesystem::path& dir, const std::string& input);

// The same run of the dialogue on `name`.asm in `dir` (the name typed, then
// end of input, so every pause returns at once), and the state it leaves:
// the words of the first pass, for the program-memory writers to be called on.
struct Assembly {
    RunResult run;
    std::unique_ptr<AssemblyState> state;
    Assembly();
    Assembly(Assembly&&) noexcept;
    Assembly& operator=(Assembly&&) noexcept;
    ~Assembly();
};
Assembly assembleInProcess(const std::filesystem::path& dir, const std::string& name);

// Writes the program-memory format `format` (a MemoryFormat) of `state` into
// `dir`/`name` plus the format's extension, with the writer of that format on
// a channel of its own, and returns the file's bytes; empty when the format
// was refused for the state's memory size.
std::string writeFormatFile(const AssemblyState& state, int format,
                            const std::filesystem::path& dir, const std::string& name,
                            const std::string& instance = "pgmram",
                            const std::string& hdlName = "prog_rom");

// Runs another program, found on PATH, in `dir` with `arguments` (the
// program's name first) and standard input empty.
RunResult runTool(const std::filesystem::path& dir, const std::vector<std::string>& arguments);
// The program's full path, or empty when no folder of PATH holds it.
std::filesystem::path findTool(const std::string& program);

// The console text of a run of a source named prog: banner, prompt, then
// whatever `body` holds (echo lines, messages, summary ...), then the exit
// prompt. Lines in `body` end with "\n" and are turned into CR LF.
std::string crlf(const std::string& text);
std::string consoleOf(const std::string& body);

// Pieces of what a run shows, in "\n" lines as consoleOf takes them.
// One echo line of the first pass: "n: text (length)".
std::string echo(int line, const std::string& text);
// One reported error with its pause: "*** message on line n!" and the prompt.
std::string errorPause(const std::string& message, int line);
// A whole listing, CR LF lines: title, summary, column header, the given
// rows ("\n" lines), the symbol header, entry 0 and the given symbol rows.
std::string listingOf(const std::string& summary, const std::string& rows,
                      const std::string& symbols = "");
// The lines of CR LF text without their line ends; a last line without one
// is kept as it is.
std::vector<std::string> crlfLines(const std::string& text);
std::string repeat(const std::string& text, int count);

// Where the built binary and the source tree are.
std::filesystem::path binaryPath();
std::filesystem::path sourceDir();

}  // namespace harness

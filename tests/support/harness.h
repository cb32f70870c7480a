// Test harness: temporary directories, file bytes, and runs of the assembler,
// either as the real binary in a child process (what users see) or in this
// process on a fresh state (where a run cannot be arranged from outside).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <functional>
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
// Everything a stream holds, from its start.
std::string readStream(std::FILE* file);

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
    // Writes that would make a file larger than this many bytes fail (with
    // EFBIG, as on a full disk), for the run's own files and its console
    // files alike; 0 for no limit.
    long fileSizeLimit = 0;
    int umask = -1;             // the run's umask, or -1 for this process's
    // Run as the unprivileged user 65534 when this process is root, which
    // permission bits do not stop; as this process's user otherwise.
    bool unprivileged = false;
    int deadlineSeconds = 0;    // SIGALRM ends a run that takes longer; 0 for none
};

// The user an unprivileged run has, when this process is root.
constexpr int UNPRIVILEGED_ID = 65534;

// Runs the orvexasm binary in `dir` with `input` on standard input.
RunResult runBinary(const std::filesystem::path& dir, const std::string& input,
                    const RunOptions& options = {});
// Runs the binary in `dir` on the command line with these arguments and
// nothing on standard input.
RunResult runWith(const std::filesystem::path& dir, std::vector<std::string> arguments);

// Runs the binary in `dir` with its console on pipes. The typed name goes in
// first; once the console shows the first pause, `atPause` runs while the
// assembler waits for Enter, and then standard input is closed, so that
// every later pause and the exit prompt return at once. Each read of the
// console waits at most `deadlineSeconds`: a run that stops writing (a
// missing flush, a hang) throws with the console it showed so far, and the
// child is killed, instead of running into the test's own timeout.
RunResult runWithPause(const std::filesystem::path& dir, const std::string& name,
                       const std::function<void()>& atPause, int deadlineSeconds = 20);

// Runs one assembly in this process with the current directory set to `dir`
// for the run, on a fresh state. `terminal` makes the console take its
// standard output and standard error for terminals.
RunResult runInProcess(const std::filesystem::path& dir, const std::string& input,
                       bool terminal = false);

// Runs one command line in this process with the current directory set to
// `dir` for the run, on a fresh state: for the cases where the platform's
// seam (host_files.h) stands in for another process.
RunResult runCommandLineInProcess(const std::filesystem::path& dir,
                                  const std::vector<std::string>& arguments);
// The same on a state of the caller's, as it stands: what a run leaves in
// the state (its diagnostics too) is the next run's to clear, as in a
// process that runs many.
RunResult runCommandLineOn(AssemblyState& state, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments);

// Runs the binary in `dir` with its standard output on a pseudo-terminal
// (raw, so that the bytes arrive as written) and `input` on standard input.
// With `standardError`, standard error is on the terminal and standard
// output goes to a file instead; `arguments` follow the program's name.
// NO_COLOR is not passed on, so that the terminal's colours do not depend on
// the tester's environment; `environment` ("NAME=VALUE") is added.
RunResult runOnTerminal(const std::filesystem::path& dir, const std::string& input,
                        int deadlineSeconds = 20, const std::vector<std::string>& arguments = {},
                        bool standardError = false, const std::vector<std::string>& environment = {});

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
// Whether this is CI's run (CI=true), where a real client that is missing
// fails its test instead of skipping it.
bool underCi();
// In a GoogleTest test: skips it when `program` is not installed; under
// CI=true that fails it.
#define REQUIRE_PROGRAM(program)                                                                   \
    do {                                                                                           \
        if (::harness::findTool(program).empty()) {                                                \
            if (::harness::underCi()) FAIL() << program << " is not installed (CI=true: .ci/run installs it)"; \
            GTEST_SKIP() << program << " is not installed";                                        \
        }                                                                                          \
    } while (0)

// Skips the test when `program` is not installed; under CI=true that fails
// it. In a test body (GoogleTest's FAIL and GTEST_SKIP return from it).
#define REQUIRE_PROGRAM(program)                                                             \
    do {                                                                                     \
        if (::harness::findTool(program).empty()) {                                          \
            if (::harness::underCi()) FAIL() << program << " is not installed (CI=true: .ci/run installs it)"; \
            GTEST_SKIP() << program << " is not installed";                                  \
        }                                                                                    \
    } while (0)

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
// A listing source row without its line end: the line number in 4 columns,
// then "AAAA: WWWW" or, for a negative address, 10 blanks, then the text.
std::string sourceRow(int line, const std::string& text, int address = -1, int word = 0);
// A continuation row: 5 blanks and the column of the second word.
std::string continuationRow(int address, int word);
// One INIT line of a block RAM file without its line end; `index` is the
// line index 0 to 63, written as two hex digits.
std::string initLine(const std::string& instance, int index, const std::string& data);
// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& dir);

// Where the built binary and the source tree are.
std::filesystem::path binaryPath();
std::filesystem::path sourceDir();

// The words of a test case's "; options:" line (tests/cases); none without one.
std::vector<std::string> caseOptions(const std::string& source);

}  // namespace harness

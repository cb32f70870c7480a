#include "support/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "control/command_line.h"
#include "control/dialogue.h"
#include "output/memory_formats.h"

namespace harness {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("orvexasm-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readStream(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    return bytes;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::filesystem::path binaryPath() { return ORVEXASM_BINARY; }
std::filesystem::path sourceDir() { return ORVEXASM_SOURCE_DIR; }

namespace {

// Runs `program` with `argv` in `dir`, standard input from `inPath` or
// closed, standard output to `outPath`, standard error to `errPath`.
int runChild(const std::filesystem::path& dir, const std::string& program,
             std::vector<std::string> argv, const std::filesystem::path* inPath,
             const std::filesystem::path& outPath, const std::filesystem::path& errPath,
             const RunOptions& options = {}) {
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (inPath == nullptr) {
            close(0);
        } else {
            int in = open(inPath->c_str(), O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0) _exit(126);
        }
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        if (options.fileSizeLimit > 0) {
            rlimit limit{};
            limit.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
            limit.rlim_max = static_cast<rlim_t>(options.fileSizeLimit);
            // Without SIGXFSZ ignored, the write would end the process
            // instead of failing.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
                _exit(126);
            }
        }
        if (options.umask >= 0) umask(static_cast<mode_t>(options.umask));
        if (options.unprivileged && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(UNPRIVILEGED_ID) != 0 ||
                setuid(UNPRIVILEGED_ID) != 0) {
                _exit(126);
            }
        }
        if (options.deadlineSeconds > 0) alarm(static_cast<unsigned>(options.deadlineSeconds));
        std::vector<char*> pointers;
        for (std::string& argument : argv) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        execv(program.c_str(), pointers.data());
        _exit(127);
    }
    int wstatus = 0;
    if (waitpid(child, &wstatus, 0) < 0) throw std::runtime_error("waitpid failed");
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;


// One run of the dialogue on `state`, with the current directory set to `dir`.
RunResult runDialogueOn(AssemblyState& state, const std::filesystem::path& dir,
                        const std::string& input, bool terminal = false) {
    FilePointer in(std::tmpfile()), out(std::tmpfile()), err(std::tmpfile());
    std::fwrite(input.data(), 1, input.size(), in.get());
    std::rewind(in.get());

    resetState(state, in.get(), out.get(), err.get());
    state.console.outIsTerminal = terminal;
    state.console.errIsTerminal = terminal;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    RunResult result;
    result.status = runDialogue(state);
    std::filesystem::current_path(previous);
    long position = std::ftell(in.get());
    if (position >= 0 && static_cast<std::size_t>(position) <= input.size()) {
        result.unreadInput = input.substr(static_cast<std::size_t>(position));
    }
    result.out = readStream(out.get());
    result.err = readStream(err.get());
    return result;
}

// The binary where an unprivileged run can reach it. The checkout may lie
// in a folder that only its owner may enter (a home of mode 0700), so such a
// run execs a copy in a folder of its own under the temporary directory.
const std::string& reachableBinary() {
    static TempDir folder;
    static const std::string copy = [] {
        auto target = folder / binaryPath().filename().string();
        std::filesystem::copy_file(binaryPath(), target);
        const auto everyoneMayRun = std::filesystem::perms(0755);
        std::filesystem::permissions(target, everyoneMayRun);
        std::filesystem::permissions(folder.path(), everyoneMayRun);
        return target.string();
    }();
    return copy;
}

}  // namespace

RunResult runWith(const std::filesystem::path& dir, std::vector<std::string> arguments) {
    RunOptions options;
    options.arguments = std::move(arguments);
    return runBinary(dir, "", options);
}

RunResult runBinary(const std::filesystem::path& dir, const std::string& input,
                    const RunOptions& options) {
    TempDir io;
    auto inPath = io / "stdin";
    auto outPath = options.stdoutPath.empty() ? io / "stdout" : std::filesystem::path(options.stdoutPath);
    auto errPath = io / "stderr";
    writeFile(inPath, input);

    std::string binary = options.unprivileged && geteuid() == 0 ? reachableBinary()
                                                                 : binaryPath().string();
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    RunResult result;
    result.status = runChild(dir, binary, argv, options.closedStdin ? nullptr : &inPath, outPath,
                             errPath, options);
    if (options.stdoutPath.empty()) result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

RunResult runWithPause(const std::filesystem::path& dir, const std::string& name,
                       const std::function<void()>& atPause, int deadlineSeconds) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    TempDir io;
    std::filesystem::path errPath = io / "stderr";
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(dir.c_str()) != 0 || err < 0 || dup2(toChild[0], 0) < 0 ||
            dup2(fromChild[1], 1) < 0 || dup2(err, 2) < 0) {
            _exit(126);
        }
        close(toChild[1]);
        close(fromChild[0]);
        std::string binary = binaryPath().string();
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // A write to a pipe whose reader is gone must fail, not end the test.
    signal(SIGPIPE, SIG_IGN);
    std::string typed = name + "\n";
    if (write(toChild[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        throw std::runtime_error("cannot type the name");
    }

    RunResult result;
    bool paused = false;
    bool inputOpen = true;
    char chunk[4096];
    for (;;) {
        pollfd console{fromChild[0], POLLIN, 0};
        int ready = poll(&console, 1, deadlineSeconds * 1000);
        if (ready == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(fromChild[0]);
            if (inputOpen) close(toChild[1]);
            throw std::runtime_error("the console showed nothing new for " +
                                     std::to_string(deadlineSeconds) + " s (" +
                                     (paused ? "after" : "before") +
                                     " the first pause); it showed: " + result.out);
        }
        ssize_t count = read(fromChild[0], chunk, sizeof chunk);
        if (count <= 0) break;
        result.out.append(chunk, static_cast<std::size_t>(count));
        if (!paused && result.out.find("Press ENTER to continue...") != std::string::npos) {
            paused = true;
            atPause();
            close(toChild[1]);
            inputOpen = false;
        }
    }
    if (inputOpen) close(toChild[1]);
    close(fromChild[0]);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.err = readFile(errPath);
    return result;
}

RunResult runOnTerminal(const std::filesystem::path& dir, const std::string& input,
                        int deadlineSeconds, const std::vector<std::string>& arguments,
                        bool standardError, const std::vector<std::string>& environment) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    std::string slaveName = ptsname(master);
    TempDir io;
    auto inPath = io / "stdin";
    auto errPath = io / "stderr";
    writeFile(inPath, input);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(master);
        setsid();
        int slave = open(slaveName.c_str(), O_RDWR);
        int in = open(inPath.c_str(), O_RDONLY);
        // The stream that is not on the terminal goes to a file.
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        termios mode{};
        if (slave < 0 || in < 0 || err < 0 || tcgetattr(slave, &mode) != 0) _exit(126);
        mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // no LF to CR LF on the way out
        if (tcsetattr(slave, TCSANOW, &mode) != 0 || chdir(dir.c_str()) != 0 ||
            dup2(in, 0) < 0 || dup2(slave, standardError ? 2 : 1) < 0 ||
            dup2(err, standardError ? 1 : 2) < 0) {
            _exit(126);
        }
        close(slave);
        unsetenv("NO_COLOR");
        std::vector<std::string> settings = environment;
        for (std::string& setting : settings) putenv(setting.data());
        std::string binary = binaryPath().string();
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{binary.data()};
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    char chunk[4096];
    for (;;) {
        pollfd terminal{master, POLLIN, 0};
        int ready = poll(&terminal, 1, deadlineSeconds * 1000);
        if (ready == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(master);
            throw std::runtime_error("the terminal showed nothing new for " +
                                     std::to_string(deadlineSeconds) + " s; it showed: " +
                                     result.out);
        }
        // Once the program has ended, reading the master fails (EIO).
        ssize_t count = read(master, chunk, sizeof chunk);
        if (count <= 0) break;
        result.out.append(chunk, static_cast<std::size_t>(count));
    }
    close(master);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.err = readFile(errPath);
    if (standardError) std::swap(result.out, result.err);
    return result;
}

RunResult runInProcess(const std::filesystem::path& dir, const std::string& input,
                       bool terminal) {
    auto state = std::make_unique<AssemblyState>();
    return runDialogueOn(*state, dir, input, terminal);
}

RunResult runCommandLineInProcess(const std::filesystem::path& dir,
                                  const std::vector<std::string>& arguments) {
    auto state = std::make_unique<AssemblyState>();
    return runCommandLineOn(*state, dir, arguments);
}

RunResult runCommandLineOn(AssemblyState& state, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments) {
    FilePointer in(std::tmpfile()), out(std::tmpfile()), err(std::tmpfile());
    std::vector<std::string> argv{"orvexasm"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    RunResult result;
    result.status = runCommandLine(state, static_cast<int>(argv.size()), pointers.data(),
                                   in.get(), out.get(), err.get());
    std::filesystem::current_path(previous);
    result.out = readStream(out.get());
    result.err = readStream(err.get());
    return result;
}

Assembly::Assembly() = default;
Assembly::Assembly(Assembly&&) noexcept = default;
Assembly& Assembly::operator=(Assembly&&) noexcept = default;
Assembly::~Assembly() = default;

Assembly assembleInProcess(const std::filesystem::path& dir, const std::string& name) {
    Assembly assembly;
    assembly.state = std::make_unique<AssemblyState>();
    assembly.run = runDialogueOn(*assembly.state, dir, name + "\n");
    return assembly;
}

std::string writeFormatFile(const AssemblyState& state, int format,
                            const std::filesystem::path& dir, const std::string& name,
                            const std::string& instance, const std::string& hdlName) {
    auto channel = std::make_unique<TextChannel>();
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const char* extension = MemoryFormatTable[format].extension;
    if (!createForWriting(*channel, name.c_str(), static_cast<int>(name.size()), extension)) {
        std::filesystem::current_path(previous);
        throw std::runtime_error("cannot create " + name + extension);
    }
    bool written = writeMemoryText(state, *channel, static_cast<MemoryFormat>(format),
                                   instance.c_str(), hdlName.c_str());
    closeChannel(*channel);
    std::filesystem::current_path(previous);
    std::filesystem::path file = dir / (name + extension);
    if (!written) {
        std::filesystem::remove(file);
        return "";
    }
    return readFile(file);
}

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

std::filesystem::path findTool(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

RunResult runTool(const std::filesystem::path& dir, const std::vector<std::string>& arguments) {
    std::filesystem::path program = findTool(arguments.at(0));
    if (program.empty()) throw std::runtime_error(arguments[0] + " is not on PATH");
    TempDir io;
    auto inPath = io / "stdin";
    auto outPath = io / "stdout";
    auto errPath = io / "stderr";
    writeFile(inPath, "");
    RunResult result;
    result.status = runChild(dir, program.string(), arguments, &inPath, outPath, errPath);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

std::string crlf(const std::string& text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

std::string echo(int line, const std::string& text) {
    return std::to_string(line) + ": " + text + " (" + std::to_string(text.size()) + ")\n";
}

std::string errorPause(const std::string& message, int line) {
    return "*** " + message + " on line " + std::to_string(line) + "!\nPress ENTER to continue...";
}

std::string listingOf(const std::string& summary, const std::string& rows,
                      const std::string& symbols) {
    return crlf("ORVEX Assembler v0.9  orvexasm " ORVEXASM_VERSION " program listing\n" + summary +
                "\n\nLine Addr  Inst Source\n" + rows +
                "\nSym  Type  Hex. Dec. Name\n  0: UNDEF 0000    0 \n" + symbols);
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

std::string sourceRow(int line, const std::string& text, int address, int word) {
    char start[32];
    if (address < 0) {
        std::snprintf(start, sizeof start, "%4d            ", line);
    } else {
        std::snprintf(start, sizeof start, "%4d %04X: %04X ", line, address & 0xFFFF,
                      word & 0xFFFF);
    }
    return start + text;
}

std::string continuationRow(int address, int word) {
    char text[32];
    std::snprintf(text, sizeof text, "     %04X: %04X", address & 0xFFFF, word & 0xFFFF);
    return text;
}

std::string initLine(const std::string& instance, int index, const std::string& data) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", index & 0xFF);
    return "INST \"" + instance + "\" INIT_" + hex + " = 256'h" + data + " ;";
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string consoleOf(const std::string& body) {
    return crlf("VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.\n") +
           "Enter source file name: C:\\" + crlf(body) + "Press ENTER to exit...";
}

std::vector<std::string> caseOptions(const std::string& source) {
    std::vector<std::string> options;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        if (line.rfind("; options:", 0) != 0) continue;
        std::size_t at = 10;
        while ((at = line.find_first_not_of(" \r", at)) != std::string::npos) {
            std::size_t stop = line.find_first_of(" \r", at);
            options.push_back(line.substr(at, stop == std::string::npos ? stop : stop - at));
            at = stop;
        }
        break;
    }
    return options;
}

}  // namespace harness

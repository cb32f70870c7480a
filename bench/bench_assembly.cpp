// One whole assembler run in this process on the largest legal source: the
// dialogue, the first pass, the listing and the block RAM file, each
// iteration on a freshly reset state, the console going to the null device.
//
// Beside it, on the state that one such run left: the listing written alone,
// each program-memory format written alone, and all of them at once, so that
// the cost of a format reads against the cost of the listing; and the
// disassembly of the block RAM file of that run, the largest image (4096
// words), read, decoded and written as text to the null device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "control/dialogue.h"
#include "control/lsp.h"
#include "disassembler/disassemble.h"
#include "largest_source.h"
#include "output/listing.h"
#include "output/memory_formats.h"

namespace {

AssemblyState state;  // static, like the program's own

void wholeRun(benchmark::State& bench) {
    namespace fs = std::filesystem;
    fs::path previous = fs::current_path();
    fs::path dir = fs::temp_directory_path() / ("orvexasm-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::current_path(dir);

    LargestSource source = makeLargestSource();
    std::FILE* file = std::fopen("prog.asm", "wb");
    std::fwrite(source.text.data(), 1, source.text.size(), file);
    std::fclose(file);

    // The answers: the name, then Enter at the exit prompt.
    std::FILE* in = std::tmpfile();
    std::fputs("prog\n\n", in);
    std::FILE* out = std::fopen("/dev/null", "wb");
    std::setvbuf(out, nullptr, _IONBF, 0);  // the console has a buffer of its own

    for (auto _ : bench) {
        std::rewind(in);
        resetState(state, in, out, stderr);
        int status = runDialogue(state);
        if (status != 0 || state.errorCount != 0 || state.symbols.symbolCount != source.symbols ||
            state.lineNumber != source.lines || state.paddr != source.words) {
            bench.SkipWithError("the largest source did not assemble cleanly");
            break;
        }
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(source.text.size()));
    bench.counters["lines"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * source.lines, benchmark::Counter::kIsRate);

    std::fclose(in);
    std::fclose(out);
    fs::current_path(previous);
    fs::remove_all(dir);
}

// The largest source assembled once in a directory of its own, which is the
// current directory while the benchmarks below run.
class AssembledSource {
public:
    AssembledSource() {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("orvexasm-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        LargestSource source = makeLargestSource();
        std::FILE* file = std::fopen("prog.asm", "wb");
        std::fwrite(source.text.data(), 1, source.text.size(), file);
        std::fclose(file);
        in_ = std::tmpfile();
        std::fputs("prog\n\n", in_);
        std::rewind(in_);
        out_ = std::fopen("/dev/null", "wb");
        resetState(state, in_, out_, stderr);
        ok_ = runDialogue(state) == 0 && state.errorCount == 0 && state.romsize == 4;
    }
    ~AssembledSource() {
        std::fclose(in_);
        std::fclose(out_);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
    std::FILE* in_;
    std::FILE* out_;
    bool ok_;
};

TextChannel formatChannel;  // static: it holds a buffer

void writeFormat(int format) {
    createForWriting(formatChannel, "formats", 7, MemoryFormatTable[format].extension);
    writeMemoryText(state, formatChannel, static_cast<MemoryFormat>(format), DEFAULT_INSTANCE,
                    "prog_rom");
    closeChannel(formatChannel);
}

void listingAlone(benchmark::State& bench) {
    AssembledSource source;
    if (!source.ok()) bench.SkipWithError("the largest source did not assemble cleanly");
    for (auto _ : bench) {
        // The listing reads the source that the first pass passed on, and
        // closes it: each round opens it again.
        if (!openPathForReading(state.rereadFile, "prog.asm")) {
            bench.SkipWithError("cannot open the source again");
            break;
        }
        writeListing(state, "prog.txt");
    }
}

void oneFormat(benchmark::State& bench) {
    AssembledSource source;
    if (!source.ok()) bench.SkipWithError("the largest source did not assemble cleanly");
    int format = static_cast<int>(bench.range(0));
    bench.SetLabel(MemoryFormatTable[format].name);
    for (auto _ : bench) writeFormat(format);
}

void allFormats(benchmark::State& bench) {
    AssembledSource source;
    if (!source.ok()) bench.SkipWithError("the largest source did not assemble cleanly");
    for (auto _ : bench) {
        for (int format = 0; format < MEMORY_FORMAT_COUNT; ++format) writeFormat(format);
    }
}

void disassembleLargestImage(benchmark::State& bench) {
    AssembledSource source;
    if (!source.ok() || !std::filesystem::exists("prog.ucf")) {
        bench.SkipWithError("the largest source did not assemble cleanly");
    }
    if (!createPathForWriting(formatChannel, "/dev/null")) bench.SkipWithError("no null device");
    for (auto _ : bench) {
        // The file is read on the state's rereadFile; the text goes to the null device.
        if (disassembleFile(state, "prog.ucf", nullptr, formatChannel, false) != 0) {
            bench.SkipWithError("the largest image did not disassemble");
            break;
        }
        flushChannel(formatChannel);
    }
    closeChannel(formatChannel);
}

// The language server on the largest source: from a didChange of its whole
// text to its publishDiagnostics written (to the null device), one edit an
// iteration after the initialize and the didOpen.
std::string jsonQuotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void serverEdit(benchmark::State& bench) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("orvexasm-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    LargestSource source = makeLargestSource();
    std::string uri = "file://" + (dir / "prog.asm").string();
    std::string text = jsonQuotedText(source.text);
    std::string initialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})";
    std::string open = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
                       R"(","languageId":"orvexasm","version":1,"text":)" + text + "}}}";
    std::string change = R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                         uri + R"(","version":2},"contentChanges":[{"text":)" + text + "}]}}";
    std::FILE* out = std::fopen("/dev/null", "wb");
    startLanguageServer(out, stderr);
    serveMessage(state, initialize.data(), static_cast<std::int64_t>(initialize.size()));
    serveMessage(state, open.data(), static_cast<std::int64_t>(open.size()));
    for (auto _ : bench) {
        serveMessage(state, change.data(), static_cast<std::int64_t>(change.size()));
        if (state.errorCount != 0 || state.lineNumber != source.lines) {
            bench.SkipWithError("the largest source did not assemble cleanly in the server");
            break;
        }
    }
    endLanguageServer();
    std::fclose(out);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(serverEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond);
BENCHMARK(listingAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneFormat)->DenseRange(0, MEMORY_FORMAT_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(allFormats)->Unit(benchmark::kMicrosecond);
BENCHMARK(disassembleLargestImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// In this process, on the largest legal source: one whole assembler run (the
// dialogue, the first pass, the listing and the block RAM file), each
// iteration on a freshly reset state, the console going to the null device;
// and the disassembly of the block RAM file that run writes, the largest
// image (4096 words), read, decoded and written as text to the null device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "control/dialogue.h"
#include "disassembler/disassemble.h"
#include "largest_source.h"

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
        int status = runAssembler(state);
        if (status != 0 || state.errorCount != 0 || state.symbolCount != source.symbols ||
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

void disassembleLargestImage(benchmark::State& bench) {
    namespace fs = std::filesystem;
    fs::path previous = fs::current_path();
    fs::path dir = fs::temp_directory_path() / ("orvexasm-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::current_path(dir);

    LargestSource source = makeLargestSource();
    std::FILE* file = std::fopen("prog.asm", "wb");
    std::fwrite(source.text.data(), 1, source.text.size(), file);
    std::fclose(file);
    std::FILE* in = std::tmpfile();
    std::fputs("prog\n\n", in);
    std::rewind(in);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    resetState(state, in, sink, stderr);
    if (runAssembler(state) != 0 || state.errorCount != 0 || !fs::exists("prog.ucf")) {
        bench.SkipWithError("the largest source did not assemble cleanly");
    }

    resetState(state, in, sink, stderr);
    if (!createPathForWriting(state.workFile, "/dev/null")) bench.SkipWithError("no null device");
    for (auto _ : bench) {
        if (disassembleFile(state, "prog.ucf", nullptr, state.workFile, false) != 0) {
            bench.SkipWithError("the largest image did not disassemble");
            break;
        }
        flushChannel(state.workFile);
    }
    closeChannel(state.workFile);
    bench.counters["words"] = benchmark::Counter(static_cast<double>(bench.iterations()) * IMAGE_SIZE,
                                                 benchmark::Counter::kIsRate);

    std::fclose(in);
    std::fclose(sink);
    fs::current_path(previous);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond);
BENCHMARK(disassembleLargestImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

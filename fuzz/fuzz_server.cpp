// The fuzz target of the language server: each input is a whole session on
// the server's standard input (frames, their JSON, the edits they make), run
// in this process on one state, as `orvexasm --lsp` runs it.
//
// Besides the sanitizers, the target checks what the server must always
// give: an exit status of 0 or 1, and on standard output nothing but whole
// frames, each one JSON value the server's own reader takes. A broken
// promise aborts, so the fuzzer keeps the input as a finding.
//
// Built twice like fuzz_assembly.cpp: with libFuzzer, and with
// replay_main.cpp as a plain program that runs every file it is given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "control/lsp.h"
#include "protocol/json.h"

namespace {

AssemblyState state;  // a few hundred kilobytes: static, not on the stack
JsonDocument json;

[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "fuzz_server: %s\n", promise);
    std::abort();
}

std::string contentOf(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[1 << 14];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (in == nullptr || out == nullptr || err == nullptr) broken("no temporary file");
    std::fwrite(data, 1, size, in);
    std::rewind(in);
    int status = runLanguageServer(state, in, out, err);
    if (status != 0 && status != 1) broken("an exit status other than 0 and 1");
    std::string written = contentOf(out);
    std::size_t at = 0;
    while (at < written.size()) {
        const char* header = "Content-Length: ";
        if (written.compare(at, std::strlen(header), header) != 0) broken("standard output holds no frame");
        std::size_t end = written.find("\r\n\r\n", at);
        if (end == std::string::npos) broken("a frame's header is cut");
        std::size_t length = std::strtoul(written.c_str() + at + std::strlen(header), nullptr, 10);
        if (end + 4 + length > written.size()) broken("a frame is cut");
        if (!parseJson(json, written.data() + end + 4, static_cast<std::int32_t>(length))) {
            broken("a frame holds no JSON the reader takes");
        }
        at = end + 4 + length;
    }
    for (std::FILE* stream : {in, out, err}) std::fclose(stream);
    return 0;
}

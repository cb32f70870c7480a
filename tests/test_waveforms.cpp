// The hardware side of a program: the names a waveform viewer shows for the
// program counter and the instruction bus, and the program swapped into a
// placed iCE40 bitstream.
//
// --decode is driven through pipes as GTKWave drives a translate filter
// process, one line in and its answer read before the next goes in, and
// every answer is what -d makes of the same word. The --pc-filter file is
// checked byte for byte and under the rules every output follows. In the
// suites *RealClient (ctest label real_client): GTKWave itself under Xvfb
// with both filters on traces of an Icarus run of the ROM, and the iCE40
// example built once with Yosys, nextpnr and IceStorm, two programs swapped
// in and each bitstream read back. A missing program skips its test, except
// under CI=true, where it fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "isa/instruction_set.h"
#include "support/harness.h"
#include "support/program_reader.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

constexpr int ANSWER_TIMEOUT_MS = 10000;  // an answer that takes longer is none

// `orvexasm --decode` on two pipes.
class DecodeProcess {
public:
    DecodeProcess() {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            if (dup2(toChild[0], 0) < 0 || dup2(fromChild[1], 1) < 0) _exit(126);
            close(toChild[1]);
            close(fromChild[0]);
            std::string binary = binaryPath().string();
            execl(binary.c_str(), binary.c_str(), "--decode", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        signal(SIGPIPE, SIG_IGN);
        to_ = toChild[1];
        from_ = fromChild[0];
    }
    ~DecodeProcess() {
        if (to_ >= 0) close(to_);
        close(from_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    DecodeProcess(const DecodeProcess&) = delete;
    DecodeProcess& operator=(const DecodeProcess&) = delete;

    // Sends one line and waits for the one answer line, which must come
    // while nothing more is sent: a filter that buffered its output would
    // leave the viewer waiting.
    std::string ask(const std::string& line) {
        std::string bytes = line + "\n";
        if (write(to_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "<write failed>";
        return answer();
    }
    // Ends the input; the exit status.
    int finish() {
        close(to_);
        to_ = -1;
        char c;
        while (read(from_, &c, 1) == 1) pending_ += c;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& leftOver() const { return pending_; }

private:
    std::string answer() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_TIMEOUT_MS);
        for (;;) {
            std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{from_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return "<no answer within " + std::to_string(ANSWER_TIMEOUT_MS) + " ms>";
            }
            char chunk[256];
            ssize_t got = read(from_, chunk, sizeof chunk);
            if (got <= 0) return "<output ended>";
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string pending_;
};

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

bool isRelativeJump(const std::string& mnemonic) {
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (mnemonic == entry.name) return entry.format == F_RELATIVE;
    }
    return false;
}

// One statement of -d's text: its address, its words and the statement as
// --decode writes it, blanks between the fields made single.
struct TextStatement {
    int address;
    std::vector<unsigned> words;
    std::string statement;
};

std::vector<TextStatement> statementsOf(const std::string& text) {
    static const std::regex line("^(?:L[0-9A-F]{4}:)? *([A-Z0-9]+)(?: +([^;]*[^; ]))? *; ([0-9A-F]{4}):((?: [0-9A-F]{4})+)$");
    std::vector<TextStatement> statements;
    std::istringstream lines(text);
    std::string row;
    while (std::getline(lines, row)) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        std::smatch match;
        if (!std::regex_match(row, match, line)) continue;
        TextStatement statement{std::stoi(match[3], nullptr, 16), {}, match[1]};
        std::istringstream words(match[4]);
        std::string word;
        while (words >> word) statement.words.push_back(static_cast<unsigned>(std::stoul(word, nullptr, 16)));
        std::string operands = match[2];
        if (isRelativeJump(match[1])) {
            // -d names the target by its label; the word alone tells only
            // its distance from the jump.
            int distance = std::stoi(operands.substr(1), nullptr, 16) - statement.address;
            operands = distance == 0 ? "." : distance > 0 ? ".+" + std::to_string(distance) : ".-" + std::to_string(-distance);
        }
        if (!operands.empty()) statement.statement += " " + operands;
        statements.push_back(statement);
    }
    return statements;
}

// Words that stand for every kind of row, then random ones.
std::vector<unsigned> decodeWords() {
    std::vector<unsigned> words = {
        0x0000, 0x0123, 0x3FFF,          // CALL, up to the widest memory's last address
        0x4000, 0x40FF, 0x4100, 0x41FF,  // JMP: the longest reach forward and back, and to itself
        0x4BFE, 0x4C05, 0x4E00,          // the conditions that several mnemonics share
        0x5000, 0x5100, 0x6000, 0x6800, 0x68FF,  // RET, LOOP, MARK, REP 2 and 257? (a DW)
        0x8341, 0x9121,                  // LDL and LDH of different registers: no pair
        0xA123, 0xAC81, 0xB811, 0xD221, 0xD712, 0xE311, 0xEF11,
        0xFFFF, 0x7ABC, 0xC000,          // words no instruction makes
    };
    std::mt19937 random(20270104);
    for (int i = 0; i < 600; ++i) words.push_back(random() & 0xFFFF);
    return words;
}

// The hex image of `words` from $0100 on, in the widest memory (PRAM 0),
// as the disassembler reads every word the way --decode does.
void writeImageSource(const fs::path& file, const std::vector<unsigned>& words) {
    std::string source = "        PRAM 0\n        ORG $0100\n";
    for (unsigned word : words) source += "        DW $" + hex4(word) + "\n";
    writeFile(file, source);
}

}  // namespace

// Every word's answer comes before the next word is sent, and is the
// statement -d writes for it: the same mnemonic and operands, a jump's
// label as its distance, and the first word of a LOAD or LDA pair saying
// that it starts one.
TEST(DecodeFilter, AnswersEachWordAtOnceAsTheDisassemblerReadsIt) {
    TempDir dir;
    std::vector<unsigned> words = decodeWords();
    writeImageSource(dir / "words.asm", words);
    RunResult assembled = runWith(dir.path(), {"-f", "orx", "--no-listing", "words.asm"});
    ASSERT_EQ(assembled.status, 0) << assembled.err;
    RunResult text = runWith(dir.path(), {"-d", "words.orx"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<TextStatement> statements = statementsOf(text.out);
    DecodeProcess filter;
    std::size_t covered = 0;
    int pairs = 0;
    for (const TextStatement& statement : statements) {
        if (statement.address < 0x100) continue;  // the image's never-written words below
        std::string word = hex4(statement.words[0]);
        std::string answer = filter.ask(word);
        covered += statement.words.size();
        if (statement.words.size() == 2) {
            // LOAD R1, $1234 is LDL R1, $34 followed by LDH R1, $12.
            ++pairs;
            EXPECT_NE(answer.find(" ; may start "), std::string::npos) << word << ": " << answer;
            EXPECT_NE(answer.find(statement.statement.substr(0, statement.statement.find(' '))), std::string::npos)
                << word << ": " << answer;
            continue;
        }
        std::string shown = answer.substr(0, answer.find(" ; "));
        EXPECT_EQ(shown, statement.statement) << "the word " << word << " at " << hex4(statement.address);
        bool firstOfPair = (statement.words[0] & 0xF000) == 0x8000;
        EXPECT_EQ(answer.find(" ; may start LDA or LOAD") != std::string::npos, firstOfPair) << word << ": " << answer;
    }
    EXPECT_EQ(covered, words.size()) << "every word is one of -d's statements";
    EXPECT_GT(pairs, 0) << "the random words hold LOAD pairs";
    EXPECT_EQ(filter.finish(), 0);
    EXPECT_EQ(filter.leftOver(), "");
}

// What a trace shows besides a word: X and Z bits of a simulator, an empty
// value, anything else; each gets its one line, and the filter goes on.
TEST(DecodeFilter, AnswersEveryLineThatHoldsNoWord) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"xxxx", "X or Z bits: no instruction"},
        {"ZZZZ", "X or Z bits: no instruction"},
        {"4x1z", "X or Z bits: no instruction"},
        {"", ""},
        {"  4bfe\t", "JNZ .-1"},          // blanks around it, lower case
        {"004BFE", "JNZ .-1"},            // leading zeros
        {"12345", "not a 16-bit word in hex"},
        {"4B FE", "not a 16-bit word in hex"},
        {std::string(300, '0'), "not a 16-bit word in hex"},
        {"0004BFE" + std::string(200, ' '), "not a 16-bit word in hex"},  // cut, though blanks follow
        {"5000", "RET"},
    };
    DecodeProcess filter;
    for (const auto& c : cases) EXPECT_EQ(filter.ask(c.in), c.out) << "in: \"" << c.in << "\"";
    EXPECT_EQ(filter.finish(), 0);
}

// The session that docs/files.md shows is what the filter answers.
TEST(DecodeFilter, AnswersAsTheDocumentShows) {
    std::istringstream doc(readFile(sourceDir() / "docs" / "files.md"));
    std::string line;
    std::vector<std::string> words;
    while (std::getline(doc, line)) {
        const std::string start = "$ printf '";
        if (line.rfind(start, 0) != 0 || line.find("' | orvexasm --decode") == std::string::npos) continue;
        std::string list = line.substr(start.size(), line.find('\'', start.size()) - start.size());
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find("\\n", at);
            words.push_back(list.substr(at, end - at));
            at = end + 2;
        }
        break;
    }
    ASSERT_FALSE(words.empty()) << "no session of --decode in docs/files.md";
    DecodeProcess filter;
    for (const std::string& word : words) {
        ASSERT_TRUE(std::getline(doc, line));
        EXPECT_EQ(filter.ask(word), line) << word;
    }
    ASSERT_TRUE(std::getline(doc, line));
    EXPECT_EQ(line, "```") << "the session shows no more lines than words";
}

TEST(DecodeFilter, TakesNoFileAndNoOtherOption) {
    TempDir dir;
    writeFile(dir / "prog.asm", "        RET\n");
    const std::string refusal =
        "orvexasm: --decode reads words on standard input and takes no file and no other option\n"
        "Try 'orvexasm --help' for more information.\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--decode", "prog.asm"}, {"--decode", "-v"}, {"-d", "--decode", "prog.orx"}}) {
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, refusal);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prog.asm"});
}

// ---------------------------------------------------------------- the PC filter file

namespace {

const std::string FilterSource =
    "        PRAM 1\n"
    "start:  LOAD R1, $1234\n"
    "loop:   ADD  R1, R2\n"
    "        JNZ  loop\n"
    "        ORG  $0010\n"
    "sub:\n"
    "also:   RET\n"
    "        ORG  $0014\n"
    "        DW   7\n";

std::string filterHeader(int width) {
    return "# GTKWave translate filter of the program addresses, written by orvexasm " ORVEXASM_VERSION
           " for a " + std::to_string(width) + "-bit program counter shown in hex; do not edit\n";
}

}  // namespace

// Each address that holds a word, as a trace of the program counter's
// width shows it in hex; its label, or the label below and the distance,
// and the line. Addresses an ORG skipped have no line; two labels at one
// address show the first.
TEST(PcFilter, NamesEveryAddressOfTheProgramAsTheTraceShowsIt) {
    const struct {
        std::vector<std::string> options;
        std::string pram;
        std::string expected;
    } cases[] = {
        {{}, "1",
         filterHeader(10) + "000 start prog.asm:2\n001 start+1 prog.asm:2\n002 loop prog.asm:3\n"
                            "003 loop+1 prog.asm:4\n010 sub prog.asm:7\n014 sub+4 prog.asm:9\n"},
        {{"--pc-width=16"}, "1",
         filterHeader(16) + "0000 start prog.asm:2\n0001 start+1 prog.asm:2\n0002 loop prog.asm:3\n"
                            "0003 loop+1 prog.asm:4\n0010 sub prog.asm:7\n0014 sub+4 prog.asm:9\n"},
        {{}, "0",  // PRAM 0 reaches 16383: 14 bits
         filterHeader(14) + "0000 start prog.asm:2\n0001 start+1 prog.asm:2\n0002 loop prog.asm:3\n"
                            "0003 loop+1 prog.asm:4\n0010 sub prog.asm:7\n0014 sub+4 prog.asm:9\n"},
        {{"--pc-width=4"}, "4",  // what a 4-bit counter cannot reach is left out
         filterHeader(4) + "0 start prog.asm:2\n1 start+1 prog.asm:2\n2 loop prog.asm:3\n3 loop+1 prog.asm:4\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string source = FilterSource;
        source.replace(source.find("PRAM 1"), 6, "PRAM " + c.pram);
        writeFile(dir / "prog.asm", source);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.begin(), "--pc-filter");
        arguments.push_back("prog.asm");
        RunResult run = runWith(dir.path(), arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(dir / "prog.filter"), c.expected) << "PRAM " << c.pram;
    }
}

// Beside the program-memory file, or where FILE says; a file of the run
// like any other: refused over another, not written after errors (and an
// earlier one removed, but not a file of the user's), a target of -MD's
// rule, and asked for by name where none can be made.
TEST(PcFilter, FollowsTheRulesOfEveryOutput) {
    {
        TempDir dir;
        writeFile(dir / "prog.asm", FilterSource);
        fs::create_directory(dir / "out");
        RunResult run = runWith(dir.path(), {"-f", "mem", "-o", "out/rom.mem", "--pc-filter", "-MD", "prog.asm"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(namesIn(dir / "out"), (std::vector<std::string>{"rom.filter", "rom.mem"}));
        EXPECT_EQ(readFile(dir / "prog.d"), "prog.txt out/rom.mem out/rom.filter: prog.asm\n");
        run = runWith(dir.path(), {"--pc-filter=names.txt", "prog.asm"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(dir / "names.txt").substr(0, 12), "# GTKWave tr");
    }
    {
        // A source with errors: the file of an earlier run goes, with its
        // memory file; a user's file of that name stays.
        TempDir dir;
        writeFile(dir / "prog.asm", FilterSource);
        ASSERT_EQ(runWith(dir.path(), {"--pc-filter", "prog.asm"}).status, 0);
        writeFile(dir / "prog.asm", FilterSource + "        JMP  nowhere\n");
        RunResult run = runWith(dir.path(), {"--pc-filter", "prog.asm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"prog.asm", "prog.txt"}));
        writeFile(dir / "prog.filter", "00 Idle\n01 Run\n");
        run = runWith(dir.path(), {"--pc-filter", "prog.asm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(readFile(dir / "prog.filter"), "00 Idle\n01 Run\n");
        writeFile(dir / "prog.filter", filterHeader(10) + "000 start prog.asm:2\nnot a key\n");
        run = runWith(dir.path(), {"--pc-filter", "prog.asm"});
        EXPECT_EQ(readFile(dir / "prog.filter"), filterHeader(10) + "000 start prog.asm:2\nnot a key\n");
    }
    {
        TempDir dir;
        writeFile(dir / "prog.asm", FilterSource);
        RunResult run = runWith(dir.path(), {"--pc-filter=prog.txt", "prog.asm"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "orvexasm: 'prog.txt' (the listing of 'prog.asm') and 'prog.txt' (the PC filter file of "
                  "'prog.asm') are one file; nothing is written\n");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prog.asm"});
    }
    {
        TempDir dir;
        writeFile(dir / "prog.asm", FilterSource);
        const struct {
            std::vector<std::string> arguments;
            std::string message;
        } refusals[] = {
            {{"-f", "mem", "-o", "/dev/stdout", "--pc-filter", "prog.asm"},
             "no name for the PC filter file is made from '/dev/stdout', a device or a descriptor: give "
             "--pc-filter=FILE"},
            {{"--pc-filter=a.filter", "prog.asm", "prog.asm"}, "--pc-filter=FILE takes one source file only"},
            {{"--pc-width=0", "prog.asm"}, "not a width of the program counter in bits (1 to 16): 0"},
            {{"--pc-width=17", "prog.asm"}, "not a width of the program counter in bits (1 to 16): 17"},
            {{"--pc-width=1x", "prog.asm"}, "not a width of the program counter in bits (1 to 16): 1x"},
            {{"-d", "--pc-filter", "prog.orx"},
             "-d/--disassemble takes -o and --instance, not -f, -l, --module, --pc-filter or --pc-width"},
        };
        for (const auto& refusal : refusals) {
            RunResult run = runWith(dir.path(), refusal.arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "orvexasm: " + refusal.message + "\nTry 'orvexasm --help' for more information.\n");
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prog.asm"});
    }
}

// ---------------------------------------------------------------- real clients

namespace {

// The words of the listing, by address.
std::map<int, std::uint16_t> listingWords(const fs::path& listing) {
    program_reader::Listing read = program_reader::readListing(readFile(listing));
    EXPECT_EQ(read.fault, "");
    std::map<int, std::uint16_t> words;
    for (const program_reader::ListedWord& entry : read.words) words[entry.address] = entry.word;
    return words;
}

RunResult runOk(const fs::path& dir, const std::vector<std::string>& command) {
    RunResult result = runTool(dir, command);
    std::string line;
    for (const std::string& part : command) line += part + " ";
    EXPECT_EQ(result.status, 0) << line << "\n" << result.out << result.err;
    return result;
}

}  // namespace

// GTKWave under Xvfb on the VCD of an Icarus run of the Verilog ROM: the
// program counter's trace through the --pc-filter file, the instruction
// bus through --decode (in a script that logs what it is given and
// answers). At each cycle GTKWave shows the file's name of the address and
// the statement of the word, and the filter process was given the words in
// hex (X before the first read) and answered each.
TEST(GtkwaveRealClient, ShowsTheNamesOfBothFiltersOnTheTraces) {
    for (const char* program : {"iverilog", "vvp", "gtkwave", "xvfb-run", "timeout"}) REQUIRE_PROGRAM(program);
    TempDir dir;
    writeFile(dir / "prog.asm",
              "        PRAM 1\n"
              "start:  LOAD R1, $1234\n"
              "loop:   ADD  R1, R2\n"
              "        JNZ  loop\n"
              "        CALL sub\n"
              "        JMP  start\n"
              "sub:    RET\n");
    runOk(dir.path(), {binaryPath().string(), "-f", "verilog", "--pc-filter", "prog.asm"});
    writeFile(dir / "tb.v",
              "`timescale 1ns / 1ps\n"
              "module tb;\n"
              "    reg clk = 0;\n"
              "    reg [9:0] pc = 0;\n"
              "    wire [15:0] instr;\n"
              "    integer i;\n"
              "    prog rom (.clk(clk), .addr(pc), .data(instr));\n"
              "    initial begin\n"
              "        $dumpfile(\"run.vcd\");\n"
              "        $dumpvars(0, tb);\n"
              "        for (i = 0; i < 7; i = i + 1) begin\n"
              "            #5 clk = 1;\n"
              "            #5 clk = 0;\n"
              "            pc = pc + 1;\n"
              "        end\n"
              "        #10 $finish;\n"
              "    end\n"
              "endmodule\n");
    runOk(dir.path(), {"iverilog", "-o", "tb.vvp", "tb.v", "prog.v"});
    runOk(dir.path(), {"vvp", "-n", "tb.vvp"});
    writeFile(dir / "decode.sh",
              "#!/bin/sh\n"
              "tee -a given.log | '" + binaryPath().string() + "' --decode | tee -a answered.log\n");
    fs::permissions(dir / "decode.sh", fs::perms::owner_all);
    // Each cycle's values at its middle, after the read on the rising edge.
    std::string script =
        "gtkwave::addSignalsFromList [list tb.pc tb.instr]\n"
        "gtkwave::highlightSignalsFromList [list {tb.pc[9:0]}]\n"
        "gtkwave::installFileFilter [gtkwave::setCurrentTranslateFile [file normalize prog.filter]]\n"
        "gtkwave::unhighlightSignalsFromList [list {tb.pc[9:0]}]\n"
        "gtkwave::highlightSignalsFromList [list {tb.instr[15:0]}]\n"
        "gtkwave::installProcFilter [gtkwave::setCurrentTranslateProc [file normalize decode.sh]]\n"
        "for {set t 2000} {$t < 70000} {incr t 10000} {\n"
        "    gtkwave::setMarker [expr {$t + 6000}]\n"
        "    puts \"cycle pc=[gtkwave::getTraceValueAtMarkerFromName {tb.pc[9:0]}]"
        " instr=[gtkwave::getTraceValueAtMarkerFromName {tb.instr[15:0]}]\"\n"
        "}\n"
        "gtkwave::/File/Quit\n";
    writeFile(dir / "view.tcl", script);
    RunResult view = runOk(dir.path(), {"timeout", "60", "xvfb-run", "-a", "gtkwave", "-S", "view.tcl", "run.vcd"});
    std::vector<std::string> cycles;
    std::istringstream lines(view.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("cycle ", 0) == 0) cycles.push_back(line.substr(6));
    }
    const std::vector<std::string> expected = {
        "pc=start prog.asm:2 instr=LDL R1, $34 ; may start LDA or LOAD",
        "pc=start+1 prog.asm:2 instr=LDH R1, $12",
        "pc=loop prog.asm:3 instr=ADD R1, R2",
        "pc=loop+1 prog.asm:4 instr=JNZ .-1",
        "pc=loop+2 prog.asm:5 instr=CALL L0006",
        "pc=loop+3 prog.asm:6 instr=JMP .-5",
        "pc=sub prog.asm:7 instr=RET",
    };
    EXPECT_EQ(cycles, expected) << view.out << view.err;
    // The filter process saw the words as the trace holds them, and its
    // every answer is the one --decode gives on its own.
    std::vector<std::string> given;
    std::istringstream givenLines(readFile(dir / "given.log"));
    for (std::string line; std::getline(givenLines, line);) given.push_back(line);
    std::vector<std::string> answered;
    std::istringstream answeredLines(readFile(dir / "answered.log"));
    for (std::string line; std::getline(answeredLines, line);) answered.push_back(line);
    ASSERT_EQ(given.size(), answered.size());
    std::map<int, std::uint16_t> words = listingWords(dir / "prog.txt");
    for (const auto& [address, word] : words) {
        EXPECT_NE(std::find(given.begin(), given.end(), hex4(word)), given.end()) << "the word " << hex4(word);
    }
    DecodeProcess filter;
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(answered[i], filter.ask(given[i])) << given[i];
}

namespace {

// The iCE40 example, copied to a folder of its own, and made there.
class Ice40RealClient : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(sourceDir() / "examples" / "ice40", dir_.path(), fs::copy_options::recursive);
    }
    RunResult make(const std::vector<std::string>& targets) {
        std::vector<std::string> command = {"make", "-s", "ORVEXASM=" + binaryPath().string()};
        command.insert(command.end(), targets.begin(), targets.end());
        return runOk(dir_.path(), command);
    }
    // The words of the bitstream PROG.bin, read back: unpacked, turned into
    // a netlist and simulated at every address.
    std::vector<std::uint16_t> readBack(const std::string& program) {
        make({program + ".check"});
        std::vector<std::uint16_t> words;
        std::istringstream lines(readFile(dir_ / (program + ".words")));
        for (std::string line; std::getline(lines, line);) {
            words.push_back(static_cast<std::uint16_t>(std::stoul(line, nullptr, 16)));
        }
        return words;
    }
    // The 1024 words of the listing: never-written ones below the last
    // address read 8000, those above 0.
    std::vector<std::uint16_t> listed(const std::string& program) {
        program_reader::Listing listing = program_reader::readListing(readFile(dir_ / (program + ".txt")));
        EXPECT_EQ(listing.fault, "");
        std::vector<std::uint16_t> words(1024);
        for (int address = 0; address < 1024; ++address) {
            words[static_cast<std::size_t>(address)] = address < listing.instructions ? 0x8000 : 0;
        }
        for (const program_reader::ListedWord& entry : listing.words) {
            words[static_cast<std::size_t>(entry.address)] = entry.word;
        }
        return words;
    }
    TempDir dir_;
};

}  // namespace

// Built once; each program is `orvexasm -f mem` and icebram into the placed
// design (no second synthesis or place and route: rom.asc stays as it
// was), and each bitstream, read back, holds exactly the listing's words.
TEST_F(Ice40RealClient, SwapsTwoProgramsIntoOnePlacedDesign) {
    for (const char* program : {"make", "yosys", "nextpnr-ice40", "icebram", "icepack", "iceunpack",
                                "icebox_vlog", "iverilog", "vvp"}) {
        REQUIRE_PROGRAM(program);
    }
    make({"rom.asc"});
    auto placed = fs::last_write_time(dir_ / "rom.asc");
    std::string design = readFile(dir_ / "rom.asc");
    make({"count.bin", "chase.bin"});
    EXPECT_EQ(readFile(dir_ / "rom.asc"), design);
    EXPECT_EQ(fs::last_write_time(dir_ / "rom.asc"), placed);
    RunResult again = runTool(dir_.path(), {"make", "-q", "ORVEXASM=" + binaryPath().string(), "count.bin", "chase.bin"});
    EXPECT_EQ(again.status, 0) << "nothing left to make";
    std::vector<std::uint16_t> count = readBack("count");
    std::vector<std::uint16_t> chase = readBack("chase");
    EXPECT_EQ(count, listed("count"));
    EXPECT_EQ(chase, listed("chase"));
    EXPECT_NE(count, chase);
    // The .mem file is what icebram takes: as many lines as the placeholder.
    EXPECT_EQ(readFile(dir_ / "count.mem").size(), 1024u * 6);
}

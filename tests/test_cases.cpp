// The cases of tests/cases: small sources whose comments say what each line
// assembles to and what a run reports about it (tests/cases/README.md gives
// the syntax). One test reads every case and checks it in both modes, with
// the real binary: the dialogue's console byte for byte, the command line's
// diagnostics and exit status, the listing rows of the annotated lines, and
// the program-memory file, whose words must be the listing's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/program_reader.h"
#include "state/messages.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// The name every case is assembled under, so that diagnostics read alike.
constexpr char CASE_NAME[] = "prog";

enum AnnotationKind { WORDS, ERROR, WARNING, NOTE };

struct Annotation {
    AnnotationKind kind = WORDS;
    int column = 0;     // diagnostics: 0 for any column
    std::string file;   // diagnostics of an included file: its name (empty for the case itself)
    int line = 0;       // diagnostics elsewhere: the line (the annotation stands at the
                        // .INCLUDE or the call); 0 for the annotated line
    std::string text;   // diagnostics: the command line's message
    int address = -1;   // words: the first word's address, or -1 for any
    bool skipped = false;  // words: "= -", a row of a skipped branch
    std::vector<int> words;
};

struct CaseLine {
    std::string text;  // as the assembler reads it (no line end)
    std::vector<Annotation> annotations;
    std::vector<std::string> expanded;  // ";+" lines: the rows of a call's expansion
};

struct CaseFile {
    std::vector<CaseLine> lines;
    bool commandLineOnly = false;  // a case with "; options:" lines
    std::vector<std::string> options;
    std::optional<std::string> summary;
    std::vector<std::string> symbols;  // the symbol dump from entry 1, as "; symbol:" lines give it
    bool symbolsGiven = false;
    std::string fault;  // what is wrong with the case file itself
};

bool startsWith(const std::string& text, std::size_t at, const std::string& prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Where an annotation starts at `at` (just past a ';'): "=", or a kind
// followed by ':' or '@'.
bool annotationAt(const std::string& text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '=') return true;
    for (const char* kind : {"error", "warning", "note"}) {
        std::size_t end = at + std::string(kind).size();
        if (startsWith(text, at, kind) && end < text.size() &&
            (text[end] == ':' || text[end] == '@')) {
            return true;
        }
    }
    return false;
}

bool isHex(const std::string& text) {
    return text.size() == 4 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// One annotation's text, e.g. "= 0010: 41F7", "error@8: Missing comma".
std::optional<Annotation> parseAnnotation(const std::string& piece, std::string& fault) {
    Annotation result;
    std::string text = trimmed(piece);
    if (text[0] == '=') {
        std::vector<std::string> fields;
        std::size_t at = 1;
        while (true) {
            std::size_t start = text.find_first_not_of(' ', at);
            if (start == std::string::npos) break;
            std::size_t end = text.find(' ', start);
            fields.push_back(text.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            at = end;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string field = fields[i];
            if (i == 0 && field == "-") {
                result.skipped = true;
                continue;
            }
            if (i == 0 && field.size() == 5 && field[4] == ':' && isHex(field.substr(0, 4))) {
                result.address = std::stoi(field.substr(0, 4), nullptr, 16);
                continue;
            }
            if (!isHex(field)) {
                fault = "\"" + field + "\" is no word of four upper-case hex digits";
                return std::nullopt;
            }
            result.words.push_back(std::stoi(field, nullptr, 16));
        }
        return result;
    }
    std::size_t colon = text.find(':');
    std::string kind = text.substr(0, colon);
    std::size_t at = kind.find('@');
    static const std::regex elsewhere("(error|warning|note)@([^:]+):([0-9]+):([0-9]+):(.*)");
    std::smatch place;
    if (at != std::string::npos && !kind.empty() && at + 1 < kind.size() &&
        (kind[at + 1] < '0' || kind[at + 1] > '9') && std::regex_match(text, place, elsewhere)) {
        // "error@lib/a.inc:4:9: MESSAGE": a diagnostic of an included file;
        // "error@prog.asm:4:9:" one at line 4 of the case, made by a call
        // on the annotated line.
        result.kind = place[1] == "error" ? ERROR : place[1] == "warning" ? WARNING : NOTE;
        result.file = place[2] == std::string(CASE_NAME) + ".asm" ? "" : std::string(place[2]);
        result.line = std::stoi(place[3]);
        result.column = std::stoi(place[4]);
        result.text = trimmed(place[5]);
        return result;
    }
    if (at != std::string::npos) {
        std::string column = kind.substr(at + 1);
        if (column.empty() || column.find_first_not_of("0123456789") != std::string::npos) {
            fault = "\"" + kind + "\": a column is a decimal number";
            return std::nullopt;
        }
        result.column = std::stoi(column);
        kind = kind.substr(0, at);
    }
    result.kind = kind == "error" ? ERROR : kind == "warning" ? WARNING : NOTE;
    result.text = colon == std::string::npos ? "" : trimmed(text.substr(colon + 1));
    if (result.text.empty()) {
        fault = "\"" + text + "\" has no message";
        return std::nullopt;
    }
    return result;
}

// The annotations in `text` from `at` on, each starting at a ';'.
bool parseAnnotations(const std::string& text, std::size_t at, std::vector<Annotation>& into,
                      std::string& fault) {
    while (at < text.size()) {
        std::size_t next = at;
        do {
            next = text.find(';', next + 1);
        } while (next != std::string::npos && !annotationAt(text, next + 1));
        std::optional<Annotation> annotation =
            parseAnnotation(text.substr(at + 1, next == std::string::npos ? next : next - at - 1),
                            fault);
        if (!annotation) return false;
        into.push_back(*annotation);
        at = next == std::string::npos ? text.size() : next;
    }
    return true;
}

CaseFile parseCase(const std::string& bytes) {
    CaseFile result;
    std::size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        start = end + 1;
        ++number;
        CaseLine line;
        line.text = text;
        std::string fault;
        if (startsWith(text, 0, "; options:")) {
            result.commandLineOnly = true;
            std::string options = text.substr(10);
            std::size_t at = 0;
            while ((at = options.find_first_not_of(' ', at)) != std::string::npos) {
                std::size_t stop = options.find(' ', at);
                result.options.push_back(options.substr(at, stop == std::string::npos ? stop : stop - at));
                at = stop;
            }
        } else if (startsWith(text, 0, "; summary:")) {
            result.summary = trimmed(text.substr(10));
        } else if (startsWith(text, 0, "; symbol:")) {
            result.symbols.push_back(trimmed(text.substr(9)));
            result.symbolsGiven = true;
        } else if (startsWith(text, 0, ";^") || startsWith(text, 0, ";+")) {
            // The annotations, or an expanded row, of the nearest line above
            // that is not one of these.
            std::size_t target = result.lines.size();
            while (target > 0 && (startsWith(result.lines[target - 1].text, 0, ";^") ||
                                  startsWith(result.lines[target - 1].text, 0, ";+"))) {
                --target;
            }
            if (target == 0) {
                fault = "\"" + text.substr(0, 2) + "\" with no line above it";
            } else if (text[1] == '^') {
                parseAnnotations(";" + text.substr(2), 0, result.lines[target - 1].annotations, fault);
            } else if (text.size() < 4 || text[2] != ' ') {
                fault = "\";+\" is followed by one blank and the row";
            } else {
                result.lines[target - 1].expanded.push_back(text.substr(3));
            }
        } else {
            std::size_t at = text.find(';');
            while (at != std::string::npos && !annotationAt(text, at + 1)) at = text.find(';', at + 1);
            if (at != std::string::npos) parseAnnotations(text, at, line.annotations, fault);
        }
        if (!fault.empty() && result.fault.empty()) {
            result.fault = "line " + std::to_string(number) + ": " + fault;
        }
        result.lines.push_back(line);
    }
    for (std::size_t i = 0; i < result.lines.size() && result.fault.empty(); ++i) {
        const CaseLine& line = result.lines[i];
        bool words = std::any_of(line.annotations.begin(), line.annotations.end(),
                                 [](const Annotation& a) { return a.kind == WORDS; });
        if (!line.expanded.empty() && !words) {
            result.fault = "line " + std::to_string(i + 1) + ": \";+\" rows need a \"=\" on their call";
        }
    }
    return result;
}

// Resolution finds these after the last line: the dialogue prints them then,
// without a line number and without a pause.
bool isResolutionMessage(const std::string& message) {
    static const std::regex resolution(
        ".* is (undefined|too large|too far from the jump|beyond the program memory)"
        "|Undefined symbol '.*'|Circular definition of '.*'");
    return std::regex_match(message, resolution);
}

// The listing rows of the case's lines, each with the line it belongs to:
// a line's own row and its continuation rows, and after a call the rows of
// its expansion, numbered with the body lines' numbers and marked "+" ("-"
// when skipped). The case's own rows are numbered 1, 2, 3...: a skipped row
// with another number is an expansion's. The rows of included files belong
// to no line of the case.
std::vector<std::pair<std::size_t, std::string>> rowsOfTheCase(const std::string& listing) {
    std::vector<std::pair<std::size_t, std::string>> owned;
    std::vector<std::string> all = crlfLines(listing);
    std::size_t i = 0;
    while (i < all.size() && all[i] != "Line Addr  Inst Source") ++i;
    std::size_t current = 0;  // the case's line the rows belong to
    int depth = 0;            // of the included files
    for (++i; i < all.size() && !all[i].empty(); ++i) {
        const std::string& row = all[i];
        if (startsWith(row, 0, ">>> ") || startsWith(row, 0, "<<< ")) {
            depth += row[0] == '>' ? 1 : -1;
            continue;
        }
        if (depth > 0) continue;
        if (row.size() >= 5 && row.compare(0, 4, "    ") != 0) {
            std::size_t number = static_cast<std::size_t>(std::stoi(row.substr(0, 4)));
            bool expanded = row[4] == '+' || (row[4] == '-' && number != current + 1);
            if (!expanded) current = number;
        }
        owned.emplace_back(current, row);
    }
    return owned;
}

// The address of each line's first word in a listing, -1 for a line without
// one: resolution reports in the order of the addresses. A call's is its
// expansion's first.
std::vector<int> addressesOf(const std::string& listing, std::size_t lines) {
    std::vector<int> addresses(lines + 1, -1);
    for (const auto& [line, row] : rowsOfTheCase(listing)) {
        if (row.size() < 15 || row.compare(0, 4, "    ") == 0 || row[9] != ':') continue;
        if (line < addresses.size() && addresses[line] < 0) {
            addresses[line] = std::stoi(row.substr(5, 4), nullptr, 16);
        }
    }
    return addresses;
}

// The resolution messages of a case, each with its line, in address order.
struct Resolution {
    int address;
    int line;
    Annotation annotation;
};
std::vector<Resolution> resolutionOrder(const CaseFile& c, const std::string& listing) {
    std::vector<int> addresses = addressesOf(listing, c.lines.size());
    std::vector<Resolution> found;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        for (const Annotation& a : c.lines[i].annotations) {
            if (a.kind == ERROR && isResolutionMessage(a.text)) {
                found.push_back({addresses[i + 1], static_cast<int>(i) + 1, a});
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Resolution& a, const Resolution& b) { return a.address < b.address; });
    return found;
}

// The dialogue's text of a command-line message and the console line that
// follows its pause. The two modes word a message apart (the command line
// names the word and the value): the row of the message list whose
// command-line text matches, its "{name}"s standing for any text, gives the
// dialogue's. The command line gives the capacity message's addresses in
// parentheses where the dialogue prints the location counter, the memory's
// end and the selector on a line of their own. The location counter is left
// open (it is not the refused address when a two-word statement is
// refused); the rest follows from PRAM.
struct DialogueText {
    std::string message;
    std::string after;  // "*" for the location counter; empty for none
};
std::string dialogueMessageOf(const std::string& message) {
    static const std::regex special("[.^$|()\\[\\]*+?\\\\]");
    for (const MessageEntry& entry : MessageTable) {
        if (entry.dialogue == nullptr || entry.commandLine == nullptr) continue;
        if (message == entry.commandLine) return entry.dialogue;
    }
    for (const MessageEntry& entry : MessageTable) {
        if (entry.dialogue == nullptr || entry.commandLine == nullptr) continue;
        std::string pattern = std::regex_replace(std::string(entry.commandLine), special, "\\$&");
        pattern = std::regex_replace(pattern, std::regex("\\{[^}]*\\}"), ".*");
        if (std::regex_match(message, std::regex(pattern))) return entry.dialogue;
    }
    return message;
}

DialogueText dialogueTextOf(const std::string& message) {
    static const std::regex exhausted(
        "Program memory exhausted \\(address \\d+, memory ends at \\d+ with PRAM (\\d+)\\)");
    std::smatch match;
    if (std::regex_match(message, match, exhausted)) {
        int pram = std::stoi(match[1]);
        long maxaddr = pram == 0 ? 16383 : pram * 1024L - 1;
        return {"Program memory exhausted", " paddr = * maxaddr = " + std::to_string(maxaddr) +
                                                " romsize = " + std::to_string(pram) + "\n"};
    }
    return {dialogueMessageOf(message), ""};
}

int errorCountOf(const CaseFile& c, bool warningsAreErrors) {
    int count = 0;
    for (const CaseLine& line : c.lines) {
        for (const Annotation& a : line.annotations) {
            if (a.kind == ERROR || (a.kind == WARNING && warningsAreErrors)) ++count;
        }
    }
    return count;
}

// The listing rows of each source line: its own row, its continuation rows
// and those of its expansion.
std::vector<std::vector<std::string>> rowsByLine(const std::string& listing, std::size_t lines) {
    std::vector<std::vector<std::string>> rows(lines + 1);
    for (const auto& [line, row] : rowsOfTheCase(listing)) {
        if (line < rows.size()) rows[line].push_back(row);
    }
    return rows;
}

std::string hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// The rows a line with a words annotation must have in the listing, its
// expansion's after them. An open address is matched by the address the
// listing gives, which only the word count then ties down.
void expectRows(const CaseLine& line, int number, const Annotation& words,
                const std::vector<std::string>& rows) {
    SCOPED_TRACE("line " + std::to_string(number) + ": " + line.text);
    char lead[16];
    std::snprintf(lead, sizeof lead, "%4d", number);
    std::vector<std::string> expected;
    std::string text = line.text.substr(0, 132);
    if (words.words.empty()) {
        expected.push_back(std::string(lead) + (words.skipped ? "-" : " ") + "           " + text);
    } else {
        int address = words.address;
        if (address < 0 && !rows.empty() && rows[0].size() >= 9) {
            address = std::stoi(rows[0].substr(5, 4), nullptr, 16);
        }
        expected.push_back(std::string(lead) + " " + hex4(address) + ": " + hex4(words.words[0]) +
                           " " + text);
        for (std::size_t i = 1; i < words.words.size(); ++i) {
            expected.push_back("     " + hex4(address + static_cast<int>(i)) + ": " +
                               hex4(words.words[i]));
        }
    }
    expected.insert(expected.end(), line.expanded.begin(), line.expanded.end());
    EXPECT_EQ(rows, expected);
}

struct CaseRun {
    RunResult result;
    std::string listing;
    std::vector<std::string> files;  // every name the run left, the source and its inputs aside
    std::vector<std::string> inputs;  // the files copied beside the source
    TempDir dir;
};

bool holdsCases(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".asm") return true;
    }
    return false;
}

// The case as prog.asm, and the files it reads besides itself (included
// files and their folders) beside it, as they lie beside the case.
void prepare(const fs::path& casePath, CaseRun& run) {
    writeFile(run.dir / (std::string(CASE_NAME) + ".asm"), readFile(casePath));
    for (const auto& entry : fs::directory_iterator(casePath.parent_path())) {
        std::string extension = entry.path().extension().string();
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && extension != ".asm" && extension != ".md") {
            fs::copy_file(entry.path(), run.dir / name);
            run.inputs.push_back(name);
        } else if (entry.is_directory() && !holdsCases(entry.path())) {
            fs::copy(entry.path(), run.dir / name, fs::copy_options::recursive);
            run.inputs.push_back(name);
        }
    }
}

void collect(CaseRun& run) {
    fs::path listing = run.dir / (std::string(CASE_NAME) + ".txt");
    if (fs::exists(listing)) run.listing = readFile(listing);
    for (const std::string& name : namesIn(run.dir.path())) {
        bool input = std::find(run.inputs.begin(), run.inputs.end(), name) != run.inputs.end();
        if (name != std::string(CASE_NAME) + ".asm" && !input) run.files.push_back(name);
    }
}

// The words of the memory file at the addresses the listing shows.
void expectMemoryFileHoldsTheListing(const CaseRun& run, const std::string& name) {
    SCOPED_TRACE(name);
    std::string bytes = readFile(run.dir / name);
    std::string extension = fs::path(name).extension().string();
    std::vector<std::uint16_t> words;
    std::string fault;
    if (extension == ".ucf") {
        program_reader::BlockRamFile file = program_reader::readBlockRamFile(bytes);
        words = file.words;
        fault = file.fault;
    } else if (extension == ".orx") {
        program_reader::HexImage file = program_reader::readHexImage(bytes);
        words = file.words;
        fault = file.fault;
    } else {
        program_reader::MemoryFile file =
            extension == ".xdc"   ? program_reader::readXdcFile(bytes)
            : extension == ".mem" ? program_reader::readMemFile(bytes)
            : extension == ".coe" ? program_reader::readCoeFile(bytes)
            : extension == ".mif" ? program_reader::readMifFile(bytes)
            : extension == ".v"   ? program_reader::readVerilogRom(bytes)
            : extension == ".vhd" ? program_reader::readVhdlRom(bytes)
                                  : program_reader::MemoryFile{};
        if (file.words.empty() && file.fault.empty()) file.fault = "no reader for " + name;
        words = file.words;
        fault = file.fault;
    }
    ASSERT_EQ(fault, "");
    program_reader::Listing listing = program_reader::readListing(run.listing);
    ASSERT_EQ(listing.fault, "");
    for (const program_reader::ListedWord& listed : listing.words) {
        if (listed.address >= static_cast<int>(words.size())) continue;
        EXPECT_EQ(words[static_cast<std::size_t>(listed.address)], listed.word)
            << "address " << listed.address << ", line " << listed.line;
    }
}

// The console of the dialogue, built from the annotations: every echo line,
// each error with its pause, the resolution errors, the summary.
void expectDialogue(const CaseFile& c, const CaseRun& run) {
    SCOPED_TRACE("the dialogue");
    std::string body;
    std::string resolution;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        body += echo(number, c.lines[i].text.substr(0, 132));
        for (const Annotation& a : c.lines[i].annotations) {
            if (a.kind != ERROR) continue;
            DialogueText text = dialogueTextOf(a.text);
            if (!isResolutionMessage(a.text)) body += errorPause(text.message, number) + text.after;
        }
    }
    for (const Resolution& r : resolutionOrder(c, run.listing)) {
        // The dialogue does not quote the target's name.
        static const std::regex quoted("(.*)'(.*)' is (.*)");
        std::string text = std::regex_replace(r.annotation.text, quoted, "$1$2 is $3");
        if (text.ends_with(" from the jump")) text.replace(text.size() - 9, 9, " jump");
        resolution += "*** " + text + "!\n";
    }
    std::string summary = c.summary.value_or(std::to_string(errorCountOf(c, false)) +
                                             " errors, * symbols used, * instructions.");
    std::string console = run.result.out;
    console = std::regex_replace(console, std::regex(" paddr = [0-9]+ "), " paddr = * ");
    if (!c.summary) {
        console = std::regex_replace(
            console, std::regex("\r\n([0-9]+) errors, [0-9]+ symbols used, [0-9]+ instructions\\.\r\n"),
            "\r\n$1 errors, * symbols used, * instructions.\r\n");
    }
    EXPECT_EQ(console, consoleOf(body + resolution + summary + "\n"));
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.err, "");
}

struct Diagnostic {
    int line = 0;
    int column = 0;
    std::string kind;
    std::string text;
    std::string file;  // empty for the case itself
};

std::string render(const Diagnostic& d) {
    std::string file = d.file.empty() ? std::string(CASE_NAME) + ".asm" : d.file;
    return file + ":" + std::to_string(d.line) + ":" +
           std::to_string(d.column) + ": " + d.kind + ": " + d.text;
}

// A condition that names a symbol not defined by its line is judged after
// the last line, before resolution: defined later or nowhere.
bool isConditionMessage(const CaseLine& line, const std::string& message) {
    static const std::regex undefined("Undefined symbol '.*' in a condition .*");
    static const std::regex condition("\\s*\\.(IF|ELSEIF)\\s.*", std::regex::icase);
    return std::regex_match(message, undefined) ||
           (message == "Forward reference not allowed here" && std::regex_match(line.text, condition));
}

bool hasOption(const CaseFile& c, const std::string& option) {
    return std::find(c.options.begin(), c.options.end(), option) != c.options.end();
}

// The command line's diagnostics: errors and warnings in the order of the
// lines (resolution errors after the last line), notes wherever they stand;
// an open column takes the column the run gave.
void expectCommandLine(const CaseFile& c, const CaseRun& run) {
    SCOPED_TRACE("the command line");
    bool warningsAreErrors = hasOption(c, "-Werror");
    bool warningsOff = hasOption(c, "-w");
    std::vector<Diagnostic> expected, expectedNotes, conditions;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        for (const Annotation& a : c.lines[i].annotations) {
            Diagnostic d{a.line > 0 ? a.line : static_cast<int>(i) + 1, a.column, "", a.text, a.file};
            if (a.kind == ERROR) {
                d.kind = "error";
                if (isConditionMessage(c.lines[i], a.text)) {
                    conditions.push_back(d);
                } else if (!isResolutionMessage(a.text)) {
                    expected.push_back(d);
                }
            } else if (a.kind == WARNING && !warningsOff) {
                d.kind = warningsAreErrors ? "error" : "warning";
                expected.push_back(d);
            } else if (a.kind == NOTE) {
                d.kind = "note";
                expectedNotes.push_back(d);
            }
        }
    }
    expected.insert(expected.end(), conditions.begin(), conditions.end());
    for (const Resolution& r : resolutionOrder(c, run.listing)) {
        const Annotation& a = r.annotation;
        expected.push_back({a.line > 0 ? a.line : r.line, a.column, "error", a.text, a.file});
    }

    static const std::regex form("([^:]+):([0-9]+):([0-9]+): (error|warning|note): (.*)");
    std::vector<std::string> shown, notes;
    std::vector<Diagnostic> given, givenNotes;
    std::string err = run.result.err;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        std::string line = err.substr(start, end - start);
        start = end + 1;
        std::smatch match;
        if (std::regex_match(line, match, form)) {
            std::string file = match[1] == std::string(CASE_NAME) + ".asm" ? "" : std::string(match[1]);
            Diagnostic d{std::stoi(match[2]), std::stoi(match[3]), match[4], match[5], file};
            (d.kind == "note" ? givenNotes : given).push_back(d);
        } else {
            given.push_back({0, 0, "", line, ""});
        }
    }
    auto renderAll = [](std::vector<Diagnostic> wanted, const std::vector<Diagnostic>& got,
                        bool sorted) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i].column == 0) {
                for (std::size_t j = sorted ? 0 : i; j < got.size() && (sorted || j == i); ++j) {
                    if (got[j].line == wanted[i].line && got[j].text == wanted[i].text &&
                        got[j].file == wanted[i].file) {
                        wanted[i].column = got[j].column;
                        break;
                    }
                }
            }
            lines.push_back(render(wanted[i]));
        }
        if (sorted) std::sort(lines.begin(), lines.end());
        return lines;
    };
    auto renderGiven = [](const std::vector<Diagnostic>& got, bool sorted) {
        std::vector<std::string> lines;
        for (const Diagnostic& d : got) lines.push_back(d.kind.empty() ? d.text : render(d));
        if (sorted) std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(renderGiven(given, false), renderAll(expected, given, false));
    EXPECT_EQ(renderGiven(givenNotes, true), renderAll(expectedNotes, givenNotes, true));
    EXPECT_EQ(run.result.status, errorCountOf(c, warningsAreErrors) > 0 ? 1 : 0);
    EXPECT_EQ(run.result.out, "");
    if (c.summary) {
        std::vector<std::string> lines = crlfLines(run.listing);
        EXPECT_EQ(lines.size() > 1 ? lines[1] : "", *c.summary);
    }
}

// What the run left: the listing, and the memory files only without errors,
// each holding the listing's words.
void expectFiles(const CaseFile& c, const CaseRun& run, bool errors) {
    ASSERT_FALSE(run.listing.empty());
    std::vector<std::vector<std::string>> rows = rowsByLine(run.listing, c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        for (const Annotation& a : c.lines[i].annotations) {
            if (a.kind == WORDS) expectRows(c.lines[i], static_cast<int>(i) + 1, a, rows[i + 1]);
        }
    }
    if (c.symbolsGiven) {
        std::vector<std::string> lines = crlfLines(run.listing), dump;
        std::size_t i = 0;
        while (i < lines.size() && lines[i] != "Sym  Type  Hex. Dec. Name") ++i;
        for (i += 2; i < lines.size(); ++i) dump.push_back(trimmed(lines[i]));
        EXPECT_EQ(dump, c.symbols);
    }
    std::vector<std::string> memoryFiles;
    for (const std::string& name : run.files) {
        if (name != std::string(CASE_NAME) + ".txt") memoryFiles.push_back(name);
    }
    if (errors) {
        EXPECT_EQ(memoryFiles, std::vector<std::string>{});
        return;
    }
    EXPECT_FALSE(memoryFiles.empty());
    for (const std::string& name : memoryFiles) expectMemoryFileHoldsTheListing(run, name);
}

std::vector<fs::path> caseFiles() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / "tests" / "cases")) {
        if (entry.is_regular_file() && entry.path().extension() == ".asm") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Cases, EveryCaseInBothModes) {
    std::vector<fs::path> cases = caseFiles();
    EXPECT_FALSE(cases.empty());
    for (const fs::path& path : cases) {
        SCOPED_TRACE(fs::relative(path, sourceDir()).string());
        CaseFile c = parseCase(readFile(path));
        EXPECT_EQ(c.fault, "");
        if (!c.fault.empty()) continue;
        bool cliErrors = errorCountOf(c, hasOption(c, "-Werror")) > 0;

        CaseRun cli;
        prepare(path, cli);
        RunOptions options;
        options.arguments = c.options;
        options.arguments.push_back(std::string(CASE_NAME) + ".asm");
        cli.result = runBinary(cli.dir.path(), "", options);
        collect(cli);
        expectCommandLine(c, cli);
        {
            SCOPED_TRACE("the command line's files");
            expectFiles(c, cli, cliErrors);
        }
        if (c.commandLineOnly) continue;

        CaseRun dialogue;
        prepare(path, dialogue);
        dialogue.result = runBinary(dialogue.dir.path(), std::string(CASE_NAME) + "\n");
        collect(dialogue);
        expectDialogue(c, dialogue);
        {
            SCOPED_TRACE("the dialogue's files");
            expectFiles(c, dialogue, errorCountOf(c, false) > 0);
        }
        // Both modes write the same files, byte for byte.
        EXPECT_EQ(dialogue.files, cli.files);
        for (const std::string& name : dialogue.files) {
            if (fs::exists(cli.dir / name)) {
                EXPECT_TRUE(readFile(dialogue.dir / name) == readFile(cli.dir / name)) << name;
            }
        }
    }
}

}  // namespace

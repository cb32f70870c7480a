// How the command line shows its diagnostics besides the one-line form:
// on a terminal with the source line and the range underlined, in colour
// (--color, NO_COLOR); for tools as one JSON or SARIF document (read back by
// Python's JSON reader, the SARIF one checked against the schema with
// Debian's python3-jsonschema). Anywhere but on a terminal the text form
// stays byte for byte what it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "state/report.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// gcc's escapes, as the terminal shows them.
const std::string BOLD = "\x1b[01m\x1b[K";
const std::string RED = "\x1b[01;31m\x1b[K";
const std::string MAGENTA = "\x1b[01;35m\x1b[K";
const std::string CYAN = "\x1b[01;36m\x1b[K";
const std::string GREEN = "\x1b[01;32m\x1b[K";
const std::string END = "\x1b[m\x1b[K";

// The sources the cases read, in one folder.
const std::map<std::string, std::string> SOURCES = {
    {"opcode.asm", "start:  BLINK 3\n"},
    {"tabs.asm", "\tLDL R1\n\x01 NOP x\n"},
    {"macro.asm",
     ".MACRO PUTC\n  LDL R1, 999\n.ENDM\n JMP nowhere\n PUTC\n .INCLUDE \"lib.inc\"\n"},
    {"lib.inc", " NOP\n LDL R2, 300\n"},
    {"defined.asm", "N EQU 1\n"},
    {"pram.asm", "PRAM 3\n"},
    {"bytes.asm", "LDL R1, 300 ; \xe9\n NOP x\x1b[8m\xe9\xc3\xa9\n"},
    {"clean.asm", "NOP\n"},
};

void writeSources(const TempDir& dir) {
    for (const auto& [name, text] : SOURCES) writeFile(dir / name, text);
}

}  // namespace

// On a terminal each located diagnostic is followed by its source line and
// the caret, notes too; the colours follow --color and NO_COLOR; what has no
// line (the command line's -D, a source as a whole) has no source line.
TEST(TerminalDiagnostics, ShowTheSourceLineUnderEachLocatedOne) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string err;
    };
    const std::string opcodeLines = "    1 | start:  BLINK 3\n      |         ";
    const std::string plainOpcode = "opcode.asm:1:9: error: Invalid opcode 'BLINK'\n" + opcodeLines + "^~~~~\n";
    const std::string colouredOpcode = BOLD + "opcode.asm:1:9:" + END + " " + RED + "error: " + END +
                                       "Invalid opcode 'BLINK'\n" + opcodeLines + GREEN + "^~~~~" + END + "\n";
    const Case cases[] = {
        {"colour by default", {"opcode.asm"}, {}, colouredOpcode},
        {"--color=auto", {"--color=auto", "opcode.asm"}, {}, colouredOpcode},
        {"a bare --color is always", {"--color", "opcode.asm"}, {"NO_COLOR=1"}, colouredOpcode},
        {"--color=never keeps the lines", {"--color=never", "opcode.asm"}, {}, plainOpcode},
        {"NO_COLOR turns auto off", {"opcode.asm"}, {"NO_COLOR=1"}, plainOpcode},
        {"an empty NO_COLOR does not", {"opcode.asm"}, {"NO_COLOR="}, colouredOpcode},
        {"--color=always wins over NO_COLOR", {"--color=always", "opcode.asm"}, {"NO_COLOR=1"}, colouredOpcode},
        {"the last --color counts", {"--color=always", "--color=never", "opcode.asm"}, {}, plainOpcode},
        {"tabs expanded, control characters shown, the caret one past the line",
         {"--color=never", "tabs.asm"},
         {},
         "tabs.asm:1:8: error: Missing comma\n"
         "    1 |         LDL R1\n"
         "      |               ^\n"
         "tabs.asm:1:8: error: Missing 8-bit data\n"
         "    1 |         LDL R1\n"
         "      |               ^\n"
         "tabs.asm:2:7: warning: text after the operands is ignored: 'x'\n"
         "    2 | ^A NOP x\n"
         "      |        ^\n"},
        {"a macro's body line, its call, an included file and a late error",
         {"--color=never", "--extended", "macro.asm"},
         {},
         "macro.asm:2:11: error: 8-bit data 999 is not between -128 and +255\n"
         "    2 |   LDL R1, 999\n"
         "      |           ^~~\n"
         "macro.asm:5:2: note: in expansion of macro 'PUTC'\n"
         "    5 |  PUTC\n"
         "      |  ^\n"
         "lib.inc:2:10: error: 8-bit data 300 is not between -128 and +255\n"
         "    2 |  LDL R2, 300\n"
         "      |          ^~~\n"
         "macro.asm:4:6: error: Relative address 'nowhere' is undefined\n"
         "    4 |  JMP nowhere\n"
         "      |      ^\n"},
        {"notes in colour, none for the command line",
         {"-D", "N=5", "defined.asm"},
         {},
         BOLD + "defined.asm:1:1:" + END + " " + RED + "error: " + END + "Duplicate symbol 'N'\n" +
             "    1 | N EQU 1\n      | " + GREEN + "^" + END + "\n" + BOLD + "<command-line>:" + END + " " +
             CYAN + "note: " + END + "\"N\" is defined by -D on the command line\n"},
        {"-Werror's errors in red, the text's bytes as they are",
         {"-w", "--color=always", "-Werror", "bytes.asm"},
         {},
         BOLD + "bytes.asm:1:9:" + END + " " + RED + "error: " + END +
             "8-bit data 300 is not between -128 and +255\n    1 | LDL R1, 300 ; \xe9\n      |         " + GREEN +
             "^~~" + END + "\n" + BOLD + "bytes.asm:2:6:" + END + " " + RED + "error: " + END +
             "text after the operands is ignored: 'x^[[8m\xe9\xc3\xa9'\n    2 |  NOP x^[[8m\xe9\xc3\xa9\n" +
             "      |      " + GREEN + "^" + END + "\n"},
        {"a source as a whole", {"pram.asm"}, {},
         BOLD + "pram.asm:" + END + " " + RED + "error: " + END +
             "PRAM 3 selects no program-memory file; choose one with -f\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeSources(dir);
        RunResult run = runOnTerminal(dir.path(), "", 20, c.arguments, true, c.environment);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // A warning is magenta.
    TempDir dir;
    writeSources(dir);
    RunResult warning = runOnTerminal(dir.path(), "", 20, {"tabs.asm"}, true);
    EXPECT_NE(warning.err.find(BOLD + "tabs.asm:2:7:" + END + " " + MAGENTA + "warning: " + END), std::string::npos)
        << warning.err;
}

// A pipe or a file gets the one-line form byte for byte whatever the
// environment; --color=always colours it and adds nothing.
TEST(TerminalDiagnostics, ElsewhereTheLinesKeepTheirOneLineForm) {
    TempDir dir;
    writeSources(dir);
    const std::string lines =
        "macro.asm:2:11: error: 8-bit data 999 is not between -128 and +255\n"
        "macro.asm:5:2: note: in expansion of macro 'PUTC'\n"
        "lib.inc:2:10: error: 8-bit data 300 is not between -128 and +255\n"
        "macro.asm:4:6: error: Relative address 'nowhere' is undefined\n";
    for (const char* colour : {"--color=auto", "--color=never"}) {
        SCOPED_TRACE(colour);
        RunResult run = runWith(dir.path(), {colour, "--extended", "macro.asm"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, lines);
    }
    RunResult always = runWith(dir.path(), {"--color=always", "--extended", "macro.asm"});
    EXPECT_EQ(always.err, BOLD + "macro.asm:2:11:" + END + " " + RED + "error: " + END +
                              "8-bit data 999 is not between -128 and +255\n" + BOLD + "macro.asm:5:2:" + END + " " +
                              CYAN + "note: " + END + "in expansion of macro 'PUTC'\n" + BOLD +
                              "lib.inc:2:10:" + END + " " + RED + "error: " + END +
                              "8-bit data 300 is not between -128 and +255\n" + BOLD + "macro.asm:4:6:" + END + " " +
                              RED + "error: " + END + "Relative address 'nowhere' is undefined\n");
    // The options' own mistakes are usage errors.
    const std::string tryHelp = "Try 'orvexasm --help' for more information.\n";
    EXPECT_EQ(runWith(dir.path(), {"--color=blue", "clean.asm"}).err,
              "orvexasm: invalid argument 'blue' for '--color' (valid: auto, always, never)\n" + tryHelp);
    RunResult format = runWith(dir.path(), {"--diagnostics-format=xml", "clean.asm"});
    EXPECT_EQ(format.status, 2);
    EXPECT_EQ(format.err,
              "orvexasm: invalid argument 'xml' for '--diagnostics-format' (valid: text, json, sarif)\n" + tryHelp);
    EXPECT_EQ(runWith(dir.path(), {"clean.asm", "--diagnostics-format"}).err,
              "orvexasm: missing argument of option --diagnostics-format\n" + tryHelp);
}

// The two lines under a diagnostic, from a line's text and a range: the
// caret under the first column, tildes under the rest, whatever the bytes
// before and inside the range show as.
TEST(TerminalDiagnostics, TheRangeIsUnderlinedUnderItsCharacters) {
    struct Case {
        const char* what;
        std::string text;
        int line, column, endColumn;
        std::string source, caret;
    };
    const Case cases[] = {
        {"a word", "start:  BLINK 3", 1, 9, 14, "    1 | start:  BLINK 3", "      |         ^~~~~"},
        {"no extent: one caret", "  NOP x", 12, 7, 7, "   12 |   NOP x", "      |       ^"},
        {"an end before the column: one caret", "  NOP x", 1, 7, 3, "    1 |   NOP x", "      |       ^"},
        {"one past the line", "LDL R1", 1, 7, 7, "    1 | LDL R1", "      |       ^"},
        {"a range past the line stops one past it", "LDL R1", 1, 5, 40, "    1 | LDL R1", "      |     ^~~"},
        {"a tab before goes to the next stop", "a\tLDL R1, 9", 1, 3, 6, "    1 | a       LDL R1, 9",
         "      |         ^~~"},
        {"a tab inside is underlined whole", "LDL\tR1", 1, 1, 5, "    1 | LDL     R1", "      | ^~~~~~~~"},
        {"a control character is two wide", "\x1b[0m NOP", 1, 1, 2, "    1 | ^[[0m NOP", "      | ^~"},
        {"after a control character", "\x7f X", 1, 3, 4, "    1 | ^? X", "      |    ^"},
        {"a UTF-8 character is one wide", "\xc3\xa9 X", 1, 4, 5, "    1 | \xc3\xa9 X", "      |   ^"},
        {"a long line number widens the gutter", "NOP", 1234567, 1, 4, "1234567 | NOP", "        | ^~~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownSourceLine shown{};
        showSourceLine(c.text.data(), static_cast<int>(c.text.size()), c.line, c.column, c.endColumn, false, shown);
        EXPECT_EQ(std::string(shown.source, shown.sourceLength), c.source);
        EXPECT_EQ(std::string(shown.caret, shown.caretLength), c.caret);
    }
    ShownSourceLine shown{};
    showSourceLine("LDL R1", 6, 3, 1, 4, true, shown);
    EXPECT_EQ(std::string(shown.caret, shown.caretLength), "      | " + GREEN + "^~~" + END);
    // The longest line, all tabs, fits.
    std::string tabs(LINE_TEXT_SIZE, '\t');
    showSourceLine(tabs.data(), LINE_TEXT_SIZE, 2147483647, 1, LINE_TEXT_SIZE + 2, true, shown);
    EXPECT_EQ(shown.sourceLength, 13 + 8 * LINE_TEXT_SIZE);
}

namespace {

// Python, which reads a document back: the JSON reader, and for SARIF the
// schema check of Debian's python3-jsonschema.
bool havePython(const char* module) {
    if (findTool("python3").empty()) return false;
    TempDir dir;
    return runTool(dir.path(), {"python3", "-c", std::string("import ") + module}).status == 0;
}
#define NEED_PYTHON(module)                                                                               \
    do {                                                                                                  \
        if (!havePython(module)) {                                                                        \
            if (underCi()) FAIL() << "python3 with " << module << " is needed under CI (python3-jsonschema)"; \
            GTEST_SKIP() << "python3 with " << module << " is not installed";                            \
        }                                                                                                 \
    } while (false)

// Reads the JSON document of standard error back and prints each diagnostic
// as a line, its notes indented: the fields in their order, with their types
// checked.
constexpr char READ_JSON[] = R"(
import json, sys
document = json.load(open(sys.argv[1], encoding='utf-8'))
assert isinstance(document, list), 'an array'
FIELDS = ['severity', 'identifier', 'file', 'line', 'column', 'endColumn', 'text', 'notes', 'suggestions']
def show(entry, indent):
    assert list(entry) == FIELDS, list(entry)
    assert entry['severity'] in ('error', 'warning', 'note')
    assert all(isinstance(entry[k], int) for k in ('line', 'column', 'endColumn'))
    assert isinstance(entry['suggestions'], list)
    print('%s%s %s %s:%d:%d-%d %s' % (indent, entry['severity'], entry['identifier'], entry['file'],
          entry['line'], entry['column'], entry['endColumn'], ascii(entry['text'])))
    for note in entry['notes']:
        assert note['severity'] == 'note' and note['notes'] == []
        show(note, indent + '  ')
for entry in document:
    show(entry, '')
)";

// Checks the SARIF log against the schema and prints each result as a line,
// its related locations indented.
constexpr char READ_SARIF[] = R"(
import json, sys, jsonschema
log = json.load(open(sys.argv[1], encoding='utf-8'))
jsonschema.validate(log, json.load(open(sys.argv[2])))
assert len(log['runs']) == 1
def place(location):
    physical = location.get('physicalLocation')
    if physical is None:
        return '-'
    region = physical.get('region', {})
    return '%s:%s:%s-%s' % (physical['artifactLocation']['uri'], region.get('startLine', '-'),
                            region.get('startColumn', '-'), region.get('endColumn', '-'))
for result in log['runs'][0]['results']:
    print('%s %s %s %s' % (result['level'], result['ruleId'],
          ' '.join(place(l) for l in result.get('locations', [])) or '-', ascii(result['message']['text'])))
    for related in result.get('relatedLocations', []):
        print('  %d %s %s' % (related['id'], place(related), ascii(related['message']['text'])))
)";

const std::vector<std::string> MIXED_RUN = {"--extended", "-D",       "N=5",         "clean.asm",
                                            "macro.asm",  "bytes.asm", "defined.asm", "missing\x1b\xe9.asm"};

}  // namespace

// The JSON document holds every diagnostic of every FILE, in order, with
// its notes nested; the bytes that are not UTF-8 read as Latin-1 and control
// characters are escaped, so Python's reader takes it. Standard output and
// the exit status are as without it.
TEST(DiagnosticDocuments, JsonIsReadBackByAJsonReader) {
    NEED_PYTHON("json");
    TempDir dir;
    writeSources(dir);
    std::vector<std::string> arguments = MIXED_RUN;
    arguments.insert(arguments.begin(), "--diagnostics-format=json");
    RunResult run = runWith(dir.path(), arguments);
    EXPECT_EQ(run.status, 2);  // missing.asm
    EXPECT_EQ(run.out, "");
    writeFile(dir / "err.json", run.err);
    RunResult read = runTool(dir.path(), {"python3", "-c", READ_JSON, "err.json"});
    EXPECT_EQ(read.status, 0) << read.err << run.err;
    EXPECT_EQ(read.out,
              "error MSG_IMM8_RANGE macro.asm:2:11-14 '8-bit data 999 is not between -128 and +255'\n"
              "  note MSG_IN_EXPANSION macro.asm:5:2-2 \"in expansion of macro 'PUTC'\"\n"
              "error MSG_IMM8_RANGE lib.inc:2:10-13 '8-bit data 300 is not between -128 and +255'\n"
              "error MSG_TARGET_UNDEFINED macro.asm:4:6-6 \"Relative address 'nowhere' is undefined\"\n"
              "error MSG_IMM8_RANGE bytes.asm:1:9-12 '8-bit data 300 is not between -128 and +255'\n"
              "error MSG_TEXT_AFTER_OPERANDS_ERROR bytes.asm:2:6-14 \"Text after the operands: 'x\\x1b[8m\\xe9\\xe9'\"\n"
              "error MSG_DUPLICATE_SYMBOL defined.asm:1:1-1 \"Duplicate symbol 'N'\"\n"
              "  note MSG_DEFINED_BY_OPTION <command-line>:0:0-0 '\"N\" is defined by -D on the command line'\n"
              "error MSG_CANNOT None:0:0-0 \"cannot open 'missing\\x1b\\xe9.asm': No such file or directory\"\n");
    // The bytes, as tools see them: one object a line, the escapes JSON's.
    EXPECT_NE(run.err.find("\n{\"severity\":\"error\",\"identifier\":\"MSG_CANNOT\",\"file\":null,\"line\":0,"
                           "\"column\":0,\"endColumn\":0,\"text\":\"cannot open 'missing\\u001b\xc3\xa9.asm': No such "
                           "file or directory\",\"notes\":[],\"suggestions\":[]}\n]\n"),
              std::string::npos)
        << run.err;
    // A well-formed UTF-8 character stays as it is, a Latin-1 byte becomes one.
    TempDir named;
    RunResult utf8 = runWith(named.path(), {"--diagnostics-format=json", "\xc3\xa9\xe9.asm"});
    EXPECT_NE(utf8.err.find("cannot open '\xc3\xa9\xc3\xa9.asm'"), std::string::npos) << utf8.err;
    // A source keeps its first MAX_DIAGNOSTICS for the document; the exit
    // status counts every error.
    std::string many;
    for (int i = 0; i < MAX_DIAGNOSTICS; ++i) many += " LDL R1\n";  // two errors each
    writeFile(dir / "many.asm", many);
    RunResult full = runWith(dir.path(), {"--diagnostics-format=json", "many.asm"});
    EXPECT_EQ(full.status, 1);
    writeFile(dir / "many.json", full.err);
    RunResult counted = runTool(
        dir.path(), {"python3", "-c", "import json, sys; print(len(json.load(open(sys.argv[1]))))", "many.json"});
    EXPECT_EQ(counted.out, std::to_string(MAX_DIAGNOSTICS) + "\n") << counted.err;
    // A clean run is an empty array.
    RunResult clean = runWith(dir.path(), {"--diagnostics-format=json", "clean.asm"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "[\n]\n");
    // The text form is the default, and the last format given counts.
    RunResult text = runWith(dir.path(), {"--diagnostics-format=json", "--diagnostics-format=text", "pram.asm"});
    EXPECT_EQ(text.err, "pram.asm: error: PRAM 3 selects no program-memory file; choose one with -f\n");
}

// The mixed run as a SARIF log on standard error, with a source as a whole
// (pram.asm) and one whose name needs escaping in a URI.
RunResult sarifOfMixedRun(const TempDir& dir) {
    writeSources(dir);
    writeFile(dir / "a b%.asm", "LDL R1\n");
    std::vector<std::string> arguments = MIXED_RUN;
    arguments.insert(arguments.begin(), "--diagnostics-format=sarif");
    arguments.push_back("pram.asm");
    arguments.push_back("a b%.asm");
    return runWith(dir.path(), arguments);
}

// The SARIF Multitool, the validator that code-scanning services use, finds
// no error in the log (tests/sarif: npm ci there installs it; .ci/run does).
TEST(DiagnosticDocuments, TheSarifMultitoolFindsNoError) {
    fs::path tool = sourceDir() / "tests" / "sarif" / "node_modules" / "@microsoft" / "sarif-multitool-linux" /
                    "Sarif.Multitool";
    if (!fs::exists(tool)) {
        if (underCi()) FAIL() << "the SARIF Multitool is needed under CI: npm ci in tests/sarif";
        GTEST_SKIP() << "the SARIF Multitool is not installed (npm ci in tests/sarif)";
    }
    // npm leaves the package's own install script out: the program is made
    // runnable here.
    fs::permissions(tool, fs::perms::owner_exec, fs::perm_options::add);
    TempDir dir;
    RunResult run = sarifOfMixedRun(dir);
    writeFile(dir / "err.sarif", run.err);
    RunResult checked = runTool(dir.path(), {tool.string(), "validate", "err.sarif"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("1 files scanned"), std::string::npos) << checked.out << checked.err;
    // Its findings are lines "FILE(LINE,COLUMN): error CODE: ...".
    EXPECT_EQ(checked.out.find(": error "), std::string::npos) << checked.out;
    // And it does find a broken log's faults, so silence above means something.
    writeFile(dir / "broken.sarif", "{\"version\":\"2.1.0\",\"runs\":[{\"tool\":{}}]}");
    RunResult broken = runTool(dir.path(), {tool.string(), "validate", "broken.sarif"});
    EXPECT_NE(broken.out.find(": error "), std::string::npos) << broken.out << broken.err;
}

// A fix-it goes with its diagnostic: the range of its line it replaces and
// the replacement, which a reader applies as it stands.
TEST(DiagnosticDocuments, JsonCarriesTheFixIts) {
    NEED_PYTHON("json");
    TempDir dir;
    writeFile(dir / "fix.asm", ".EXTENDED\n  .DW 5\n");
    RunResult run = runWith(dir.path(), {"--diagnostics-format=json", "fix.asm"});
    EXPECT_EQ(run.status, 1);
    writeFile(dir / "fix.json", run.err);
    RunResult read = runTool(dir.path(), {"python3", "-c",
                                          "import json, sys\n"
                                          "for d in json.load(open(sys.argv[1])):\n"
                                          "    print(d['identifier'], d['suggestions'])\n",
                                          "fix.json"});
    EXPECT_EQ(read.out, "MSG_UNKNOWN_DIRECTIVE [{'line': 2, 'column': 3, 'endColumn': 6, 'replacement': 'DW'}]\n")
        << read.err << run.err;
}

// The SARIF log meets the schema of the SARIF 2.1.0 properties it uses and
// says what the JSON says: each diagnostic a result, its notes related
// locations; the command line's and the run's own have no location.
TEST(DiagnosticDocuments, SarifMeetsTheSchema) {
    NEED_PYTHON("jsonschema");
    TempDir dir;
    RunResult run = sarifOfMixedRun(dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    writeFile(dir / "err.sarif", run.err);
    fs::path schema = sourceDir() / "tests" / "sarif" / "sarif-2.1.0-required.schema.json";
    RunResult read = runTool(dir.path(), {"python3", "-c", READ_SARIF, "err.sarif", schema.string()});
    EXPECT_EQ(read.status, 0) << read.err << run.err;
    EXPECT_EQ(read.out,
              "error MSG_IMM8_RANGE macro.asm:2:11-14 '8-bit data 999 is not between -128 and +255'\n"
              "  0 macro.asm:5:2-3 \"in expansion of macro 'PUTC'\"\n"
              "error MSG_IMM8_RANGE lib.inc:2:10-13 '8-bit data 300 is not between -128 and +255'\n"
              "error MSG_TARGET_UNDEFINED macro.asm:4:6-7 \"Relative address 'nowhere' is undefined\"\n"
              "error MSG_IMM8_RANGE bytes.asm:1:9-12 '8-bit data 300 is not between -128 and +255'\n"
              "error MSG_TEXT_AFTER_OPERANDS_ERROR bytes.asm:2:6-14 \"Text after the operands: 'x\\x1b[8m\\xe9\\xe9'\"\n"
              "error MSG_DUPLICATE_SYMBOL defined.asm:1:1-2 \"Duplicate symbol 'N'\"\n"
              "  0 - '\"N\" is defined by -D on the command line'\n"
              "error MSG_CANNOT - \"cannot open 'missing\\x1b\\xe9.asm': No such file or directory\"\n"
              "error MSG_NO_LAYOUT pram.asm:-:--- 'PRAM 3 selects no program-memory file; choose one "
              "with -f'\n"
              "error MSG_MISSING_COMMA a%20b%25.asm:1:7-8 'Missing comma'\n");
    // The schema is no formality: a region's line from 0 fails it.
    std::string broken = run.err;
    std::size_t line = broken.find("\"startLine\":");
    ASSERT_NE(line, std::string::npos);
    broken.replace(line, 13, "\"startLine\":0");
    writeFile(dir / "broken.sarif", broken);
    RunResult refused = runTool(dir.path(), {"python3", "-c", READ_SARIF, "broken.sarif", schema.string()});
    EXPECT_NE(refused.status, 0) << refused.out;
}

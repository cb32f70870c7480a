// The fix-its of the command line: the note that says each one, and the
// record (diagnostics.h) that holds its range and replacement, linked to the
// diagnostic it mends, as an editor would apply it. A suggestion comes only
// where it is likely right: a table of sources that must get none stands
// beside the ones that must. The notes with places (a macro defined after
// its use, a local label of another scope) are records linked the same way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/report.h"
#include "state/state.h"
#include "support/harness.h"

using namespace harness;

namespace {

struct KeptRun {
    RunResult result;
    std::unique_ptr<AssemblyState> state = std::make_unique<AssemblyState>();
};

KeptRun assemble(const std::string& source, bool extended) {
    TempDir dir;
    writeFile(dir / "prog.asm", source);
    std::vector<std::string> options;
    if (extended) options.push_back("--extended");
    options.push_back("prog.asm");
    KeptRun run;
    run.result = runCommandLineOn(*run.state, dir.path(), options);
    return run;
}

std::string keptText(const DiagnosticTable& table, std::int32_t at, std::int32_t length) {
    return std::string(table.text + at, static_cast<std::size_t>(length));
}

// A line's text with a suggestion applied: what an editor would make of it.
std::string applied(const std::string& line, const DiagnosticSuggestion& fix, const DiagnosticTable& table) {
    return line.substr(0, static_cast<std::size_t>(fix.column - 1)) + keptText(table, fix.text, fix.length) +
           line.substr(static_cast<std::size_t>(fix.endColumn - 1));
}

struct Suggested {
    const char* name;
    const char* source;  // the line at fault is the last one
    bool extended;
    std::string note;    // the note's text
    const char* fixed;   // the last line with the fix-it applied
};

// Checks the one suggestion of a run: its note on standard error, its record
// linked to the report before the note, and the fix-it's effect on the line.
void expectSuggestion(const Suggested& c) {
    SCOPED_TRACE(c.name);
    KeptRun run = assemble(c.source, c.extended);
    const DiagnosticTable& table = run.state->diagnostics;
    ASSERT_EQ(table.suggestionCount, 1) << run.result.err;
    const DiagnosticSuggestion& fix = table.suggestions[0];
    const DiagnosticRecord& note = table.records[fix.note];
    EXPECT_EQ(note.severity, SEVERITY_NOTE);
    EXPECT_EQ(note.parent, fix.record);
    EXPECT_NE(table.records[fix.record].severity, SEVERITY_NOTE);
    EXPECT_EQ(fix.line, table.records[fix.record].line);
    EXPECT_EQ(fix.line, note.line);
    EXPECT_EQ(fix.column, note.column);
    std::string source = c.source;
    std::size_t lastStart = source.rfind('\n', source.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    std::string last = source.substr(lastStart, source.size() - 1 - lastStart);
    EXPECT_EQ(applied(last, fix, table), c.fixed);
    std::string place = "prog.asm:" + std::to_string(fix.line) + ":" + std::to_string(fix.column);
    EXPECT_NE(run.result.err.find(place + ": note: " + c.note + "\n"), std::string::npos) << run.result.err;
}

}  // namespace

// The spellings of other assemblers, each with the advice its note gives, in
// both languages where both read the line the same way.
TEST(Suggestions, OtherAssemblersSpellingsGetTheirAdvice) {
    const std::string dw = "did you mean 'DW'? words and bytes are stored by DW, without a dot";
    const std::string dot = "? ORG, EQU, REG and DS are written without a dot";
    const std::string equ = "? a constant is named by NAME EQU value";
    const std::string include = "did you mean '.INCLUDE'? ";
    const std::string hex = "did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language";
    const std::string needs = include + ".INCLUDE needs the extended language (--extended, or .EXTENDED first)";
    const std::string includes = include + "a file is included by .INCLUDE \"file\"";
    const std::vector<Suggested> cases = {
        {".DW", "  .DW 1, 2\n", false, dw, "  DW 1, 2"},
        {".db", "  .db 1\n", false, dw, "  DW 1"},
        {".byte, after a label", "L: .byte 1\n", false, dw, "L: DW 1"},
        {".word", "  .word 1\n", false, dw, "  DW 1"},
        {".DW, extended", "  .DW 1, 2\n", true, dw, "  DW 1, 2"},
        {".ORG", "  .ORG $10\n", false, "did you mean 'ORG'" + dot, "  ORG $10"},
        {".ORG, extended", "  .org $10\n", true, "did you mean 'ORG'" + dot, "  ORG $10"},
        {"NAME .EQU", "X .EQU 5\n", false, "did you mean 'EQU'" + dot, "X EQU 5"},
        {"NAME .EQU, extended", "X .EQU 5\n", true, "did you mean 'EQU'" + dot, "X EQU 5"},
        {"NAME = value", "X = 5\n", false, "did you mean 'X EQU 5'" + equ, "X EQU 5"},
        {"NAME = value, extended", "X = 5 ; five\n", true, "did you mean 'X EQU 5'" + equ,
         "X EQU 5 ; five"},
        {"NAME .set value", "X .set 5\n", false, "did you mean 'X EQU 5'" + equ, "X EQU 5"},
        {"NAME .SET value, extended", "X .SET 2 * 3\n", true, "did you mean 'X EQU 2 * 3'" + equ,
         "X EQU 2 * 3"},
        {"#include", "  #include \"a.inc\"\n", false, needs, "  .INCLUDE \"a.inc\""},
        {"include", "  include \"a.inc\"\n", false, needs, "  .INCLUDE \"a.inc\""},
        {"#include, extended", "  #include \"a.inc\"\n", true, includes, "  .INCLUDE \"a.inc\""},
        {"include, extended", "  include \"a.inc\"\n", true, includes, "  .INCLUDE \"a.inc\""},
        {"$ alone, extended", "  JMP $\n", true, "did you mean '.'?", "  JMP ."},
        {"0x in base", "  LDL R1, 0x41\n", false, hex, "  LDL R1, $41"},
        {"0x in base, lower case", "  LDL R1, 0x4f\n", false,
         "did you mean '$4F'? hex numbers are written with '$'; '0x' needs the extended language",
         "  LDL R1, $4F"},
    };
    for (const Suggested& c : cases) expectSuggestion(c);
}

// Near misses of each kind, where one known word is nearest.
TEST(Suggestions, NearMissesOfOneKnownWord) {
    const std::vector<Suggested> cases = {
        {"a mnemonic after a label", "L: JNZZ L\n", false, "did you mean 'JNZ'?", "L: JNZ L"},
        {"a mnemonic opening the line", "  LDLL R1, 5\n", false, "did you mean 'LDL'?", "  LDL R1, 5"},
        {"a mnemonic, extended", "L: JNZZ L\n", true, "did you mean 'JNZ'?", "L: JNZ L"},
        {"a swap", "L: JNMP L\n", false, "did you mean 'JMP'?", "L: JMP L"},
        {"a lone word, extended", "  NOPE\n", true, "did you mean 'NOP'?", "  NOP"},
        {"a directive, extended", "  .INCLDE \"a.inc\"\n", true, "did you mean '.INCLUDE'?",
         "  .INCLUDE \"a.inc\""},
        {"a macro, extended", ".MACRO BLINK n\n  NOP\n.ENDM\n  BLINC 3\n", true, "did you mean 'BLINK'?",
         "  BLINK 3"},
        {"a REG name", "LEDS REG R3\n  INC LEDZ\n", false, "did you mean 'LEDS'?", "  INC LEDS"},
        {"a label", "start: NOP\n  JMP strat\n", false, "did you mean 'start'?", "  JMP start"},
        {"a label, two edits from five characters on", "counter: NOP\n  JMP cuonter\n", false,
         "did you mean 'counter'?", "  JMP counter"},
        {"a constant in an expression, extended", "COUNT EQU 5\n  LDL R1, COUNTT + 1\n", true,
         "did you mean 'COUNT'?", "  LDL R1, COUNT + 1"},
        {"a local label of the scope, extended", "a: NOP\n@loop: NOP\n  JMP @lop\n", true,
         "did you mean '@loop'?", "  JMP @loop"},
    };
    for (const Suggested& c : cases) expectSuggestion(c);
}

// Where a suggestion would be a guess, there is none: two words as near, a
// word too short to tell, a word two edits away under five characters, a
// known word refused for another fault, a name of another kind.
TEST(Suggestions, NoneWhereItWouldBeAGuess) {
    struct Case {
        const char* name;
        const char* source;
        bool extended;
    };
    const Case cases[] = {
        {"two mnemonics as near", "L: JMZ L\n", false},
        {"ten registers as near", "  INC RX\n", false},
        {"a word of one character", "L: NOP\n  JMP U\n", false},
        {"a word of two characters", "  LX R1\n", false},
        {"two edits under five characters", "L: JNXX L\n", false},
        {"a known mnemonic, the label at fault", "@early: NOP\n", true},
        {"a register, not a label", "LEDS REG R3\n  JMP LEDZ\n", false},
        {"an unknown directive near nothing", "  .FOO\n", true},
        {"a local label of another scope is no near miss", "a: NOP\n@loop: NOP\nb: NOP\n  JMP @loop\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptRun run = assemble(c.source, c.extended);
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.state->diagnostics.suggestionCount, 0) << run.result.err;
        EXPECT_EQ(run.result.err.find("did you mean"), std::string::npos) << run.result.err;
    }
}

// The dialogue keeps its texts: no note, no suggestion.
TEST(Suggestions, TheDialogueSuggestsNothing) {
    TempDir dir;
    writeFile(dir / "prog.asm", crlf("start: NOP\n  .DW 1\n  JMP strat\n  LDL R1, 0x41\n"));
    Assembly assembly = assembleInProcess(dir.path(), "prog");
    EXPECT_EQ(assembly.state->diagnostics.suggestionCount, 0);
    for (int i = 0; i < assembly.state->diagnostics.count; ++i) {
        EXPECT_NE(assembly.state->diagnostics.records[i].severity, SEVERITY_NOTE);
    }
}

// A macro called before its definition: each use's error gets a note at the
// definition's name, made when the definition closes and linked to the use's
// error; a later use calls it.
TEST(Suggestions, AMacroDefinedAfterItsUseSaysWhereItIs) {
    KeptRun run = assemble("start: BLINK 3\n  BLINK 4\nUART_WAIT\n.MACRO BLINK n\n  NOP\n.ENDM\n  BLINK 5\n", true);
    const DiagnosticTable& table = run.state->diagnostics;
    const std::string note = "prog.asm:4:8: note: macro 'BLINK' is defined here, after its use: "
                             "a macro must be defined before it is called\n";
    EXPECT_EQ(run.result.err,
              "prog.asm:1:8: error: Invalid opcode 'BLINK'\n"
              "prog.asm:2:3: error: Invalid opcode 'BLINK'\n"
              "prog.asm:3:1: error: Label 'UART_WAIT' without colon\n" + note + note);
    ASSERT_EQ(table.count, 5);
    EXPECT_EQ(table.records[3].message, MSG_MACRO_DEFINED_LATER);
    EXPECT_EQ(table.records[3].parent, 0);
    EXPECT_EQ(table.records[4].parent, 1);
    EXPECT_EQ(table.records[0].noteCount, 1);
    EXPECT_EQ(table.records[1].noteCount, 1);
    EXPECT_EQ(table.records[2].noteCount, 0);
}

// A local label that the use's scope does not see: the note stands where the
// one of another scope is defined.
TEST(Suggestions, ALocalLabelOfAnotherScopeSaysWhereItIs) {
    KeptRun run = assemble("a: NOP\n@loop: NOP\nb: NOP\n  JMP @loop\n", true);
    EXPECT_EQ(run.result.err,
              "prog.asm:4:7: error: Relative address 'b@loop' is undefined\n"
              "prog.asm:2:1: note: '@loop' is defined here, as a local label of 'a': "
              "it is seen only up to the next label\n");
    const DiagnosticTable& table = run.state->diagnostics;
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.records[1].parent, 0);
    EXPECT_EQ(table.suggestionCount, 0);
}

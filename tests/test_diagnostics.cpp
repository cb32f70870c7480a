// The reports of a run as records (state/diagnostics.h), read from the state
// the run leaves, as a language server would read them: the records must
// say what the texts say (rendered here from the records alone, they give
// standard error byte for byte), link each note to its report, hold the
// body line's column on an expanded row, and stay within their bounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "state/report.h"
#include "state/state.h"
#include "support/harness.h"

using namespace harness;

namespace {

std::string argumentText(const DiagnosticTable& table, const DiagnosticArgument& argument) {
    switch (argument.form) {
    case ARG_DECIMAL:
        return std::to_string(argument.number);
    case ARG_HEX4:
    case ARG_HEX: {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*X", argument.form == ARG_HEX4 ? 4 : argument.length,
                      static_cast<unsigned>(argument.number));
        return digits;
    }
    case ARG_TEXT:
    case ARG_SHOWN:
        break;
    }
    return std::string(table.text + argument.text, static_cast<std::size_t>(argument.length));
}

// A record as the command line writes it, from the record and the message
// table alone.
std::string render(const AssemblyState& state, const DiagnosticRecord& record) {
    const DiagnosticTable& table = state.diagnostics;
    std::string text;
    const char* message = MessageTable[record.message].commandLine;
    int next = record.firstArgument;
    for (const char* c = message; *c != '\0'; ++c) {
        if (*c != '{') {
            text += *c;
            continue;
        }
        while (*c != '}') ++c;
        text += argumentText(table, table.arguments[next++]);
    }
    if (record.file == DIAGNOSTIC_NO_FILE) return "orvexasm: " + text + "\n";
    if (record.file == DIAGNOSTIC_COMMAND_LINE) return "<command-line>: note: " + text + "\n";
    std::string path = record.file == DIAGNOSTIC_MAIN_FILE ? state.sourcePath
                       : record.file == DIAGNOSTIC_OTHER_FILE
                           ? std::string(table.text + record.path, static_cast<std::size_t>(record.pathLength))
                           : state.structure.files[record.file].path;
    if (record.line == 0) return path + ": error: " + text + "\n";
    const char* kind = record.severity == SEVERITY_NOTE      ? "note"
                       : record.severity == SEVERITY_WARNING ? "warning"
                                                             : "error";
    std::string place = path + ":" + std::to_string(record.line);
    if (record.column > 0) place += ":" + std::to_string(record.column);
    return place + ": " + kind + ": " + text + "\n";
}

struct Files {
    std::vector<std::pair<std::string, std::string>> files;  // name, text ("\n" lines)
};

struct KeptRun {
    RunResult result;
    std::unique_ptr<AssemblyState> state = std::make_unique<AssemblyState>();
};

KeptRun assemble(const TempDir& dir, const Files& files, std::vector<std::string> options) {
    for (const auto& [name, text] : files.files) writeFile(dir / name, text);
    options.push_back("prog.asm");
    KeptRun run;
    run.result = runCommandLineOn(*run.state, dir.path(), options);
    return run;
}

// Every record rendered, in order, is standard error as the run wrote it.
std::string renderAll(const AssemblyState& state) {
    std::string all;
    for (int i = 0; i < state.diagnostics.count; ++i) all += render(state, state.diagnostics.records[i]);
    return all;
}

const std::string MacroLibrary =
    ".MACRO INNER v\n"
    "DW 1/\\v\n"
    ".ENDM\n"
    ".MACRO OUTER v\n"
    "  INNER \\v\n"
    ".ENDM\n";

}  // namespace

// Sources whose reports stand in included files, in expansions (nested,
// with the notes at each call), at places kept for later (a block left
// open, an undefined name found after the last line), as warnings, as
// warnings made errors, about an output of the run, and about a file the
// disassembler reads (an option list ending in -d is given the source's
// name as the file to disassemble).
TEST(DiagnosticRecords, RenderedTheyAreWhatStandardErrorSays) {
    struct Case {
        const char* name;
        Files files;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"errors in an included file and its expansions",
         {{{"prog.asm", ".EXTENDED\n.INCLUDE \"lib.inc\"\nOUTER 0\nNOP R1\n"}, {"lib.inc", MacroLibrary + "BAD\n"}}},
         {}},
        {"a parameter's text at its body column, and a name too long",
         {{{"prog.asm", ".EXTENDED\n.MACRO M reg, v\nLDL \\reg, (\\v)+300 ; \\v\n.ENDM\nM R1, 2\nM R2, LONGNAME\n"
                        ".MACRO N23456789012345678901234567890123\n.ENDM\n"}}},
         {}},
        {"blocks left open and a duplicate with its note",
         {{{"prog.asm", ".EXTENDED\nA: NOP\nA: NOP\n.IFDEF X\n.MACRO M\n"}}},
         {}},
        {"warnings, and warnings as errors",
         {{{"prog.asm", "NOP  junk\nlabel NOP\n" + std::string(140, ';') + "\n"}}},
         {}},
        {"warnings as errors",
         {{{"prog.asm", "NOP  junk\nlabel NOP\n"}}},
         {"-Werror"}},
        {"a listing that cannot be made",
         {{{"prog.asm", "NOP  junk\n"}}},
         {"-l", "nodir/prog.txt"}},
        {"a program-memory file that the disassembler refuses",
         {{{"prog.asm", "garbage\n"}}},
         {"-d"}},
        {"a duplicate of a -D name, its note at the command line",
         {{{"prog.asm", ".EXTENDED\nN EQU 1\n"}}},
         {"-DN=5"}},
        {"a word stored over an earlier one, with its note",
         {{{"prog.asm", "NOP\nNOP\nORG 1\nNOP\n"}}},
         {}},
        {"a UCF file that the disassembler refuses at a block's number",
         {{{"prog.asm", "# a UCF file\nINST \"pgmram0\" INIT_0A 256'h00 ;\n"}}},
         {"-d"}},
        {"an included file that is not there",
         {{{"prog.asm", ".EXTENDED\n.INCLUDE \"none.inc\"\n"}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        KeptRun run = assemble(dir, c.files, c.options);
        ASSERT_FALSE(run.result.err.empty());
        EXPECT_EQ(run.state->diagnostics.dropped, 0);
        EXPECT_EQ(renderAll(*run.state), run.result.err);
    }
}

// A report's notes follow it, each linked to it, and it counts them; the
// column of a row made by an expansion is its body line's.
TEST(DiagnosticRecords, NotesAreLinkedToTheirReport) {
    TempDir dir;
    KeptRun run = assemble(dir, {{{"prog.asm", ".EXTENDED\n" + MacroLibrary + "OUTER 0\nA: NOP\nA: NOP\n"}}}, {});
    const DiagnosticTable& table = run.state->diagnostics;
    ASSERT_EQ(table.count, 5);
    const DiagnosticRecord* r = table.records;
    // 1/0 in INNER's body line (line 3 of the file, "/" at column 5), called
    // by OUTER's body line 6 at column 3, called at line 8.
    EXPECT_EQ(r[0].message, MSG_DIVISION_BY_ZERO);
    EXPECT_EQ(r[0].severity, SEVERITY_ERROR);
    EXPECT_EQ(r[0].file, DIAGNOSTIC_MAIN_FILE);
    EXPECT_EQ(r[0].line, 3);
    EXPECT_EQ(r[0].column, 5);
    EXPECT_EQ(r[0].parent, -1);
    EXPECT_EQ(r[0].noteCount, 2);
    EXPECT_EQ(r[1].message, MSG_IN_EXPANSION);
    EXPECT_EQ(r[1].parent, 0);
    EXPECT_EQ(r[1].line, 6);
    EXPECT_EQ(r[1].column, 3);
    EXPECT_EQ(r[2].parent, 0);
    EXPECT_EQ(r[2].line, 8);
    EXPECT_EQ(r[2].column, 1);
    EXPECT_EQ(r[3].message, MSG_DUPLICATE_SYMBOL);
    EXPECT_EQ(r[3].line, 10);
    EXPECT_EQ(r[3].noteCount, 1);
    EXPECT_EQ(r[4].message, MSG_DEFINED_HERE);
    EXPECT_EQ(r[4].parent, 3);
    EXPECT_EQ(r[4].line, 9);
}

// Past MAX_DIAGNOSTICS the reports are still written but not kept, and the
// table says how many it left out; the next run's table starts empty.
TEST(DiagnosticRecords, TheTableIsBounded) {
    TempDir dir;
    std::string source;
    constexpr int LINES = MAX_DIAGNOSTICS + 10;
    for (int i = 0; i < LINES; ++i) source += "BAD\n";
    KeptRun run = assemble(dir, {{{"prog.asm", source}}}, {});
    const DiagnosticTable& table = run.state->diagnostics;
    EXPECT_EQ(table.count, MAX_DIAGNOSTICS);
    EXPECT_EQ(table.dropped, LINES - MAX_DIAGNOSTICS);
    EXPECT_EQ(table.records[MAX_DIAGNOSTICS - 1].line, MAX_DIAGNOSTICS);
    std::string err = run.result.err;
    EXPECT_EQ(err.substr(0, renderAll(*run.state).size()), renderAll(*run.state));

    writeFile(dir / "prog.asm", "NOP\n");
    runCommandLineOn(*run.state, dir.path(), {"prog.asm"});
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.dropped, 0);
}

// The dialogue's reports are records too, at the row the dialogue names.
TEST(DiagnosticRecords, TheDialoguesReportsAreKept) {
    TempDir dir;
    writeFile(dir / "prog.asm", crlf("NOP\nLDL R1, 300\nJMP NOWHERE\n"));
    Assembly assembly = assembleInProcess(dir.path(), "prog");
    const DiagnosticTable& table = assembly.state->diagnostics;
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.records[0].message, MSG_IMM8_RANGE);
    EXPECT_EQ(table.records[0].column, 9);
    EXPECT_EQ(table.records[0].line, 2);
    EXPECT_EQ(table.records[1].message, MSG_TARGET_UNDEFINED);
    EXPECT_EQ(table.records[1].line, 3);
    ASSERT_EQ(table.records[1].argumentCount, 2);
    EXPECT_EQ(argumentText(table, table.arguments[table.records[1].firstArgument + 1]), "NOWHERE");
}

// A record keeps the extent of what is at fault, [column, endColumn): the
// word, the whole expression, the word standing as the operation rather
// than its operand. Where no token stands (a line that ends early), the
// extent is empty.
TEST(DiagnosticRecords, TheyKeepTheExtentAtFault) {
    struct Case {
        const char* source;
        MessageId message;
        std::int32_t column;
        std::int32_t endColumn;
    };
    const Case cases[] = {
        {"start: BLINK 3\n", MSG_INVALID_OPCODE, 8, 13},
        {"BLINK 4\n", MSG_INVALID_OPCODE, 1, 6},
        {"BLINK R1, 4\n", MSG_INVALID_OPCODE, 1, 6},
        {"X Y NOP\n", MSG_INVALID_OPCODE, 3, 4},
        {"LDL R1, 300 ; far\n", MSG_IMM8_RANGE, 9, 12},
        {"LDL R1, ZZ\n", MSG_VALUE_SYMBOL, 9, 11},
        {"ADD R1 R2\n", MSG_MISSING_COMMA, 8, 10},
        {"ADD R1,\n", MSG_INVALID_REGISTER, 8, 8},
        {".EXTENDED\n  SPI 0x100, 3\n", MSG_INVALID_OPCODE, 3, 6},
        {".EXTENDED\nK EQU 0x10\n  LDL R1, K + 0x100  ; far\n", MSG_IMM8_RANGE, 11, 20},
        {".EXTENDED\n  LDL R1, R2    ; no data\n", MSG_IMM8_MISSING, 11, 13},
        {".EXTENDED\n  .DW 1, 2\n", MSG_UNKNOWN_DIRECTIVE, 3, 6},
        {".EXTENDED\n  UART_WAIT\n", MSG_LABEL_WITHOUT_COLON, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        KeptRun run = assemble(dir, {{{"prog.asm", c.source}}}, {});
        const DiagnosticTable& table = run.state->diagnostics;
        ASSERT_GE(table.count, 1) << run.result.err;
        const DiagnosticRecord& record = table.records[0];
        EXPECT_EQ(record.message, c.message) << run.result.err;
        EXPECT_EQ(record.column, c.column);
        EXPECT_EQ(record.endColumn, c.endColumn);
    }
}

// An expansion's record keeps its extent in the body line's columns, as it
// keeps its column.
TEST(DiagnosticRecords, AnExpansionsExtentIsTheBodyLines) {
    TempDir dir;
    KeptRun run = assemble(dir, {{{"prog.asm", ".MACRO PUT v\n  LDL R1, \\v\n.ENDM\n  PUT 300+1\n"}}}, {"--extended"});
    const DiagnosticTable& table = run.state->diagnostics;
    ASSERT_GE(table.count, 1) << run.result.err;
    EXPECT_EQ(run.result.err.substr(0, run.result.err.find('\n')),
              "prog.asm:2:11: error: 8-bit data 301 (300+1) is not between -128 and +255");
    EXPECT_EQ(table.records[0].column, 11);
    EXPECT_EQ(table.records[0].endColumn, 13);
}

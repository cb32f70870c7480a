// The extended language, through the real binary in a temporary directory:
// how a source opts in, what its reader reads, the errors where base ignores
// something, and the base warnings that keep every source whose meaning
// would change from being clean. That every clean source keeps its files is
// tested over thousands of sources by tools/model/compatibility.py.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source/directive_list.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

struct Files {
    RunResult run;
    std::string listing;
    std::string memory;  // the UCF file, or empty when none was written
};

Files assemble(const std::string& source, std::vector<std::string> arguments) {
    TempDir dir;
    writeFile(dir / "p.asm", source);
    arguments.push_back("p.asm");
    Files files;
    files.run = runWith(dir.path(), arguments);
    if (fs::exists(dir / "p.txt")) files.listing = readFile(dir / "p.txt");
    if (fs::exists(dir / "p.ucf")) files.memory = readFile(dir / "p.ucf");
    return files;
}

std::string titleOf(const std::string& listing) { return listing.substr(0, listing.find('\r')); }

constexpr const char* BASE_TITLE = "ORVEX Assembler v0.9  orvexasm " ORVEXASM_VERSION " program listing";
const std::string EXTENDED_TITLE = std::string(BASE_TITLE) + ", extended language";

}  // namespace

// Each extended spelling assembles, with no word said, to the program of its
// base spelling.
TEST(ExtendedLanguage, ReadsWhatBaseSpellsOtherwise) {
    struct Case {
        std::string extended;
        std::string base;
    };
    const Case cases[] = {
        {"  LDL R1, 0x41\n  LDL R2, 0X7f\n", "  LDL R1, 65\n  LDL R2, 127\n"},
        {"  LDL R1, 41h\n  LOAD R2, 0B101h\n  LOAD R3, 0FFFFH\n",
         "  LDL R1, $41\n  LOAD R2, $B101\n  LOAD R3, $FFFF\n"},
        {"  LDL R1, 0b101\n  LDL R2, 0B0\n  LDL R3, 007\n", "  LDL R1, 5\n  LDL R2, 0\n  LDL R3, 7\n"},
        {"  LDL R1, 'A'\n  LDL R2, ' '\n  LDL R3, '~'\n  LDL R4, '\xe9'\n",
         "  LDL R1, 65\n  LDL R2, 32\n  LDL R3, 126\n  LDL R4, 233\n"},
        {"  DW '\\n'\n  DW '\\r'\n  DW '\\t'\n  DW '\\0'\n  DW '\\\\'\n  DW '\\''\n  DW '\\\"'\n"
         "  DW '\\x7F'\n  DW '\\xfe'\n",
         "  DW 10\n  DW 13\n  DW 9\n  DW 0\n  DW 92\n  DW 39\n  DW 34\n  DW 127\n  DW 254\n"},
        {"  LDL R1, -0x10\n  LDL R2, - 'A'\n  LDL R3, +41h\n  LDL R4, -\n",
         "  LDL R1, -16\n  LDL R2, -65\n  LDL R3, 65\n  LDL R4, 0\n"},
        {"  LDL R2, #\n  LDL R3, +\n", "  LDL R2, 0\n  LDL R3, 0\n"},
        // 32-bit two's complement, as base reads it.
        {"  DW 4294967295\n  DW 0xFFFFFFFF\n", "  DW -1\n  DW -1\n"},
        {"BUF_LEN EQU 8\n_top: LDL R1, BUF_LEN\n  JMP _top\n", "BUFLEN EQU 8\ntop: LDL R1, BUFLEN\n  JMP top\n"},
        // Keywords in any case where the operation stands, registers in a
        // register operand; elsewhere a word is a name.
        {"start: ldl r1, 5\n  Add R2, r15\n  jmp start\n  nop\n",
         "start: LDL R1, 5\n  ADD R2, R15\n  JMP start\n  NOP\n"},
        {"x equ 5\nr2 reg R7\n  mov r2, r3\n  ldl r1, x\n", "x EQU 5\nr2 REG R7\n  MOV r2, R3\n  LDL R1, x\n"},
        {"nop: ldl r1, 1\n  jmp nop\n", "nop: LDL R1, 1\n  JMP nop\n"},
        // A number as a target is the address itself.
        {"  NOP\n  JMP 0\n  CALL 0x10\n  LDA R1, 0x123\n  JZ 6\n",
         "  NOP\n  JMP a0\n  CALL a16\n  LDA R1, a123\n  JZ a6\na0 EQU 0\na16 EQU 16\na123 EQU $123\n"
         "a6 EQU 6\n"},
        // Every value is tested on its 32-bit value and then cut as base cuts.
        {"N EQU -5\n  LDL R1, N\n  LDL R2, -128\n  REP -1\nX DS -5\n", "N EQU -5\n  LDL R1, N\n  LDL R2, -128\n  REP -1\nX DS -5\n"},
        // A label on an ORG line labels the ORG's address.
        {"  NOP\ntable: ORG $20\n  JMP table\n", "  NOP\n  ORG $20\ntable: JMP table\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extended);
        Files extended = assemble(c.extended, {"--extended"});
        Files base = assemble(c.base, {"-w"});
        EXPECT_EQ(extended.run.err, "");
        EXPECT_EQ(extended.run.status, 0);
        ASSERT_EQ(base.run.status, 0);
        EXPECT_FALSE(extended.memory.empty());
        EXPECT_TRUE(extended.memory == base.memory);
    }
}

// What base ignores or cannot read is an error in the extended language, at
// the column of the token at fault; the word keeps its place.
TEST(ExtendedLanguage, ErrorsWhereBaseIgnoresOrCannotRead) {
    struct Case {
        std::string source;
        std::string err;
    };
    const Case cases[] = {
        {"  LDL R1, 12AB\n", "p.asm:1:11: error: Invalid number '12AB'\n"},
        {"  LDL R1, 0x\n", "p.asm:1:11: error: Invalid number '0x'\n"},
        {"  LDL R1, #2\n", "p.asm:1:11: error: Invalid number '#2'\n"},
        {"  LDL R1, 0b102\n", "p.asm:1:11: error: Invalid number '0b102'\n"},
        {"  LDL R1, 1_000\n", "p.asm:1:11: error: Invalid number '1_000'\n"},
        {"  LDL R1, $1G\n", "p.asm:1:11: error: Invalid number '$1G'\n"},
        // Other assemblers' "here" is ".": a lone "$" is refused, where base reads 0.
        {"  JMP $\n  CALL $\n  LDL R1, -$\n",
         "p.asm:1:7: error: '$' without hex digits: write '.' for the current address\n"
         "p.asm:1:7: note: did you mean '.'?\n"
         "p.asm:2:8: error: '$' without hex digits: write '.' for the current address\n"
         "p.asm:2:8: note: did you mean '.'?\n"
         "p.asm:3:12: error: '$' without hex digits: write '.' for the current address\n"
         "p.asm:3:12: note: did you mean '.'?\n"},
        {"  DW 4294967296\n", "p.asm:1:6: error: Number '4294967296' is larger than 32 bits\n"},
        {"  DW $100000000\n", "p.asm:1:6: error: Number '$100000000' is larger than 32 bits\n"},
        {"  LDL R1, 'A\n", "p.asm:1:11: error: Missing closing quote\n"},
        {"  LDL R1, 'AB'\n", "p.asm:1:11: error: Missing closing quote\n"},
        {"  LDL R1, '\t'\n", "p.asm:1:11: error: Missing closing quote\n"},
        {"  LDL R1, ''\n", "p.asm:1:11: error: Empty character literal\n"},
        {"  LDL R1, '\\q'\n", "p.asm:1:11: error: Invalid escape sequence '\\q'\n"},
        {"  LDL R1, '\\x4'\n", "p.asm:1:11: error: Invalid escape sequence '\\x'\n"},
        {"  LDL R1, 5 6\n", "p.asm:1:13: error: Text after the operands: '6'\n"},
        {"  DW 1 2\n", "p.asm:1:8: error: Text after the operands: '2'\n"},
        {"LOOP: DEC R1\n", "p.asm:1:5: error: Text after the operands: ': DEC R1'\n"},
        {"start LDL R1, 5\n", "p.asm:1:1: error: Label 'start' without colon\n"},
        {"start\n", "p.asm:1:1: error: Label 'start' without colon\n"},
        {"here ORG 4\n", "p.asm:1:1: error: Label 'here' without colon\n"},
        // A cut that base makes with a warning is refused.
        {"BIG EQU 300\n  LDL R1, BIG\n", "p.asm:2:11: error: 8-bit data 300 (BIG) is not between -128 and +255\n"},
        {"BUF DS 4\nORG $300\nBIG DS 1\n  PRAM BIG\n",
         "p.asm:4:8: error: 8-bit data 768 (BIG) is not between -128 and +255\n"},
        {"N EQU $FFFF\n  REP N\n", "p.asm:2:7: error: 8-bit data 65535 (N) is not between -128 and +255\n"},
        {"ACC REG R5\n  JMP ACC\n  CALL ACC\n  LDA R1, ACC\n",
         "p.asm:2:7: error: Register 'ACC' in an expression\np.asm:3:8: error: Register 'ACC' in an expression\n"
         "p.asm:4:11: error: Register 'ACC' in an expression\n"},
        {"  JMP LATE\nLATE REG R7\n", "p.asm:1:7: error: Register 'LATE' in an expression\n"},
        // Number targets: the reach and the memory as for labels.
        {"  JMP 300\n", "p.asm:1:7: error: Relative address '300' is too far from the jump\n"},
        {"  CALL 2048\n", "p.asm:1:8: error: Absolute address '2048' is too large\n"},
        {"  CALL 65536\n", "p.asm:1:8: error: Address 65536 is not between 0 and 65535\n"},
        {"  CALL -1\n", "p.asm:1:8: error: Address -1 is not between 0 and 65535\n"},
        {"  .FOO\n", "p.asm:1:3: error: Unknown directive '.FOO'\n"},
        {"  NOP\n  .EXTENDED\n", "p.asm:2:3: error: .EXTENDED is not the first statement\n"},
        {"x: .EXTENDED\n", "p.asm:1:4: error: .EXTENDED is not the first statement\n"},
        {"  .EXTENDED 5\n", "p.asm:1:13: error: Text after the operands: '5'\n"},
        // Characters that begin no token yet stay syntax errors, the one
        // error of the operand.
        {"  LDL R1, @\n", "p.asm:1:11: error: Syntax error at '@'\n"},
        {"  DW * 4\n  DW << 2\n  DW && 0\n",
         "p.asm:1:6: error: Syntax error at '*'\np.asm:2:6: error: Syntax error at '<'\np.asm:3:6: error: Syntax error at '&'\n"},
        {"X = 5\n",
         "p.asm:1:3: error: Syntax error at '='\n"
         "p.asm:1:1: note: did you mean 'X EQU 5'? a constant is named by NAME EQU value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Files files = assemble(c.source, {"--extended"});
        EXPECT_EQ(files.run.err, c.err);
        EXPECT_EQ(files.run.status, 1);
        EXPECT_EQ(titleOf(files.listing), EXTENDED_TITLE);
        EXPECT_TRUE(files.memory.empty());
    }
}

// The word of a refused operand keeps its address: the next line's word
// follows at once.
TEST(ExtendedLanguage, ARefusedLiteralKeepsTheAddresses) {
    Files files = assemble("  LDL R1, 0x\n  LDL R2, 'AB'\nend: JMP end\n", {"--extended"});
    EXPECT_NE(files.listing.find("   1 0000: 8001 "), std::string::npos) << files.listing;
    EXPECT_NE(files.listing.find("   2 0001: 8002 "), std::string::npos) << files.listing;
    EXPECT_NE(files.listing.find("   3 0002: 41FF end: JMP end"), std::string::npos) << files.listing;
}

// .EXTENDED as the first statement opts the command line in; the dialogue
// reads base for every source, where it is a syntax error.
TEST(ExtendedLanguage, OptingIn) {
    const std::string opened = "; the banner\n\n  .extended ; from here on\n  ldl r1, 'A'\n";
    Files command = assemble(opened, {});
    EXPECT_EQ(command.run.err, "");
    EXPECT_EQ(command.run.status, 0);
    EXPECT_EQ(titleOf(command.listing), EXTENDED_TITLE);
    Files both = assemble(opened, {"--extended"});
    EXPECT_EQ(both.run.status, 0);
    EXPECT_TRUE(both.memory == command.memory);

    TempDir dir;
    writeFile(dir / "prog.asm", opened);
    RunResult dialogue = runBinary(dir.path(), "prog\n");
    EXPECT_NE(dialogue.out.find("*** Syntax error on line 3!"), std::string::npos);
    EXPECT_EQ(titleOf(readFile(dir / "prog.txt")), BASE_TITLE);

    // Not the first statement: base reads it, as the dialogue does.
    Files late = assemble("  NOP\n  .EXTENDED\n", {});
    EXPECT_EQ(late.run.err, "p.asm:2:3: error: Syntax error at '.'\np.asm:2:3: error: Invalid opcode '.'\n");
    EXPECT_EQ(titleOf(late.listing), BASE_TITLE);
}

// The three base warnings where the extended reading differs: each names
// what base does, and the words stay what they were.
TEST(ExtendedLanguage, BaseWarnsWhereTheReadingsDiffer) {
    struct Case {
        std::string source;
        std::string warnings;
    };
    const Case cases[] = {
        {"DELAY EQU 300\n  LDL R1, DELAY\n",
         "p.asm:2:11: warning: the name's value 300 does not fit, and only its low 8 bits are kept: "
         "'DELAY'\n"},
        {"ORG $102\nBUF DS 4\n  PRAM BUF\n",
         "p.asm:3:8: warning: the name's value 258 does not fit, and only its low 8 bits are kept: "
         "'BUF'\n"},
        {"N EQU 301\n  REP N\n",
         "p.asm:2:7: warning: the name's value 301 does not fit, and only its low 8 bits are kept: "
         "'N'\n"},
        {"ACC REG R5\n  JMP ACC\n  LDA R2, ACC\n",
         "p.asm:2:7: warning: a register name as an address: its register number is taken as the "
         "address: 'ACC'\n"
         "p.asm:3:11: warning: a register name as an address: its register number is taken as the "
         "address: 'ACC'\n"},
        {"  JMP LATE\nLATE REG R7\n",
         "p.asm:1:7: warning: a register name as an address: its register number is taken as the "
         "address: 'LATE'\n"},
        {"  NOP\ntable: ORG $100\n",
         "p.asm:2:1: warning: a label on an ORG line labels the address before the ORG, not the "
         "ORG's: 'table'\n"},
        // In range on its 32-bit value: no word said.
        {"N EQU -5\nM EQU 255\n  LDL R1, N\n  LDH R1, M\n  REP M\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Files files = assemble(c.source, {});
        EXPECT_EQ(files.run.err, c.warnings);
        EXPECT_EQ(files.run.status, 0);
        EXPECT_FALSE(files.memory.empty());
        TempDir dir;
        writeFile(dir / "prog.asm", c.source);
        RunResult dialogue = runBinary(dir.path(), "prog\n");
        EXPECT_EQ(dialogue.out.find("***"), std::string::npos);
        EXPECT_TRUE(readFile(dir / "prog.ucf") == files.memory);
        Files strict = assemble(c.source, {"-Werror"});
        EXPECT_EQ(strict.run.status, c.warnings.empty() ? 0 : 1);
    }
}

// A forward reference is checked once its names are known, after the last
// line, by its reader's range: the error is counted and stands at the line
// and column of the operand (or of the name or operator at fault).
TEST(ExtendedLanguage, ForwardValuesAreCheckedAfterTheLastLine) {
    struct Case {
        std::string source;
        std::string err;
    };
    const Case cases[] = {
        {"  LDL R1, BIG+0\nBIG EQU 300\n", "p.asm:1:11: error: 8-bit data 300 is not between -128 and +255\n"},
        {"  TST R1, N\nN EQU 16\n", "p.asm:1:11: error: 4-bit constant 16 is not between 0 and 15\n"},
        {"  OUT R1, N\nN EQU 128\n", "p.asm:1:11: error: Port number 128 is not between 0 and 127\n"},
        {"  REP N\nN EQU 1\n", "p.asm:1:7: error: Repeat count 1 is not between 2 and 255\n"},
        {"  REP N\nN EQU 257\n", "p.asm:1:7: error: 8-bit data 257 is not between -128 and +255\n"},
        {"  LOAD R1, N*2\nN EQU 65535\n", "p.asm:1:12: error: 16-bit data 131070 is not between -32768 and +65535\n"},
        // A constant keeps its 32-bit value (80000): its use checks the range.
        {"N EQU M*2\nM EQU 40000\n  DW N\n", "p.asm:3:6: error: 16-bit data 80000 is not between -32768 and +65535\n"},
        {"  JMP L+300\nL: NOP\n", "p.asm:1:7: error: Relative address '301' is too far from the jump\n"},
        {"  CALL L-2\nL: NOP\n", "p.asm:1:8: error: Address -1 is not between 0 and 65535\n"},
        {"  LDL R1, X/Y\nX EQU 1\nY EQU 0\n", "p.asm:1:12: error: Division by zero\n"},
        {"  LDL R1, 1<<N\nN EQU 32\n", "p.asm:1:12: error: Shift count 32 is not between 0 and 31\n"},
        {"  LDL R1, L\nL REG R2\n", "p.asm:1:11: error: Register 'L' in an expression\n"},
        {"  DW 1, 2+X\n", "p.asm:1:11: error: Undefined symbol 'X'\n"},
        {"X EQU X\n", "p.asm:1:7: error: Circular definition of 'X'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Files files = assemble(c.source, {"--extended"});
        EXPECT_EQ(files.run.err, c.err);
        EXPECT_EQ(files.run.status, 1);
        std::size_t errors = static_cast<std::size_t>(std::count(c.err.begin(), c.err.end(), '\n'));
        EXPECT_EQ(files.listing.find(std::to_string(errors) + " errors,"), titleOf(files.listing).size() + 2);
        EXPECT_TRUE(files.memory.empty());
    }
}

// A forward reference gives the word that the same value written out gives.
TEST(ExtendedLanguage, AForwardReferenceGivesTheWordOfItsValue) {
    Files later = assemble("  LOAD R1, N*2\n  DW N, \"N\"\n  JMP L\n  LDA R2, L+1\nL: NOP\nN EQU $1234\n",
                           {"--extended"});
    Files known = assemble("N EQU $1234\n  LOAD R1, $2468\n  DW $1234, 'N'\n  JMP 7\n  LDA R2, 8\nL: NOP\n",
                           {"--extended"});
    EXPECT_EQ(later.run.err, "");
    ASSERT_EQ(known.run.err, "");
    EXPECT_FALSE(later.memory.empty());
    EXPECT_TRUE(later.memory == known.memory);
}

// The kept expressions have a fixed pool: 4096 expressions of 16384 operands
// and operators in all. At each limit the source assembles; one past it the
// statement that needs more room is refused, with the limit named.
TEST(ExtendedLanguage, ForwardReferencesUpToTheirPool) {
    const std::string tooMany =
        "p.asm:{line}:6: error: Too many forward references (at most 4096 expressions of 16384 "
        "operands and operators)\n";
    auto expectedError = [&](int line) {
        std::string err = tooMany;
        return err.replace(err.find("{line}"), 6, std::to_string(line));
    };
    // Operands and operators: 260 lines of 63 and one of 4.
    std::string nodes;
    std::string chain = "  DW L";
    for (int i = 0; i < 31; ++i) chain += "+1";
    for (int i = 0; i < 260; ++i) nodes += chain + "\n";
    nodes += "  DW L+-1\n";
    Files atLimit = assemble(nodes + "L EQU 1\n", {"--extended"});
    EXPECT_EQ(atLimit.run.err, "");
    EXPECT_EQ(atLimit.run.status, 0);
    Files pastLimit = assemble(nodes + "  DW L\nL EQU 1\n", {"--extended"});
    EXPECT_EQ(pastLimit.run.err, expectedError(262));
    EXPECT_EQ(pastLimit.run.status, 1);

    // Expressions: 4096 of one name each, over the same 2048 words twice.
    std::string list = "  DW L";
    for (int i = 1; i < 32; ++i) list += ",L";
    std::string expressions = "  PRAM 4\n";
    for (int round = 0; round < 2; ++round) {
        expressions += "  ORG 0\n";
        for (int i = 0; i < 64; ++i) expressions += list + "\n";
    }
    atLimit = assemble(expressions + "L EQU 1\n", {"--extended", "-w"});
    EXPECT_EQ(atLimit.run.err, "");
    EXPECT_EQ(atLimit.run.status, 0);
    pastLimit = assemble(expressions + "  DW L\nL EQU 1\n", {"--extended", "-w"});
    EXPECT_EQ(pastLimit.run.err, expectedError(2 + 2 * 65));
    EXPECT_EQ(pastLimit.run.status, 1);
}

// The example written twice, in base and in the extended language, gives one
// program: the same hex image, byte for byte.
TEST(ExtendedLanguage, TheExampleInBothLanguagesIsOneProgram) {
    TempDir dir;
    fs::copy(sourceDir() / "examples" / "segments.asm", dir / "segments.asm");
    fs::copy(sourceDir() / "examples" / "segments_extended.asm", dir / "segments_extended.asm");
    RunResult run = runWith(dir.path(), {"-Werror", "segments.asm", "segments_extended.asm"});
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);
    std::string base = readFile(dir / "segments.orx");
    EXPECT_FALSE(base.empty());
    EXPECT_TRUE(readFile(dir / "segments_extended.orx") == base);
}

// Each row of the directive list, whose flags the reference's directive
// table prints, against what a run does with the directive: a label before
// it, the directive in a definition and in a skipped branch, and in base as
// a first statement. It fails when the first pass decides a directive's
// place by anything but its row. Each sample line draws a
// diagnostic whenever it acts in these places, and none as a body line or a
// skipped row. A row that ends a branch and begins the next acts at its own
// block, where a skipped branch cannot hold it: its place in a skipped
// branch is the conditionals' cases.
TEST(ExtendedLanguage, EachDirectiveActsWhereItsRowSays) {
    const std::vector<std::pair<std::string, std::string>> samples = {
        {".EXTENDED", ".EXTENDED"},        {".INCLUDE", ".INCLUDE \"nowhere.inc\""},
        {".IFDEF", ".IFDEF X"},            {".IFNDEF", ".IFNDEF X"},
        {".IF", ".IF 1"},                  {".ELSEIF", ".ELSEIF 1"},
        {".ELSE", ".ELSE"},                {".ENDIF", ".ENDIF"},
        {".ERROR", ".ERROR \"e\""},         {".WARNING", ".WARNING \"w\""},
        {".MACRO", ".MACRO M"},            {".ENDM", ".ENDM"},
    };
    for (const DirectiveEntry& entry : DirectiveTable) {
        SCOPED_TRACE(entry.name);
        auto sample = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.first == entry.name; });
        ASSERT_NE(sample, samples.end()) << "no sample line for " << entry.name;
        const std::string line = "        " + sample->second + "\n";
        const std::string nop = "        NOP\n";

        Files labelled = assemble(nop + "L:      " + sample->second + "\n", {"--extended"});
        bool refused = labelled.run.err.find("A label cannot stand before this directive") != std::string::npos;
        EXPECT_EQ(refused, !(entry.flags & DF_LABEL)) << labelled.run.err;

        Files defined = assemble(nop + "        .MACRO BODY\n" + line + "        .ENDM\n", {"--extended"});
        EXPECT_EQ(!defined.run.err.empty(), (entry.flags & DF_DEFINITION) != 0) << defined.run.err;

        if ((entry.flags & DF_OPENS) == 0 || (entry.flags & DF_CLOSES) == 0) {
            Files skipped = assemble(nop + "        .IF 0\n" + line + "        .ENDIF\n", {"--extended"});
            EXPECT_EQ(!skipped.run.err.empty(), (entry.flags & DF_IN_SKIPPED) != 0) << skipped.run.err;
        }

        Files base = assemble(line + nop, {});
        EXPECT_EQ(titleOf(base.listing) == EXTENDED_TITLE, (entry.flags & DF_EXTENDED) == 0) << base.run.err;
    }
}

// The fuzzer's dictionary spells the directives apart from the list: each
// one must be there, as a word of its own or with its operands, so that the
// fuzzer writes every directive.
// The independent model reads the directives itself: a directive added to
// the list must reach it too, or the differentials would compare nothing of it.
TEST(ExtendedLanguage, ModelKnowsEveryDirective) {
    std::string model = readFile(sourceDir() / "tools" / "model" / "model_structure.py");
    std::size_t openers = model.find("\nOPENERS = ");
    std::size_t others = model.find("\nDIRECTIVES = OPENERS + ");
    ASSERT_NE(openers, std::string::npos);
    ASSERT_NE(others, std::string::npos);
    std::string known = model.substr(openers, model.find('\n', openers + 1) - openers) +
                        model.substr(others, model.find(")\n", others) - others);
    for (const DirectiveEntry& entry : DirectiveTable) {
        std::string name = entry.name;
        // The model reads .EXTENDED with the statements, as base does.
        if (name == ".EXTENDED") continue;
        EXPECT_NE(known.find("b\"" + name + "\""), std::string::npos) << name << " is not in the model's directives";
    }
}

TEST(ExtendedLanguage, FuzzDictionaryHasEveryDirective) {
    std::string dictionary = readFile(sourceDir() / "fuzz" / "orvex.dict");
    for (const DirectiveEntry& entry : DirectiveTable) {
        std::string name = entry.name;
        bool found = dictionary.find("\n\"" + name + "\"") != std::string::npos ||
                     dictionary.find("\n\"" + name + " ") != std::string::npos ||
                     dictionary.find("\n\"" + name + "\\x0a\"") != std::string::npos;
        EXPECT_TRUE(found) << name << " is not in fuzz/orvex.dict";
    }
}

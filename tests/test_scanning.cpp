// The tokenizer, the names and line heads it shares, the operand readers and
// the error reporter, on a state of
// their own in this process, and the words and messages they lead to in a
// whole run.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state/report.h"
#include "state/state.h"
#include "isa/line_head.h"
#include "isa/names.h"
#include "isa/operands.h"
#include "isa/tokenizer.h"
#include "support/harness.h"

using namespace harness;

namespace {

// The deleter lets unique_ptr close the stream when a Bench goes out of scope, which also removes
// the temporary file. A unique_ptr runs its deleter only on a non-null pointer, so fclose never
// gets a null stream from a tmpfile() that failed.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A fresh state with temporary files as its console; a pause reads from
// `in`, which holds nothing unless a test types something.
struct Bench {
    // The streams stand before `state` because members are destroyed in reverse order: the state
    // is handed their raw pointers and must go first. The Bench keeps ownership of all three.
    File in{std::tmpfile()};
    File out{std::tmpfile()};
    File err{std::tmpfile()};
    std::unique_ptr<AssemblyState> state = std::make_unique<AssemblyState>();
    // Without this offset each check would see the messages of earlier checks in the same test
    // again.
    long seen = 0;  // console bytes already returned by console()

    // The line number is what error messages print, so an expected text has to be built with the
    // same one: 12 by default, as in pauses(..., 12).
    explicit Bench(int lineNumber = 12) {
        resetState(*state, in.get(), out.get(), err.get());
        state->lineNumber = lineNumber;
    }

    // Puts the state where a scan of a new line starts. The copy goes by length, so a text may
    // hold zero bytes. The terminator lands at index text.size(), so a text of exactly
    // LINE_TEXT_SIZE needs one more byte in the array. A failed ASSERT leaves only this function;
    // the caller goes on with the old line.
    void setLine(const std::string& text) {
        ASSERT_LE(text.size(), static_cast<std::size_t>(LINE_TEXT_SIZE));
        std::memcpy(state->lineText, text.data(), text.size());
        state->lineText[text.size()] = '\0';
        state->lineLength = static_cast<std::int32_t>(text.size());
        // Scan positions count from 1, so this is the character at index 0 of the text.
        state->scanPos = 1;
    }

    // Fills the input that later pauses read. The rewind sends the reader to the first byte, and
    // the C library also demands such a repositioning between writing and reading one stream. Call
    // it before the first error is reported.
    void type(const std::string& input) {
        std::fwrite(input.data(), 1, input.size(), in.get());
        std::rewind(in.get());
    }

    // What the console received since the last call.
    std::string console() {
        // Text still held back by the console has to reach the file before it is read here.
        consoleFlush(state->console);
        // The seek skips what was returned before and also makes the change from writing to
        // reading legal. The loop then reads to the end of the file, which leaves the stream where
        // the next output must be appended.
        std::fseek(out.get(), seen, SEEK_SET);
        std::string text;
        // An int, because a char could not tell a 0xFF byte from EOF.
        int c;
        while ((c = std::fgetc(out.get())) != EOF) text += static_cast<char>(c);
        seen += static_cast<long>(text.size());
        return text;
    }

    // Enters a name through the tokenizer, then gives it a kind and value.
    void define(const std::string& name, SymbolKind kind, std::int32_t value) {
        // A new name takes the next free index, so the order of the define() calls fixes the index
        // of each symbol. This overwrites the current line, so a test sets its own text after its
        // definitions.
        setLine(name);
        Token token = nextToken(*state);
        // A register or mnemonic would not come back as a symbol, and its value would then index
        // the wrong table entry below.
        ASSERT_EQ(token.kind, TK_SYMBOL) << name;
        state->symbols.symbolKinds[token.value] = kind;
        state->symbols.symbolValues[token.value] = value;
    }
};

// Joins the pause texts in the order the errors are reported, all for one line. An empty list
// gives an empty string, which turns the same comparison into a check that nothing was printed.
// In-process callers pass the result through crlf() to match the console's line ends.
std::string pauses(const std::vector<std::string>& messages, int line) {
    std::string text;
    for (const std::string& message : messages) text += errorPause(message, line);
    return text;
}

// Turns a token into a short text for comparing whole lines: a number shows its value, a symbol or
// mnemonic its index. The kinds that carry no value show one only if it is not 0, so a comma with
// a stray 3 reads ",=3" and fails the comparison.
std::string describe(Token token) {
    std::string value = std::to_string(token.value);
    switch (token.kind) {
    case TK_END: return token.value == 0 ? "END" : "END=" + value;
    case TK_COLON: return token.value == 0 ? ":" : ":=" + value;
    case TK_COMMA: return token.value == 0 ? "," : ",=" + value;
    case TK_NUMBER: return "N" + value;
    case TK_SYMBOL: return "S" + value;
    case TK_MNEMONIC: return "M" + value;
    case TK_REGISTER: return "R" + value;
    case TK_ERROR: return token.value == 0 ? "ERR" : "ERR=" + value;
    }
    // Reached only by a kind outside the cases above; no expected text has this form.
    return "kind " + std::to_string(token.kind);
}

// The tokens of a line before its TK_END, or up to a TK_ERROR, which would
// repeat. Once the end is reached, every further call gives TK_END again.
std::string scan(Bench& bench, const std::string& text) {
    bench.setLine(text);
    std::string tokens;
    // The bound keeps a tokenizer that stops advancing from hanging the test. After 20 tokens the
    // " ..." added below makes the comparison fail instead.
    for (int count = 0; count < 20; ++count) {
        Token token = nextToken(*bench.state);
        // An end token with a nonzero value is not taken as the end: it goes into the text as
        // "END=..." and so shows up as a mismatch.
        if (token.kind == TK_END && token.value == 0) {
            EXPECT_EQ(describe(nextToken(*bench.state)), "END") << "a second call after the end";
            return tokens;
        }
        tokens.append(tokens.empty() ? "" : " ").append(describe(token));
        if (token.kind == TK_ERROR) return tokens;
    }
    return tokens + " ...";
}

// Builds a name of exactly `length` characters by padding between head and tail. For "N", 'a', 33
// and "YZ" the padding is 33 - 1 - 2 = 30 characters. The length must be at least that of head and
// tail together, as the unsigned subtraction would otherwise wrap to a huge count.
std::string name(const std::string& head, char fill, int length, const std::string& tail) {
    return head + std::string(static_cast<std::size_t>(length) - head.size() - tail.size(), fill) +
           tail;
}

}  // namespace

TEST(Scanning, TokensOfSourceTexts) {
    // Both long names reduce to these 31 characters plus the final X, so the second finds the
    // symbol of the first and the expected tokens are "S1 S1".
    const std::string a31(31, 'A');
    const std::string long1 = a31 + "bcdefghiX";  // 40 characters
    const std::string long2 = a31 + "zzzzzzzzX";  // differs in characters 32 to 39 only
    struct Case {
        // A std::string rather than a C string, because one case holds a zero byte in the middle
        // and is built with an explicit length of 7.
        std::string text;
        std::string tokens;
        std::vector<std::string> messages;
        std::string symbol1;  // the stored name of symbol 1, where the case makes one
    };
    // Numbers wrap to 32 bits and are read as signed, without a message: 2147483648 gives
    // -2147483648, 4294967297 gives 1, and $123456789 keeps its low eight digits, 0x23456789 =
    // 591751049. A sign or prefix with no digit after it is a number 0 by itself, so "-$10" is 0
    // and then 16. A number ends at the first character that is no digit of its base: "#102" is
    // binary 10, then decimal 2. Registers and mnemonics must match the whole word in capitals, so
    // IN12 is a mnemonic but IN1 a symbol.
    const Case cases[] = {
        // Ends of a statement.
        {"", "", {}, ""},
        {std::string(" \t\x01\x1f\x00 \x20", 7), "", {}, ""},
        {"; R1, 5 ;", "", {}, ""},
        {"   ;", "", {}, ""},
        {"R1;R2", "R1", {}, ""},
        // Punctuation.
        {":,:", ": , :", {}, ""},
        {"A,B:", "S1 , S2 :", {}, "A"},
        // Decimal numbers.
        {"0 007 -5 +7", "N0 N7 N-5 N7", {}, ""},
        {"2147483647 2147483648", "N2147483647 N-2147483648", {}, ""},
        {"-2147483648 -2147483649", "N-2147483648 N2147483647", {}, ""},
        {"4294967295 4294967296 4294967297", "N-1 N0 N1", {}, ""},
        {"99999999999999999999", "N1661992959", {}, ""},
        {"+ - -+", "N0 N0 N0 N0", {}, ""},
        {"-$10", "N0 N16", {}, ""},
        {"12AB", "N12 S1", {}, "AB"},
        {"1-2", "N1 N-2", {}, ""},
        // Hexadecimal numbers.
        {"$ff $FF $fF $0", "N255 N255 N255 N0", {}, ""},
        {"$FFFFFFFF $7FFFFFFF $80000000", "N-1 N2147483647 N-2147483648", {}, ""},
        {"$123456789", "N591751049", {}, ""},
        {"$ $G", "N0 N0 S1", {}, "G"},
        {"0x1F", "N0 S1", {}, "x1F"},
        // Binary numbers.
        {"#101 #0 #", "N5 N0 N0", {}, ""},
        {"#2", "N0 N2", {}, ""},
        {"#102", "N2 N2", {}, ""},
        {"#" + std::string(33, '1'), "N-1", {}, ""},
        // Registers, mnemonics and symbols.
        {"R0 R1 R15", "R0 R1 R15", {}, ""},
        {"R01", "S1", {}, "R01"},
        {"r1", "S1", {}, "r1"},
        {"R16", "S1", {}, "R16"},
        {"LDL ldl", "M0 S1", {}, "ldl"},
        {"LOAD LDA IN IN12 INC LR", "M2 M4 M69 M103 M81 M120", {}, ""},
        {"RD RL LOOP: NOP", "M71 M26 M36 : M90", {}, ""},
        {"NOPE IN1 LRR", "S1 S2 S3", {}, "NOPE"},
        {"ABC abc ABC", "S1 S2 S1", {}, "ABC"},
        // Characters that begin no token.
        {"MY_LABEL", "S1 ERR", {"Syntax error"}, "MY"},
        {"_X", "ERR", {"Syntax error"}, ""},
        {"1.5", "N1 ERR", {"Syntax error"}, ""},
        {"(R1)", "ERR", {"Syntax error"}, ""},
        {"\"A\"", "ERR", {"Syntax error"}, ""},
        {"\x7f", "ERR", {"Syntax error"}, ""},
        {"\x80", "ERR", {"Syntax error"}, ""},
        {"R1 \xe9", "R1 ERR", {"Syntax error"}, ""},
        {"\xff", "ERR", {"Syntax error"}, ""},
        // Names are kept in 32 characters: the first 31 and the last.
        {name("N", 'a', 32, "Z"), "S1", {}, name("N", 'a', 32, "Z")},
        {name("N", 'a', 33, "YZ"), "S1", {}, name("N", 'a', 32, "Z")},
        {long1, "S1", {}, a31 + "X"},
        {long1 + " " + long2, "S1 S1", {}, a31 + "X"},
        {a31 + "BC " + a31 + "C", "S1 S1", {}, a31 + "C"},
        {long1 + ",5", "S1 , N5", {}, a31 + "X"},
        {name("N", 'a', 31, "X") + "Z " + name("N", 'a', 31, "Y") + "Z", "S1 S2", {},
         name("N", 'a', 31, "X") + "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new state for each case, so that the first unknown name gets index 1 again and the
        // error count starts at 0.
        Bench bench;
        EXPECT_EQ(scan(bench, c.text), c.tokens);
        // This also fails on output that was not expected, since most cases have no messages.
        EXPECT_EQ(bench.console(), crlf(pauses(c.messages, 12)));
        EXPECT_EQ(bench.state->errorCount, static_cast<std::int32_t>(c.messages.size()));
        EXPECT_EQ(std::string(bench.state->symbols.symbolNames[1]), c.symbol1);
        // Entry 0 stays nameless and undefined whatever was scanned; real symbols start at 1.
        EXPECT_EQ(bench.state->symbols.symbolNames[0][0], '\0');
        EXPECT_EQ(bench.state->symbols.symbolKinds[0], UNDEF);
        // The tokenizer only enters names. Kind and value come later, from whoever handles the
        // statement, so every new symbol must still be undefined with value 0.
        for (int symbol = 1; symbol <= bench.state->symbols.symbolCount; ++symbol) {
            EXPECT_EQ(bench.state->symbols.symbolKinds[symbol], UNDEF);
            EXPECT_EQ(bench.state->symbols.symbolValues[symbol], 0);
        }
    }
}

// The head of a line, which the directives, the macro calls and the
// statement assembler all read: where the label ends and the operation
// and the word after it stand (0-based; a labelEnd of 0 is no label).
TEST(Scanning, LineHeads) {
    struct Case {
        const char* text;
        int labelEnd;  // 0: none
        bool named;
        int operation;
        int operationEnd;
        int next;
    };
    const Case cases[] = {
        {"", 0, false, 0, 0, 0},
        {"   ", 0, false, 3, 3, 3},
        {"NOP", 0, false, 0, 3, 3},
        {"  LDL R1, 5", 0, false, 2, 5, 6},
        {"L: NOP", 2, true, 3, 6, 6},
        {"L : NOP", 3, true, 4, 7, 7},           // blanks before the colon
        {"\tloop_2:\tDEC R1", 8, true, 9, 12, 13},
        {"@spin: JNZ @spin", 6, true, 7, 10, 11},  // a local label
        {"@: X", 2, true, 3, 4, 4},              // "@" alone is a name's place
        {": NOP", 1, false, 2, 5, 5},            // a colon without a name
        {"@x NOP", 0, false, 0, 0, 0},           // no colon: "@" begins no operation word
        {".IFDEF DEBUG", 0, false, 0, 6, 7},
        {"x: .macro M a", 2, true, 3, 9, 10},
        {".", 0, false, 0, 1, 1},
        {"NAME EQU 5", 0, false, 0, 4, 5},
        {"L:", 2, true, 2, 2, 2},
        {"; L: NOP", 0, false, 0, 0, 0},
        {"1x: FOO", 3, true, 4, 7, 7},           // digits are name characters here
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        LineHead head = readLineHead(text.c_str(), static_cast<int>(text.size()));
        EXPECT_EQ(head.labelEnd, c.labelEnd) << text;
        EXPECT_EQ(head.named, c.named) << text;
        EXPECT_EQ(head.operation, c.operation) << text;
        EXPECT_EQ(head.operationEnd, c.operationEnd) << text;
        EXPECT_EQ(head.next, c.next) << text;
    }
    // A directive needs "." where the operation stands, after no colon or
    // after a named label.
    for (auto [text, directive] : {std::pair{"  .ENDIF", true}, {"x: .ENDIF", true}, {": .ENDIF", false},
                                   {"x .ENDIF", false}, {"ENDIF", false}}) {
        std::string line = text;
        int length = static_cast<int>(line.size());
        EXPECT_EQ(atDotWord(line.c_str(), readLineHead(line.c_str(), length), length), directive) << line;
    }
}

// Every reader of names shares these: the characters of a name, the
// comparison in any case, and the shortening of a long name.
TEST(Scanning, Names) {
    EXPECT_TRUE(isNameStart('_') && isNameStart('a') && isNameStart('Z'));
    EXPECT_FALSE(isNameStart('0') || isNameStart('@') || isNameStart('.') || isNameStart(-1) || isNameStart(0xC3));
    EXPECT_TRUE(isNameChar('9') && isNameChar('_'));
    EXPECT_FALSE(isNameChar('$') || isNameChar(-1) || isNameChar(static_cast<char>(0xE9)));
    EXPECT_EQ(nameEnd("ab_9.x", 0, 6), 4);
    EXPECT_EQ(nameEnd("abc", 1, 2), 2);  // never past `end`

    EXPECT_TRUE(sameInAnyCase(".ifDef", 6, ".IFDEF"));
    EXPECT_TRUE(sameInAnyCase("CONTENT", 7, "content"));
    EXPECT_FALSE(sameInAnyCase(".IF", 3, ".IFDEF"));    // a prefix is not the word
    EXPECT_FALSE(sameInAnyCase(".IFDEFX", 6, ".IFDE"));  // nor the word a prefix
    EXPECT_FALSE(sameInAnyCase("[", 1, "{"));            // only letters fold
    EXPECT_TRUE(sameInAnyCase("", 0, ""));

    char kept[SYMBOL_NAME_SIZE];
    std::string fits(SYMBOL_NAME_SIZE, 'a');
    int length = SYMBOL_NAME_SIZE;
    EXPECT_EQ(keptName(fits.c_str(), length, kept), fits.c_str());  // used where it stands
    EXPECT_EQ(length, SYMBOL_NAME_SIZE);
    std::string longer = std::string(SYMBOL_NAME_SIZE - 1, 'b') + "middle_part_Z";
    length = static_cast<int>(longer.size());
    const char* name = keptName(longer.c_str(), length, kept);
    EXPECT_EQ(length, SYMBOL_NAME_SIZE);
    EXPECT_EQ(std::string(name, static_cast<std::size_t>(length)), std::string(SYMBOL_NAME_SIZE - 1, 'b') + "Z");
}

// Blanks are skipped eight bytes at a time: every code stands at every place
// of a run of blanks of every code, in and past the whole words, from several
// starts. Only codes 33 and up stop the run; 128 to 255 are no blanks.
TEST(Scanning, PastBlanksStopsAtTheFirstCodeAboveThirtyTwo) {
    // Three words of eight bytes and three bytes more, so both the word steps and the remainder
    // are exercised. The array is exactly this long, so nothing past the given end belongs to it.
    constexpr int LENGTH = 27;
    for (int code = 0; code < 256; ++code) {
        for (int place = 0; place < LENGTH; ++place) {
            char text[LENGTH];
            // With i below 27 the filler stays under 33, so only the byte placed next can stop the
            // run.
            for (int i = 0; i < LENGTH; ++i) text[i] = static_cast<char>(i % 33);
            text[place] = static_cast<char>(code);
            // The starts cover word boundaries (0 and 8), places between them, the tested byte
            // itself and an empty range.
            for (int start : {0, 1, 5, 8, 13, place, LENGTH}) {
                // A byte before the start must not count. Code 65 at place 10 gives 10 from start
                // 8, but 27 from start 13.
                int expected = code > 32 && place >= start ? place : LENGTH;
                ASSERT_EQ(pastBlanks(text, start, LENGTH), expected)
                    << "code " << code << " at " << place << " from " << start;
            }
        }
    }
    // The start is returned as it is, not pulled back to the end at 3.
    EXPECT_EQ(pastBlanks("  x", 5, 3), 5);  // a start past the end stays where it is
}

TEST(Scanning, SyntaxErrorLeavesTheScanPositionOnTheCharacter) {
    Bench bench;
    bench.setLine("  .R1");
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(describe(nextToken(*bench.state)), "ERR");
        // The two blanks are positions 1 and 2 and the dot is 3. The blanks are passed but the bad
        // character is not consumed, so the next call meets it again and reports it again.
        EXPECT_EQ(bench.state->scanPos, 3);
        EXPECT_EQ(bench.console(), crlf(pauses({"Syntax error"}, 12)));
    }
    EXPECT_EQ(bench.state->errorCount, 3);
    EXPECT_EQ(bench.state->symbols.symbolCount, 0);
}

// The table takes 999 names; the next new one is refused and answered with
// the last index, while every name already there is still found.
TEST(Scanning, SymbolTableOverflow) {
    Bench bench;
    // Names are entered in order, so the number in each name is also its index, and any shift in
    // the table shows at once.
    for (int symbol = 1; symbol <= MAX_SYMBOL; ++symbol) {
        std::string number = std::to_string(symbol);
        ASSERT_EQ(scan(bench, "N" + number), "S" + number);
    }
    EXPECT_EQ(bench.console(), "");
    EXPECT_EQ(bench.state->symbols.symbolCount, 999);

    // Scanning goes on after the overflow: the comma is still read, and N5 is found at its own
    // index.
    EXPECT_EQ(scan(bench, "EXTRA, N5"), "S999 , S5");
    EXPECT_EQ(bench.console(), crlf(pauses({"Symbol table overflow"}, 12)));
    EXPECT_EQ(bench.state->symbols.symbolCount, 999);
    EXPECT_EQ(std::string(bench.state->symbols.symbolNames[999]), "N999");

    // The refused name was not stored: it is refused again.
    EXPECT_EQ(scan(bench, "EXTRA"), "S999");
    EXPECT_EQ(bench.console(), crlf(pauses({"Symbol table overflow"}, 12)));
    EXPECT_EQ(bench.state->errorCount, 2);

    // The second pass shows that neither refusal disturbed an entry. The empty console below shows
    // that looking up a known name in a full table reports nothing.
    for (int symbol = 1; symbol <= MAX_SYMBOL; ++symbol) {
        std::string number = std::to_string(symbol);
        ASSERT_EQ(scan(bench, "N" + number), "S" + number);
    }
    // Registers and mnemonics take no room in the symbol table, so a full table does not affect
    // them.
    EXPECT_EQ(scan(bench, "R15 LDL"), "R15 M0");
    EXPECT_EQ(bench.console(), "");
}

TEST(Scanning, ErrorReportPrintsCountsAndWaitsForOneLine) {
    Bench bench(7);
    bench.type("typed at the pause\r\nsecond\nlast");
    const long lineEnds[] = {20, 27, 31, 31};  // input position after each pause
    for (int error = 1; error <= 4; ++error) {
        SCOPED_TRACE(error);
        reportError(*bench.state, MSG_SYNTAX_ERROR, 1, {textArgument("?")});
        EXPECT_EQ(bench.console(), "*** Syntax error on line 7!\r\nPress ENTER to continue...");
        EXPECT_EQ(bench.state->errorCount, error);
        EXPECT_EQ(std::ftell(bench.in.get()), lineEnds[error - 1]);
    }
    bench.state->lineNumber = 4095;
    reportError(*bench.state, MSG_INVALID_OPCODE, 1, {textArgument("BLINK")});
    EXPECT_EQ(bench.console(), "*** Invalid opcode on line 4095!\r\nPress ENTER to continue...");
}

// Each reader takes exactly one token, accepts or refuses it, and reports one
// message of its own when it refuses.
TEST(Scanning, OperandReaders) {
    using Reader = std::int32_t (*)(AssemblyState&);
    // expectComma gives no result, so this wrapper returns a fixed 0 to fit the table; its cases
    // rest on the messages and the next token.
    const Reader comma = [](AssemblyState& state) {
        expectComma(state);
        return std::int32_t{0};
    };
    // readImm8 also reports acceptance through a reference, which the common signature has no
    // place for. The table tells a refusal from a valid 0 by its message.
    const Reader imm8 = [](AssemblyState& state) {
        bool accepted;
        return readImm8(state, accepted);
    };
    // The symbols every case starts with, in index order.
    enum : std::int32_t { SMALL = 1, SIXTEEN, PORTMAX, PORTOVER, BIG, WIDE, ZERO, BUF, SMALLBUF,
                          START, ALIAS, LATER, NEW };
    // Symbols and literals are refused with different messages: 16 gives "Constant not 0-15",
    // while SIXTEEN, a symbol of the same value, gives this one. The texts are compared byte for
    // byte, spelling included.
    const std::string refused4 = "Undefined symbol or wrong type or value not 0-15";
    const std::string refused7 = "Undefined symbol or wrong type or value not 0-127";
    const std::string refusedValue = "Undefined symbol or wrong type of symbol";
    const std::string refusedRegister = "Undefined symbol or wrong type or value out of range";
    const std::string range8 = "Immediate data not betwwen -128 and +255";
    const std::string range16 = "Immediate data not betwwen -32,768 and +65,536";
    struct Case {
        const char* reader;
        Reader read;
        std::string text;
        std::int32_t result;
        std::vector<std::string> messages;
        // Shows that the reader took one token and no more: "R1 R2" must leave R2. After a syntax
        // error it is "ERR", since the scan position stays on the bad character.
        std::string next = "END";  // the token after the one the reader took
    };
    // Range checks see the wrapped number, so 4294967311, which is 2^32 + 15, passes as 15. The
    // immediate readers range-check literals but cut symbols to size: 256 is refused as 8-bit
    // data, while BIG, 0x1234, gives 0x34. Negative values come back as bit patterns, -1 as 0xFF
    // or 0xFFFF. The two target readers return the index of the symbol, not its value, and accept
    // it whatever its kind, even undefined; -1 marks a refusal.
    const Case cases[] = {
        {"readRegister", readRegister, "R0", 0, {}},
        {"readRegister", readRegister, "R15", 15, {}},
        {"readRegister", readRegister, "ALIAS", 7, {}},
        {"readRegister", readRegister, "R1 R2", 1, {}, "R2"},
        {"readRegister", readRegister, "R1, R2", 1, {}, ","},
        {"readRegister", readRegister, "SMALL", 0, {refusedRegister}},
        {"readRegister", readRegister, "START", 0, {refusedRegister}},
        {"readRegister", readRegister, "LATER", 0, {refusedRegister}},
        {"readRegister", readRegister, "NEW", 0, {refusedRegister}},
        {"readRegister", readRegister, "r1", 0, {refusedRegister}},
        {"readRegister", readRegister, "R16", 0, {refusedRegister}},
        {"readRegister", readRegister, "5", 0, {"Invalid register"}},
        {"readRegister", readRegister, "ADD", 0, {"Invalid register"}},
        {"readRegister", readRegister, ", R1", 0, {"Invalid register"}, "R1"},
        {"readRegister", readRegister, "", 0, {"Invalid register"}},
        {"readRegister", readRegister, "  ; R1", 0, {"Invalid register"}},
        {"readRegister", readRegister, ".R1", 0, {"Syntax error", "Invalid register"}, "ERR"},

        {"expectComma", comma, ",", 0, {}},
        {"expectComma", comma, ", R1", 0, {}, "R1"},
        {"expectComma", comma, "R2", 0, {"Missing comma"}},
        {"expectComma", comma, "5 R2", 0, {"Missing comma"}, "R2"},
        {"expectComma", comma, "NEW", 0, {"Missing comma"}},
        {"expectComma", comma, ":", 0, {"Missing comma"}},
        {"expectComma", comma, "", 0, {"Missing comma"}},
        {"expectComma", comma, "; ,", 0, {"Missing comma"}},
        {"expectComma", comma, ".,", 0, {"Syntax error", "Missing comma"}, "ERR"},

        {"readConst4", readConst4, "0", 0, {}},
        {"readConst4", readConst4, "15", 15, {}},
        {"readConst4", readConst4, "$F", 15, {}},
        {"readConst4", readConst4, "#1111,", 15, {}, ","},
        {"readConst4", readConst4, "4294967311", 15, {}},
        {"readConst4", readConst4, "16", 0, {"Constant not 0-15"}},
        {"readConst4", readConst4, "-1", 0, {"Constant not 0-15"}},
        {"readConst4", readConst4, "SMALL", 15, {}},
        {"readConst4", readConst4, "ZERO", 0, {}},
        {"readConst4", readConst4, "SIXTEEN", 0, {refused4}},
        {"readConst4", readConst4, "BIG", 0, {refused4}},
        {"readConst4", readConst4, "SMALLBUF", 0, {refused4}},
        {"readConst4", readConst4, "START", 0, {refused4}},
        {"readConst4", readConst4, "ALIAS", 0, {refused4}},
        {"readConst4", readConst4, "NEW", 0, {refused4}},
        {"readConst4", readConst4, "R1", 0, {"Missing constant"}},
        {"readConst4", readConst4, "", 0, {"Missing constant"}},
        {"readConst4", readConst4, "; 5", 0, {"Missing constant"}},
        {"readConst4", readConst4, ".", 0, {"Syntax error", "Missing constant"}, "ERR"},

        {"readPort", readPort, "0", 0, {}},
        {"readPort", readPort, "127", 127, {}},
        {"readPort", readPort, "128", 0, {"Port number not 0-127"}},
        {"readPort", readPort, "-1", 0, {"Port number not 0-127"}},
        {"readPort", readPort, "PORTMAX", 127, {}},
        {"readPort", readPort, "SMALL", 15, {}},
        {"readPort", readPort, "PORTOVER", 0, {refused7}},
        {"readPort", readPort, "SMALLBUF", 0, {refused7}},
        {"readPort", readPort, "START", 0, {refused7}},
        {"readPort", readPort, "LATER", 0, {refused7}},
        {"readPort", readPort, "R1", 0, {"Missing constant or port number"}},
        {"readPort", readPort, "", 0, {"Missing constant or port number"}},

        {"readImm8", imm8, "-128", 0x80, {}},
        {"readImm8", imm8, "-1", 0xFF, {}},
        {"readImm8", imm8, "0", 0, {}},
        {"readImm8", imm8, "255", 0xFF, {}},
        {"readImm8", imm8, "$FFFFFFFF", 0xFF, {}},
        {"readImm8", imm8, "4294967296", 0, {}},
        {"readImm8", imm8, "256", 0, {range8}},
        {"readImm8", imm8, "-129", 0, {range8}},
        {"readImm8", imm8, "$100", 0, {range8}},
        {"readImm8", imm8, "BIG", 0x34, {}},
        {"readImm8", imm8, "WIDE", 0xFF, {}},
        {"readImm8", imm8, "BUF", 0x45, {}},
        {"readImm8", imm8, "SMALLBUF", 3, {}},
        {"readImm8", imm8, "START", 0, {refusedValue}},
        {"readImm8", imm8, "ALIAS", 0, {refusedValue}},
        {"readImm8", imm8, "LATER", 0, {refusedValue}},
        {"readImm8", imm8, "NEW", 0, {refusedValue}},
        {"readImm8", imm8, "R1", 0, {"Missing 8-bit data"}},
        {"readImm8", imm8, ",", 0, {"Missing 8-bit data"}},
        {"readImm8", imm8, "", 0, {"Missing 8-bit data"}},
        {"readImm8", imm8, ".5", 0, {"Syntax error", "Missing 8-bit data"}, "ERR"},

        {"readImm16", readImm16, "-32768", 0x8000, {}},
        {"readImm16", readImm16, "-1", 0xFFFF, {}},
        {"readImm16", readImm16, "0", 0, {}},
        {"readImm16", readImm16, "65535", 0xFFFF, {}},
        {"readImm16", readImm16, "$FFFF", 0xFFFF, {}},
        {"readImm16", readImm16, "65536", 0, {range16}},
        {"readImm16", readImm16, "-32769", 0, {range16}},
        {"readImm16", readImm16, "2147483648", 0, {range16}},
        {"readImm16", readImm16, "$123456789", 0, {range16}},
        {"readImm16", readImm16, "99999999999999999999", 0, {range16}},
        {"readImm16", readImm16, "BIG", 0x1234, {}},
        {"readImm16", readImm16, "WIDE", 0xFFFF, {}},
        {"readImm16", readImm16, "BUF", 0x345, {}},
        {"readImm16", readImm16, "START", 0, {refusedValue}},
        {"readImm16", readImm16, "NEW", 0, {refusedValue}},
        {"readImm16", readImm16, "R1", 0, {"Missing 16-bit data"}},
        {"readImm16", readImm16, "", 0, {"Missing 16-bit data"}},
        {"readImm16", readImm16, "; 5", 0, {"Missing 16-bit data"}},

        {"readRelativeTarget", readRelativeTarget, "START", START, {}},
        {"readRelativeTarget", readRelativeTarget, "LATER", LATER, {}},
        {"readRelativeTarget", readRelativeTarget, "NEW", NEW, {}},
        {"readRelativeTarget", readRelativeTarget, "ALIAS", ALIAS, {}},
        {"readRelativeTarget", readRelativeTarget, "SMALL R1", SMALL, {}, "R1"},
        {"readRelativeTarget", readRelativeTarget, "5", -1, {"Relative address missing"}},
        {"readRelativeTarget", readRelativeTarget, "R1", -1, {"Relative address missing"}},
        {"readRelativeTarget", readRelativeTarget, "JMP", -1, {"Relative address missing"}},
        {"readRelativeTarget", readRelativeTarget, "", -1, {"Relative address missing"}},
        {"readRelativeTarget", readRelativeTarget, ".",
         -1, {"Syntax error", "Relative address missing"}, "ERR"},

        {"readAbsoluteTarget", readAbsoluteTarget, "START", START, {}},
        {"readAbsoluteTarget", readAbsoluteTarget, "BUF", BUF, {}},
        {"readAbsoluteTarget", readAbsoluteTarget, "NEW", NEW, {}},
        {"readAbsoluteTarget", readAbsoluteTarget, "$10", -1, {"Absolute address missing"}},
        {"readAbsoluteTarget", readAbsoluteTarget, ":", -1, {"Absolute address missing"}},
        {"readAbsoluteTarget", readAbsoluteTarget, "; START", -1, {"Absolute address missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + " on \"" + c.text + "\"");
        Bench bench(3);
        // The kinds matter as much as the values. SMALLBUF holds 3, which fits four bits, but
        // readConst4 and readPort refuse it because it is DADDR, while the immediate readers take
        // both DATA and DADDR. A register operand may be a symbol only if it is REG, as ALIAS is.
        bench.define("SMALL", DATA, 15);
        bench.define("SIXTEEN", DATA, 16);
        bench.define("PORTMAX", DATA, 127);
        bench.define("PORTOVER", DATA, 128);
        bench.define("BIG", DATA, 0x1234);
        bench.define("WIDE", DATA, 65535);
        bench.define("ZERO", DATA, 0);
        bench.define("BUF", DADDR, 0x345);
        bench.define("SMALLBUF", DADDR, 3);
        bench.define("START", PADDR, 5);
        bench.define("ALIAS", REG, 7);
        // In the table but without a definition, unlike NEW, which the case itself enters.
        bench.define("LATER", UNDEF, 0);
        // Catches a list of definitions that no longer matches the enum before wrong indexes can
        // confuse the results.
        ASSERT_EQ(bench.state->symbols.symbolCount, LATER);

        bench.setLine(c.text);
        EXPECT_EQ(c.read(*bench.state), c.result);
        EXPECT_EQ(bench.console(), crlf(pauses(c.messages, 3)));
        // A character that begins no token counts twice: once from the tokenizer and once from the
        // reader that got the error token.
        EXPECT_EQ(bench.state->errorCount, static_cast<std::int32_t>(c.messages.size()));
        // Has to be last: where "ERR" is expected, this call reports the syntax error again and
        // would spoil the console text and the count.
        EXPECT_EQ(describe(nextToken(*bench.state)), c.next);
    }
}

// Whole runs of bad operands: tests/cases/statements/operand_errors_in_order.asm.

// Token edge cases through the whole program: the console, the rows and the
// symbol dump of the listing.
TEST(Scanning, TokenEdgeCasesInARun) {
    const std::string head = name("Long", 'a', 31, "");
    const std::string long1 = head + "11111111Z";
    const std::string long2 = head + "22222222Z";
    const std::string lines[] = {
        long1 + " EQU 5",      "LDL R1, " + long2,       "DW 4294967296",
        "DW $FFFFFFFF",        "DW 99999999999999999999", "LDL R2,MY_LABEL",
        "LDL R3,-$10",         "ldl R1, 5",              "OUT R1,#2",
        "DW 12AB",             "IN R1, \xe9",
    };
    std::string source;
    for (const std::string& line : lines) source += line + "\n";
    TempDir dir;
    writeFile(dir / "prog.asm", source);
    // The program is named without an extension: it reads prog.asm and leaves its listing in
    // prog.txt.
    RunResult run = runBinary(dir.path(), "prog\n");
    // Errors in the source do not change the exit status.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              consoleOf("1: " + lines[0] + " (46)\n"
                        "2: " + lines[1] + " (48)\n"
                        "3: DW 4294967296 (13)\n"
                        "4: DW $FFFFFFFF (12)\n"
                        "5: DW 99999999999999999999 (23)\n" +
                        pauses({"Immediate data not betwwen -32,768 and +65,536"}, 5) +
                        "6: LDL R2,MY_LABEL (15)\n" +
                        pauses({"Undefined symbol or wrong type of symbol"}, 6) +
                        "7: LDL R3,-$10 (11)\n"
                        "8: ldl R1, 5 (9)\n" +
                        pauses({"Invalid opcode"}, 8) +
                        "9: OUT R1,#2 (9)\n"
                        "10: DW 12AB (7)\n"
                        "11: IN R1, \xe9 (8)\n" +
                        pauses({"Syntax error", "Missing constant or port number"}, 11) +
                        "5 errors, 3 symbols used, 9 instructions.\n"));
    std::string listing = readFile(dir / "prog.txt");
    // The title line is left out of the comparison; all the rest must match exactly.
    listing = listing.substr(listing.find("\r\n") + 2);  // after the title line
    EXPECT_EQ(listing, crlf("5 errors, 3 symbols used, 9 instructions.\n"
                            "\n"
                            "Line Addr  Inst Source\n"
                            "   1            " + lines[0] + "\n"
                            "   2 0000: 8051 " + lines[1] + "\n"
                            "   3 0001: 0000 DW 4294967296\n"
                            "   4 0002: FFFF DW $FFFFFFFF\n"
                            "   5 0003: 0000 DW 99999999999999999999\n"
                            "   6 0004: 8002 LDL R2,MY_LABEL\n"
                            "   7 0005: 8003 LDL R3,-$10\n"
                            "   8            ldl R1, 5\n"
                            "   9 0006: B801 OUT R1,#2\n"
                            "  10 0007: 000C DW 12AB\n"
                            "  11 0008: C001 IN R1, \xe9\n"
                            "\n"
                            "Sym  Type  Hex. Dec. Name\n"
                            "  0: UNDEF 0000    0 \n"
                            "  1: DATA  0005    5 " + head + "Z\n"
                            "  2: UNDEF 0000    0 MY\n"
                            "  3: UNDEF 0000    0 ldl\n"));
}

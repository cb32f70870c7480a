// The assembly state, the one record of everything a run knows.
//
// Every part of the assembler reads and writes this record directly. It has a
// fixed size: every table has a named capacity and nothing grows during a run,
// so a test or a fuzzer can run many assemblies in one process, each on a
// freshly reset state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/textio.h"
#include "state/diagnostics.h"
#include "state/structure.h"

constexpr int MAX_SYMBOL = 999;       // highest symbol index, and the most symbols
constexpr int IMAGE_SIZE = 4096;      // program image slots, addresses 0 to 4095
constexpr int BASE_NAME_SIZE = 127;   // "C:\" and the typed name
constexpr int SYMBOL_INDEX_SIZE = 2048;  // hash slots over the symbol names; a power of two

// The memory size of a source without PRAM: two block RAMs.
constexpr std::int32_t DEFAULT_ROMSIZE = 2;
constexpr std::int32_t DEFAULT_MAXADDR = 2047;

// The word of a slot below the final location counter that no statement
// stored: what an all-zero slot (row 0, LDL R0, 0) encodes to.
constexpr std::uint16_t NEVER_WRITTEN_WORD = 0x8000;

enum SymbolKind : std::uint8_t { UNDEF = 0, REG = 1, PADDR = 2, DADDR = 3, DATA = 4 };
constexpr int SYMBOL_KIND_COUNT = 5;

// How a run talks to its user: the console dialogue, with its echo, pauses
// and "***" lines, or the command line, with compiler-style diagnostics on
// standard error.
enum RunMode : std::uint8_t { MODE_DIALOGUE = 0, MODE_COMMAND_LINE = 1 };
enum WarningMode : std::uint8_t { WARNINGS_ON = 0, WARNINGS_OFF = 1, WARNINGS_AS_ERRORS = 2 };
// How the command line writes its diagnostics on standard error: as text
// lines, or, for tools, as one JSON or SARIF document of the whole run
// (state/diagnostic_documents.h), built from the records.
enum DiagnosticsFormat : std::uint8_t { DIAGNOSTICS_TEXT = 0, DIAGNOSTICS_JSON = 1, DIAGNOSTICS_SARIF = 2 };

// Until resolution a target field holds a symbol index (1 up), -1 for a
// missing target, or, in the extended language, a number naming the address
// itself: NUMBER_TARGET minus the address.
constexpr std::int32_t NUMBER_TARGET = -2;
constexpr std::int32_t HIGHEST_NUMBER_TARGET = 65535;  // the 16-bit machine's addresses
constexpr bool isNumberTarget(std::int32_t field) { return field <= NUMBER_TARGET; }
constexpr std::int32_t numberTargetAddress(std::int32_t field) { return NUMBER_TARGET - field; }

// The extended language's expressions, read into postfix nodes: one node
// per token at most, so a line's expression never holds more nodes than the
// line has characters. One that names a symbol defined later is kept, its
// nodes copied into a pool, and evaluated after the last line.
constexpr int MAX_EXPRESSION_DEPTH = 32;        // nested parentheses and unary operators
constexpr int MAX_EXPRESSION_NODES = LINE_TEXT_SIZE;
constexpr int MAX_KEPT_EXPRESSIONS = 4096;      // a forward reference on every line and then some
constexpr int KEPT_NODE_POOL_SIZE = 16384;      // four nodes each on average

struct ExpressionNode {
    std::int32_t value;   // a number, a symbol index, or nothing (an operator)
    std::uint8_t op;      // ExpressionOp (isa/expression.h)
    std::uint8_t column;  // 1-based, where the token stands in its line
};

// What a kept expression's value fills once known.
enum KeptUse : std::uint8_t {
    KEPT_FIELD = 0,   // an operand field of the slot at `where`
    KEPT_TARGET = 1,  // the target of the slot at `where` (and the next, for LDA)
    KEPT_EQU = 2,     // the value of the EQU symbol `where`
};

struct KeptExpression {
    std::int32_t where;
    std::int32_t firstNode;  // in the pool
    std::int16_t nodeCount;
    std::int16_t line;
    std::uint8_t column;     // of the operand
    KeptUse use;
    std::uint8_t operandKind;  // OperandKind (isa/instruction_set.h) of the reader
    std::uint8_t format;       // OperandFormat of the statement
    bool done;               // an EQU's, once evaluated
};

// ORDER: the tables in a row (resetState zeroes all else); the counts
// before them, on the page of the scratch nodes.
struct alignas(8) ExpressionTables {
    std::int32_t scratchCount;
    std::int32_t poolUsed;
    std::int32_t keptCount;
    // The operand just read is a forward reference whose nodes wait in
    // scratch for the statement to keep them.
    bool forwardValue;
    std::int32_t forwardColumn;
    ExpressionNode scratch[MAX_EXPRESSION_NODES];  // the expression being read
    ExpressionNode pool[KEPT_NODE_POOL_SIZE];
    KeptExpression kept[MAX_KEPT_EXPRESSIONS];
};

// The symbols of a run: entries 1 to symbolCount are in use; entry 0 never is.
// A reset empties the table without zeroing it: enterSymbol clears each entry
// it adds, and nothing reads one past symbolCount.
// ORDER: the arrays of an entry first, in a row (clearSymbolEntry).
// Where a -D definition was given: a file of arguments (@FILE) and its line,
// or, with `file` null, the command line itself.
struct DefinitionPlace {
    const char* file;
    std::int32_t line;
};

struct alignas(8) SymbolTable {
    char symbolNames[MAX_SYMBOL + 1][SYMBOL_STORED_SIZE + 1];
    std::uint8_t symbolNameLengths[MAX_SYMBOL + 1];
    std::int32_t symbolValues[MAX_SYMBOL + 1];
    // The value before the cut that symbolValues keeps (an EQU of -5 holds
    // 65531 there, -5 here): every reader's range test runs on it.
    std::int32_t symbolFullValues[MAX_SYMBOL + 1];
    SymbolKind symbolKinds[MAX_SYMBOL + 1];
    // An extended EQU whose value names a later symbol: DATA, its value
    // known only after the last line.
    bool symbolPending[MAX_SYMBOL + 1];
    // Where each name was defined, for the note beside "Duplicate symbol".
    std::int16_t symbolLine[MAX_SYMBOL + 1];
    std::int16_t symbolColumn[MAX_SYMBOL + 1];
    std::int32_t symbolCount;
    // Open-addressed hash of the names in use, 0 marking a free slot. The
    // names are distinct, so a lookup finds what the linear search would.
    std::int16_t symbolIndex[SYMBOL_INDEX_SIZE];
};

// Clears every field of one entry: each array from symbolNames to
// symbolColumn (state.cpp checks that no other lies among them).
inline void clearSymbolEntry(SymbolTable& symbols, int symbol) {
    symbols.symbolNames[symbol][0] = '\0';
    symbols.symbolNameLengths[symbol] = 0;
    symbols.symbolValues[symbol] = 0;
    symbols.symbolFullValues[symbol] = 0;
    symbols.symbolKinds[symbol] = UNDEF;
    symbols.symbolPending[symbol] = false;
    symbols.symbolLine[symbol] = 0;
    symbols.symbolColumn[symbol] = 0;
}

// Per row (a source line number, where no file is included), the address of
// the line's first word or -1, and its number of words. The first pass
// writes each row as it reads it, and nothing reads a row past lineNumber:
// a reset leaves the map as it is.
struct alignas(8) LineMap {
    std::int32_t lineAddress[ROW_MAP_SIZE];
    std::int32_t lineWords[ROW_MAP_SIZE];
};

// A mnemonic row and operand fields per address, from the first pass on; the
// finished instruction words once encoded. A reset clears only wordStored:
// the other fields of a slot are read only where a statement stored a word,
// and encodeWords writes every word.
struct alignas(8) ProgramImage {
    std::int32_t opcodeIndex[IMAGE_SIZE];
    // Until resolution, fieldA of a jump or call word and fieldB of an
    // address load hold the target's symbol index, not an operand value.
    std::int32_t fieldA[IMAGE_SIZE];
    std::int32_t fieldB[IMAGE_SIZE];
    std::int32_t fieldC[IMAGE_SIZE];
    // Which slots a statement stored a word in, and where in the source: after
    // an ORG back two lines share an address, so the line map cannot tell.
    bool wordStored[IMAGE_SIZE];
    std::int16_t slotLine[IMAGE_SIZE];
    std::int16_t slotColumn[IMAGE_SIZE];  // of the operand that named a target
    std::uint16_t words[IMAGE_SIZE];
};

// Command line only: the places of a run's files (sources and the outputs
// each would write), checked before the first file is written so that no
// output is another file of the run. `place` stands for a PlaceIdentity.
constexpr int MAX_RUN_NAMES = 4096;  // a thousand FILEs with a listing and two memory files each
struct RunName {
    std::uint64_t place;
    std::int32_t fileIndex;  // the FILE's index in argv
    std::uint8_t role;       // what the name is to the FILE (command_line.cpp)
    std::uint8_t format;     // of a program-memory file
    bool direct;             // written through a descriptor of the process
};
struct RunNames {
    RunName names[MAX_RUN_NAMES];
    std::int32_t count;
};

// The bytes of a record that hold its tables, one after another: a reset
// zeroes everything of the record but these, so that a field added to it
// anywhere else is cleared with the rest. Where such a span is named, its
// tables are checked to lie next to one another (TABLES_FOLLOW), so that no
// field can be put among them unseen.
struct TableSpan {
    std::size_t begin;
    std::size_t end;
};
#define TABLE_SPAN(Record, first, last) \
    TableSpan { offsetof(Record, first), offsetof(Record, last) + sizeof(Record::last) }
#define TABLES_FOLLOW(Record, one, next) (offsetof(Record, one) + sizeof(Record::one) == offsetof(Record, next))

// Zeroes `record` but for `tables`. With `onlyIfSet` a part already zero is
// not written, so that the pages of a record that the run never filled stay
// out of the resident set.
template <typename Record>
void clearAllButTables(Record& record, TableSpan tables, bool onlyIfSet) {
    static_assert(std::is_trivially_copyable_v<Record>, "a plain record, cleared by its bytes");
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    const std::size_t parts[2][2] = {{0, tables.begin}, {tables.end, sizeof(Record)}};
    for (const auto& part : parts) {
        std::size_t from = part[0];
        if (onlyIfSet) {
            while (from < part[1] && bytes[from] == 0) ++from;
        }
        if (from < part[1]) std::memset(bytes + from, 0, part[1] - from);
    }
}

struct AssemblyState {
    // ORDER: the channels first, in this order: resetState zeroes around their buffers.
    Console console;
    TextChannel workFile;    // the source, then the listing, then the program-memory file
    TextChannel rereadFile;  // the source again, while the listing is written
    TextChannel memoryFile;  // a program-memory file that the disassembler reads

    RunMode mode;
    bool echo;             // echo lines and the summary on the console
    WarningMode warnings;  // command line only: the dialogue has no warnings
    // Command line only, decided once from --color, NO_COLOR and whether
    // standard error is a terminal: the text form in colour, and the source
    // line with the range underlined after each located diagnostic.
    DiagnosticsFormat diagnosticsFormat;
    bool colourDiagnostics;
    bool showSourceLines;
    // The language of the run: base, or the extended language that the
    // command line opts into (--extended, or .EXTENDED as the first
    // statement). The dialogue reads base only.
    bool extended;
    bool statementSeen;    // a line before this one held a statement
    std::int32_t valueRead;  // the last value operand before its cut to 8 or 16 bits

    char baseName[BASE_NAME_SIZE + 1];
    int baseNameLength;
    char sourcePath[HOST_PATH_SIZE];  // the source as the first pass opened it

    std::int32_t errorCount;
    std::int32_t fileFailures;  // listing and program-memory files that could not be made
    std::int32_t maxaddr;  // highest program address still assembled
    std::int32_t romsize;  // memory size selector set by PRAM

    char lineText[LINE_TEXT_SIZE + 1];
    std::int32_t scanPos;      // 1-based position of the tokenizer in lineText
    std::int32_t tokenColumn;  // 1-based column where the last token read began
    std::int32_t tokenEnd;     // one past its last column (an operand's: its whole expression);
                               // not above tokenColumn while the token is being read
    std::int32_t lineLength;
    // The row of the line: its line number in the main file, until a file is
    // included; from then on every line read counts (structure.rows says
    // which file's line a row is).
    std::int32_t lineNumber;
    std::int32_t mainLine;  // the main file's lines read
    // Extended language: the last colon label that is not local, the scope
    // of "@name" (0 before the first).
    std::int32_t localScope;
    std::int32_t paddr;  // location counter
    std::int32_t statementAddress;  // the location counter where the statement began: "."

    // The -I folders of the command line, in order, and its -D NAME[=value]
    // definitions (they point into argv).
    const char* const* includeFolders;
    std::int32_t includeFolderCount;
    const char* const* definitions;
    std::int32_t definitionCount;
    const DefinitionPlace* definitionPlaces;  // beside `definitions`; null: all typed on the command line
    bool structureInUse;  // `structure` was cleared for this run and is filled

    // ORDER: the tables of an assembly follow the fields, these three in a
    // row: resetState zeroes the fields and empties these its own way. Each
    // record from here on is aligned to 8 bytes and so a multiple of 8
    // bytes long: on no target (wasm32's 4-byte pointers move the fields)
    // is there a gap between two of them.
    SymbolTable symbols;
    LineMap lineMap;
    ProgramImage image;

    // ORDER: stay last (resetState). Command line only: the outputs of the
    // source, complete and waiting to be renamed together, and the names of
    // the run. Nothing reads an entry past their counts, so a reset empties
    // them without zeroing them: the dialogue never touches their pages.
    HeldFiles heldOutputs;
    RunNames runNames;
    // The extended language's expressions, emptied the same way: a base run
    // never touches their pages.
    ExpressionTables expressions;
    // What the run reported, as records (diagnostics.h), emptied the same way.
    DiagnosticTable diagnostics;
    // The extended language's structure tables (structure.h): a reset leaves
    // them alone, and a run's first .INCLUDE clears them.
    SourceStructure structure;
};

// Zeroes the state's fields and empties its tables (each as its comment
// says), sets the defaults of a run and installs the console streams.
void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err);
// The same, but leaves the tables only an assembly reads (from the symbols
// on) as they are: for the command line's options, which a reset of the
// whole state follows before each source.
void resetStateForOptions(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err);

// The file and line that `row` stands for: the main file's line until a file
// is included, then what the row's record says; rows past the records are
// the main file's, read after every inclusion. The file is an index in
// structure.files, or MAIN_SOURCE_FILE; rowFilePath gives its path.
constexpr std::int16_t MAIN_SOURCE_FILE = DIAGNOSTIC_MAIN_FILE;
std::int16_t rowFile(const AssemblyState& state, std::int32_t row, std::int32_t& line);
inline const char* rowFilePath(const AssemblyState& state, std::int16_t file) {
    return file == MAIN_SOURCE_FILE ? state.sourcePath : state.structure.files[file].path;
}

// The word at a program address as every program-memory file shows it. An
// address past the image (a trailing ORG or DS can leave the location
// counter there) holds no word: it reads as never written.
inline std::uint16_t programWord(const AssemblyState& state, std::int32_t address) {
    return address < IMAGE_SIZE ? state.image.words[address] : NEVER_WRITTEN_WORD;
}

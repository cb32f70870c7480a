#include "state/state.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AssemblyState>,
              "the state is reset by zeroing it, so it must stay a plain record");
static_assert(std::is_standard_layout_v<AssemblyState>, "resetState measures it with offsetof");
static_assert(offsetof(TextChannel, target) == offsetof(TextChannel, path) + HOST_PATH_SIZE &&
                  offsetof(TextChannel, temporary) == offsetof(TextChannel, target) + HOST_PATH_SIZE &&
                  offsetof(TextChannel, buffer) == offsetof(TextChannel, temporary) + HOST_PATH_SIZE,
              "a reset leaves a channel's paths and buffer alone in one piece");
static_assert(offsetof(AssemblyState, memoryFile) < offsetof(AssemblyState, sourcePath),
              "the source's path follows the channels");
// The records that resetState empties each its own way follow the fields,
// one after another, to the end of the state: a field of the state put
// among them would be cleared by none.
static_assert(TABLES_FOLLOW(AssemblyState, symbols, lineMap) && TABLES_FOLLOW(AssemblyState, lineMap, image) &&
                  TABLES_FOLLOW(AssemblyState, image, heldOutputs) &&
                  TABLES_FOLLOW(AssemblyState, heldOutputs, runNames) &&
                  TABLES_FOLLOW(AssemblyState, runNames, expressions) &&
                  TABLES_FOLLOW(AssemblyState, expressions, diagnostics) &&
                  TABLES_FOLLOW(AssemblyState, diagnostics, structure) &&
                  offsetof(AssemblyState, structure) + sizeof(SourceStructure) == sizeof(AssemblyState),
              "the records from the symbols on lie in a row and end the state");

// The tables of each record, which a reset leaves as they are: each is read
// only below a count of its record, or where the run wrote it (their comments
// in state.h). Everything else of the record is zeroed. A new member among
// the tables fails here: it is either a table, added to the span and read
// only below a count, or a field, put outside the span. The line map and the
// image are tables only: any member added to them fails.
namespace {

constexpr TableSpan SymbolEntries = TABLE_SPAN(SymbolTable, symbolNames, symbolColumn);
static_assert(SymbolEntries.begin == 0 && TABLES_FOLLOW(SymbolTable, symbolNames, symbolNameLengths) &&
                  TABLES_FOLLOW(SymbolTable, symbolNameLengths, symbolValues) &&
                  TABLES_FOLLOW(SymbolTable, symbolValues, symbolFullValues) &&
                  TABLES_FOLLOW(SymbolTable, symbolFullValues, symbolKinds) &&
                  TABLES_FOLLOW(SymbolTable, symbolKinds, symbolPending) &&
                  TABLES_FOLLOW(SymbolTable, symbolPending, symbolLine) &&
                  TABLES_FOLLOW(SymbolTable, symbolLine, symbolColumn),
              "the arrays of an entry, each cleared by clearSymbolEntry, and nothing among them");

static_assert(TABLES_FOLLOW(LineMap, lineAddress, lineWords) &&
                  offsetof(LineMap, lineWords) + sizeof(LineMap::lineWords) == sizeof(LineMap),
              "the line map holds its two tables and nothing else");
static_assert(offsetof(ProgramImage, opcodeIndex) == 0 && TABLES_FOLLOW(ProgramImage, opcodeIndex, fieldA) &&
                  TABLES_FOLLOW(ProgramImage, fieldA, fieldB) && TABLES_FOLLOW(ProgramImage, fieldB, fieldC) &&
                  TABLES_FOLLOW(ProgramImage, fieldC, wordStored) &&
                  TABLES_FOLLOW(ProgramImage, wordStored, slotLine) &&
                  TABLES_FOLLOW(ProgramImage, slotLine, slotColumn) &&
                  TABLES_FOLLOW(ProgramImage, slotColumn, words) &&
                  offsetof(ProgramImage, words) + sizeof(ProgramImage::words) == sizeof(ProgramImage),
              "the image holds its tables per slot and nothing else");

constexpr TableSpan HeldFileTables = TABLE_SPAN(HeldFiles, files, files);
constexpr TableSpan RunNameTables = TABLE_SPAN(RunNames, names, names);
constexpr TableSpan ExpressionPools = TABLE_SPAN(ExpressionTables, scratch, kept);
constexpr TableSpan DiagnosticRecords = TABLE_SPAN(DiagnosticTable, records, unknownWords);
static_assert(TABLES_FOLLOW(DiagnosticTable, records, arguments) && TABLES_FOLLOW(DiagnosticTable, arguments, text) &&
                  TABLES_FOLLOW(DiagnosticTable, text, suggestions) &&
                  TABLES_FOLLOW(DiagnosticTable, suggestions, unknownWords),
              "the diagnostics' tables lie in a row");
static_assert(TABLES_FOLLOW(ExpressionTables, scratch, pool) && TABLES_FOLLOW(ExpressionTables, pool, kept),
              "the expressions' tables in a row, their counts outside it");

// Clears a field that a run may have set, writing it only when it is set: a
// page of the state that no run wrote stays unwritten, out of the resident
// set (a table's count, a path of a channel the run never opens).
template <typename T>
void clearIfSet(T& field) {
    if (field != T{}) field = T{};
}

// Zeroes the state up to its tables (from the symbols on) and sets a run's
// defaults.
void resetFields(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // The channels' paths and buffers, and the source's path, are most of
    // the fields and carry nothing from one run to the next: a channel reads
    // its buffer only below bufferEnd and writes it from bufferPos, both
    // zeroed here, and every path is read as a string, up to its NUL, which
    // is all of it that is cleared. Zeroing around them keeps a reset's cost
    // that of the other fields.
    // ORDER: the channels first, in this order: resetState zeroes around their buffers.
    TextChannel* const channels[] = {&state.console.out, &state.workFile, &state.rereadFile,
                                     &state.memoryFile};
    char* from = reinterpret_cast<char*>(&state);
    for (TextChannel* channel : channels) {
        std::memset(from, 0, static_cast<std::size_t>(channel->path - from));
        clearIfSet(channel->path[0]);
        clearIfSet(channel->target[0]);
        clearIfSet(channel->temporary[0]);
        from = channel->buffer + CHANNEL_BUFFER_SIZE;
    }
    std::memset(from, 0, static_cast<std::size_t>(state.sourcePath - from));
    state.sourcePath[0] = '\0';
    from = state.sourcePath + HOST_PATH_SIZE;
    // ORDER: the symbols are the first table after the fields.
    char* const end = reinterpret_cast<char*>(&state.symbols);
    std::memset(from, 0, static_cast<std::size_t>(end - from));
    // The dialogue never touches their pages.
    clearAllButTables(state.heldOutputs, HeldFileTables, true);
    clearAllButTables(state.runNames, RunNameTables, true);
    // Nor does a base run touch the expressions'.
    clearAllButTables(state.expressions, ExpressionPools, true);
    clearAllButTables(state.diagnostics, DiagnosticRecords, true);
    openConsole(state.console, in, out, err);
    state.romsize = DEFAULT_ROMSIZE;
    state.maxaddr = DEFAULT_MAXADDR;
    state.echo = true;
}

}  // namespace

void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    resetFields(state, in, out, err);
    // The tables of an assembly are emptied, not zeroed: each is read only
    // where this run wrote it (see their comments in state.h), so a run
    // touches the pages of what it fills and no more.
    // The count and the hash index (zeroed whole: a free slot is 0).
    clearAllButTables(state.symbols, SymbolEntries, false);
    // Entry 0 is the fallback of a name that could not be entered, and the
    // listing's first symbol row: no name, UNDEF, 0.
    clearSymbolEntry(state.symbols, 0);
    std::memset(state.image.wordStored, 0, sizeof state.image.wordStored);
    // The structure tables are cleared by the run's first use of them
    // (startStructure): structureInUse, a field, is false until then.
}

void resetStateForOptions(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // The symbols, the line map and the image are read only by a run, and
    // each run resets the state first.
    resetFields(state, in, out, err);
}

std::int16_t rowFile(const AssemblyState& state, std::int32_t row, std::int32_t& line) {
    line = row;
    if (!state.structureInUse) return MAIN_SOURCE_FILE;
    const SourceStructure& structure = state.structure;
    if (row <= 0 || row >= ROW_MAP_SIZE) {
        if (row >= ROW_MAP_SIZE) line = row - structure.includedRows;
        return MAIN_SOURCE_FILE;
    }
    line = structure.rows[row].line;
    int inclusion = structure.rows[row].inclusion;
    if (inclusion < 0) return MAIN_SOURCE_FILE;
    return structure.inclusions[inclusion].file;
}

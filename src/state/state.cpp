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
static_assert(offsetof(AssemblyState, structure) + sizeof(SourceStructure) == sizeof(AssemblyState),
              "the tables that a reset only empties or leaves alone are the last members");
static_assert(offsetof(AssemblyState, symbols) + sizeof(SymbolTable) == offsetof(AssemblyState, lineMap) &&
                  offsetof(AssemblyState, lineMap) + sizeof(LineMap) == offsetof(AssemblyState, image) &&
                  offsetof(AssemblyState, image) + sizeof(ProgramImage) == offsetof(AssemblyState, heldOutputs),
              "resetState empties the tables from the symbols to the image, and nothing lies between them");

namespace {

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
    clearIfSet(state.heldOutputs.count);
    clearIfSet(state.runNames.count);
    clearIfSet(state.expressions.scratchCount);
    clearIfSet(state.expressions.poolUsed);
    clearIfSet(state.expressions.keptCount);
    clearIfSet(state.expressions.forwardValue);
    clearIfSet(state.diagnostics.count);
    clearIfSet(state.diagnostics.argumentsUsed);
    clearIfSet(state.diagnostics.textUsed);
    clearIfSet(state.diagnostics.dropped);
    clearIfSet(state.diagnostics.lastReport);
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
    SymbolTable& symbols = state.symbols;
    symbols.symbolCount = 0;
    std::memset(symbols.symbolIndex, 0, sizeof symbols.symbolIndex);
    // Entry 0 is the fallback of a name that could not be entered, and the
    // listing's first symbol row: no name, UNDEF, 0.
    symbols.symbolNames[0][0] = '\0';
    symbols.symbolNameLengths[0] = 0;
    symbols.symbolValues[0] = 0;
    symbols.symbolFullValues[0] = 0;
    symbols.symbolKinds[0] = UNDEF;
    symbols.symbolPending[0] = false;
    symbols.symbolLine[0] = 0;
    symbols.symbolColumn[0] = 0;
    std::memset(state.image.wordStored, 0, sizeof state.image.wordStored);
    // ORDER: the command line's tables, the expressions' and the structure
    // tables are the last members; structureInUse tells whether the latter
    // hold this run's.
}

void resetStateForOptions(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // The symbols, the line map and the image are read only by a run, and
    // each run resets the state first.
    resetFields(state, in, out, err);
}

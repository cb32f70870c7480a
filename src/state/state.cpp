#include "state/state.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AssemblyState>,
              "the state is reset by zeroing it, so it must stay a plain record");
static_assert(std::is_standard_layout_v<AssemblyState>, "resetState measures it with offsetof");
static_assert(offsetof(AssemblyState, structure) + sizeof(SourceStructure) == sizeof(AssemblyState),
              "the tables that a reset only empties or leaves alone are the last members");

namespace {

// Zeroes the state up to `zeroedEnd` and sets a run's defaults.
void resetUpTo(AssemblyState& state, std::size_t zeroedEnd, std::FILE* in, std::FILE* out,
               std::FILE* err) {
    // The channels' buffers are most of what lies before heldOutputs and
    // carry nothing from one run to the next: a channel reads its buffer only
    // below bufferEnd and writes it from bufferPos, both zeroed here. Zeroing
    // around them keeps a reset's cost that of the record's other tables.
    // ORDER: the channels first, in this order: resetState zeroes around their buffers.
    char* const buffers[] = {state.console.out.buffer, state.workFile.buffer,
                             state.rereadFile.buffer, state.memoryFile.buffer};
    char* from = reinterpret_cast<char*>(&state);
    for (char* buffer : buffers) {
        std::memset(from, 0, static_cast<std::size_t>(buffer - from));
        from = buffer + CHANNEL_BUFFER_SIZE;
    }
    char* const end = reinterpret_cast<char*>(&state) + zeroedEnd;
    std::memset(from, 0, static_cast<std::size_t>(end - from));
    state.heldOutputs.count = 0;
    state.runNames.count = 0;
    state.expressions.scratchCount = 0;
    state.expressions.poolUsed = 0;
    state.expressions.keptCount = 0;
    state.expressions.forwardValue = false;
    openConsole(state.console, in, out, err);
    state.romsize = DEFAULT_ROMSIZE;
    state.maxaddr = DEFAULT_MAXADDR;
    state.echo = true;
}

}  // namespace

void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // ORDER: the command line's tables, the expressions' and the structure
    // tables are the last members; structureInUse tells whether the latter
    // hold this run's.
    resetUpTo(state, offsetof(AssemblyState, heldOutputs), in, out, err);
}

void resetStateForOptions(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // The symbols, the line map and the image are read only by a run, and
    // each run resets the whole state first.
    resetUpTo(state, offsetof(AssemblyState, symbols), in, out, err);
}

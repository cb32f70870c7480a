#include "state/state.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AssemblyState>,
              "the state is reset by zeroing it, so it must stay a plain record");
static_assert(std::is_standard_layout_v<AssemblyState>, "resetState measures it with offsetof");
static_assert(offsetof(AssemblyState, structure) + sizeof(SourceStructure) == sizeof(AssemblyState),
              "the tables that a reset only empties or leaves alone are the last members");

void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    // ORDER: the command line's tables, the expressions' and the structure
    // tables are the last members; structureInUse tells whether the latter
    // hold this run's.
    std::memset(&state, 0, offsetof(AssemblyState, heldOutputs));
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

#include "state/state.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AssemblyState>,
              "the state is reset by zeroing it, so it must stay a plain record");

void resetState(AssemblyState& state, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::memset(&state, 0, sizeof state);
    openConsole(state.console, in, out, err);
    state.romsize = DEFAULT_ROMSIZE;
    state.maxaddr = DEFAULT_MAXADDR;
    state.echo = true;
}

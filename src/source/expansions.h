// The text of an expansion's rows: a macro's body line with its parameter
// references replaced, made when the first pass reads the row and again
// when the listing lists it. The first pass keeps where each character came
// from, so that a report on the row names the body line's column.
#pragma once

#include <cstdint>

#include "state/structure.h"

// Line `bodyLine` (0 up) of expansion `expansion`, its parameters replaced:
// the first LINE_TEXT_SIZE characters go to `out`, and, when `columns` is
// given, where each comes from in the body line (a parameter's text: its
// "\"). Returns the whole length, which may be more than what `out` took.
int expandBodyLine(const SourceStructure& structure, std::int32_t expansion, std::int32_t bodyLine,
                   char* out, LineColumns* columns);

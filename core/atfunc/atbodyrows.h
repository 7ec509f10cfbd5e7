// The body column of the @function descriptor rows, bound to the bodies of this library: one row
// for every function number, the filler AtUnassigned where no body is built yet.
#pragma once

#include "core/formula/fmdispatch.h"

#include <cstdint>
#include <span>

struct ATBodyRow {
    uint32_t number;  // the opcode, or the extended function number
    FMBody body;
    const char* name;  // the body's name
};

// Every descriptor row's body, in the order of the rows.
std::span<const ATBodyRow> ATBodyRows();

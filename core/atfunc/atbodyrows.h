// The tables through which each @function family puts its bodies into the dispatch tables.
#pragma once

#include "core/formula/fmdispatch.h"

#include <cstdint>
#include <span>

struct ATBodyRow {
    uint32_t number;  // the opcode, or the extended function number
    FMBody body;
    bool extended;  // reached through the extended call (opcode 166)
};
// A row of a family's X(number, body, extended) list.
#define AT_BODY_ROW(number, body, extended) {number, body, extended},

// Every row's body in the run table or the extended table.
void ATRegisterRows(std::span<const ATBodyRow> rows);

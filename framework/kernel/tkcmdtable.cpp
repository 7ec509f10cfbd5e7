// The registry of text tables by index.
#include "framework/kernel/tkcmdtable.h"

namespace {

struct Slot {
    const char* const* table;
    uint32_t count;
};
Slot gSlots[kTKCommandTableSlots];

}  // namespace

void TKRegisterCommandTable(uint32_t index, const char* const* table, uint32_t count)
{
    if (index >= kTKCommandTableSlots) return;
    gSlots[index] = {table, table ? count : 0};
}

const char* const* TKCommandTable(uint32_t index, uint32_t* count)
{
    const Slot empty{nullptr, 0};
    const Slot& slot = index < kTKCommandTableSlots ? gSlots[index] : empty;
    if (count) *count = slot.count;
    return slot.table;
}

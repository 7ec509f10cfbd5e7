// The texts of formulas' string values, kept in a table beside the records: a record holds its
// text through a 32-bit handle in the low word of its value, so that the value stays 8 bytes.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/system/cmpool.h"

namespace {

// Slot i holds the text of handle i + 1; a free slot holds the next free index shifted left,
// with bit 0 set.
struct TextTable {
    uintptr_t* slots = nullptr;
    uint32_t size = 0;
    uint32_t used = 0;  // slots handed out at least once
    uintptr_t freeHead = 0;  // (index + 1) << 1 | 1 of the first free slot, 0 when none
} gTexts;

}  // namespace

uint32_t CMValueTextKeep(char* text)
{
    TextTable& t = gTexts;
    uint32_t i;
    if (t.freeHead) {
        i = uint32_t(t.freeHead >> 1) - 1;
        t.freeHead = t.slots[i];
    } else {
        if (t.used == t.size) {
            uint32_t size = t.size ? t.size * 2 : 64;
            void* grown = t.slots ? CMMemRealloc(t.slots, uint32_t(size * sizeof *t.slots))
                                  : CMHeapAlloc(CMDataHeap(), uint32_t(size * sizeof *t.slots));
            if (!grown) return 0;
            t.slots = static_cast<uintptr_t*>(grown);
            t.size = size;
        }
        i = t.used++;
    }
    t.slots[i] = reinterpret_cast<uintptr_t>(text);
    return i + 1;
}

char* CMValueTextOf(uint32_t handle)
{
    const TextTable& t = gTexts;
    if (!handle || handle > t.used || (t.slots[handle - 1] & 1)) return nullptr;
    return reinterpret_cast<char*>(t.slots[handle - 1]);
}

char* CMValueTextTake(uint32_t handle)
{
    char* text = CMValueTextOf(handle);
    if (!text) return nullptr;
    gTexts.slots[handle - 1] = gTexts.freeHead;
    gTexts.freeHead = uintptr_t(handle) << 1 | 1;
    return text;
}

void CMValueTextsReset() { gTexts = TextTable{}; }

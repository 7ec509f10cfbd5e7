// Code walkers and reference helpers.
#include "core/formula/fmwalk.h"

#include <cstring>

// Steps through compiled code element by element and edits arrays and reference records in place.
// The reference walk leans on FMFormulaEnd to find the next operand and stops at anything it
// returns that is neither an inline cell nor a reference.
const FMCode* FMCodeElemNext(const FMCode* element) { return element + CMCodeElemLength(element); }

void FMFormulaVisitRefs(const FMCode* code, void (*cell)(CMCellAddr a, void* user),
                        void (*range)(CMRefHandle ref, void* user), void* user)
{
    for (const FMCode* p = FMFormulaEnd(code); p && (*p == kFMOpCell || *p == kFMOpRef);
         p = FMFormulaEnd(FMCodeElemNext(p))) {
        if (*p == kFMOpCell)
            cell(FMGet32(p + 2), user);
        else
            range(FMGet32(p + 1), user);
    }
}

void FMPtrBlockMove(uint32_t* array, int32_t shift, uint32_t count)
{
    if (count) std::memmove(array + shift, array, count * sizeof *array);
}

void CMRefShiftSheets(CMRefRecord* record, int32_t delta)
{
    auto shift = [delta](CMCellAddr a) {
        // Only the sheet byte changes, modulo 256: sheet 255 shifted by 1 becomes 0 and carries
        // nothing into the byte above.
        return (a & 0xFF00FFFFu) | (uint32_t(uint8_t(CMAddrSheet(a) + delta)) << 16);
    };
    record->first = shift(record->first);
    record->last = shift(record->last);
}

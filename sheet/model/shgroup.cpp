// The sheet group of a component: widening, and its moves under sheet inserts and deletes.
#include "sheet/model/shgroup.h"

#include "framework/kernel/tkundo.h"

namespace {

// A word that already has the value is not touched, so setting the group to what it already is
// leaves no undo entry.
void SetWord(uint32_t* word, uint32_t value, bool undo)
{
    if (*word != value) *TKUndoSaveWord(word, undo ? kTKUndoMode : 0) = value;
}

}  // namespace

void SHSheetGroup::Widen(int32_t* firstSheet, int32_t* lastSheet) const
{
    if (!on) return;
    if (Holds(*firstSheet)) *firstSheet = int32_t(first);
    if (Holds(*lastSheet)) *lastSheet = int32_t(last);
}

void SHSheetGroup::Set(uint32_t onFlag, uint32_t firstSheet, uint32_t lastSheet, bool undo)
{
    SetWord(&on, onFlag, undo);
    SetWord(&first, firstSheet, undo);
    SetWord(&last, lastSheet, undo);
}

bool SHSheetGroup::Insert(uint32_t at, uint32_t count, uint32_t sheets, bool undo)
{
    if (!on) return false;
    // Group 2..4 with two sheets inserted: at 3 it becomes 2..6 and the result is true, at 2 it
    // becomes 4..6, at 5 it stays.
    bool joins = at > first && at <= last;
    uint32_t f = first, l = last;
    if (joins) {
        l += count;
    } else if (first >= at) {
        f += count;
        l += count;
    }
    if (f >= sheets) {
        Set(0, first, last, undo);
        return false;
    }
    Set(1, f, l < sheets ? l : sheets - 1, undo);
    return joins;
}

void SHSheetGroup::Delete(uint32_t firstSheet, uint32_t lastSheet, bool undo)
{
    if (!on) return;
    uint32_t n = lastSheet - firstSheet + 1;
    // Group 2..5: deleting 4..6 leaves 2..3, deleting 1..3 leaves 1..2. The values are signed
    // 64-bit because a last sheet inside a deletion from sheet 0 maps to -1, which must compare
    // below first.
    auto map = [&](uint32_t s, bool isFirst) -> int64_t {
        if (s > lastSheet) return int64_t(s) - n;
        if (s >= firstSheet) return isFirst ? int64_t(firstSheet) : int64_t(firstSheet) - 1;
        return s;
    };
    int64_t f = map(first, true), l = map(last, false);
    if (l <= f)
        Set(0, first, last, undo);
    else
        Set(1, uint32_t(f), uint32_t(l), undo);
}

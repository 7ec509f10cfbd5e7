// The sum of squared differences of two numbers, of a number and the cells of a range, or of two
// ranges of as many cells, paired by position.
#include "core/atfunc/atlistagg.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

namespace {

// One argument: a number, or a range with its extent.
struct Side {
    bool range;
    double number;
    CMRefHandle ref;
    uint32_t rows, columns, sheets;
};

// The argument at depth; false when it is neither a number nor a range that resolves.
bool TakeSide(uint32_t depth, Side* side)
{
    side->range = NStackClassifyAt(depth) == kFMTagRange;
    if (!side->range) return ATNumberAt(depth, &side->number);
    side->ref = FMNStackAt(depth)->ref;
    const CMRefRecord* r = CMRefGet(side->ref);
    CMRefRecord resolved;
    if (!r || CMRefResolve(r, &resolved, 0)) return false;
    side->rows = CMRefRowCount(&resolved);
    side->columns = CMRefColCount(&resolved);
    side->sheets = CMRefSheetCount(&resolved);
    return true;
}

uint64_t Cells(const Side& s) { return uint64_t(s.rows) * s.columns * s.sheets; }

// Pushes the value at position i (rows fastest, then columns, then sheets) of a side: a cell
// read as a cell operand is, or the number.
void PushAt(const Side& s, uint64_t i)
{
    if (!s.range) {
        NStackPushReal(s.number);
        return;
    }
    uint32_t dr = uint32_t(i % s.rows), dc = uint32_t(i / s.rows % s.columns);
    uint32_t ds = uint32_t(i / (uint64_t(s.rows) * s.columns));
    if (CMPushRangeCellAt(s.ref, dc, dr, ds) < 0) FMNStackPushErr();
}

}  // namespace

void AtSumSquaredDiff(int32_t count)
{
    Side a, b;
    if (count != 2 || FMNStackDepth() < 2 || !TakeSide(1, &a) || !TakeSide(0, &b)) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint64_t n = a.range ? Cells(a) : b.range ? Cells(b) : 1;
    if (a.range && b.range && Cells(a) != Cells(b)) {
        NStackDropPushErr(2);
        return;
    }
    // The sum, then each pair's difference squared onto it.
    if (FMNStackRoom() < 3) {
        NStackDropPushErr(2);
        return;
    }
    FMNStackPushZero();
    for (uint64_t i = 0; i < n; ++i) {
        PushAt(a, i);
        PushAt(b, i);
        FMNStackSub();
        FMNStackDup();
        FMNStackMul();
        FMNStackAdd();
    }
    NStackCollapse(2);
}

// A shift carried out: everything that can fail first (slots, then the journal: operands, erased
// cells, reference records and the shift itself as operation 17, rolled back together when one
// fails), then the cells, the formula chain and the reference records changed. Undoing
// operation 17 makes the shift back; the older records of the step then put back what the shift
// destroyed or kept against the move.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr int32_t kOpShift = 17;

// Operation 17: the shift with its blocks and deltas, and the parts of the store it changed.
struct ShiftUndo {
    CMShiftBlock source, dest;
    int32_t dc, dr, ds;
    uint32_t kind;
    uint32_t parts;
    uint8_t hasSource, hasDest;
};

// The cells of the destination (and of a deleted span) that are no source cells go.
uint32_t EraseOverwritten(const CMShiftContext& c)
{
    auto spareSource = [](CMCellAddr a, void* user) -> uint32_t {
        const CMShiftContext* c = static_cast<const CMShiftContext*>(user);
        return c->hasSource && c->source.Holds(a);
    };
    CMShiftContext* user = const_cast<CMShiftContext*>(&c);
    CMStoreState& s = CMStore();
    bool report = s.eraseReport;
    s.eraseReport = false;
    uint32_t rc = 0;
    if (c.hasGone) rc = CMRangeEraseBlock(c.gone.First(), c.gone.Last(), spareSource, user, 3);
    if (!rc && c.hasDest && !c.insert)
        rc = CMRangeEraseBlock(c.dest.First(), c.dest.Last(), spareSource, user, 3);
    s.eraseReport = report;
    return rc;
}

void RestoreShift(const void* data, uint32_t)
{
    ShiftUndo u;
    std::memcpy(&u, data, sizeof u);
    CMShiftContext back;
    back.kind = u.kind;
    back.hasSource = u.hasDest;
    back.hasDest = u.hasSource;
    back.source = u.dest;
    back.dest = u.source;
    back.dc = -u.dc, back.dr = -u.dr, back.ds = -u.ds;
    CMReplayScope scope;
    CMShiftApply(back, u.parts);
}

// The recalculation's pending marks name cells where they lie now: formulas that read them
// become dirty before the cells move away from their marks.
void SettleMarks()
{
    CMRecalcDriver(4);
    if (CMRecalcState() & kCMStateDependency) CMRecalcDependencyPass(0);
    CMOrderSettle();
}

}  // namespace

void CMRegisterShiftReplays()
{
    CMUndoRegister(kOpShift, RestoreShift);
    CMRegisterShiftChainReplays();
    CMRegisterShiftRefReplays();
}

uint32_t CMShiftRun(const CMShiftContext& c, uint32_t parts)
{
    CMReplayScope scope;
    SettleMarks();
    gCMShift = c;
    gCMShift.changed = false;
    bool cells = (parts & kCMShiftedCells) != 0;
    if (cells)
        if (uint32_t rc = CMShiftCellsReserve(c)) return rc;
    // What the shift destroys or keeps against the move is journalled before anything moves;
    // a failure takes back what was journalled (the erased cells come back) and is returned.
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        uint32_t rc = (parts & kCMShiftedChain) ? CMShiftChainJournal(c) : 0;
        if (!rc && cells) rc = EraseOverwritten(c);
        if (!rc && (parts & kCMShiftedRefs)) rc = CMShiftRefsJournal(c);
        if (!rc) {
            ShiftUndo u{c.source, c.dest, c.dc, c.dr, c.ds, c.kind, parts, c.hasSource, c.hasDest};
            rc = CMSaveUndoBytes(kOpShift, &u, sizeof u);
        }
        if (rc) TKThrow(rc);
    });
    if (caught) return caught.code;
    CMShiftApply(c, parts);
    return 0;
}

void CMShiftApply(const CMShiftContext& c, uint32_t parts)
{
    gCMShift = c;
    if (parts & kCMShiftedCells) {
        CMShiftCellsReserve(c);
        CMShiftCellsMove(c);
        CMCompactRequest();
    }
    if (parts & kCMShiftedChain) CMShiftChainApply(c);
    if (parts & kCMShiftedRefs) CMShiftRefsApply(c);
    // The cell that closes a circle follows its cell; where the cell is destroyed there is none.
    uint32_t circular = 0, ok = 0;
    CMCellAddr cell = CMCircularInfo(&circular);
    if (circular) {
        CMCellAddr moved = CMShiftCornerCheck(cell, &ok);
        CMRecalcNoteCircular(ok != 0, moved);
    }
    CMRecalcPropagate();
}

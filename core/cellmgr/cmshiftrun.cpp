// A shift carried out: everything that can fail first (slots, then the journal: operands, copies
// of the cells it writes over, reference records and the shift itself as operation 17), none of
// which changes a cell; then the cells written over erased, and the cells, the formula chain and
// the reference records changed. Undoing operation 17 makes the shift back; the older records of
// the step then put back what the shift destroyed or kept against the move.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmiter.h"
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

// Whether a cell lies where the shift writes over what was there: the destination (or a deleted
// span) outside the source. An insert writes over nothing.
bool Overwritten(const CMShiftContext& c, CMCellAddr a)
{
    if (c.hasSource && c.source.Holds(a)) return false;
    return (c.hasGone && c.gone.Holds(a)) || (c.hasDest && !c.insert && c.dest.Holds(a));
}

// Calls fn for every used slot (flags too) of the cells the shift writes over, once each: the
// deleted span, then the rest of the destination.
template <typename Fn>
uint32_t ForOverwritten(const CMShiftContext& c, Fn fn)
{
    struct Walk {
        const CMShiftContext* c;
        Fn* fn;
        bool inDest;
    } w{&c, &fn, false};
    auto visit = [](CMCellAddr a, void*, void* user) -> uint32_t {
        auto* w = static_cast<Walk*>(user);
        bool again = w->inDest && w->c->hasGone && w->c->gone.Holds(a);
        return Overwritten(*w->c, a) && !again ? (*w->fn)(a) : 0;
    };
    uint32_t rc = 0;
    if (c.hasGone) rc = CMRangeWalkUsed(c.gone.First(), c.gone.Last(), kCMIterAttributeCells, visit, &w);
    w.inDest = true;
    if (!rc && c.hasDest && !c.insert)
        rc = CMRangeWalkUsed(c.dest.First(), c.dest.Last(), kCMIterAttributeCells, visit, &w);
    return rc;
}

// Copies of what the shift writes over go to the journal while the cells keep it: a journal that
// fails then leaves every cell as it was.
uint32_t JournalOverwritten(const CMShiftContext& c)
{
    if (!CMUndoJournalling()) return 0;
    return ForOverwritten(c, [](CMCellAddr a) -> uint32_t {
        CMCellBlock* b = CMBlockForAddr(a);
        if (!b) return 0;
        uint8_t type = CMBlockTypes(b)[b->cachedSlot];
        if (uint32_t rc = CMCellSaveOld(a, CMBlockPayloads(b)[b->cachedSlot], type, true)) return rc;
        // The cell's attached entries too, by copies.
        return (type & kCMTypeAttached) ? CMAttachJournalCopies(a) : 0;
    });
}

// What the shift writes over goes, unjournalled (its copies are in the journal), unreported.
void EraseOverwritten(const CMShiftContext& c)
{
    auto notSource = [](CMCellAddr a, void* user) -> uint32_t {
        const CMShiftContext* c = static_cast<const CMShiftContext*>(user);
        return !Overwritten(*c, a);
    };
    CMShiftContext* user = const_cast<CMShiftContext*>(&c);
    CMStoreState& s = CMStore();
    bool report = s.eraseReport;
    uint32_t journal = CMSetUndoEnabled(0);
    s.eraseReport = false;
    // Attached entries go first, freed at once (the journal holds copies).
    ForOverwritten(c, [](CMCellAddr a) -> uint32_t {
        CMCellBlock* b = CMBlockForAddr(a);
        return b && (CMBlockTypes(b)[b->cachedSlot] & kCMTypeAttached) ? CMAttachRemoveAll(a) : 0;
    });
    if (c.hasGone) CMRangeEraseBlock(c.gone.First(), c.gone.Last(), notSource, user, 3);
    if (c.hasDest && !c.insert) CMRangeEraseBlock(c.dest.First(), c.dest.Last(), notSource, user, 3);
    s.eraseReport = report;
    CMSetUndoEnabled(journal);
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
    // What the shift destroys or keeps against the move is journalled before anything changes; a
    // failure takes back the records it wrote (when the log still has them) and is returned.
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        uint32_t rc = (parts & kCMShiftedChain) ? CMShiftChainJournal(c) : 0;
        if (!rc && cells) rc = JournalOverwritten(c);
        if (!rc && (parts & kCMShiftedRefs)) rc = CMShiftRefsJournal(c);
        if (!rc) {
            ShiftUndo u{c.source, c.dest, c.dc, c.dr, c.ds, c.kind, parts, c.hasSource, c.hasDest};
            rc = CMSaveUndoBytes(kOpShift, &u, sizeof u);
        }
        if (rc) TKThrow(rc);
    });
    if (caught) return caught.code;
    if (cells) EraseOverwritten(c);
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

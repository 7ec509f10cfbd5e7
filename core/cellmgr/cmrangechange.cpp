// The range-change protocol: many cell changes of one range batched into one check, one
// journal block and one report, and the erasing of a range's cells.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmref.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kOpRangeBulkEnd = 24;
constexpr int32_t kOpRangeBulkBegin = 38;
constexpr uint8_t kKeptFlags = 0x0A;

struct Box {
    uint32_t s1, s2, c1, c2, r1, r2;
};

Box BoxOf(CMCellAddr first, CMCellAddr last)
{
    return {
        std::min(CMAddrSheet(first), CMAddrSheet(last)),   std::max(CMAddrSheet(first), CMAddrSheet(last)),
        std::min(CMAddrColumn(first), CMAddrColumn(last)), std::max(CMAddrColumn(first), CMAddrColumn(last)),
        std::min(CMAddrRow(first), CMAddrRow(last)),       std::max(CMAddrRow(first), CMAddrRow(last))};
}

bool Inside(const Box& b, CMCellAddr a)
{
    uint32_t s = CMAddrSheet(a), c = CMAddrColumn(a), r = CMAddrRow(a);
    return s >= b.s1 && s <= b.s2 && c >= b.c1 && c <= b.c2 && r >= b.r1 && r <= b.r2;
}

// Calls fn(address, block) for every slot of the range (global sheets) whose type byte passes:
// a kind, or with flagsToo any type byte. fn answers nonzero to stop with that code. The
// block's cached slot is the cell's when fn runs; fn may clear the slot but not free blocks.
template <typename Fn>
uint32_t ForSlots(const Box& b, bool flagsToo, Fn fn)
{
    for (uint32_t s = b.s1; s <= b.s2; ++s) {
        CMColumnTable* t = CMSheetAt(s) ? CMSheetTable(s) : nullptr;
        if (!t) continue;
        for (uint32_t c = b.c1; int32_t(c) <= t->lastColumn && c <= b.c2; ++c) {
            CMColumnEntry* column = &t->columns[c];
            uint32_t row = b.r1;
            while (CMCellBlock* block = CMBlockAtOrAfter(column, &row, b.r2)) {
                uint32_t end = std::min(block->firstRow + block->slotCount - 1, b.r2);
                for (; row <= end; ++row) {
                    uint8_t type = CMBlockTypes(block)[row - block->firstRow];
                    if (!(flagsToo ? type : type & kCMKindMask)) continue;
                    block->cachedSlot = row - block->firstRow;
                    if (uint32_t rc = fn(CMAddrMake(c, row, s), block)) return rc;
                }
                if (row > b.r2) break;
            }
        }
    }
    return 0;
}

uint32_t Resolve(const CMRefRecord* range, Box* box)
{
    CMRefRecord r;
    if (uint32_t rc = CMRefResolve(range, &r, 2)) return rc;
    *box = BoxOf(r.first, r.last);
    return 0;
}

// The old contents of every cell of the range go to the journal as copies: the cells keep
// them while the change writes over them without journalling.
uint32_t JournalCopies(const Box& b)
{
    return ForSlots(b, false, [](CMCellAddr a, CMCellBlock* block) {
        uint32_t slot = block->cachedSlot;
        return CMCellSaveOld(a, CMBlockPayloads(block)[slot], CMBlockTypes(block)[slot], true);
    });
}

struct EraseState {
    CMEraseVeto veto;
    void* user;
    uint32_t flags;
    uint32_t erased;
};

uint32_t EraseBox(const Box& b, EraseState* st)
{
    return ForSlots(b, (st->flags & 2) != 0, [st](CMCellAddr a, CMCellBlock* block) -> uint32_t {
        if (st->veto && st->veto(a, st->user)) return 0;
        uint32_t slot = block->cachedSlot;
        uint8_t type = CMBlockTypes(block)[slot];
        if ((st->flags & 1) && (type & kCMKindMask)) {
            if (CMJournalCell(a)) {
                if (uint32_t rc = CMCellSaveOld(a, CMBlockPayloads(block)[slot], type, false)) return rc;
            } else {
                CMRecordFree(type, CMBlockPayloads(block)[slot]);
            }
            CMBlockPayloads(block)[slot] = 0;
        }
        block->cachedSlot = slot;
        CMSlotClear(a, block, st->flags & 3);
        if ((st->flags & 1) && CMStore().eraseReport) CMCellChanged(a);
        ++st->erased;
        return 0;
    });
}

// Operation 38, undoing a bulk-journalled change: what the change wrote goes, so that the
// journalled copies (replayed next) find the cells as they were before it.
void RestoreBulkBegin(const void* data, uint32_t)
{
    CMReplayScope scope;
    CMRefRecord range;
    std::memcpy(&range, data, sizeof range);
    Box b = BoxOf(range.first, range.last);
    ForSlots(b, false, [](CMCellAddr a, CMCellBlock* block) {
        uint32_t slot = block->cachedSlot;
        CMRecordFree(CMBlockTypes(block)[slot], CMBlockPayloads(block)[slot]);
        CMBlockPayloads(block)[slot] = 0;
        CMSlotClear(a, block, 1);
        return 0u;
    });
    CMCompactRaise();
    CMRangeMark(range.first, range.last);
    gCMRecalc.state |= kCMStateDirty | kCMStateDependency | kCMStateCellMarks;
    CMRecalcPropagate();
}

// Operation 24, undoing the end of a change: its range is marked changed again.
void RestoreBulkEnd(const void* data, uint32_t)
{
    CMReplayScope scope;
    CMRefRecord range;
    std::memcpy(&range, data, sizeof range);
    CMRangeMark(range.first, range.last);
    gCMRecalc.state |= kCMStateDirty | kCMStateDependency | kCMStateCellMarks;
    CMRecalcPropagate();
}

}  // namespace

void CMRegisterRangeChangeReplays()
{
    CMUndoRegister(kOpRangeBulkBegin, RestoreBulkBegin);
    CMUndoRegister(kOpRangeBulkEnd, RestoreBulkEnd);
}

bool CMInRangeChange(CMCellAddr a)
{
    const CMStoreState& s = CMStore();
    if (s.bulk) return true;
    if (!s.changeOpen) return false;
    CMCellAddr g = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMGlobalSheet(CMAddrSheet(a)));
    return Inside(BoxOf(s.changeFirst, s.changeLast), g);
}

bool CMJournalCell(CMCellAddr a)
{
    if (!CMUndoJournalling()) return false;
    return !(CMStore().changeJournalled && CMInRangeChange(a));
}

uint32_t CMRangeCheck(const CMRefRecord* range)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (CMStore().alt || !h || !h->allowChange) return 0;
    CMRefRecord r;
    if (uint32_t rc = CMRefResolve(range, &r, 2)) return rc;
    CMRefRecord local = r;
    CMRangeMakeFileRelative(&local, int16_t(CMSheetFileIndex(CMAddrSheet(r.first))));
    uint32_t answer = 0;
    // A refusal the document raises is caught here and answered like one it returns.
    if (TKCaught caught = TKCatch([&] {
            TKUndoSavepoint();
            answer = h->allowChange(local.first, local.last, uint16_t(local.fileId));
        }))
        answer = caught.code;
    // The document's own code (a protected sheet or cell) is what the caller reports.
    if (!answer) return 0;
    return answer & 0x80000000u ? answer : uint32_t(kCMErrChangeRefused);
}

uint32_t CMRangeChangeBegin(const CMRefRecord* range, uint32_t flags)
{
    CMStoreState& s = CMStore();
    if (s.changeOpen) return kCMErrChangeRefused;
    Box b;
    if (uint32_t rc = Resolve(range, &b)) return rc;
    if (uint32_t rc = CMRangeCheck(range)) return rc;
    CMRefRecord r;
    CMRefMakeRange(&r, CMAddrMake(b.c1, b.r1, b.s1), CMAddrMake(b.c2, b.r2, b.s2));
    bool journalling = CMUndoJournalling();
    if (((flags & 1) && journalling) || (flags & 4)) {
        uint32_t rc = 0;
        if (flags & 4) {
            EraseState st{nullptr, nullptr, 3, 0};
            CMReplayScope scope;
            rc = EraseBox(b, &st);
            if (st.erased) {
                CMCompactRaise();
                CMRecalcPropagate();
            }
        } else {
            CMReplayScope scope;
            rc = JournalCopies(b);
        }
        if (!rc && journalling) {
            rc = CMSaveUndoBytes(kOpRangeBulkBegin, &r, sizeof r);
            if (!rc) rc = CMUndoToken(kOpRangeBulkEnd, sizeof r, &s.changeToken);
        }
        if (rc) return rc == kCMErrOutOfMemory ? rc : uint32_t(kCMErrOutOfMemory);
        s.changeJournalled = journalling;
    }
    s.changeFlags = uint8_t(flags & kKeptFlags);
    s.changeFirst = r.first;
    s.changeLast = r.last;
    s.changeOpen = true;
    return 0;
}

void CMRangeChangeEnd()
{
    CMStoreState& s = CMStore();
    if (!s.changeOpen) return;
    CMCellAddr first = s.changeFirst, last = s.changeLast;
    s.changeOpen = false;
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->contentsChanged) h->contentsChanged(first, last);
    Box b = BoxOf(first, last);
    {
        CMReplayScope scope;
        for (uint32_t sheet = b.s1; sheet <= b.s2; ++sheet)
            if (CMSheetEntry* e = CMSheetAt(sheet)) CMSheetMarkChanged(e, first, last);
    }
    if (!s.changeFlags) {
        CMRangeMark(first, last);
        gCMRecalc.state |= kCMStateDirty | kCMStateDependency | kCMStateCellMarks;
        CMRecalcPropagate();
        if (!CMRecalcSettingsNow().automatic && h && h->readyTask) h->readyTask(1);
    }
    s.changeFlags = 0;
    if (s.changeJournalled) {
        CMRefRecord r;
        CMRefMakeRange(&r, first, last);
        CMUndoEndReserve();
        // The end's record is best effort: the begin's already brings the cells back.
        CMSaveUndoBytes(kOpRangeBulkEnd, &r, sizeof r);
    }
    s.changeJournalled = false;
    s.changeToken = nullptr;
}

uint32_t CMRangeErase(const CMRefRecord* range, CMEraseVeto veto, void* user, uint32_t flags)
{
    Box b;
    if (uint32_t rc = Resolve(range, &b)) return rc;
    if (uint32_t rc = CMRangeCheck(range)) return rc;
    return CMRangeEraseBlock(CMAddrMake(b.c1, b.r1, b.s1), CMAddrMake(b.c2, b.r2, b.s2), veto, user, flags);
}

uint32_t CMRangeEraseBlock(CMCellAddr first, CMCellAddr last, CMEraseVeto veto, void* user, uint32_t flags)
{
    EraseState st{veto, user, flags, 0};
    uint32_t rc;
    {
        CMReplayScope scope;
        rc = EraseBox(BoxOf(first, last), &st);
    }
    if (st.erased) {
        CMCompactRequest();
        CMRecalcPropagate();
    }
    return rc;
}

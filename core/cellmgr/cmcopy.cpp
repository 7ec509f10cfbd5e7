// The copy engine: blocks set from the two references and checked, then either a block move (a
// shift whose kind is the copy flags: every reference to the moved cells follows them) or a copy
// inside one range change on the destination, cell by cell, a source one deep in a dimension
// repeated over the destination there, formulas relocated, display data brought along.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmerror.h"

#include <algorithm>

namespace {

struct Copy {
    CMShiftBlock src, dst;
    bool grow[3];  // column, row, sheet: the source advances with the destination
};

// The source's block: 0x801ec100 for what is no range. The cells of another file would be read
// through its link's cache, which is not kept here: such a source cannot be reached.
uint32_t SourceBlock(const CMRefRecord* source, uint32_t flags, CMShiftBlock* out)
{
    uint32_t external = (flags & kCMCopyMove) ? uint32_t(kCMRefErrNotLoaded) : uint32_t(kCMRefErrUnusable);
    if (CMRefIsUnresolved(source)) return external;
    CMRefRecord r;
    if (CMRefResolve(source, &r, 0)) return kCMRefErrAnalysis;
    if (r.fileId < -2) return external;
    *out = CMShiftBlockOf(r.first, r.last);
    return 0;
}

// Both blocks, the destination's extent and the checks of a copy or move.
uint32_t Setup(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags, bool takeExtent,
               Copy* k)
{
    if (!CMRefIsResolvable(destination)) return kCMRefErrNotLoaded;
    if (uint32_t rc = SourceBlock(source, flags, &k->src)) return rc;
    CMRefRecord d;
    if (uint32_t rc = CMRefResolve(destination, &d, 2)) return rc;
    CMShiftBlock dst = CMShiftBlockOf(d.first, d.last);
    const CMShiftBlock& s = k->src;
    bool move = (flags & kCMCopyMove) || takeExtent;
    uint32_t c2 = dst.c2, r2 = dst.r2, s2 = dst.s2;
    k->grow[0] = move || s.c2 > s.c1;
    k->grow[1] = move || s.r2 > s.r1;
    k->grow[2] = move || s.s2 > s.s1;
    if (k->grow[0]) c2 = dst.c1 + (s.c2 - s.c1);
    if (k->grow[1]) r2 = dst.r1 + (s.r2 - s.r1);
    if (k->grow[2]) s2 = dst.s1 + (s.s2 - s.s1);
    if (c2 > 255) return kCMErrColumnsPastEnd;
    if (r2 > 65535)
        return (flags & kCMCopyMove) ? uint32_t(kCMErrShiftPastEnd) : uint32_t(kCMErrColumnsPastEnd);
    int32_t file = CMSheetFileIndex(dst.s1);
    if (file < 0 || int32_t(s2) > CMFileLastSheet(uint32_t(file))) return kCMErrShiftPastEnd;
    if ((flags & kCMCopyMove) && CMSheetFileIndex(s.s1) != file) return kCMErrMoveAcrossFiles;
    dst.c2 = c2, dst.r2 = r2, dst.s2 = s2;
    k->dst = dst;
    CMRefRecord check;
    CMRefMakeRange(&check, dst.First(), dst.Last());
    return CMRangeCheck(&check);
}

uint32_t Move(const Copy& k, uint32_t flags)
{
    CMShiftContext c;
    c.kind = flags;
    c.hasSource = c.hasDest = true;
    c.source = k.src;
    c.dest = k.dst;
    c.dc = int32_t(k.dst.c1) - int32_t(k.src.c1);
    c.dr = int32_t(k.dst.r1) - int32_t(k.src.r1);
    c.ds = int32_t(k.dst.s1) - int32_t(k.src.s1);
    if (!c.dc && !c.dr && !c.ds) return 0;
    if (uint32_t rc = CMShiftRun(c, kCMShiftedChain | kCMShiftedCells | kCMShiftedRefs)) {
        const CMStoreHooks* h = CMStoreGetHooks();
        if (h && h->readyTask) h->readyTask(2);
        return rc;
    }
    const CMStoreHooks* h = CMStoreGetHooks();
    if ((flags & kCMCopyReport) && h && h->contentsChanged) {
        h->contentsChanged(k.src.First(), k.src.Last());
        h->contentsChanged(k.dst.First(), k.dst.Last());
    }
    return 0;
}

// The source cell that a destination cell copies.
CMCellAddr SourceOf(const Copy& k, uint32_t c, uint32_t r, uint32_t s)
{
    return CMAddrMake(k.grow[0] ? k.src.c1 + (c - k.dst.c1) : k.src.c1,
                      k.grow[1] ? k.src.r1 + (r - k.dst.r1) : k.src.r1,
                      k.grow[2] ? k.src.s1 + (s - k.dst.s1) : k.src.s1);
}

uint32_t CopyCell(CMCellAddr from, CMCellAddr to)
{
    CMCellBlock* b = CMBlockForAddr(from);
    uint64_t payload = b ? CMBlockPayloads(b)[b->cachedSlot] : 0;
    uint8_t type = b ? CMBlockTypes(b)[b->cachedSlot] : 0;
    CMCopyCursorSet(from, to);
    return CMCellCopyFrom(from, payload, type, to);
}

// Walks the destination in the order that reads every source cell before it is written over: a
// dimension in which the destination lies beyond an overlapping source goes from its far end.
uint32_t WalkAll(const Copy& k, uint32_t flags, bool layers, uint32_t mask)
{
    bool overlap = k.src.Meets(k.dst);
    bool back[3] = {overlap && k.grow[0] && k.dst.c1 > k.src.c1, overlap && k.grow[1] && k.dst.r1 > k.src.r1,
                    overlap && k.grow[2] && k.dst.s1 > k.src.s1};
    auto at = [](uint32_t first, uint32_t last, bool backward, uint32_t i) {
        return backward ? last - i : first + i;
    };
    for (uint32_t is = 0; is <= k.dst.s2 - k.dst.s1; ++is) {
        uint32_t s = at(k.dst.s1, k.dst.s2, back[2], is);
        for (uint32_t ic = 0; ic <= k.dst.c2 - k.dst.c1; ++ic) {
            uint32_t c = at(k.dst.c1, k.dst.c2, back[0], ic);
            for (uint32_t ir = 0; ir <= k.dst.r2 - k.dst.r1; ++ir) {
                uint32_t r = at(k.dst.r1, k.dst.r2, back[1], ir);
                CMCellAddr from = SourceOf(k, c, r, s), to = CMAddrMake(c, r, s);
                if (layers) {
                    CMDisplayBlock f{CMAddrSheet(from), CMAddrColumn(from), CMAddrRow(from),
                                     CMAddrSheet(from), CMAddrColumn(from), CMAddrRow(from)};
                    if (uint32_t rc = CMDisplayCopyLayers(f, {s, c, r, s, c, r}, mask)) return rc;
                }
                if (flags & kCMCopyContents)
                    if (uint32_t rc = CopyCell(from, to)) return rc;
            }
        }
    }
    return 0;
}

// A destination that does not meet the source, erased first: only the source's used cells are
// copied, each to every place it repeats at.
uint32_t WalkUsed(const Copy& k)
{
    return CMRangeWalkUsed(
        k.src.First(), k.src.Last(), 0,
        [](CMCellAddr from, void*, void* user) -> uint32_t {
            const Copy& k = *static_cast<const Copy*>(user);
            uint32_t c = CMAddrColumn(from), r = CMAddrRow(from), s = CMAddrSheet(from);
            uint32_t c1 = k.grow[0] ? k.dst.c1 + (c - k.src.c1) : k.dst.c1, c2 = k.grow[0] ? c1 : k.dst.c2;
            uint32_t r1 = k.grow[1] ? k.dst.r1 + (r - k.src.r1) : k.dst.r1, r2 = k.grow[1] ? r1 : k.dst.r2;
            uint32_t s1 = k.grow[2] ? k.dst.s1 + (s - k.src.s1) : k.dst.s1, s2 = k.grow[2] ? s1 : k.dst.s2;
            for (uint32_t ts = s1; ts <= s2; ++ts)
                for (uint32_t tc = c1; tc <= c2; ++tc)
                    for (uint32_t tr = r1; tr <= r2; ++tr)
                        if (uint32_t rc = CopyCell(from, CMAddrMake(tc, tr, ts))) return rc;
            return 0;
        },
        const_cast<Copy*>(&k));
}

uint32_t CopyCells(const Copy& k, uint32_t flags)
{
    CMRefRecord range;
    CMRefMakeRange(&range, k.dst.First(), k.dst.Last());
    bool contents = (flags & kCMCopyContents) != 0;
    bool apart = !k.src.Meets(k.dst);
    if (uint32_t rc = CMRangeChangeBegin(&range, contents && apart ? 5 : 1)) return rc;
    gCMShift = CMShiftContext{};
    gCMShift.valuesOnly = !(flags & kCMCopyNoFile) && (flags & kCMCopyValues);
    uint32_t mask = CMDisplayLayers(flags);
    bool display = !(flags & kCMCopyNoFile) && ((flags & 0x1080) || !(flags & 0x2000) || (flags & 0x4000));
    CMDisplayBlock from = CMShiftDisplayBlock(k.src), to = CMShiftDisplayBlock(k.dst);
    bool covered = false;
    uint32_t rc = 0;
    if (display) {
        CMDisplaySetSource(from, to);
        rc = CMDisplayCopyCells(from, to, mask, &covered);
    }
    bool layers = display && !covered;
    if (!rc && contents && apart && !layers)
        rc = WalkUsed(k);
    else if (!rc && (contents || layers))
        rc = WalkAll(k, flags, layers, mask);
    if (!rc && display) rc = CMDisplayFinish(from, to, flags);
    gCMShift.valuesOnly = false;
    CMRangeChangeEnd();
    return rc;
}

uint32_t Engine(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags, bool takeExtent,
                Copy* k)
{
    CMReplayScope scope;
    if (uint32_t rc = Setup(source, destination, flags, takeExtent, k)) return rc;
    if (flags & kCMCopyMove) return Move(*k, flags);
    if (flags & kCMCopyValues) CMRecalcIfNeeded(0);
    return CopyCells(*k, flags);
}

}  // namespace

uint32_t CMCopyRange(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags)
{
    Copy k;
    return Engine(source, destination, flags, false, &k);
}

uint32_t CMCopyWithDisplay(const CMRefRecord* source, const CMRefRecord* destination)
{
    return CMCopyRange(source, destination, 0x10C2);
}

uint32_t CMCopyAcrossSheets(const CMRefRecord* source, const CMRefRecord* destination)
{
    CMRefRecord s, d;
    if (uint32_t rc = CMRefResolve(source, &s, 2)) return rc;
    if (uint32_t rc = CMRefResolve(destination, &d, 2)) return rc;
    // The same columns and rows, on the sheets as far on as the destination's first sheet is.
    uint32_t sheet = std::min(CMAddrSheet(d.first), CMAddrSheet(d.last));
    CMRefRecord target;
    CMRefMakeRange(&target, CMAddrMake(CMAddrColumn(s.first), CMAddrRow(s.first), sheet),
                   CMAddrMake(CMAddrColumn(s.first), CMAddrRow(s.first), sheet));
    Copy k;
    return Engine(&s, &target, kCMCopyContents | kCMCopyNoFile, true, &k);
}

uint32_t CMCopyBlock(const CMRefRecord* source, const CMRefRecord* destination, uint32_t flags)
{
    CMRefRecord s, d;
    uint32_t rc = CMRefResolve(source, &s, 2);
    if (!rc) rc = CMRefResolve(destination, &d, 2);
    if (rc) return rc;
    Copy k{CMShiftBlockOf(s.first, s.last), CMShiftBlockOf(d.first, d.last), {true, true, true}};
    gCMShift.changed = false;
    if (flags & kCMCopyContents) rc = Engine(source, destination, flags, false, &k);
    if (!rc && (flags & kCMCopyContents) && !(flags & kCMCopyMove)) {
        // References into the source follow the block to its copy; a move took them along itself.
        CMShiftContext c;
        c.kind = 0x20;
        c.hasSource = c.hasDest = true;
        c.source = k.src;
        c.dest = CMShiftBlock{k.dst.c1,
                              k.dst.r1,
                              k.dst.s1,
                              k.dst.c1 + (k.src.c2 - k.src.c1),
                              k.dst.r1 + (k.src.r2 - k.src.r1),
                              k.dst.s1 + (k.src.s2 - k.src.s1)};
        c.dc = int32_t(k.dst.c1) - int32_t(k.src.c1);
        c.dr = int32_t(k.dst.r1) - int32_t(k.src.r1);
        c.ds = int32_t(k.dst.s1) - int32_t(k.src.s1);
        if (c.dc || c.dr || c.ds) rc = CMShiftRun(c, kCMShiftedRefs);
    }
    if (!rc && (flags & 0x1080))
        rc = CMDisplayCopyBlock(CMShiftDisplayBlock(k.src), CMShiftDisplayBlock(k.dst), flags);
    const CMStoreHooks* h = CMStoreGetHooks();
    if (rc && h && h->readyTask) h->readyTask(2);
    if (!rc && gCMShift.changed) {
        if (h && h->contentsChanged) h->contentsChanged(k.src.First(), k.src.First());
        CMNamesChanged();
    }
    return rc;
}

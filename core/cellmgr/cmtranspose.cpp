// Transposition: a block copied with two of its dimensions exchanged, formulas relocated as by a
// copy, repeated over a destination that is one cell thick where the transposed block is. A
// destination that meets the source reads a snapshot of the source taken first.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

namespace {

struct Corner {
    int32_t c, r, s;
};
Corner CornerOf(CMCellAddr a)
{
    return {int32_t(CMAddrColumn(a)), int32_t(CMAddrRow(a)), int32_t(CMAddrSheet(a))};
}

// A source cell as it stood before the transposition wrote anything.
struct Snap {
    CMCellAddr from;
    uint64_t payload;
    uint8_t type;
    std::string label;
    uint32_t error;
};

class Snapshot {
public:
    ~Snapshot()
    {
        for (Snap& s : cells_)
            if ((s.type & kCMKindMask) == kCMKindFormula) {
                auto* r = reinterpret_cast<CMFormulaRecord*>(uintptr_t(s.payload));
                CMFormulaRelease(r, 0xA0);
                CMMemFree(r);
            }
    }
    // The used cells of a block; false without memory.
    bool Take(const CMShiftBlock& b)
    {
        return CMRangeWalkUsed(
                   b.First(), b.Last(), 0,
                   [](CMCellAddr a, void*, void* user) -> uint32_t {
                       return static_cast<Snapshot*>(user)->Add(a) ? 0 : 1;
                   },
                   this) == 0;
    }
    // The cell as it was: payload and type (0 for an empty one).
    uint8_t At(CMCellAddr a, uint64_t* payload) const
    {
        auto it = index_.find(a);
        *payload = it == index_.end() ? 0 : it->second->payload;
        return it == index_.end() ? 0 : it->second->type;
    }

private:
    bool Add(CMCellAddr a)
    {
        CMCellBlock* block = CMBlockForAddr(a);
        uint8_t type = block ? CMBlockTypes(block)[block->cachedSlot] : 0;
        if (!(type & kCMKindMask)) return true;
        Snap& snap = cells_.emplace_back(Snap{a, CMBlockPayloads(block)[block->cachedSlot], type, {}, 0});
        void* record = reinterpret_cast<void*>(uintptr_t(snap.payload));
        switch (type & kCMKindMask) {
        case kCMKindLabel:
            snap.label = static_cast<const char*>(record);
            snap.payload = uint64_t(reinterpret_cast<uintptr_t>(snap.label.c_str()));
            break;
        case kCMKindError:
            snap.error = *static_cast<const uint32_t*>(record);
            snap.payload = uint64_t(reinterpret_cast<uintptr_t>(&snap.error));
            break;
        case kCMKindFormula: {
            CMFormulaRecord* dup = CMFormulaDuplicate(a, static_cast<const CMFormulaRecord*>(record));
            if (!dup) {
                cells_.pop_back();
                return false;
            }
            dup->address = a;
            snap.payload = uint64_t(reinterpret_cast<uintptr_t>(dup));
            break;
        }
        default:
            break;
        }
        index_[a] = &snap;
        return true;
    }

    std::deque<Snap> cells_;
    std::unordered_map<CMCellAddr, const Snap*> index_;
};

uint32_t TransposeCell(CMCellAddr from, CMCellAddr to, const Snapshot* snapshot)
{
    if (uint32_t rc = CMDisplayCopyLayer(CMAddrSheet(from), CMAddrColumn(from), CMAddrRow(from),
                                         CMAddrSheet(to), CMAddrColumn(to), CMAddrRow(to)))
        return rc;
    uint64_t payload = 0;
    uint8_t type = 0;
    if (snapshot) {
        type = snapshot->At(from, &payload);
    } else if (CMCellBlock* b = CMBlockForAddr(from)) {
        payload = CMBlockPayloads(b)[b->cachedSlot];
        type = CMBlockTypes(b)[b->cachedSlot];
    }
    CMCopyCursorSet(from, to);
    return CMCellCopyFrom(from, payload, type, to);
}

// Every pair of one placement in the mode's loop order.
uint32_t Place(uint32_t mode, const Corner& s1, const Corner& e, const Corner& p, const Snapshot* snapshot)
{
    auto pair = [&](int32_t c, int32_t r, int32_t s) {
        CMCellAddr from = CMAddrMake(uint32_t(s1.c + c), uint32_t(s1.r + r), uint32_t(s1.s + s));
        Corner t = mode == 0   ? Corner{p.c + r, p.r + c, p.s + s}
                   : mode == 1 ? Corner{p.c + s, p.r + r, p.s + c}
                               : Corner{p.c + c, p.r + s, p.s + r};
        return TransposeCell(from, CMAddrMake(uint32_t(t.c), uint32_t(t.r), uint32_t(t.s)), snapshot);
    };
    // Outer, middle and inner source dimensions of the mode (0 column, 1 row, 2 sheet).
    static constexpr int kOrder[3][3] = {{2, 1, 0}, {1, 0, 2}, {0, 1, 2}};
    const int32_t extent[3] = {e.c, e.r, e.s};
    const int* order = kOrder[mode];
    int32_t at[3] = {0, 0, 0};
    for (at[order[0]] = 0; at[order[0]] <= extent[order[0]]; ++at[order[0]])
        for (at[order[1]] = 0; at[order[1]] <= extent[order[1]]; ++at[order[1]])
            for (at[order[2]] = 0; at[order[2]] <= extent[order[2]]; ++at[order[2]])
                if (uint32_t rc = pair(at[0], at[1], at[2])) return rc;
    return 0;
}

uint32_t Transpose(const CMRefRecord* source, const CMRefRecord* destination, uint32_t mode)
{
    if (mode > 2 || CMRefIsNotRange(destination)) return kCMRefErrNotLoaded;
    if (CMRefIsUnresolved(source)) return kCMRefErrUnusable;  // another file's cells are not read here
    CMRefRecord src, dst;
    if (CMRefResolve(source, &src, 4) || src.fileId < -2) return kCMRefErrAnalysis;
    if (uint32_t rc = CMRefResolve(destination, &dst, 4)) return rc;
    // The corners as they stand: a source whose last corner lies before its first copies nothing there.
    Corner s1 = CornerOf(src.first), s2 = CornerOf(src.last), d1 = CornerOf(dst.first),
           d2 = CornerOf(dst.last);
    Corner e{s2.c - s1.c, s2.r - s1.r, s2.s - s1.s};
    Corner t = mode == 0 ? Corner{e.r, e.c, e.s} : mode == 1 ? Corner{e.s, e.r, e.c} : Corner{e.c, e.s, e.r};
    // One cell thick in a dimension: the block repeats there over the destination.
    Corner bound{t.c == 0 ? d2.c : d1.c, t.r == 0 ? d2.r : d1.r, t.s == 0 ? d2.s : d1.s};
    if (bound.s < d1.s) return 0;
    CMShiftBlock srcBlock = CMShiftBlockOf(src.first, src.last);
    for (int32_t ps = d1.s; ps <= bound.s; ++ps)
        for (int32_t pr = d1.r; pr <= bound.r; ++pr)
            for (int32_t pc = d1.c; pc <= bound.c; ++pc) {
                Corner p{pc, pr, ps};
                Corner last{p.c + std::max(t.c, 0), p.r + std::max(t.r, 0), p.s + std::max(t.s, 0)};
                if (last.c > 255 || last.r > 65535) return kCMErrColumnsPastEnd;
                int32_t file = CMSheetFileIndex(uint32_t(p.s));
                if (file < 0 || last.s > CMFileLastSheet(uint32_t(file))) return kCMErrPastLastSheet;
                CMShiftBlock placed{uint32_t(p.c),    uint32_t(p.r),    uint32_t(p.s),
                                    uint32_t(last.c), uint32_t(last.r), uint32_t(last.s)};
                CMRefRecord check;
                CMRefMakeRange(&check, placed.First(), placed.Last());
                if (uint32_t rc = CMRangeCheck(&check)) return rc;
                CMRecalcIfNeeded(0);
                gCMShift = CMShiftContext{};
                Snapshot snapshot;
                bool meets = srcBlock.Meets(placed);
                if (meets && !snapshot.Take(srcBlock)) return kCMErrOutOfMemory;
                if (uint32_t rc = Place(mode, s1, e, p, meets ? &snapshot : nullptr)) return rc;
            }
    return 0;
}

}  // namespace

uint32_t CMTranspose(const CMRefRecord* source, const CMRefRecord* destination, uint32_t mode)
{
    CMReplayScope scope;
    return Transpose(source, destination, mode);
}

// Sheet numbers of references shifted when sheets are inserted or deleted, and their undo.
#include "core/formula/fmsheetshift.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmshift.h"
#include "core/formula/fmcode.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cstring>

namespace {

CMCellAddr WithSheet(CMCellAddr a, uint32_t sheet) { return (a & 0xFF00FFFFu) | (sheet & 0xFF) << 16; }

// Ranges, and the definitions of a loaded file's names (in global sheets).
bool HasCorners(const CMRefRecord& r)
{
    uint8_t kind = r.kind & 0x0F;
    return (kind == kCMRefCell || kind == kCMRefLocalName || kind == kCMRefGenerated ||
            kind == kCMRefDefinedName || kind == kCMRefPlainRange) &&
           r.fileId >= -1;
}

// The record after the shift; false when it does not change. *destroyed: more than a move, a
// corner deleted or pushed past the last sheet.
bool Shifted(const FMSheetShift& s, const CMRefRecord& r, CMRefRecord* out, bool* destroyed)
{
    *destroyed = false;
    if (!HasCorners(r)) return false;
    // Only a plain range of a file counts its sheets from the file's first sheet; the ranges and
    // names of a file are in global sheets.
    bool relative = r.fileId >= 0 && (r.kind & 0x0F) == kCMRefPlainRange;
    int32_t base = 0, after = 0;
    if (r.fileId >= 0) {
        if (size_t(r.fileId) >= s.first.size() || s.first[size_t(r.fileId)] < 0) return false;
        after = s.FirstAfter(r.fileId);
        if (relative) base = s.first[size_t(r.fileId)];
    }
    uint32_t g1 = CMAddrSheet(r.first) + uint32_t(base), g2 = CMAddrSheet(r.last) + uint32_t(base);
    uint32_t n1 = 0, n2 = 0;
    bool keep1 = g1 < 256 && s.Move(g1, &n1), keep2 = g2 < 256 && s.Move(g2, &n2);
    *out = r;
    *destroyed = !keep1 || !keep2 || (r.fileId >= 0 && after < 0);
    if ((!keep1 && !keep2) || (r.fileId >= 0 && after < 0)) {
        out->kind = uint8_t((r.kind & 0xF0) | kCMRefDeleted);
        return true;
    }
    if (!keep1 || !keep2) {
        // A corner pushed past the last sheet destroys the reference; one inside deleted sheets
        // moves to the nearest sheet that stays, toward the other corner.
        if (s.insert) {
            out->kind = uint8_t((r.kind & 0xF0) | kCMRefDeleted);
            return true;
        }
        uint32_t other = keep1 ? n1 : n2;
        uint32_t moved = other >= s.index ? s.index : s.index - 1;
        (keep1 ? n2 : n1) = moved;
    }
    if (relative) n1 -= uint32_t(after), n2 -= uint32_t(after);
    out->first = WithSheet(r.first, n1);
    out->last = WithSheet(r.last, n2);
    return std::memcmp(out, &r, sizeof r) != 0;
}

struct Walk {
    const FMSheetShift* shift;
    uint32_t rc = 0;
    std::vector<CMRefHandle> destroyed;  // records whose shift was more than a move, sorted
    std::vector<CMRefHandle> changed;  // every record that moved, sorted
};

// Every element of a formula's code before its end: fn(element, offset).
template <typename Fn>
void ForEachElement(CMFormulaRecord* r, Fn fn)
{
    uint8_t* code = CMFormulaCode(r);
    uint32_t length = CMFormulaLength(r);
    for (uint32_t at = 0; at < length && code[at] != kFMOpEnd;) {
        uint32_t n = CMCodeElemLength(code + at);
        if (n == 0 || at + n > length) return;
        fn(code + at, at);
        at += n;
    }
}

bool SheetGone(const FMSheetShift& s, CMCellAddr cell)
{
    uint32_t out;
    return !s.Move(CMAddrSheet(cell), &out);
}

}  // namespace

FMSheetShift FMSheetShift::Of(uint32_t index, uint32_t count, bool insert, int32_t target)
{
    FMSheetShift s;
    s.index = index;
    s.count = count;
    s.insert = insert;
    s.target = target;
    s.first.resize(CMFileSlots(), -1);
    for (uint32_t f = 0; f < CMFileSlots(); ++f)
        if (CMFileSheetCount(f)) s.first[f] = CMFileFirstSheet(f);
    return s;
}

bool FMSheetShift::Move(uint32_t sheet, uint32_t* out) const
{
    if (sheet < index) {
        *out = sheet;
        return true;
    }
    if (insert) {
        *out = sheet + count;
        return *out < 256;
    }
    if (sheet < index + count) return false;
    *out = sheet - count;
    return true;
}

int32_t FMSheetShift::FirstAfter(int32_t file) const
{
    int32_t f = size_t(file) < first.size() ? first[size_t(file)] : -1;
    if (f < 0) return -1;
    if (file == target) return wholeFile ? -1 : f;
    uint32_t moved;
    if (!insert && uint32_t(f) >= index && uint32_t(f) < index + count) return -1;
    return Move(uint32_t(f), &moved) ? int32_t(moved) : -1;
}

uint32_t FMSheetShiftJournal(const FMSheetShift& shift)
{
    if (!CMUndoJournalling()) return 0;
    Walk w{&shift, 0, {}, {}};
    CMRefEditAll(
        [](CMRefHandle h, CMRefRecord* r, void* user) {
            auto* w = static_cast<Walk*>(user);
            CMRefRecord moved;
            bool destroyed;
            if (w->rc || !Shifted(*w->shift, *r, &moved, &destroyed) || !destroyed) return false;
            w->rc = CMJournalReference(h, r);
            return false;
        },
        &w);
    if (w.rc) return w.rc;
    for (CMFormulaRecord* r = CMChainHead(); r && !w.rc; r = CMChainNext(r)) {
        if (SheetGone(shift, r->address)) continue;
        ForEachElement(r, [&](uint8_t* e, uint32_t offset) {
            uint32_t moved;
            if (w.rc || *e != kFMOpCell || shift.Move(CMAddrSheet(FMGet32(e + 2)), &moved)) return;
            w.rc = CMJournalDeadOperand(r->address, offset);
        });
    }
    return w.rc;
}

void FMSheetShiftApply(const FMSheetShift& shift)
{
    Walk w{&shift, 0, {}, {}};
    CMRefEditAll(
        [](CMRefHandle h, CMRefRecord* r, void* user) {
            auto* w = static_cast<Walk*>(user);
            CMRefRecord moved;
            bool destroyed;
            if (!Shifted(*w->shift, *r, &moved, &destroyed)) return false;
            if (destroyed) w->destroyed.push_back(h);
            w->changed.push_back(h);
            *r = moved;
            return true;
        },
        &w);
    std::sort(w.changed.begin(), w.changed.end());
    CMRefFollowNames(w.changed);
    std::vector<CMFormulaRecord*> dirty;
    bool any = false;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
        uint32_t sheet;
        // A formula on a deleted sheet goes with its sheet.
        if (!shift.Move(CMAddrSheet(r->address), &sheet)) continue;
        if (sheet != CMAddrSheet(r->address)) r->address = WithSheet(r->address, sheet), any = true;
        bool lost = false;
        ForEachElement(r, [&](uint8_t* e, uint32_t) {
            if (*e != kFMOpCell) return;
            CMCellAddr a = FMGet32(e + 2);
            uint32_t moved;
            if (!shift.Move(CMAddrSheet(a), &moved)) {
                *e = kFMOpDeadCell;
                lost = true;
            } else if (moved != CMAddrSheet(a)) {
                FMPut32(e + 2, WithSheet(a, moved));
                any = true;
            }
        });
        if (lost) dirty.push_back(r);
    }
    if (any || !dirty.empty() || !w.destroyed.empty()) CMRelinkRequest();
    for (CMFormulaRecord* r : dirty) CMFormulaMarkDirty(r);
    CMFormulasReadingDirty(CMRefWithNames(w.destroyed));
    // The cell that closes a circle moves with its sheet; on a deleted sheet there is no circle.
    uint32_t circular = 0, sheet = 0;
    CMCellAddr cell = CMCircularInfo(&circular);
    if (!circular) return;
    bool kept = shift.Move(CMAddrSheet(cell), &sheet);
    CMRecalcNoteCircular(kept, WithSheet(cell, sheet));
}

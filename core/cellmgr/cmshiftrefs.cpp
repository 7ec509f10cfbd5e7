// Reference records under a shift: each corner in the moved cells follows them; a reference with
// a corner where cells are destroyed shrinks to what is left of it or dies (ERR; a name becomes
// undefined), and what changes beyond a plain shift is journalled first (operation 12), so that
// the shift back followed by those replays gives every record back. The lists of names by range
// are sorted again when the definitions of names move.
#include "core/cellmgr/cmshift_internal.h"

#include "core/cellmgr/cmnames_internal.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kOpReference = 12;

// Operation 12: a reference record as it was before a change destroyed, shrank or kept it.
struct ReferenceUndo {
    CMRefHandle handle;
    CMRefRecord record;
};

uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
CMCellAddr WithSheet(CMCellAddr a, uint32_t sheet) { return (a & 0xFF00FFFFu) | (sheet & 0xFF) << 16; }

bool FormulaHolds(const CMFormulaRecord* r, const std::vector<CMRefHandle>& handles)
{
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p))
        if (*p == kCMOpRef && std::binary_search(handles.begin(), handles.end(), Word(p + 1))) return true;
    return false;
}

void RestoreReference(const void* data, uint32_t)
{
    ReferenceUndo u;
    std::memcpy(&u, data, sizeof u);
    if (!CMRefGet(u.handle)) return;
    CMRefRewrite(u.handle, &u.record);
    CMRefFollowNames({u.handle});
    // A name's definition changes what its uses read; another record is linked again.
    if (CMRefRoleOf(u.handle) == kCMRefRoleDefinition) {
        auto* e = static_cast<CMNameEntry*>(CMRefOwner(u.handle));
        CMRangeListRestore(e);
        CMNameUsesChanged(e);
    } else
        CMRefChangedRelink(u.handle);
    CMReplayScope scope;
    CMFormulasReadingDirty(CMRefWithNames({u.handle}));
}

// A record whose corners a shift of rows, columns or sheets moves; the sheet base of a plain
// range of a file (its sheets are the file's own), the others being in global sheets. Ranges of
// links name the sheets of files that are not loaded here.
bool Corners(const CMRefRecord& r, uint32_t* base)
{
    uint8_t kind = r.kind & 0x0F;
    if ((kind != kCMRefCell && kind != kCMRefLocalName && kind != kCMRefGenerated &&
         kind != kCMRefDefinedName && kind != kCMRefPlainRange) ||
        r.fileId < -1)
        return false;
    *base = 0;
    if (kind == kCMRefPlainRange && r.fileId >= 0) {
        if (!CMFileSheetCount(uint32_t(r.fileId))) return false;
        *base = uint32_t(CMFileFirstSheet(uint32_t(r.fileId)));
    }
    return true;
}

enum class Outcome { Unchanged, Touched, Moved, Shrunk, Destroyed };

// What the shift does to one record: the outcome and the record after it; *journal when undo
// needs the record as it was.
Outcome Adjust(const CMShiftContext& c, const CMRefRecord& r, CMRefRecord* out, bool* journal)
{
    *journal = false;
    *out = r;
    uint32_t base;
    if (!Corners(r, &base)) return Outcome::Unchanged;
    CMCellAddr g1 = WithSheet(r.first, CMAddrSheet(r.first) + base);
    CMCellAddr g2 = WithSheet(r.last, CMAddrSheet(r.last) + base);
    if (CMAddrSheet(r.first) + base > 255 || CMAddrSheet(r.last) + base > 255) return Outcome::Unchanged;
    CMCellAddr m1 = g1, m2 = g2;
    CMCornerStatus s1 = CMShiftCorner(c, g1, &m1), s2 = CMShiftCorner(c, g2, &m2);
    // An insert keeps a corner past the cells that move where it is: it names an empty cell.
    if (c.insert) {
        if (s1 == kCMCornerOverwritten) s1 = kCMCornerKept, *journal = true;
        if (s2 == kCMCornerOverwritten) s2 = kCMCornerKept, *journal = true;
    }
    if (s1 == kCMCornerKept && s2 == kCMCornerKept) {
        CMShiftBlock box = CMShiftBlockOf(g1, g2);
        bool touched = (c.hasSource && box.Meets(c.source)) || (c.hasDest && box.Meets(c.dest)) ||
                       (c.hasGone && box.Meets(c.gone));
        return touched ? Outcome::Touched : Outcome::Unchanged;
    }
    bool broken = s1 == kCMCornerLost || s2 == kCMCornerLost || s1 == kCMCornerOverwritten ||
                  s2 == kCMCornerOverwritten;
    bool half = (s1 == kCMCornerShifted) != (s2 == kCMCornerShifted);
    bool structural = broken || (half && ((c.kind & 0x20) || CMAddrSheet(g1) != CMAddrSheet(g2)));
    if (!structural) {
        out->first = WithSheet(m1, CMAddrSheet(m1) - base);
        out->last = WithSheet(m2, CMAddrSheet(m2) - base);
        if ((r.kind & 0x0F) == kCMRefCell) CMRefOrderedMark(out);
        return Outcome::Moved;
    }
    *journal = true;
    bool one = (s1 == kCMCornerOverwritten) != (s2 == kCMCornerOverwritten);
    bool other = s1 != kCMCornerLost && s2 != kCMCornerLost;
    if ((c.kind & kCMShiftSpan) && one && other) {
        // The corner inside the destroyed cells moves to the edge of what is left.
        bool rows = (c.kind & 0x400) != 0;
        bool firstGone = s1 == kCMCornerOverwritten;
        CMCellAddr& gone = firstGone ? m1 : m2;
        CMCellAddr kept = firstGone ? m2 : m1;
        uint32_t edge = rows ? (c.hasGone ? c.gone.r1 : c.dest.r1) : (c.hasGone ? c.gone.c1 : c.dest.c1);
        auto part = [rows](CMCellAddr a) { return rows ? CMAddrRow(a) : CMAddrColumn(a); };
        auto set = [rows](CMCellAddr a, uint32_t v) {
            return rows ? CMAddrMake(CMAddrColumn(a), v, CMAddrSheet(a))
                        : CMAddrMake(v, CMAddrRow(a), CMAddrSheet(a));
        };
        if (CMAddrSheet(gone) != CMAddrSheet(kept) && (edge == 0 || part(gone) == part(kept))) {
            uint32_t s = CMAddrSheet(gone);
            gone = WithSheet(gone, CMAddrSheet(kept) > s ? s + 1 : s - 1);
        } else if (r.flags & kCMRefInOrder && !(c.kind & 0x20)) {
            gone = set(gone, firstGone ? edge : edge - 1);
        } else {
            gone = set(gone, part(kept) < edge ? edge - 1 : edge);
        }
        out->first = WithSheet(m1, CMAddrSheet(m1) - base);
        out->last = WithSheet(m2, CMAddrSheet(m2) - base);
        if ((r.kind & 0x0F) == kCMRefCell) CMRefOrderedMark(out);
        return Outcome::Shrunk;
    }
    if ((r.kind & 0x0F) == kCMRefCell) {
        out->kind = uint8_t((r.kind & 0xF0) | kCMRefFreeSlot);
        out->first = 0xFFFF;
    } else {
        out->kind = uint8_t((r.kind & 0xF0) | kCMRefDeleted);
    }
    return Outcome::Destroyed;
}

struct Apply {
    const CMShiftContext* c;
    std::vector<CMRefHandle> changed, destroyed, touched;
};

// The entry of a name whose definition a shift destroys: it is undefined with its definition,
// as a release makes it. An any-file entry keeps its kind: its definition answers for it.
CMRefHandle EntryUndefinedWith(CMRefHandle definition)
{
    if (CMRefRoleOf(definition) != kCMRefRoleDefinition) return 0;
    const auto* e = static_cast<const CMNameEntry*>(CMRefOwner(definition));
    return e && CMNameKind(e) != kCMRefAnyFileName ? e->record : 0;
}

// Bit 1 of a file's large-row marks: one of its records reaches row 8192.
void NoteLargeRows(const CMRefRecord& r)
{
    if (std::max(CMAddrRow(r.first), CMAddrRow(r.last)) < 8192) return;
    int32_t file = r.fileId >= 0 ? r.fileId : CMSheetFileIndex(CMAddrSheet(r.first));
    if (file >= 0 && uint32_t(file) < CMStore().fileCapacity) CMStore().files[file].largeRowMarks |= 2;
}

}  // namespace

void CMRegisterShiftRefReplays() { CMUndoRegister(kOpReference, RestoreReference); }

uint32_t CMJournalReference(CMRefHandle handle, const CMRefRecord* before)
{
    ReferenceUndo u{handle, *before};
    return CMSaveUndoBytes(kOpReference, &u, sizeof u);
}

void CMRefFollowNames(const std::vector<CMRefHandle>& changed)
{
    // The lists of names by range are sorted again when a name's definition moved.
    for (CMRefHandle h : changed)
        if (CMRefRoleOf(h) == kCMRefRoleDefinition) return CMRangeListsChanged();
}

std::vector<CMRefHandle> CMRefWithNames(std::vector<CMRefHandle> handles)
{
    std::sort(handles.begin(), handles.end());
    if (handles.empty()) return handles;
    // A name's use reads the definition through the name's entry.
    struct Names {
        const std::vector<CMRefHandle>* targets;
        std::vector<CMRefHandle> found;
    } names{&handles, {}};
    CMRefEditAll(
        [](CMRefHandle h, CMRefRecord* r, void* user) {
            auto* n = static_cast<Names*>(user);
            if ((r->kind & 0x0F) != kCMRefName) return false;
            const CMRefRecord* entry = CMRefGet(r->first);
            if (std::binary_search(n->targets->begin(), n->targets->end(), r->first) ||
                (entry && std::binary_search(n->targets->begin(), n->targets->end(), entry->first)))
                n->found.push_back(h);
            return false;
        },
        &names);
    handles.insert(handles.end(), names.found.begin(), names.found.end());
    std::sort(handles.begin(), handles.end());
    return handles;
}

void CMFormulasReadingDirty(const std::vector<CMRefHandle>& handles)
{
    if (handles.empty()) return;
    std::vector<CMFormulaRecord*> dirty;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
        if (FormulaHolds(r, handles)) dirty.push_back(r);
    for (CMFormulaRecord* r : dirty) CMFormulaMarkDirty(r);
}

uint32_t CMShiftRefsJournal(const CMShiftContext& c)
{
    if (!CMUndoJournalling()) return 0;
    struct Journal {
        const CMShiftContext* c;
        uint32_t rc;
    } j{&c, 0};
    CMRefEditAll(
        [](CMRefHandle h, CMRefRecord* r, void* user) {
            auto* j = static_cast<Journal*>(user);
            CMRefRecord after;
            bool journal;
            if (j->rc) return false;
            Outcome o = Adjust(*j->c, *r, &after, &journal);
            if (journal) j->rc = CMJournalReference(h, r);
            // Journalled after its definition, the entry is restored first: the definition put
            // back then finds the kind of its name.
            CMRefHandle entry = o == Outcome::Destroyed ? EntryUndefinedWith(h) : 0;
            if (!j->rc && entry) j->rc = CMJournalReference(entry, CMRefGet(entry));
            return false;
        },
        &j);
    return j.rc;
}

void CMShiftRefsApply(const CMShiftContext& c)
{
    Apply a{&c, {}, {}, {}};
    CMRefEditAll(
        [](CMRefHandle h, CMRefRecord* r, void* user) {
            auto* a = static_cast<Apply*>(user);
            CMRefRecord after;
            bool journal;
            Outcome o = Adjust(*a->c, *r, &after, &journal);
            if (o == Outcome::Touched) a->touched.push_back(h);
            if (o == Outcome::Unchanged || o == Outcome::Touched) {
                uint32_t base;
                if (Corners(*r, &base)) NoteLargeRows(*r);
                return false;
            }
            if (o == Outcome::Destroyed) a->destroyed.push_back(h);
            a->changed.push_back(h);
            *r = after;
            if (o != Outcome::Destroyed) NoteLargeRows(*r);
            return true;
        },
        &a);
    for (CMRefHandle h : a.destroyed)
        if (CMRefRecord* entry = CMRefEdit(EntryUndefinedWith(h)))
            entry->kind = uint8_t((entry->kind & 0xF0) | kCMRefDeleted);
    std::sort(a.changed.begin(), a.changed.end());
    CMRefFollowNames(a.changed);
    CMFormulasReadingDirty(CMRefWithNames(a.destroyed));
    for (CMRefHandle h : a.changed) CMRefChanged(h);
    for (CMRefHandle h : a.touched) CMRefChanged(h);
    if (!a.changed.empty()) {
        gCMShift.changed = true;
        CMRelinkRequest();
    }
}

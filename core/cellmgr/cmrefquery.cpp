// Questions on reference records: kinds, files, whether and how they resolve, corners, counts.
#include "core/cellmgr/cmref.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"

namespace {

bool IsLink(int16_t fileId) { return fileId < -2; }

// Compares the whole kind byte, so an indirect name with kCMRefChanged set is returned as it is.
// The result is null when the target is missing.
const CMRefRecord* FollowIndirect(const CMRefRecord* r)
{
    return r && r->kind == kCMRefIndirectName ? CMRefIndirectTarget(r) : r;
}

bool LinkResolves(const CMRefRecord* r)
{
    CMRefRecord range;
    return CMRefResolve(r, &range, 2) == 0;
}

bool Resolved(const CMRefRecord* r, CMRefRecord* range, uint32_t flags)
{
    if (CMRefResolve(r, range, flags) == 0) return true;
    // Both corners become -1, so corner queries report -1 and each count comes out as 1 (equal
    // coordinates, difference 0, plus 1).
    CMRefMakeRange(range, CMCellAddr(-1), CMCellAddr(-1));
    return false;
}

CMCellAddr Corner(const CMRefRecord* r, bool last, uint32_t* ok)
{
    CMRefRecord range;
    bool good = Resolved(r, &range, 1);
    if (ok) *ok = good;
    return last ? range.last : range.first;
}

}  // namespace

const CMRefRecord* CMRefDeref(const CMRefRecord* record)
{
    if (record && record->kind == kCMRefName) return CMRefGet(record->first);
    if (record && record->kind == kCMRefIndirectName) return CMRefIndirectTarget(record);
    return record;
}

// Two steps through the table: the record's first word names its definition, and the definition's
// first word names the target. Null when either handle is not in use.
const CMRefRecord* CMRefIndirectTarget(const CMRefRecord* record)
{
    if (!record || (record->kind & 0x0F) != kCMRefIndirectName) return nullptr;
    const CMRefRecord* def = CMRefGet(record->first);
    return def ? CMRefGet(def->first) : nullptr;
}

uint8_t CMRefKind(const CMRefRecord* record) { return record->kind & 0x0F; }

int16_t CMRefFileId(const CMRefRecord* record)
{
    // Only a plain range without a file of its own takes it from its first sheet; other kinds
    // return their id even when it is -1.
    if ((record->kind & 0x0F) == kCMRefPlainRange && record->fileId == -1) return CMRefRangeFile(record);
    return record->fileId;
}

int16_t CMRefTargetFileId(const CMRefRecord* record)
{
    const CMRefRecord* target = record->kind == kCMRefIndirectName ? CMRefIndirectTarget(record) : record;
    // With the target gone, the indirect record's own id is the answer.
    return target ? CMRefFileId(target) : record->fileId;
}

int16_t CMRefRangeFile(const CMRefRecord* range)
{
    if (range->fileId != -1) return range->fileId;
    return int16_t(CMSheetFileIndex(CMAddrSheet(range->first)));
}

uint32_t CMRefIsResolvable(const CMRefRecord* record)
{
    const CMRefRecord* r = FollowIndirect(record);
    if (!r) return 0;
    switch (r->kind & 0x0F) {
    case kCMRefName:
        // A name whose file is unspecified cannot resolve; other uses of names share the link test
        // below.
        if (r->fileId == -2) return 0;
        [[fallthrough]];
    case kCMRefCell:
    case kCMRefGenerated:
        // Local references count as resolvable without trying; only those into links are really
        // resolved.
        return IsLink(r->fileId) ? LinkResolves(r) : 1;
    case kCMRefAnyFileName: {
        const CMRefRecord* d = CMRefGet(r->first);
        // Usable only while the definition is a range name, which the header ties to exactly one
        // file defining it.
        return d && (d->kind & 0x0F) == kCMRefLocalName;
    }
    case kCMRefExternalName:
    case kCMRefGeneratedCached:
    case kCMRefDeleted:
    case kCMRefAnalysisName:
    case kCMRefFreeSlot:
        return 0;
    default:
        return 1;
    }
}

uint32_t CMRefIsUnresolved(const CMRefRecord* record)
{
    const CMRefRecord* r = FollowIndirect(record);
    if (!r) return 0;
    uint8_t kind = r->kind & 0x0F;
    // These two kinds stand for names of links, so they answer 1 without asking whether the file
    // is loaded.
    if (kind == kCMRefExternalName || kind == kCMRefGeneratedCached) return 1;
    bool linked = IsLink(r->fileId) && !CMLinkIsLoaded(r->fileId);
    return linked && (kind == kCMRefCell || kind == kCMRefName);
}

// The switch takes the whole byte: kind 3 with kCMRefChanged set is 0x83, falls to the default and
// answers 1.
uint32_t CMRefIsNotRange(const CMRefRecord* record)
{
    switch (record->kind) {
    case kCMRefLocalName:
    case kCMRefDefinedName:
    case kCMRefPlainRange:
        return 0;
    case kCMRefGenerated:
        return IsLink(record->fileId) && !LinkResolves(record);
    case kCMRefAnyFileName: {
        const CMRefRecord* d = CMRefGet(record->first);
        return !(d && (d->kind & 0x0F) == kCMRefLocalName);
    }
    default:
        return 1;
    }
}

CMCellAddr CMRefFirstAddr(const CMRefRecord* record) { return Corner(record, false, nullptr); }
CMCellAddr CMRefLastAddr(const CMRefRecord* record) { return Corner(record, true, nullptr); }
CMCellAddr CMRefFirstAddrChecked(const CMRefRecord* record, uint32_t* ok)
{
    return Corner(record, false, ok);
}
CMCellAddr CMRefLastAddrChecked(const CMRefRecord* record, uint32_t* ok) { return Corner(record, true, ok); }

uint32_t CMRefSheetCount(const CMRefRecord* record)
{
    CMRefRecord r;
    // The outcome may be ignored, because a failure still fills r with equal corners.
    Resolved(record, &r, 0);
    return CMAddrSheet(r.last) - CMAddrSheet(r.first) + 1;
}

uint32_t CMRefColCount(const CMRefRecord* record)
{
    CMRefRecord r;
    Resolved(record, &r, 0);
    return CMAddrColumn(r.last) - CMAddrColumn(r.first) + 1;
}

uint32_t CMRefRowCount(const CMRefRecord* record)
{
    CMRefRecord r;
    Resolved(record, &r, 0);
    return CMAddrRow(r.last) - CMAddrRow(r.first) + 1;
}

uint32_t CMRefTestMark(const CMRefRecord* record)
{
    CMRefRecord r;
    // 64 is also the value of kCMRefTwoCorners, so callers treat an unresolvable reference like
    // one written as a range.
    if (!Resolved(record, &r, 2)) return 64;
    return r.flags & kCMRefTwoCorners;
}

uint32_t CMRefOverlaps(const CMRefRecord* record, const uint32_t box[6])
{
    CMRefRecord r;
    if (!Resolved(record, &r, 0)) return 0;
    const uint32_t first[3] = {CMAddrRow(r.first), CMAddrColumn(r.first), CMAddrSheet(r.first)};
    const uint32_t last[3] = {CMAddrRow(r.last), CMAddrColumn(r.last), CMAddrSheet(r.last)};
    // Ends are inclusive and all three axes must meet: a range ending in row 5 overlaps a box
    // starting in row 5, but one shared axis is not enough.
    for (int i = 0; i < 3; ++i)
        if (last[i] < box[i] || first[i] > box[i + 3]) return 0;
    return 1;
}

int32_t CMRangeCellAt(const CMRefRecord* record, uint32_t dc, uint32_t dr, uint32_t ds, CMCellAddr* out)
{
    CMRefRecord r;
    if (CMRefResolve(record, &r, 1)) return -1;
    uint32_t column = CMAddrColumn(r.first) + dc, row = CMAddrRow(r.first) + dr,
             sheet = CMAddrSheet(r.first) + ds;
    // For B2:C4, dc 1 and dr 2 give C4, while dc 2 would be column D and answers -1. *out is
    // written only for a cell inside the range.
    if (column > CMAddrColumn(r.last) || row > CMAddrRow(r.last) || sheet > CMAddrSheet(r.last)) return -1;
    *out = CMAddrMake(column, row, sheet);
    // Resolving without flag 2 lets a cell of an unloaded link get this far; the 1 tells the
    // caller that the address is in the link's own sheets.
    return CMRefIsUnresolved(record) ? 1 : 0;
}

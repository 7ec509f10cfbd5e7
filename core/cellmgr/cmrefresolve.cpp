// Reference records resolved to plain ranges: names and indirect references followed, file and
// link sheets made global or file-relative.
#include "core/cellmgr/cmref.h"

#include "core/cellmgr/cellmgr.h"

namespace {

bool IsLink(int16_t fileId) { return fileId < -2; }

CMCellAddr WithSheet(CMCellAddr a, uint32_t sheet) { return (a & 0xFF00FFFFu) | (sheet & 0xFF) << 16; }

// Both sheets moved by delta; false when one would leave the grid.
bool ShiftSheets(CMRefRecord* range, int32_t delta)
{
    int32_t a = int32_t(CMAddrSheet(range->first)) + delta, b = int32_t(CMAddrSheet(range->last)) + delta;
    if (a < 0 || b < 0 || a > 255 || b > 255) return false;
    range->first = WithSheet(range->first, uint32_t(a));
    range->last = WithSheet(range->last, uint32_t(b));
    return true;
}

// The record a reference stands for, with kind 5 and then kind 12 followed once.
const CMRefRecord* Target(const CMRefRecord* r)
{
    if (r && r->kind == kCMRefName) r = CMRefGet(r->first);
    if (r && r->kind == kCMRefIndirectName) r = CMRefGet(r->first);
    return r;
}

// The corners and file of what the reference stands for, before the sheets are converted.
uint32_t Locate(const CMRefRecord* record, CMRefRecord* out, uint32_t flags, int16_t* fileId)
{
    const CMRefRecord* r = Target(record);
    if (!r) return kCMRefErrUnusable;
    const CMRefRecord* corners = r;
    *fileId = r->fileId;
    switch (r->kind & 0x0F) {
    case kCMRefCell:
        if (IsLink(r->fileId) && (flags & 2) && !CMLinkIsLoaded(r->fileId)) return kCMRefErrNotLoaded;
        break;
    case kCMRefExternalName:
    case kCMRefExternalUnloaded:
        if (flags & 2) return kCMRefErrNotLoaded;
        break;
    case kCMRefLocalName:
    case kCMRefExternalLoaded:
    case kCMRefPlainRange:
        break;
    case kCMRefDefinedName:
        corners = CMRefGet(r->first);
        if (!corners) return kCMRefErrUnusable;
        break;
    case kCMRefAnyFileName:
        corners = CMRefGet(r->first);
        if (!corners || corners->kind != kCMRefLocalName) return kCMRefErrUnusable;
        *fileId = -1;
        break;
    case kCMRefAnalysisName:
        return kCMRefErrAnalysis;
    default:
        return kCMRefErrUnusable;
    }
    CMRefMakeRange(out, corners->first, corners->last);
    out->flags = corners->flags;
    return 0;
}

void Order(CMRefRecord* out, uint32_t flags)
{
    if (flags & 4 || out->flags & kCMRefInOrder) return;
    CMRangeNormalise(out);  // the marks stay where they are
    out->flags |= kCMRefInOrder;
}

}  // namespace

uint32_t CMRangeFromExternal(CMRefRecord* range, int16_t linkId)
{
    // No linked workbook is open in the store, so a link's sheets start at global sheet 0 and
    // its extent is what the link recorded when its file was read.
    uint32_t lastSheet, lastRow;
    CMLinkExtent(linkId, &lastSheet, &lastRow);
    if (CMAddrSheet(range->first) > lastSheet || CMAddrSheet(range->last) > lastSheet) return 0;
    return CMAddrRow(range->first) <= lastRow && CMAddrRow(range->last) <= lastRow;
}

void CMRangeMakeFileRelative(CMRefRecord* range, int16_t fileId)
{
    uint32_t last;
    ShiftSheets(range, -int32_t(CMFileSheetRange(fileId, &last)));
    range->fileId = fileId;
}

uint32_t CMRefResolve(const CMRefRecord* record, CMRefRecord* out, uint32_t flags)
{
    int16_t fileId;
    if (uint32_t rc = Locate(record, out, flags, &fileId)) return rc;
    uint8_t kind = Target(record)->kind & 0x0F;
    if (kind == kCMRefPlainRange && fileId >= 0) {
        uint32_t last;
        if (!ShiftSheets(out, int32_t(CMFileSheetRange(fileId, &last)))) return kCMRefErrUnusable;
    } else if (kind == kCMRefPlainRange) {
        out->fileId = fileId;
    } else if (IsLink(fileId)) {
        if (!CMRangeFromExternal(out, fileId)) return kCMRefErrUnusable;
        // A link's name keeps the link; a range written with the link is in global sheets now.
        if (kind != kCMRefCell) out->fileId = fileId;
    }
    Order(out, flags);
    return 0;
}

uint32_t CMRefResolveToFile(const CMRefRecord* record, CMRefRecord* out, uint32_t flags)
{
    int16_t fileId;
    if (uint32_t rc = Locate(record, out, flags, &fileId)) return rc;
    const CMRefRecord* r = Target(record);
    if (IsLink(fileId) && (r->kind & 0x0F) != kCMRefPlainRange) {
        CMRefRecord check = *out;
        if (!CMRangeFromExternal(&check, fileId)) return kCMRefErrUnusable;
        out->fileId = fileId;
    } else if (fileId >= 0 && (r->kind & 0x0F) == kCMRefPlainRange) {
        out->fileId = fileId;  // its sheets are the file's own already
    } else {
        int32_t file = CMSheetFileIndex(CMAddrSheet(out->first));
        if (file >= 0) CMRangeMakeFileRelative(out, int16_t(file));
    }
    Order(out, flags);
    return 0;
}

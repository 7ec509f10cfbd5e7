// Reference records resolved to plain ranges: uses of names, indirect names and definitions
// followed, file and link sheets made global or file-relative.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"

namespace {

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

uint8_t Kind(const CMRefRecord* r) { return r->kind & 0x0F; }

// The record a reference stands for: a use followed to its name, an indirect name to its
// target (once: a target that is indirect again is no range).
const CMRefRecord* Target(const CMRefRecord* r)
{
    if (r && Kind(r) == kCMRefName) r = CMRefGet(r->first);
    if (r && Kind(r) == kCMRefIndirectName) {
        const CMRefRecord* def = CMRefGet(r->first);
        r = def ? CMRefGet(def->first) : nullptr;
        if (r && Kind(r) == kCMRefName) r = CMRefGet(r->first);
        if (r && Kind(r) == kCMRefIndirectName) return nullptr;
    }
    return r;
}

// The corners a reference stands for, before its sheets are converted: *file is the file that
// owns them (a local file's corners are in global sheets, a link's in its own, a plain range's
// relative to its file).
uint32_t Locate(const CMRefRecord* record, CMRefRecord* out, uint32_t flags, int16_t* file, uint8_t* kind)
{
    const CMRefRecord* r = Target(record);
    if (!r) return kCMRefErrUnusable;
    *kind = Kind(r);
    *file = r->fileId;
    const CMRefRecord* corners = r;
    switch (*kind) {
    case kCMRefCell:
        if (CMIsLinkId(r->fileId) && (flags & 2) && !CMLinkIsLoaded(r->fileId)) return kCMRefErrNotLoaded;
        break;
    case kCMRefExternalName:
    case kCMRefGeneratedCached:
        if (flags & 2) return kCMRefErrNotLoaded;
        [[fallthrough]];
    case kCMRefLocalName:
    case kCMRefGenerated:
    case kCMRefDefinedName:
        corners = CMRefGet(r->first);
        if (*kind == kCMRefExternalName && corners && Kind(corners) != kCMRefExternalName) {
            // A linked file's name is known once its names were read.
            if (!(flags & 1)) return kCMRefErrUnusable;
            uint32_t rc = CMLinkReadCache(r->fileId);
            corners = CMRefGet(r->first);
            if (!corners || Kind(corners) != kCMRefExternalName) return rc ? rc : uint32_t(kCMRefErrUnusable);
        }
        if (!corners || Kind(corners) == kCMRefDeleted) return kCMRefErrUnusable;
        break;
    case kCMRefAnyFileName:
        corners = CMRefGet(r->first);
        if (!corners || Kind(corners) != kCMRefLocalName) return kCMRefErrUnusable;
        *file = -1;
        break;
    case kCMRefPlainRange:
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
    CMRangeOrder(out);  // the marks stay where they are
    out->flags |= kCMRefInOrder;
}

// The link's extent: its loaded file's sheets, or what the link read of its file.
void LinkExtent(int16_t link, uint32_t* first, uint32_t* lastSheet, uint32_t* lastRow)
{
    int32_t loaded = CMLinkFileId(link);
    if (loaded >= 0) {
        *first = uint32_t(CMFileFirstSheet(uint32_t(loaded)));
        *lastSheet = uint32_t(CMFileLastSheet(uint32_t(loaded)));
        *lastRow = 65535;
        return;
    }
    *first = 0;
    uint32_t last = 0;
    CMFileExtent(link, &last);
    *lastSheet = last;
    const CMLinkEntry* e = CMLinkAt(link);
    *lastRow = !e || e->status ? 65535 : e->lastRow;
}

}  // namespace

uint32_t CMRangeFromExternal(CMRefRecord* range, int16_t link)
{
    uint32_t first, lastSheet, lastRow;
    LinkExtent(link, &first, &lastSheet, &lastRow);
    uint32_t sheets = lastSheet - first;
    if (CMAddrSheet(range->first) > sheets || CMAddrSheet(range->last) > sheets) return 0;
    if (CMAddrRow(range->first) > lastRow || CMAddrRow(range->last) > lastRow) return 0;
    return ShiftSheets(range, int32_t(first)) ? 1 : 0;
}

void CMRangeMakeFileRelative(CMRefRecord* range, int16_t fileId)
{
    uint32_t last;
    ShiftSheets(range, -int32_t(CMFileSheetRange(fileId, &last)));
    range->fileId = fileId;
}

uint32_t CMRefResolve(const CMRefRecord* record, CMRefRecord* out, uint32_t flags)
{
    int16_t file;
    uint8_t kind;
    if (uint32_t rc = Locate(record, out, flags, &file, &kind)) return rc;
    if (kind == kCMRefPlainRange) {
        out->fileId = file;
        if (file >= 0) {
            uint32_t last;
            if (!ShiftSheets(out, int32_t(CMFileSheetRange(file, &last)))) return kCMRefErrUnusable;
            out->fileId = -1;
        }
    } else if (CMIsLinkId(file)) {
        if (!CMRangeFromExternal(out, file)) return kCMRefErrUnusable;
        // A link whose file is not loaded keeps its id: its sheets are its own.
        out->fileId = CMLinkIsLoaded(file) ? int16_t(-1) : file;
    }
    Order(out, flags);
    return 0;
}

uint32_t CMRefResolveToFile(const CMRefRecord* record, CMRefRecord* out, uint32_t flags)
{
    int16_t file;
    uint8_t kind;
    if (uint32_t rc = Locate(record, out, flags, &file, &kind)) return rc;
    if (CMIsLinkId(file)) {
        CMRefRecord check = *out;
        if (!CMRangeFromExternal(&check, file)) return kCMRefErrUnusable;
        out->fileId = file;
    } else if (kind == kCMRefPlainRange && file >= 0) {
        out->fileId = file;  // its sheets are the file's own already
    } else {
        int32_t owner = CMSheetFileIndex(CMAddrSheet(out->first));
        if (owner >= 0) CMRangeMakeFileRelative(out, int16_t(owner));
    }
    Order(out, flags);
    return 0;
}

uint32_t CMRefEntryRangeRaw(const CMRefRecord* entry, CMRefRecord* out, uint32_t flags)
{
    const CMRefRecord* r = Target(entry);
    if (!r) return kCMRefErrUnusable;
    switch (Kind(r)) {
    case kCMRefLocalName:
    case kCMRefGenerated:
    case kCMRefDefinedName:
    case kCMRefExternalName:
    case kCMRefGeneratedCached:
        break;
    default:
        return kCMRefErrUnusable;
    }
    const CMRefRecord* def = CMRefGet(r->first);
    if (!def || Kind(def) == kCMRefDeleted) return kCMRefErrUnusable;
    CMRefMakeRange(out, def->first, def->last);
    out->flags = def->flags;
    if (CMIsLinkId(r->fileId)) {
        uint32_t first, lastSheet, lastRow;
        LinkExtent(r->fileId, &first, &lastSheet, &lastRow);
        if (CMAddrSheet(out->first) > lastSheet - first || CMAddrSheet(out->last) > lastSheet - first)
            return kCMRefErrUnusable;
        ShiftSheets(out, int32_t(first));
        if (!CMLinkIsLoaded(r->fileId)) out->fileId = r->fileId;
    }
    Order(out, flags);
    return 0;
}

uint32_t CMRefEntryRange(const CMRefRecord* entry, CMRefRecord* out)
{
    if (uint32_t rc = CMRefEntryRangeRaw(entry, out, 0)) return rc;
    const CMRefRecord* r = Target(entry);
    if (out->fileId != -1) return 0;
    if (r->fileId >= 0) {
        CMRangeMakeFileRelative(out, r->fileId);
    } else if (CMIsLinkId(r->fileId)) {
        // A link bound to a loaded file: that file's sheets, named by the link.
        CMRangeMakeFileRelative(out, int16_t(CMLinkFileId(r->fileId)));
        out->fileId = r->fileId;
    }
    return 0;
}

void* CMRefDocument(const CMRefRecord* reference)
{
    const CMRefRecord* r = reference;
    if (r && Kind(r) == kCMRefIndirectName) r = CMRefIndirectTarget(r);
    if (!r) return nullptr;
    int16_t file = CMRefFileId(r);
    if (file == -2) {
        CMRefRecord range;
        if (CMRefResolveToFile(r, &range, 0)) return nullptr;
        file = range.fileId;
    }
    if (CMIsLinkId(file)) file = int16_t(CMLinkFileId(file));
    const CMStoreHooks* h = CMStoreGetHooks();
    return file >= 0 && h && h->document ? h->document(uint16_t(file)) : nullptr;
}

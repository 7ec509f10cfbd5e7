// Loads through the file-filter interface: the load a filter opens into an engine document, the
// file records it hands over one by one to the store's readers and the engine's, the cells they
// set told to the filter's reader, and the closing of the load.
#include "cellengine/cefilter.h"

#include "cellengine/cefilter_internal.h"
#include "cellengine/cefolder.h"
#include "cellengine/celabel.h"
#include "cellengine/cenotify.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "cellengine/cereport.h"
#include "cellengine/cesaveevents.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsave.h"
#include "core/cellmgr/cmvisit.h"
#include "core/formula/fmsheets.h"
#include "core/formula/fmsheetset.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kJournalledVersion = 970515;
constexpr uint32_t kHeaderJournalled = 0x8;
constexpr uint32_t kChangeLoad = 1, kChangeLoadWhole = 3, kChangeInto = 0;
constexpr uint16_t kCellHead = 4;  // type and length before a cell record's bytes

TKcObject* gSink;

// Undone, the load leaves no file behind.
void RemoveLoadedFile(void* payload)
{
    CLcFolder* doc;
    std::memcpy(&doc, payload, sizeof doc);
    doc->Detach(0, false);
}

// The sheets the descriptor's range spans.
uint32_t SpanOf(const CELoadDescriptor* d)
{
    return uint32_t(std::abs(int(d->extent[5]) - int(d->extent[2]))) + 1;
}

uint32_t NewFile(CLcFolder* doc, const CELoadDescriptor* d)
{
    const uint32_t sheets = SpanOf(d);
    if (uint32_t rc = doc->CreateFile(sheets)) return rc;
    const uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(doc->fileId)));
    for (uint32_t k = 0; k < sheets; ++k) CMSheetMarkChanged(first + k);
    if (!TKUndoIsSuspended()) {
        if (void* payload = TKUndoAlloc(RemoveLoadedFile, nullptr, sizeof doc, true)) {
            std::memcpy(payload, &doc, sizeof doc);
            TKUndoCommit();
        }
    }
    return 0;
}

// The extent's corners as a range of global sheets, in order.
CMRefRecord GlobalRange(uint32_t first, const uint16_t e[6])
{
    CMRefRecord r;
    CMRefMakeRange(&r, CMAddrMake(std::min(e[0], e[3]), std::min(e[1], e[4]), first + std::min(e[2], e[5])),
                   CMAddrMake(std::max(e[0], e[3]), std::max(e[1], e[4]), first + std::max(e[2], e[5])));
    return r;
}

void BeginChange(CLcFolder* doc, const CMRefRecord* range, uint32_t option)
{
    if (uint32_t rc = CMRangeChangeBegin(range, option)) CEReportError(rc);
    doc->loadWord |= kCELoadRangeChange;
}

// The cell a cell record sets, counted in the document's file: false when the load does not
// take it.
bool LoadedCell(const uint8_t* record, uint16_t length, CMLoadContext* c, uint32_t* cell)
{
    if (length < 4) return false;
    uint32_t file, accepted = 0;
    std::memcpy(&file, record, sizeof file);
    const CMCellAddr a = CMLoadMapAddress(file, c, &accepted);
    const int32_t first = CMFileFirstSheet(c->fileNumber);
    if (!accepted || first < 0 || CMAddrSheet(a) < uint32_t(first)) return false;
    *cell = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) - uint32_t(first));
    return true;
}

uint32_t PutCell(uint16_t length, uint16_t type, const uint8_t* record, CMLoadContext* c)
{
    // A record is at most a length's worth: the block takes the largest.
    static uint8_t block[kCellHead + 0xFFFF];
    std::memcpy(block, &type, 2);
    std::memcpy(block + 2, &length, 2);
    std::memcpy(block + kCellHead, record, length);
    const int32_t rc = CMFileCellRecord(block, kCellHead + uint32_t(length), c);
    if (rc == -1) return 0;  // a link read past its target: nothing more is wanted
    if (rc) return uint32_t(rc);
    uint32_t cell;
    if (LoadedCell(record, length, c, &cell)) CECellChanged(cell, 0);
    return 0;
}

// A loaded label's first character is its prefix: it becomes the cell's alignment.
uint32_t ApplyPrefix(CMCellAddr a, void* record, uint8_t kind, void* user)
{
    const CLcFolder* doc = static_cast<const CLcFolder*>(user);
    const char* stored = static_cast<const char*>(record);
    if (kind != kCMKindLabel || !stored || !*stored) return 0;
    const uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(doc->fileId)));
    const CEFileCellAddr cell{CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) - first),
                              uint16_t(doc->fileId)};
    char rest[kCMLabelMax + 1];
    std::strncpy(rest, stored + 1, kCMLabelMax);
    rest[kCMLabelMax] = 0;
    CESetAlignmentFromPrefix(cell, rest, true, stored[0], false);
    return 0;
}

}  // namespace

void CEFilterSetSink(TKcObject* sink) { gSink = sink; }
TKcObject* CEFilterSink() { return gSink; }

CEFileRecordKind CEKindOfFileRecord(uint16_t type)
{
    switch (type) {
    case kCMSaveRangeName:
    case kCMSaveDefinedName:
        return CEFileRecordKind::Name;
    case kCMSaveColumn:
        return CEFileRecordKind::Column;
    case kCMSaveSheetName:
        return CEFileRecordKind::SheetName;
    case kCMSaveErr:
    case kCMSaveNA:
    case kCMSaveLabel:
    case kCMSaveForeignNumber:
    case kCMSaveShortPacked:
    case kCMSaveForeignFormula:
    case kCMSaveString:
    case kCMSavePacked:
    case kCMSaveNumber:
    case kCMSaveFormula:
        return CEFileRecordKind::Cell;
    default:
        return CEFileRecordKind::Other;
    }
}

uint32_t CELoadBegin(CLcFolder* doc, CMLoadContext* c, const CELoadDescriptor* d, TKcObject* reader)
{
    if (doc->fileId < 0)
        if (uint32_t rc = NewFile(doc, d)) CEReportError(rc);
    const uint32_t file = uint32_t(doc->fileId);
    const uint32_t first = uint32_t(CMFileFirstSheet(file));
    const uint32_t sheets = uint32_t(doc->SheetCount());
    const bool into = d->flags & kCELoadIntoRange;
    if (!(d->flags & kCELoadWholeFile) && into && std::max(d->extent[2], d->extent[5]) >= sheets)
        CEReportError(kCMErrOutOfBounds);
    gSink = reader;
    doc->loadWord |= kCELoadRunning;
    *c = CMLoadContext{};
    c->fileNumber = uint16_t(file);
    c->sheetBase = first;
    if (d->flags & kCELoadWholeFile) {
        // The file's sheets past the document's are not taken.
        uint16_t e[6];
        std::memcpy(e, d->extent, sizeof e);
        c->mode = kCMLoadOpen;
        c->sheetCount = std::min(SpanOf(d), sheets);
        e[2] = 0;
        e[5] = uint16_t(c->sheetCount - 1);
        const CMRefRecord target = GlobalRange(first, e);
        c->lastSheet = first + c->sheetCount - 1;
        const bool whole = (d->headerFlags & kHeaderJournalled) && d->version >= kJournalledVersion;
        BeginChange(doc, &target, whole ? kChangeLoadWhole : kChangeLoad);
        return kCEModeWholeFile;
    }
    // The other loads place the file's cells on the document's: at the target of a load into a
    // range (replacing, adding or subtracting), else at the first cell of the descriptor's range.
    uint16_t origin[6] = {};
    if (into)
        std::memcpy(origin, d->extent, sizeof origin);
    else if (RGcRange* range = d->object ? RGRangeOf(d->object) : nullptr)
        range->holder.GetExtent(origin, kRGFlagNormalised);
    const CMRefRecord target = GlobalRange(first, origin);
    c->mode = kCMLoadCombine;
    c->combine = (d->flags & kCELoadAdding) ? 2 : (d->flags & kCELoadSubtracting) ? 3 : 1;
    c->wholeFile = 1;
    c->sheetBase = 0;
    c->destColumn = CMAddrColumn(target.first);
    c->destRow = CMAddrRow(target.first);
    c->destSheet = CMAddrSheet(target.first);
    c->lastSheet = first + sheets - 1;
    if (!into) return kCEModeAtOrigin;
    BeginChange(doc, &target, kChangeInto);
    return kCEModeIntoRange;
}

uint32_t CEPutFileRecord(uint16_t length, uint16_t type, const uint8_t* record, CMLoadContext* c)
{
    const CMSaveHooks* hooks = CESaveHooks();
    uint32_t rc = 0;
    switch (CEKindOfFileRecord(type)) {
    case CEFileRecordKind::Name:
        rc = hooks->nameRecord(type, record, length, c);
        break;
    case CEFileRecordKind::Cell:
        rc = PutCell(length, type, record, c);
        break;
    case CEFileRecordKind::Column:
        rc = hooks->columnRecord(record, length, int16_t(c->fileNumber), c->mode);
        break;
    case CEFileRecordKind::SheetName:
        rc = CMLoadSheetName(record, length, int16_t(c->fileNumber), c->mode);
        break;
    case CEFileRecordKind::Other:
        break;
    }
    if (rc) CEReportError(rc);
    return 0;
}

uint32_t CELoadFinish(CLcFolder* doc, CMLoadContext*, uint32_t, const CELoadDescriptor*)
{
    if (doc->loadWord & kCELoadRangeChange) CMRangeChangeEnd();
    if (doc->loadWord & kCELoadNoticesSuspended) CESuspendRangeNotices(1);
    doc->loadWord &= ~(kCELoadRangeChange | kCELoadNoticesSuspended | kCELoadRunning);
    gSink = nullptr;
    return 0;
}

uint32_t CECellChanged(uint32_t cell, uintptr_t argument)
{
    void* part = gSink ? gSink->QueryIface(kCEIfaceFileListener) : nullptr;
    if (!part) return 0;
    return static_cast<CEFileListener*>(part)->CellChanged(
        uint8_t(CMAddrColumn(cell)), uint16_t(CMAddrRow(cell)), uint8_t(CMAddrSheet(cell)), argument, 0);
}

uint32_t CEApplyLabelPrefixes(CLcFolder* doc, const CELoadDescriptor* d, const CEcRefHolder* holder)
{
    if (doc->fileId < 0) return 0;
    const CMRefRecord* held = holder ? CERefHolderTarget(holder) : nullptr;
    CMRefRecord range;
    if (held) {
        range = *held;
    } else {
        const uint16_t* e = d->extent;
        CMRefMakeRange(&range, CMAddrMake(e[0], e[1], e[2]), CMAddrMake(e[3], e[4], e[5]));
        range.fileId = doc->fileId;
    }
    const uint32_t rc = CMRefVisit(&range, ApplyPrefix, doc, 0);
    if (rc) CEReportError(rc);
    return 0;
}

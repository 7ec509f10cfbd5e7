// Saves through the file-filter interface: the writer's operations called in the order of a save
// while the store writes the document's names, sheet names, columns and cells, each record
// forwarded to the writer's operation for its type.
#include "cellengine/cefilter.h"

#include "cellengine/cefilter_internal.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmsave.h"
#include "framework/kernel/tkerror.h"

namespace {

constexpr uint32_t kOwnFormat = 4099;  // numbers and formulas as the store keeps them

// The sink is the writer's for the length of the save, however it ends.
struct SinkHold {
    explicit SinkHold(TKcObject* writer) { CEFilterSetSink(writer); }
    ~SinkHold() { CEFilterSetSink(nullptr); }
    SinkHold(const SinkHold&) = delete;
    SinkHold& operator=(const SinkHold&) = delete;
};

CEFileWriter* WriterOf(TKcObject* object)
{
    void* part = object ? object->QueryIface(kCEIfaceFileWriter) : nullptr;
    return static_cast<CEFileWriter*>(part);
}

void Steps(CEFileWriter* w, std::initializer_list<uint32_t> slots)
{
    for (uint32_t slot : slots) w->Step(slot);
}

}  // namespace

uint32_t CESaveFolder(CLcFolder* doc, TKcObject* writer)
{
    SinkHold hold(writer);
    CEFileWriter* w = WriterOf(writer);
    if (!w) CEReportError(kTKErrNoInterface);
    if (doc->fileId < 0) CEReportError(kCEErrProtected);
    const int16_t file = doc->fileId;
    const uint32_t sheets = uint32_t(doc->SheetCount());
    const uint32_t flags = w->SaveFlags();
    uint16_t e[6] = {0, 0, 0, 255, 65535, uint16_t(sheets - 1)};
    uint32_t kind = kCMSaveWholeFile;
    if (flags & (kCESaveRange | kCESaveSelection)) {
        RGcRange* selection = RGRangeOf(w->Selection());
        if (!selection) CEReportError(kTKErrNoInterface);
        if (uint32_t rc = selection->holder.GetExtent(e, kRGFlagNormalised)) CEReportError(rc);
        kind = (flags & kCESaveRange) ? kCMSaveRange : kCMSaveRangeInFile;
    }
    CMRefRecord range;
    CMRefMakeRange(&range, CMAddrMake(e[0], e[1], e[2]), CMAddrMake(e[3], e[4], e[5]));
    range.fileId = file;
    // The store's statuses are the writer's to see in what it receives; the save goes on.
    CMSaveRangeBegin(kind, file, sheets, kind == kCMSaveWholeFile ? nullptr : &range);
    const uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file)));
    const uint32_t count = uint32_t(e[5] - e[2]) + 1;
    const uint32_t origin = kind == kCMSaveRange ? CMAddrMake(e[0], e[1], e[2]) : 0;
    w->Sheets(count, origin);
    w->Step(24);
    w->Header(first, count, file, e);
    w->Globals();
    if (kind == kCMSaveWholeFile) CMSaveNames();
    Steps(w, {17, 13, 12, 16, 19, 20, 21, 22, 23, 39});
    CMSaveSheetNames(file, e[2], count);
    if (kind == kCMSaveWholeFile) CMSaveColumns(file);
    CMSaveCells(&range, 1, kOwnFormat);
    Steps(w, {14, 15, 25, 27, 32, 38, 31, 33});
    w->Links(0);
    Steps(w, {29, 30});
    w->FormulaBodies(0);
    w->Step(28);
    return w->Finish();
}

uint32_t CEForwardRecord(uint16_t type, const uint8_t* record, uintptr_t a, uintptr_t b)
{
    CEFileWriter* w = WriterOf(CEFilterSink());
    if (!w) return 0;
    switch (CEKindOfFileRecord(type)) {
    case CEFileRecordKind::Name:
        w->NameRecord(type, record, a, b);
        break;
    case CEFileRecordKind::Column:
        w->ColumnRecord(type, record, a, b);
        break;
    case CEFileRecordKind::SheetName:
        w->SheetNameRecord(type, record, a, b);
        break;
    case CEFileRecordKind::Cell:
        w->CellRecord(type, record, a, b);
        break;
    case CEFileRecordKind::Other:
        break;
    }
    return 0;
}

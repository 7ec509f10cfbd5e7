// The display database in the document's stream: the object header, the sections of the
// components each between two marker records of its tag, and the end record with the
// container's counts. The current form writes every component whole; the old form (archive
// version 4100) keeps 8192 rows, which the components' run records cut and extend. A load
// builds a new set of components and takes them only when the whole stream has been read and
// its extents agree, so a damaged stream leaves the container as it was.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkpersist.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shstylelayer.h"

#include <utility>

namespace {

enum : uint16_t { kTagLayerGroup = 666 };
constexpr uint32_t kOldRows = 8192;

[[noreturn]] void Damaged() { TKThrow(kTKErrReadFailed); }

// A section: the opening marker, the component's records, the closing marker.
template <typename F>
void Section(SHStream& s, uint16_t tag, F&& body)
{
    s.Begin(tag);
    s.End();
    body();
    s.Begin(tag);
    s.End();
}

// A cell layer: record 666 with its sheet group (zeros where the copy drops groups), then its runs.
void SaveLayer(SHcCadbLayer* layer, SHStream& s)
{
    bool drop = s.DropsGroup();
    s.Begin(kTagLayerGroup);
    s.PutU16(drop ? 0 : uint16_t(layer->group.on));
    s.PutU32(drop ? 0 : layer->group.first);
    s.PutU32(drop ? 0 : layer->group.last);
    s.End();
    layer->SaveRuns(s, nullptr);
}

void LoadLayer(SHcCadbLayer* layer, SHStream& s)
{
    s.Begin(kTagLayerGroup);
    uint32_t on = s.GetU16(), first = s.GetU32(), last = s.GetU32();
    s.End();
    if (on && first > last) Damaged();
    layer->LoadRuns(s);
    if (on && last >= layer->Sheets()) Damaged();
    layer->group = {on ? 1u : 0u, first, last};
}

void WriteEnd(SHcCADB* c, SHStream& s)
{
    s.Begin(kSHTagEnd);
    s.PutU16(1);
    s.PutU16(uint16_t(c->sheetCount));
    s.PutU16(uint16_t(c->columnCount));
    if (s.OldForm())
        s.PutU16(uint16_t(kOldRows));
    else
        s.PutU32(uint32_t(c->rowCount));
    s.End();
}

// The extents a loaded component must have: those of the end record.
void CheckExtents(const SHcCADB* c)
{
    auto sheets = uint32_t(c->sheetCount), columns = uint32_t(c->columnCount), rows = uint32_t(c->rowCount);
    for (const SHcCadbLayer* layer :
         {static_cast<SHcCadbLayer*>(c->formatLayer), static_cast<SHcCadbLayer*>(c->styleLayer)}) {
        if (layer->dims != 3 || layer->Sheets() != sheets || layer->Columns() != columns ||
            layer->Rows() != rows)
            Damaged();
    }
    const SHcCadbBorderLayer* borders = c->borderLayer;
    if (borders->dims != 3 || borders->Sheets() != sheets || borders->Columns() != columns + 1 ||
        borders->Rows() != rows + 1)
        Damaged();
    if (c->displayContext->dims != 1 || c->displayContext->Sheets() != sheets) Damaged();
    if (c->columnList->dims != 2 || c->columnList->Extent(0) != sheets || c->columnList->Count() != columns)
        Damaged();
    if (c->rowList->dims != 2 || c->rowList->Extent(0) != sheets || c->rowList->Count() != rows) Damaged();
    if (c->displayContext->group.on && c->displayContext->group.last >= sheets) Damaged();
    for (const SHDimensionList* list : {c->columnList, c->rowList}) {
        if (list->group.on && list->group.last >= sheets) Damaged();
    }
}

}  // namespace

void SHcCADB::Save(TKArchiveRecord* record)
{
    SHStream s{record->saving, record->flags};
    SaveStream(record, s);
}

void SHcCADB::Load(TKArchiveRecord* record)
{
    SHStream s{record->loading, record->flags};
    LoadStream(record, s);
}

void SHcCADB::SaveStream(TKArchiveRecord* record, SHStream& s)
{
    SHcCADB* c = this;
    // Copies of ranges travel with the block copies between containers, which this
    // container does not make.
    if (s.flags & (kSHArchiveClipboard | kSHArchiveRangeCopy)) TKThrow(kTKErrNotSupported);
    c->TKcDSet::Save(record);
    if (s.OldForm()) {
        // The container's own tables, then the column list, then what holds rows.
        Section(s, kSHTagNamedStyles, [&] { c->namedStyles->SaveTo(s); });
        Section(s, kSHTagContext, [&] { c->displayContext->SaveTo(s); });
        Section(s, kSHTagColumns, [&] { c->columnList->SaveTo(s); });
        Section(s, kSHTagFormats, [&] { SaveLayer(c->formatLayer, s); });
        Section(s, kSHTagStyles, [&] { SaveLayer(c->styleLayer, s); });
        Section(s, kSHTagBorders, [&] { SaveLayer(c->borderLayer, s); });
        Section(s, kSHTagRows, [&] { c->rowList->SaveTo(s); });
    } else {
        Section(s, kSHTagNamedStyles, [&] { c->namedStyles->SaveTo(s); });
        Section(s, kSHTagContext, [&] { c->displayContext->SaveTo(s); });
        Section(s, kSHTagFormats, [&] { SaveLayer(c->formatLayer, s); });
        Section(s, kSHTagStyles, [&] { SaveLayer(c->styleLayer, s); });
        Section(s, kSHTagBorders, [&] { SaveLayer(c->borderLayer, s); });
        Section(s, kSHTagColumns, [&] { c->columnList->SaveTo(s); });
        Section(s, kSHTagRows, [&] { c->rowList->SaveTo(s); });
    }
    WriteEnd(c, s);
}

void SHcCADB::LoadStream(TKArchiveRecord* record, SHStream& s)
{
    SHcCADB* c = this;
    if (s.flags & (kSHArchiveClipboard | kSHArchiveRangeCopy)) TKThrow(kTKErrNotSupported);
    c->TKcDSet::Load(record);
    // The new components, in a pool of their own, with the container's style manager.
    auto* fresh = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
    fresh->manager = c->manager;
    fresh->pool = TKPoolCreate(0, 0, "CADB", kTKCleanupKeep);
    TKCaught failed = TKCatch([&] {
        fresh->Build(
            kSHMaskContext | kSHMaskStyle | kSHMaskFormat | kSHMaskBorder | kSHMaskColumns | kSHMaskRows,
            c->GetContainer());
        for (uint16_t tag = 0;;) {
            if (!s.archive->Peek(&tag, nullptr)) Damaged();
            if (tag == kSHTagEnd) break;
            s.Begin(tag);
            s.End();
            switch (tag) {
            case kSHTagContext:
                fresh->displayContext->LoadFrom(s);
                break;
            case kSHTagNamedStyles:
                fresh->namedStyles->LoadFrom(s);
                break;
            case kSHTagStyles:
                LoadLayer(fresh->styleLayer, s);
                break;
            case kSHTagFormats:
                LoadLayer(fresh->formatLayer, s);
                break;
            case kSHTagBorders:
                LoadLayer(fresh->borderLayer, s);
                break;
            case kSHTagColumns:
                fresh->columnList->LoadFrom(s);
                break;
            case kSHTagRows:
                fresh->rowList->LoadFrom(s);
                break;
            // A section this container does not know: the stream is not one of ours.
            default:
                TKThrow(kTKErrTruncateFailed);
            }
            s.Begin(tag);
            s.End();
        }
        s.Begin(kSHTagEnd);
        s.GetU16();
        fresh->sheetCount = int16_t(s.GetU16());
        fresh->columnCount = int16_t(s.GetU16());
        if (s.OldForm()) {
            s.GetU16();
            fresh->rowCount = 65536;
        } else {
            fresh->rowCount = int32_t(s.GetU32());
        }
        s.End();
        if (fresh->sheetCount < 1 || fresh->sheetCount > 256 || fresh->columnCount < 1 ||
            fresh->columnCount > 256 || fresh->rowCount < 1 || fresh->rowCount > 65536)
            Damaged();
        CheckExtents(fresh);
    });
    if (!failed) {
        // The loaded components become the container's; the old ones go with the other.
        std::swap(c->displayContext, fresh->displayContext);
        std::swap(c->namedStyles, fresh->namedStyles);
        std::swap(c->styleLayer, fresh->styleLayer);
        std::swap(c->formatLayer, fresh->formatLayer);
        std::swap(c->borderLayer, fresh->borderLayer);
        std::swap(c->columnList, fresh->columnList);
        std::swap(c->rowList, fresh->rowList);
        std::swap(c->styleCollector, fresh->styleCollector);
        std::swap(c->formatCollector, fresh->formatCollector);
        std::swap(c->pool, fresh->pool);
        c->sheetCount = fresh->sheetCount;
        c->columnCount = fresh->columnCount;
        c->rowCount = fresh->rowCount;
        // Those that keep components (the worksheets) take the new ones before the old go.
        c->PostNotice(kCENoticeDisplayScales, 0);
    }
    delete fresh;
    if (failed) TKThrow(failed.code);
}

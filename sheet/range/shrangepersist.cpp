// A worksheet range in archives: the engine range's records, the attached scripts, the view
// interface, the owner worksheet (record 645) and, when the range is what is being saved, the
// worksheets it spans and, in a copy's transfer stream, its cells and their display data; a
// range into another file is written without its worksheets.
#include "sheet/range/shrangepersist.h"

#include "cellengine/cefolder.h"
#include "cellengine/cerefholder.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrcell.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangecontent.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangerelink.h"

namespace {

TKcObject* root = nullptr;  // user-interface thread only
// File ids below this one are external links (or a link named by its generated name).
constexpr int16_t kNoFile = -1;

constexpr uint16_t kTagRange = 645;
constexpr uint32_t kFlagNoScripts = 0x02;
// The same bit: the save is a copy's transfer stream, which carries the range's cells.
constexpr uint32_t kFlagTransfer = 0x02;
constexpr uint32_t kFlagLayers = 0x10;  // a paste takes the cells' display layers too

// A range whose resolvable reference lies outside its document's file: its worksheets belong
// to that other file, so the stream does not bind them.
bool RefersOutside(TDcRange* range)
{
    const CMRefRecord* r = range->holder.Reference();
    if (!r || !CERefHolderIsResolvable(&range->holder)) return false;
    const CEDocument* doc = range->document ? range->document->record : range->Record();
    return doc && CMRefTargetFileId(CMRefDeref(r)) != doc->fileId;
}

// Takes the object out of a watched cell for a scope and puts it back at its end, also when an
// error passes through; a counted reference keeps it alive meanwhile.
class CellTakenOut {
public:
    CellTakenOut(TKPtrCell* cell, bool take) : cell_(take ? cell : nullptr)
    {
        if (!cell_) return;
        TKPtrSet(&kept_, cell_->object);
        TKPtrAssign(cell_, nullptr);
    }
    ~CellTakenOut()
    {
        if (cell_) TKPtrAssign(cell_, kept_.object);
        TKPtrFree(&kept_, 0);
    }
    CellTakenOut(const CellTakenOut&) = delete;
    CellTakenOut& operator=(const CellTakenOut&) = delete;

private:
    TKPtrCell* cell_;
    TKPtrCell kept_;
};

// Calls visit with each worksheet from the owner's through the range's last sheet, in order.
template <typename Visit>
void ForSpannedSheets(TDcRange* range, Visit&& visit)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) return;
    for (SHcMVDS* ws = SHRangeOwnerSheet(range); ws && ws->CurrentSheet() <= e[5];
         ws = SHSiblingSheet(ws, true))
        visit(ws);
}

// The engine range's records are its header and its reference: bit 1 of the record is the
// worksheet's (a transfer, scripts left out), not the engine's document flag.
TKArchiveRecord EngineRecord(const TKArchiveRecord* record)
{
    TKArchiveRecord engine = *record;
    engine.flags &= ~kFlagNoScripts;
    return engine;
}

}  // namespace

SHArchiveRootScope::SHArchiveRootScope(TKcObject* object) : previous_(root) { root = object; }

SHArchiveRootScope::~SHArchiveRootScope() { root = previous_; }

void TDcRange::Save(TKArchiveRecord* record)
{
    TKArchiveRecord engine = EngineRecord(record);
    RGcRange::Save(&engine);
    if (!(record->flags & kFlagNoScripts)) scripts.Save(record);
    const bool outside = RefersOutside(this);
    {
        CellTakenOut held(&view.shown, outside);
        view.Save(record);
    }
    const bool deep = record->flags & kTKPersistDeep;
    if (deep) {
        TKcArchive* a = record->saving;
        a->BeginRecord(kTagRange);
        {
            CellTakenOut owner(&ownerCell, outside);
            TKPtrSave(&ownerCell, record);
        }
        a->EndRecord();
        return;
    }
    if (root != static_cast<TKcObject*>(this)) return;
    TKArchiveBeginList(record);
    ForSpannedSheets(this, [&](SHcMVDS* ws) { TKArchiveWriteObject(record, ws); });
    TKArchiveEndList(record);
    if (record->flags & kFlagTransfer) SHRangeWriteContent(this, record->saving);
}

void TDcRange::Load(TKArchiveRecord* record)
{
    TKArchiveRecord engine = EngineRecord(record);
    RGcRange::Load(&engine);
    if (!(record->flags & kFlagNoScripts)) scripts.Load(record);
    view.Load(record);
    if (record->flags & kTKPersistDeep) {
        TKcArchive* a = record->loading;
        a->BeginRecord(kTagRange);
        TKPtrReadWatched(&ownerCell, record);
        a->EndRecord();
        // A reference into an external link binds to the file loaded behind it.
        const CMRefRecord* target = CERefHolderTarget(&holder);
        if (target && CMRefTargetFileId(target) < kNoFile) SHRangeRelinkExternal(this, 1);
        return;
    }
    if (root != static_cast<TKcObject*>(this)) return;
    SHcMVDS* ws = SHRangeOwnerSheet(this);
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        if (!ws) {
            TKArchiveSkipObject(record);
            continue;
        }
        TKArchiveReadInto(record, ws);
        ws = SHSiblingSheet(ws, true);
    }
    TKArchiveCloseList(record);
    if (record->flags & kFlagTransfer) SHRangeReadContent(this, record->loading, record->flags & kFlagLayers);
}

void TDcRange::SetLoadNumber(TKArchiveRecord* record)
{
    RGcRange::SetLoadNumber(record);
    ForSpannedSheets(this, [&](SHcMVDS* ws) { ws->SetLoadNumber(record); });
}

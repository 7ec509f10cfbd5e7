// A worksheet range copied into a transfer stream and pasted from one: the format tables, the
// transfer record and the paste with its checks, its style map and its fill.
#include "sheet/range/shtransfer.h"

#include "cellengine/cedocops.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangepersist.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kMostFormats = 15;
// Each table is rebuilt by its call and read by the caller before the next one.
TKListItem offered[kMostFormats];
TKListItem accepted[kMostFormats];

class Table {
public:
    explicit Table(TKListItem* table) : table_(table) {}
    void Add(uint16_t code, uint32_t value, uint32_t flag)
    {
        table_[count_++] = {
            code, value, {uint8_t(flag), uint8_t(flag >> 8), uint8_t(flag >> 16), uint8_t(flag >> 24)}};
    }
    uint32_t Done(const TKListItem** out) const
    {
        *out = table_;
        return count_;
    }

private:
    TKListItem* table_;
    uint32_t count_ = 0;
};

void PutWord(TKcArchive* a, uint16_t word)
{
    const uint8_t bytes[2] = {uint8_t(word), uint8_t(word >> 8)};
    TKArchivePutBytes(a, bytes, 2);
}

uint16_t GetWord(TKcArchive* a)
{
    uint8_t bytes[2];
    TKMemStreamRead(a, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

bool DrawingShown(SHcMVDS* ws) { return ws && (SHCurSheetFlags(ws) & kSHOptDrawLayer); }

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Copies block T of the document over the target block E (the fill of a paste).
void CopyOver(TDcRange* range, const uint16_t t[6], const uint16_t e[6], uint32_t flags)
{
    std::unique_ptr<SHcRange> source(SHRangeOver(range->Record(), t, 0));
    std::unique_ptr<SHcRange> target(SHRangeOver(range->Record(), e, 0));
    const uint8_t options[2] = {uint8_t(flags), uint8_t(flags >> 8)};
    CERangeCopyMove(source.get(), target.get(), options);
}

// The target of the fill, or false when the pasted block is not repeated: a single cell over
// a larger or multi-sheet target, a row down several rows, a column across several columns, or
// else the block on the target's further sheets.
bool FillTarget(TDcRange* range, const uint16_t t[6], const uint16_t span[3], uint16_t e[6])
{
    const uint16_t state = SHGetRangeState(range);
    const uint16_t dc = span[0], dr = span[1], ds = span[2];
    if (dc == 0 && dr == 0 && ds == 0 && (!(state & kSHStateOneCell) || (state & kSHStateSheets)))
        return true;
    if (dr == 0 && dc > 0 && (state & kSHStateRows)) return true;
    if (dc == 0 && dr > 0 && (state & kSHStateColumns)) return true;
    if (e[5] <= t[5]) return false;
    e[2] = uint16_t(t[5] + 1);
    if (t[3] < e[3]) e[3] = uint16_t(t[0] + dc + 1);
    if (t[4] < e[4]) e[4] = uint16_t(t[1] + dr + 1);
    return true;
}

}  // namespace

uint32_t SHcRangeTransfer::FormatData(uintptr_t, uintptr_t) { return 0; }

uint32_t SHcRangeTransfer::GetItems(const TKListItem** out)
{
    uint16_t e[6];
    SHGetRangeExtent(range_, e);
    const bool big = e[1] > kSHBigRow || e[4] > kSHBigRow;
    const uint32_t d = FormatData(0, 0);
    Table t(offered);
    t.Add(0, d, 0);
    t.Add(3, d, 0);
    t.Add(8, d, 0);
    t.Add(17, d, 1);
    if (!big) t.Add(1, 0, 1);
    if (!big && !(SHGetRangeState(range_) & kSHStateSheets)) t.Add(2, 0, 1);
    t.Add(4, 0, 1);
    t.Add(12, 0, 1);
    t.Add(13, 0, 0);
    t.Add(18, 0, 1);
    t.Add(14, 0, 1);
    t.Add(10, 0, 1);
    t.Add(16, 0, 1);
    return t.Done(out);
}

uint32_t SHcRangeTransfer::AcceptedFormats(const TKListItem** out)
{
    const bool drawing = DrawingShown(SHRangeOwnerSheet(range_));
    Table t(accepted);
    t.Add(0, kSHcRangeId, 0);
    if (drawing) t.Add(0, kDRDrawModelClass, 0);
    t.Add(17, 0, 0);
    t.Add(8, 0, 0);
    t.Add(1, 0, 1);
    t.Add(2, 0, 1);
    // No transfer of the drawing layer is pending here, so the plain formats follow.
    t.Add(4, 0, 1);
    t.Add(5, 0, 1);
    t.Add(10, 0, 0);
    t.Add(16, 0, 0);
    t.Add(9, 0, 0);
    t.Add(15, 0, 1);
    t.Add(13, 0, 1);
    t.Add(18, 0, 1);
    return t.Done(out);
}

void SHcRangeTransfer::WriteTransfer(TKArchiveRecord* record)
{
    TKcArchive* a = record->saving;
    uint16_t e[6];
    SHGetRangeExtent(range_, e);
    a->BeginRecord(kSHTagTransfer);
    PutWord(a, (record->flags & kSHTransferNoFill) ? 1 : 0);
    PutWord(a, uint16_t(e[3] - e[0]));
    PutWord(a, uint16_t(e[4] - e[1]));
    PutWord(a, uint16_t(e[5] - e[2]));
    a->EndRecord();
    SHcMVDS* ws = SHRangeOwnerSheet(range_);
    WSMHANDLE port = ws ? SHGetGraphicsPort(ws) : 0;
    if (port) WSMInitMark(port);
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        SHArchiveRootScope root(range_);
        range_->SetLoadNumber(record);
        TKArchiveWriteObject(record, range_);
    });
    if (!caught) return;
    if (port) WSMReset(port);
    TKThrow(caught.code);
}

void SHcRangeTransfer::ReadTransfer(TKArchiveRecord* record)
{
    if (!(record->flags & kSHTransferRecord)) return;
    TKcArchive* a = record->loading;
    uint16_t tag = 0;
    // Another object's stream goes to the drawing layer, which no worksheet has here.
    if (!a->Peek(&tag, nullptr) || tag != kSHTagTransfer) return;
    a->BeginRecord(kSHTagTransfer);
    const uint16_t noFill = GetWord(a);
    const uint16_t span[3] = {GetWord(a), GetWord(a), GetWord(a)};
    a->EndRecord();
    SHcMVDS* ws = SHRangeOwnerSheet(range_);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range_, e) != 0) Report(kSHErrUnresolvable);
    const SHCellRange& w = ws->ownRange;
    const uint32_t t3 = uint32_t(e[0]) + span[0], t4 = uint32_t(e[1]) + span[1],
                   t5 = uint32_t(e[2]) + span[2];
    if (t3 > w.lastColumn || t4 > w.lastRow || t5 >= uint32_t(CEDocSheetCount(range_->Record())))
        Report(kSHErrBlockDoesNotFit);
    const uint16_t t[6] = {e[0], e[1], e[2], uint16_t(t3), uint16_t(t4), uint16_t(t5)};
    // Every cell that the paste writes: the block and the target it may fill.
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], std::max<uint32_t>(t5, e[5]),
                         std::max<uint32_t>(t3, e[3]), std::max<uint32_t>(t4, e[4])))
        Report(kSHErrCellProtected);
    WSMHANDLE port = SHGetGraphicsPort(ws);
    if (port) WSMInitMap(port);
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        SHArchiveRootScope root(range_);
        TKArchiveReadInto(record, range_);
    });
    if (port) WSMReset(port);
    if (caught) TKThrow(caught.code);
    if (!noFill) {
        uint16_t target[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
        if (FillTarget(range_, t, span, target)) CopyOver(range_, t, target, record->flags);
    }
    uint16_t fit[6] = {e[0], e[1], e[2], std::max(e[3], t[3]), std::max(e[4], t[4]), std::max(e[5], t[5])};
    SHFitRowHeights(range_, fit, 0);
    VRDNotifyPropertyChanged(0);
}

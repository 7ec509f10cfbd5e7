// The view data of a worksheet view: its fields, casts and parts, the display options, the
// show request, the titles taken over from a grouped sheet's view, and records 641 and 648.
#include "sheet/views/shviewdata.h"

#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewpanes.h"

#include <unordered_set>

namespace {

constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kShowBlock = 0x2;
constexpr uint32_t kShowNoFocus = 0x1;
// Written at the head of the record; LoadStream reads it past without testing it.
constexpr uint16_t kRecordVersion = 1;

// Rounds the size of the distance up to whole steps, ignoring its sign: 45 or -45 over 20 gives
// (45 + 19) / 20 = 3. A size of 0 or less returns the distance itself instead of dividing.
uint32_t CeilDiv(int32_t distance, int32_t size)
{
    uint32_t d = uint32_t(distance < 0 ? -distance : distance);
    return size > 0 ? (d + uint32_t(size) - 1) / uint32_t(size) : d;
}

// The undo record has to be made before the store, since it keeps the old value. An equal value
// returns early and leaves no record.
void SetLogged(uint32_t* field, uint32_t value)
{
    if (*field == value) return;
    TKUndoSaveLong(field, kZoneUndo);
    *field = value;
}

// Every live view data, so that undo records that name one can tell whether it still is.
std::unordered_set<const SHViewDataBase*>& Live()
{
    // Built on first use, so it exists before the first constructor inserts into it.
    static std::unordered_set<const SHViewDataBase*> live;
    return live;
}

}  // namespace

// Compares the address only and never reads through it, so a pointer to a view data already
// destroyed may be asked about.
bool SHViewDataIsLive(const SHViewDataBase* view) { return Live().count(view) != 0; }

void* SHcViewScrollPart::CastTo(TKClassId id) { return view_->CastTo(id); }

// Negative distances count as 0. The distances become a column and a row, and the remainder and
// size that the conversions also return are dropped, so the scroll lands on whole cells.
void SHcViewScrollPart::ScrollToDistance(int32_t x, int32_t y)
{
    SHcMVDS* ws = view_->Worksheet();
    SHScrollRequest request{kSHScrollFit, 0, 0, 0, 0};
    int32_t remainder = 0, size = 0;
    SHDistanceToColumn(ws, x > 0 ? x : 0, &request.column, &remainder, &size, true);
    SHDistanceToRow(ws, y > 0 ? y : 0, &request.row, &remainder, &size, true);
    view_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
}

// Converts as ScrollToDistance does, but asks only that the cell at the point be revealed.
void SHcViewScrollPart::MakePointVisible(int32_t x, int32_t y)
{
    SHcMVDS* ws = view_->Worksheet();
    SHScrollRequest request{kSHScrollRevealCell, 0, 0, 0, 0};
    int32_t remainder = 0, size = 0;
    SHDistanceToColumn(ws, x > 0 ? x : 0, &request.column, &remainder, &size, true);
    SHDistanceToRow(ws, y > 0 ? y : 0, &request.row, &remainder, &size, true);
    view_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
}

// Steps are counted in the sheet's default row and column sizes, not the sizes of the cells passed
// over. With a default row of 20, dy = -45 asks for 3 steps up. Each nonzero axis sends its own
// request, the vertical one first.
void SHcViewScrollPart::ScrollBy(int32_t dx, int32_t dy)
{
    SHcMVDS* ws = view_->Worksheet();
    uint32_t sheet = view_->Sheet();
    if (dy) {
        SHScrollRequest request{kSHScrollStep, dy > 0 ? kSHDirDown : kSHDirUp,
                                CeilDiv(dy, ws->rowList->DefaultSize(sheet)), 0, 0};
        view_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
    }
    if (dx) {
        SHScrollRequest request{kSHScrollStep, dx > 0 ? kSHDirRight : kSHDirLeft,
                                CeilDiv(dx, ws->columnList->DefaultSize(sheet)), 0, 0};
        view_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
    }
}

void* SHcViewOptionsPart::CastTo(TKClassId id) { return view_->CastTo(id); }

// Goes through SHViewDataSetOptions, so the reset can be undone and the parts hear of it.
void SHcViewOptionsPart::ResetOptions() { SHViewDataSetOptions(view_, kSHViewResetOptions); }

void SHcViewOptionsPart::SetOwnOptions() { view_->displayOptions |= kSHViewOwnOptions; }

// The base gets kTKModeBase and the caller's mode goes to TKConstructed at the end, once the
// fields are set. SHcViewData repeats the pattern, passing kTKModeBase down to this constructor.
SHViewDataBase::SHViewDataBase(TKcNRoot* owner, uint16_t mode) : TKcViewData(owner, kTKModeBase)
{
    classTag = "SHVD";
    Live().insert(this);
    for (SHViewReference& r : references) TKPtrCellInit(&r.cell);
    // A worksheet with a range of its own supplies the row and column limits; otherwise the fields
    // keep their initial values.
    if (SHcMVDS* ws = Worksheet(); ws && ws->hasOwnRange) {
        rowLimit = ws->ownRange.lastRow;
        columnLimit = ws->ownRange.lastColumn;
    }
    TKConstructed(this, mode);
}

// The entry in the live set goes first, then the reference cells that the constructor set up, then
// the pending state, which this object owns.
SHViewDataBase::~SHViewDataBase()
{
    Live().erase(this);
    for (SHViewReference& r : references) TKPtrHolderDtor(&r.cell, 0);
    delete pendingState;
}

// The two traits are answered by parts held inside this object. Their own CastTo comes back here,
// so any interface can be reached from any other.
void* SHViewDataBase::CastTo(TKClassId id)
{
    if (id == kSHTraitViewDataOptions) return &optionsPart;
    if (id == kSHTraitViewScroll) return &scrollPart;
    return TKcViewData::CastTo(id);
}

TKcObject* SHViewDataBase::GetNamedObject() { return TKGetNamedObject(this); }

SHcMVDS* SHViewDataBase::Worksheet() const { return TKCastTo<SHcMVDS>(owner, kSHcMVDSId); }

// A worksheet without its own range, or an owner that is no worksheet, gives kSHNoSheet.
uint32_t SHViewDataBase::Sheet() const
{
    SHcMVDS* ws = Worksheet();
    return ws && ws->hasOwnRange ? ws->ownRange.firstSheet : kSHNoSheet;
}

uintptr_t SHViewDataBase::Send(uint32_t message, uintptr_t data)
{
    return TKSendToParts(0, this, message, data);
}

// The message carries the changed bits, not the new options: going from 0x5 to 0x6 sends 0x3 in
// the last word. It is sent after the store, so receivers that read the view see the new value.
void SHViewDataSetOptions(SHViewDataBase* view, uint32_t options)
{
    uint32_t changed = view->displayOptions ^ options;
    if (!changed) return;
    TKUndoSaveValue(&view->displayOptions, kZoneUndo);
    view->displayOptions = options;
    uint32_t record[5] = {0, 0, 0, 0, changed};
    view->Send(kSHMsgOptionsChanged, reinterpret_cast<uintptr_t>(record));
}

// A range is scrolled to and its owner sheet then shown; for another TKcNRoot object the owner is
// shown without scrolling. Unless kShowNoFocus is set, the focus then goes to the worksheet's
// active view, if that is a window.
void SHViewDataBase::ShowWithFlags(TKcObject* object, uint32_t flags)
{
    TKcObject* sheetObject = nullptr;
    if (void* part = object ? object->CastTo(kSHTraitRange) : nullptr) {
        (void)part;
        auto* range = TKCastTo<TDcRange>(object, kVRDcRangeId);
        uint16_t e[6] = {};
        SHGetRangeExtent(range, e);
        // Elements 0 and 1 of the extent are the first column and row, 3 and 4 the last. Only the
        // block form passes the far corner; the other reveals just the first cell.
        SHScrollRequest request = (flags & kShowBlock)
                                      ? SHScrollRequest{kSHScrollRevealBlock, e[0], e[1], e[3], e[4]}
                                      : SHScrollRequest{kSHScrollRevealCell, e[0], e[1], 0, 0};
        Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&request));
        sheetObject = SHRangeOwnerSheet(range);
    } else if (auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId)) {
        sheetObject = root->owner;
    }
    if (sheetObject) TKcViewData::ShowObject(sheetObject);
    if (flags & kShowNoFocus) return;
    SHcMVDS* ws = Worksheet();
    auto* window = ws ? TKCastTo<TKcWindow>(ws->activeView, kTKcWindowId) : nullptr;
    if (window) TKSetFocus(window, 0);
}

void SHViewDataBase::OnViewMessage(uint32_t message, uintptr_t data)
{
    // The sender's own message is ignored, as is one whose sheet interval, both ends included,
    // does not hold this view's sheet.
    if (message != kSHMsgTitlesChanged || !data) return;
    auto* m = reinterpret_cast<const SHTitlesMessage*>(data);
    uint32_t sheet = Sheet();
    if (!m->sender || m->sender == this || sheet < m->firstSheet || sheet > m->lastSheet) return;
    // All eight fields go through SetLogged, so undo brings back just those that differed.
    SetLogged(&titleStartColumn, m->sender->titleStartColumn);
    SetLogged(&titleStartRow, m->sender->titleStartRow);
    SetLogged(&titleEndColumn, m->sender->titleEndColumn);
    SetLogged(&titleEndRow, m->sender->titleEndRow);
    SetLogged(&savedStartColumn, m->sender->savedStartColumn);
    SetLogged(&savedStartRow, m->sender->savedStartRow);
    SetLogged(&savedEndColumn, m->sender->savedEndColumn);
    SetLogged(&savedEndRow, m->sender->savedEndRow);
}

// One interval shared by all loads, inactive at first. It is returned by reference so that it can
// be set before a load; LoadStream only reads it.
SHMergeInterval& SHCurrentMergeInterval()
{
    static SHMergeInterval interval{false, 0, 0};
    return interval;
}

void SHViewDataBase::Save(TKArchiveRecord* record)
{
    SHStream s{record->saving, record->flags};
    SaveStream(record, s);
}

void SHViewDataBase::Load(TKArchiveRecord* record)
{
    SHStream s{record->loading, record->flags};
    LoadStream(record, s);
}

void SHViewDataBase::SaveStream(TKArchiveRecord* record, SHStream& s)
{
    if (record->flags & kSHArchiveDeep) TKcViewDataSave(this, record);
    bool copy = record->flags & kSHArchiveRangeCopy;
    // The first visible cell written is where the view shows it now, not where it last kept it.
    if (!copy) Send(kSHMsgSavePosition, 0);
    bool old = s.version <= kSHVersionOld;
    // Local copies are adjusted so that saving in an old format leaves the view's fields alone.
    // Order matters: titles ending beyond the old last row clear endRow first, so a visible row
    // that is also too large then becomes 0. With titles that fit, it becomes their end row.
    uint32_t startRow = savedStartRow, endRow = savedEndRow;
    uint32_t first = firstRow, second = secondRow;
    if (!copy && old) {
        if (titleEndRow > kSHOldLastRow) startRow = endRow = 0;
        if (first > kSHOldLastRow) first = endRow;
        if (second > kSHOldLastRow) second = endRow;
    }
    // Range copies and merge loads carry no references. The word written further down tells the
    // loader whether they follow.
    bool withReferences = !(record->flags & (uint32_t(kSHArchiveRangeCopy) | uint32_t(kSHArchiveMergeLoad)));
    // The sequence and widths of these fields must match LoadStream exactly. A range copy writes 0
    // for the four scroll positions but keeps the titles, limits and options.
    s.Begin(kSHTagViewData);
    s.PutU16(kRecordVersion);
    s.PutU16(uint16_t(copy ? 0 : firstColumn));
    s.PutU16(uint16_t(copy ? 0 : first));
    s.PutU16(uint16_t(copy ? 0 : secondColumn));
    s.PutU16(uint16_t(copy ? 0 : second));
    s.PutU16(uint16_t(savedStartColumn));
    s.PutU16(uint16_t(startRow));
    s.PutU16(uint16_t(savedEndColumn));
    s.PutU16(uint16_t(endRow));
    s.PutU16(uint16_t(columnLimit));
    s.PutU16(uint16_t(old ? kSHOldLastRow : rowLimit));
    s.PutU32(displayOptions);
    s.PutU16(withReferences ? 1 : 0);
    if (withReferences)
        for (const SHViewReference& r : references) TKPtrSave(&r.cell, record);
    s.End();
}

void SHViewDataBase::LoadStream(TKArchiveRecord* record, SHStream& s)
{
    if (record->flags & kSHArchiveDeep) TKcViewDataLoad(this, record);
    const SHMergeInterval& merge = SHCurrentMergeInterval();
    uint32_t sheet = Sheet();
    // Titles stay only for a clipboard load that is also a merge, on a sheet inside the active
    // interval. With the interval 2 to 4, sheet 3 keeps its titles and sheet 5 takes the stream's.
    bool keepTitles = (record->flags & kSHArchiveClipboard) && (record->flags & kSHArchiveMergeLoad) &&
                      merge.active && sheet >= merge.firstSheet && sheet <= merge.lastSheet;
    s.Begin(kSHTagViewData);
    s.GetU16();
    firstColumn = s.GetU16();
    firstRow = s.GetU16();
    secondColumn = s.GetU16();
    secondRow = s.GetU16();
    uint32_t titles[4];
    // Read even when the titles are kept; otherwise the limits after them would be taken from the
    // wrong place.
    for (uint32_t& t : titles) t = s.GetU16();
    if (!keepTitles) {
        titleStartColumn = titles[0];
        titleStartRow = titles[1];
        titleEndColumn = titles[2];
        titleEndRow = titles[3];
        SetLogged(&savedStartColumn, titles[0]);
        SetLogged(&savedStartRow, titles[1]);
        SetLogged(&savedEndColumn, titles[2]);
        SetLogged(&savedEndRow, titles[3]);
    }
    columnLimit = s.GetU16();
    rowLimit = s.GetU16();
    displayOptions = s.GetU32();
    // Streams dated up to kSHDateReferences have no such word. The date is tested first so that
    // nothing is read from them here.
    if (s.date > kSHDateReferences && s.GetU16())
        for (SHViewReference& r : references) TKPtrReadWatched(&r.cell, record);
    s.End();
}

SHcViewData::SHcViewData(TKcNRoot* owner, uint16_t mode) : SHViewDataBase(owner, kTKModeBase)
{
    TKConstructed(this, mode);
}

void* SHcViewData::CastTo(TKClassId id)
{
    // Converts to the TKcObject base while the type is still known, before the result becomes a
    // plain void pointer.
    if (id == kSHcViewDataId) return static_cast<TKcObject*>(this);
    return SHViewDataBase::CastTo(id);
}

TKClassId SHcViewData::GetClassId() { return kSHcViewDataId; }

void SHcViewData::SaveStream(TKArchiveRecord* record, SHStream& s)
{
    // The base record is written and closed before the outer one begins, and LoadStream reads them
    // in the same order. The outer record holds two words, 1 and 0, which loading reads and
    // discards.
    SHViewDataBase::SaveStream(record, s);
    s.Begin(kSHTagViewDataOuter);
    s.PutU16(1);
    s.PutU16(0);
    s.End();
}

void SHcViewData::LoadStream(TKArchiveRecord* record, SHStream& s)
{
    SHViewDataBase::LoadStream(record, s);
    s.Begin(kSHTagViewDataOuter);
    s.GetU16();
    s.GetU16();
    s.End();
}

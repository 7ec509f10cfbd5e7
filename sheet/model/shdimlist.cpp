// Dimension lists: entries with their sizes and marks, lookups and run searches under a
// mask, the sheets' default sizes, band changes with their notices and undo, inserts and
// deletes of indexes and sheets, the copy of a sheet over a group, and the stream.
#include "sheet/model/shdimlist.h"

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shunits.h"

#include <algorithm>

namespace {

enum : uint16_t { kTagGroup = 665 };
constexpr uint32_t kDateGroupSaved = 960902;

uint16_t Mode(bool undo) { return undo ? kTKUndoMode : 0; }

template <typename T>
void Set(T* field, T value, bool undo)
{
    // An unchanged field is left alone and so adds nothing to the undo log. The write goes through
    // the address TKUndoSaveWord returns, and T must be 32 bits wide because the field is saved as
    // one word.
    if (*field != value)
        *reinterpret_cast<T*>(TKUndoSaveWord(reinterpret_cast<uint32_t*>(field), Mode(undo))) = value;
}

// The replay of a band notice: the other phase, an insert told as a delete and back.
void ReplayBand(void*, void* body)
{
    auto* r = static_cast<SHBandRecord*>(body);
    SHDimensionList* list = r->list;
    // Undo replays records in reverse, so the notice that closed a change now comes first and has
    // to be told as phase 0. The record is altered in place, which makes the next replay, a redo,
    // turn it back.
    r->phase ^= 1;
    if (r->operation == kSHBandInserted)
        r->operation = kSHBandDeleted;
    else if (r->operation == kSHBandDeleted)
        r->operation = kSHBandInserted;
    // Within a replayed pair, the phase 0 record puts its value into changeWord and the phase 1
    // record picks up what changeWord holds by then, so the word passes from the first notice to
    // the second.
    if (r->phase == 1)
        r->value = list->changeWord;
    else
        list->changeWord = r->value;
    list->PostNotice(kSHDimNoticeBand, reinterpret_cast<uintptr_t>(r));
}

void ReplayWhole(void*, void* body)
{
    auto* r = static_cast<SHBandRecord*>(body);
    r->list->PostNotice(kSHDimNoticeWhole, reinterpret_cast<uintptr_t>(r));
}

}  // namespace

// The order of the tests decides. Hidden marks give 0 unless showHidden is set, and a collapse
// mark gives 0 when collapse is asked for, even with showHidden. Only then does an own size of,
// say, 300 win over the default.
int32_t SHDimEntrySize(const SHDimEntry* entry, int32_t defaultSize, uint32_t showHidden, uint32_t collapse)
{
    if (!showHidden && (entry->flags & kSHDimAnyHidden)) return 0;
    if (collapse && (entry->flags & kSHDimCollapseMark)) return 0;
    return (entry->flags & kSHDimOwnSize) ? entry->size : defaultSize;
}

bool SHDimEntry::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHDimEntry*>(other);
    if (flags != o->flags) return false;
    // A size counts only while its mark is set. Numbers left behind under a cleared mark must not
    // keep two otherwise equal entries from joining.
    if ((flags & kSHDimOwnSize) && size != o->size) return false;
    return !(flags & kSHDimOwnSecond) || second == o->second;
}

void SHDimEntry::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    auto* o = static_cast<const SHDimEntry*>(other);
    SHRun::TakeContent(c, other, undo);
    Set(&size, o->size, undo);
    Set(&second, o->second, undo);
    Set(&flags, o->flags, undo);
}

SHcCadbNode* SHDimEntry::Clone(SHcCadbComponent* c) const
{
    // The clone is a separate run in c's arena with the same length and default flag. It is in no
    // list yet, so nothing is logged.
    auto* e = new (c) SHDimEntry();
    e->SetLength(Length());
    e->SetDefaultFlag(DefaultFlag());
    e->size = size;
    e->second = second;
    e->flags = flags;
    return e;
}

void SHDimEntry::Reset(SHcCadbComponent* c, bool undo)
{
    SHRun::Reset(c, undo);
    Set(&size, 0, undo);
    Set(&second, 0, undo);
    Set(&flags, 0u, undo);
}

void SHDimEntry::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    // Without a change record the entry goes back to default; one that is default already is
    // skipped and logs nothing.
    if (!change) {
        if (!IsDefault()) Reset(c, undo);
        return;
    }
    auto* u = static_cast<const SHDimUpdate*>(change);
    SHRunSetDefault(c, this, false, undo);
    // Only marks in mask change, each to its bit in values. Flags 0x5 with mask 0x6 and values 0x2
    // become 0x3: 0x4 is cleared, 0x2 set and 0x1 kept.
    Set(&flags, (flags & ~u->mask) | (u->mask & u->values), undo);
    // Clearing the mark leaves the old number in place, which does no harm because readers look at
    // the mark first.
    if (u->values & kSHDimOwnSize) Set(&size, u->size, undo);
    if (u->values & kSHDimOwnSecond) Set(&second, u->second, undo);
    // An entry without marks is the default entry.
    if (flags == 0) Reset(c, undo);
}

// This does the arithmetic of ApplyChange directly on the fields, with no undo. A new field or
// mark has to be handled in both.
void SHDimEntry::Change(SHcCadbComponent*, const void* change)
{
    auto* u = static_cast<const SHDimUpdate*>(change);
    flags = (flags & ~u->mask) | (u->mask & u->values);
    if (u->values & kSHDimOwnSize) size = u->size;
    if (u->values & kSHDimOwnSecond) second = u->second;
    if (flags == 0) {
        SetDefaultFlag(true);
        size = second = 0;
    }
}

void SHDimEntry::SaveBody(SHStream& s) const
{
    // LoadBody reads these three words in the same order, so the order is part of the stream's
    // form.
    s.PutU32(flags);
    s.PutU32(uint32_t(SHSizeToStream(size, s)));
    s.PutU32(uint32_t(SHSizeToStream(second, s)));
}

void SHDimEntry::LoadBody(SHcCadbComponent*, SHStream& s)
{
    flags = s.GetU32();
    size = SHSizeFromStream(int32_t(s.GetU32()), s);
    second = SHSizeFromStream(int32_t(s.GetU32()), s);
    // Pasted copies keep sizes and hidden marks, not outline marks.
    if (s.flags & (kSHArchiveRangeCopy | kSHArchiveClipboard)) flags &= ~uint32_t(kSHDimOutlineMarks);
    // The loader clears the default flag before it calls LoadBody. An entry left without marks
    // must get the flag back, or it would count as used in SHCadbLastUsed and be saved with a
    // value record.
    if (flags == 0) {
        SetDefaultFlag(true);
        size = second = 0;
    }
}

SHDimensionList::SHDimensionList(TKPoolId pool, uint32_t kind, uint32_t sheets, uint32_t count,
                                 SHcCadbDisplayContext* context, uint16_t mode)
    : SHcCadbComponent(pool), kind(kind), context(context), lastIndex(count ? count - 1 : 0)
{
    classTag = kind == kSHColumnList ? "ColL" : "RowL";
    // The index dimension goes in first and the sheets second, which makes sheets level 0 and
    // indexes level 1. AddDimension calls the virtual NewValue, so it has to run here, where this
    // class's version is in force, not in the base constructor.
    AddDimension(count);
    AddDimension(sheets);
    TKConstructed(this, mode);
}

void* SHDimensionList::CastTo(TKClassId id)
{
    // The conversion has to happen before the pointer becomes void*, since the link part may lie
    // at another address than the object.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return SHcCadbComponent::CastTo(id);
}

// The entry describes its whole run of indexes, so it is for reading; changes go through
// BandApply, which splits runs as needed.
SHDimEntry* SHDimensionList::EntryAt(uint32_t sheet, uint32_t index)
{
    const uint32_t at[2] = {sheet, index};
    return static_cast<SHDimEntry*>(CellAt(at));
}

void SHDimensionList::LoadDefaults(uint32_t sheet)
{
    // Only one sheet's defaults are kept, and they are not read again while the same sheet is
    // asked for. Whatever changes the defaults or renumbers sheets must call ForgetCachedSheet, or
    // old sizes come back.
    if (int64_t(sheet) == cachedSheet) return;
    SHSheetInfoRecord* r = context ? SHGetSheetInfo(context, sheet) : nullptr;
    // The sheet's own record comes first, then the context's sizes, then 0 when there is no
    // context.
    int32_t width = r ? r->columnWidth : context ? context->columnWidth : 0;
    int32_t height = r ? r->rowHeight : context ? context->rowHeight : 0;
    int32_t text = r ? r->textHeight : context ? context->textHeight : 0;
    cachedSize = kind == kSHColumnList ? width : height;
    cachedSecond = kind == kSHColumnList ? 0 : text;
    cachedSheet = sheet;
}

int32_t SHDimensionList::DefaultSize(uint32_t sheet)
{
    LoadDefaults(sheet);
    return cachedSize;
}

int32_t SHDimensionList::SecondDefault(uint32_t sheet)
{
    LoadDefaults(sheet);
    return cachedSecond;
}

int32_t SHDimensionList::Size(uint32_t sheet, uint32_t index)
{
    // Collapse marks are ignored here, since 0 is passed for collapse; hidden entries measure 0
    // unless showHidden is set.
    return SHDimEntrySize(EntryAt(sheet, index), DefaultSize(sheet), showHidden, 0);
}

namespace {

// The value two entries are compared by under a mask.
int64_t Measure(SHDimensionList* l, const SHDimEntry* e, uint32_t sheet, uint32_t mask)
{
    // Only the first mark that matches decides, so a mask with kSHDimOwnSize ignores its other
    // bits. Effective sizes are compared: with a default of 100, an entry with its own size of 100
    // measures the same as one without a mark.
    if (mask & kSHDimOwnSize) return SHDimEntrySize(e, l->DefaultSize(sheet), l->showHidden, 0);
    if (mask & kSHDimOwnSecond) return (e->flags & kSHDimOwnSecond) ? e->second : l->SecondDefault(sheet);
    return e->flags & mask;
}

SHcCadbRunList* IndexList(SHDimensionList* l, uint32_t sheet)
{
    return static_cast<SHcCadbBranch*>(SHRunListFind(l->root, sheet))->Sub();
}

}  // namespace

bool SHDimensionList::RunEnd(uint32_t sheet, uint32_t index, uint32_t mask, uint32_t* next)
{
    uint32_t start;
    SHcCadbNode* run = SHRunListFind(IndexList(this, sheet), index, &start);
    int64_t first = Measure(this, static_cast<SHDimEntry*>(run), sheet, mask);
    // Neighbouring runs can differ in other marks and still measure the same, so the search goes
    // on past them. With sizes 20 for 0 to 4, 20 for 5 to 6 and 30 for 7 to 9, index 2 gives 7. If
    // nothing differs up to the end, next is left untouched.
    for (uint32_t end = start + run->Length(); (run = run->Next()); end += run->Length()) {
        if (Measure(this, static_cast<SHDimEntry*>(run), sheet, mask) != first) {
            *next = end;
            return true;
        }
    }
    return false;
}

bool SHDimensionList::RunStart(uint32_t sheet, uint32_t index, uint32_t mask, uint32_t* previous)
{
    SHcCadbRunList* list = IndexList(this, sheet);
    SHcCadbNode* run = SHRunListFind(list, index);
    int64_t first = Measure(this, static_cast<SHDimEntry*>(run), sheet, mask);
    // The runs link forward: the last run before this one that measures otherwise ends
    // just before the span.
    bool found = false;
    uint32_t at = 0;
    // Each run that differs overwrites the answer, so the nearest one before the index remains. In
    // a list with size 20 for 0 to 6 and 30 from 7, index 8 gives 6. When none differs, previous
    // is not written.
    for (SHcCadbNode* r = list->head; r != run; at += r->Length(), r = r->Next()) {
        if (Measure(this, static_cast<SHDimEntry*>(r), sheet, mask) != first) {
            *previous = at + r->Length() - 1;
            found = true;
        }
    }
    return found;
}

void SHDimensionList::BandApply(uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                                uint32_t lastIndex, const SHDimUpdate& update, bool undo)
{
    auto fs = int32_t(firstSheet), ls = int32_t(lastSheet);
    // A change to one sheet of a group has to reach the whole group, so the span is widened before
    // the block is made.
    group.Widen(&fs, &ls);
    SHCadbBlock block{{{fs, ls}, {int32_t(firstIndex), int32_t(lastIndex)}, {0, 0}}};
    Apply(block, &update, nullptr, undo);
    // Apply joins neighbours only at the index level; Merge also joins sheets whose lists have
    // become equal. It may widen the block, which is local here. No notice is sent, so callers
    // tell listeners through BandNotice.
    Merge(&block, undo);
}

void SHDimensionList::BandNotice(uint32_t operation, uint32_t firstSheet, uint32_t firstIndex,
                                 uint32_t lastSheet, uint32_t lastIdx, uint32_t phase, uint32_t value,
                                 uint16_t zone, bool refresh)
{
    SHBandRecord local{};
    SHBandRecord* r = &local;
    bool recorded = zone == kTKUndoMode && !TKUndoIsSuspended();
    // When recorded, the notice's data lives in the undo log, where ReplayBand finds it again.
    // Otherwise it is on the stack and good only until this call returns, so listeners must not
    // keep the pointer.
    if (recorded) r = static_cast<SHBandRecord*>(SHUndoReserve(this, nullptr, nullptr, sizeof(SHBandRecord)));
    auto fs = int32_t(firstSheet), ls = int32_t(lastSheet);
    group.Widen(&fs, &ls);
    *r = {kind,
          operation,
          uint32_t(fs),
          firstIndex,
          uint32_t(ls),
          lastIdx,
          0,
          phase,
          value,
          refresh ? 1u : 0u,
          recorded ? this : nullptr};
    // The record is finished and committed before anyone hears the notice, so that changes a
    // listener logs in reply come after it and do not fall into an open record.
    if (recorded) {
        SHUndoSetRoutines(r, ReplayBand, nullptr);
        TKUndoCommit();
    }
    PostNotice(kSHDimNoticeBand, reinterpret_cast<uintptr_t>(r));
    // The refresh follows only the closing notice, when the change is already in place.
    if (phase == 1 && refresh) PostNotice(TKNoticeRefresh, 0);
}

void SHDimensionList::InsertIndexes(uint32_t firstSheet, uint32_t lastSheet, uint32_t first, uint32_t last,
                                    bool undo)
{
    SHCadbBlock block{{{int32_t(firstSheet), int32_t(lastSheet)}, {0, 0}, {0, 0}}};
    // The span is inclusive and becomes a count, so 5 to 7 inserts 3; first must not be above
    // last, since the subtraction is unsigned. The new indexes repeat the run before them. The
    // group is not consulted, so the sheets are taken as given.
    SHcCadbComponent::InsertIndexes(1, block, first, last - first + 1, true, undo);
}

void SHDimensionList::DeleteIndexes(uint32_t firstSheet, uint32_t lastSheet, uint32_t first, uint32_t last,
                                    bool undo)
{
    SHCadbBlock block{{{int32_t(firstSheet), int32_t(lastSheet)}, {0, 0}, {0, 0}}};
    // Default indexes fill up the end, so the extent and lastIndex stay as they are.
    SHcCadbComponent::DeleteIndexes(1, block, first, last - first + 1, undo);
}

void SHDimensionList::InsertSheets(uint32_t first, uint32_t last, bool undo)
{
    if (!root || first > last) return;
    uint32_t count = last - first + 1;
    // The group moves first because its answer decides whether the new sheets repeat the sheet
    // before them or start default.
    bool repeat = group.Insert(first, count, Extent(0), undo);
    SHcCadbComponent::InsertIndexes(0, SHCadbBlock{}, first, count, repeat, undo);
    ForgetCachedSheet();
}

void SHDimensionList::DeleteSheets(uint32_t first, uint32_t last, bool undo)
{
    if (!root || first > last) return;
    SHcCadbComponent::DeleteIndexes(0, SHCadbBlock{}, first, last - first + 1, undo);
    group.Delete(first, std::min(last, Extent(0) - 1), undo);
    // Sheet numbers have shifted, so the cached defaults may now belong to another sheet.
    ForgetCachedSheet();
}

void SHDimensionList::GroupCopy(uint32_t first, uint32_t last, uint32_t templateSheet, bool undo)
{
    if (SHRecording(undo)) {
        // This record is logged ahead of the changes. Undo runs backwards and reaches it last, so
        // listeners get the whole-list notice once the lists and the group are back.
        auto* r = static_cast<SHBandRecord*>(SHUndoReserve(this, nullptr, nullptr, sizeof(SHBandRecord)));
        *r = {kind, kSHBandWhole, first, 0, last, lastIndex, 0, 0, 0, 0, this};
        SHUndoSetRoutines(r, ReplayWhole, nullptr);
        TKUndoCommit();
    }
    // Zone 0 keeps this notice and its partner below out of the undo log; on replay the record
    // above speaks for both.
    BandNotice(kSHBandSheets, first, 0, Extent(0) - 1, lastIndex, 0, 0, 0, false);
    SHComponentGroupSheets(this, first, last, templateSheet, undo);
    group.Set(1, first, last, undo);
    BandNotice(kSHBandSheets, first, 0, Extent(0) - 1, lastIndex, 1, 0, 0, false);
}

void SHDimensionList::SaveTo(SHStream& s)
{
    bool drop = s.DropsGroup();
    s.Begin(kTagGroup);
    // A stream that drops the group still gets the record, filled with zeros, so the layout stays
    // the same for the reader.
    s.PutU16(drop ? 0 : uint16_t(group.on));
    s.PutU32(drop ? 0 : group.first);
    s.PutU32(drop ? 0 : group.last);
    s.End();
    SaveRuns(s, nullptr);
}

void SHDimensionList::LoadFrom(SHStream& s)
{
    // The group is read into a local and stored only after LoadRuns has succeeded. Damaged data
    // that raises on the way leaves the list with its old group and lastIndex.
    SHSheetGroup read = group;
    if (s.date > kDateGroupSaved) {
        s.Begin(kTagGroup);
        uint32_t on = s.GetU16(), first = s.GetU32(), last = s.GetU32();
        s.End();
        if (on && first > last) TKThrow(kTKErrReadFailed);
        // A pasted range keeps the group of the list it lands in. The record is read all the same,
        // to bring the stream to the runs that follow.
        if (!(s.flags & (kSHArchiveClipboard | kSHArchiveRangeCopy))) read = {on ? 1u : 0u, first, last};
    }
    LoadRuns(s);
    group = read;
    // The stream may have brought another extent, so the last index is taken anew from the loaded
    // level.
    lastIndex = Extent(1) - 1;
    ForgetCachedSheet();
}

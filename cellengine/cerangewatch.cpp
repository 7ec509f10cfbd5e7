// Range watchers: the watch entries of a range and the registrations of its document, the
// range's reactions to the structure events of its sheets, the document's filter of those
// events, and the dispatch of changed cells to the registered ranges.
#include "cellengine/cerangewatch.h"

#include "cellengine/cedocnames.h"
#include "cellengine/cemove.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/cerangeextent.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstring>

namespace {

// Watching one of these four notices creates a watch entry on the range and also a registration on
// its document, because CEDispatchRangeNotice finds the ranges to tell by walking the document's
// registrations.
bool Registered(uint32_t notice)
{
    return notice == kCEEventValuesChanged || notice == kCEEventContentsChanged ||
           notice == kCEEventAllowChange || notice == kCEEventFirstCell;
}
// These two notices get a watch entry without a registration. The entry exists so that the sink
// can be told when the first watcher comes and when the last one goes.
bool CurrentRange(uint32_t notice)
{
    return notice == kTKNoticeViewActivated || notice == kTKNoticeViewDeactivated;
}
uint32_t SinkEvent(uint32_t notice)
{
    return notice == kTKNoticeViewActivated ? kTKEventActivated : kTKEventDeactivated;
}
// The application's range-event sink hears that the range became or stopped being current.
void TellSink(RGcRange* range, uint32_t notice)
{
    TKNoticeHub()->PostNotice(SinkEvent(notice), reinterpret_cast<uintptr_t>(range));
}

// The ids a range subscribes to on its document. The first ten announce a change and are judged by
// Affected while the old extents still hold; the last ten are the end events, on which a pending
// notice is sent.
const uint32_t kStructureIds[] = {
    kCEEventSheetsInserting, kCEEventSheetsDeleting,  kCEEventBlockMoving,    kCEEventColumnsInserting,
    kCEEventColumnsDeleting, kCEEventRowsInserting,   kCEEventRowsDeleting,   kCEEventNameWithRange,
    kCEEventNameWithText,    kCEEventAllNames,        kCEEventSheetsInserted, kCEEventSheetsDeleted,
    kCEEventBlockMoved,      kCEEventColumnsInserted, kCEEventColumnsDeleted, kCEEventRowsInserted,
    kCEEventRowsDeleted,     kCEEventNameDefined,     kCEEventNameDeleted,    kCEEventNamesDeleted,
};

bool Inside(const uint16_t outer[6], const uint16_t inner[6])
{
    return CEExtentBothCornersInside(inner, outer);
}
void ExtentOf(const CMRefRecord& r, uint16_t out[6])
{
    CMAddrSplit(r.first, out);
    CMAddrSplit(r.last, out + 3);
}

// --- Entries and registrations ---

CERegistration* NewRegistration(RGcRange* range, TKcListenIface* watcher, TKLinkRecord* handle,
                                uint32_t notice)
{
    auto* r =
        static_cast<CERegistration*>(TKMemAlloc(kTKGeneralPool, sizeof(CERegistration), 0, kTKCleanupNone));
    if (!r) TKThrow(kTKErrOutOfMemory);
    *r = CERegistration{nullptr, range, watcher, {}, handle, notice, true, false, false};
    // A snapshot of the extent for the sheet test of value changes. It is not followed live: the
    // dispatch reads it again when the registration is marked stale.
    range->Extent(r->extent, kRGFlagNormalised);
    return r;
}

void LinkRegistration(CLcFolder* doc, CERegistration* r)
{
    // Without a document the registration stays unlinked but still belongs to its entry, which
    // frees it later.
    if (!doc) return;
    r->next = doc->registrations;
    doc->registrations = r;
}

void UnlinkRegistration(CLcFolder* doc, CERegistration* r)
{
    if (!doc) return;
    // Walks the links rather than the nodes, so the head needs no special case. A registration
    // that is not in the list leaves it unchanged.
    for (CERegistration** link = &doc->registrations; *link; link = &(*link)->next)
        if (*link == r) {
            *link = r->next;
            r->next = nullptr;
            return;
        }
}

void UnlinkEntry(RGcRange* range, CERangeWatch* entry)
{
    for (CERangeWatch** link = &range->watches; *link; link = &(*link)->next)
        if (*link == entry) {
            *link = entry->next;
            entry->next = nullptr;
            return;
        }
}

// The entry owns its registration, so both go together. Both must already be out of their lists,
// or the range or the document would keep a dangling pointer.
void FreeEntry(CERangeWatch* entry)
{
    TKMemFree(entry->registration);
    TKMemFree(entry);
}

// Undo of a made entry takes it out again; undo of a removed one puts it back.
struct EntryUndo {
    RGcRange* range;
    CERangeWatch* entry;
};
// Undoing an addition must unlink the entry and its registration before freeing them, since both
// are still in live lists at that point.
void UndoAdded(void* payload)
{
    auto* u = static_cast<EntryUndo*>(payload);
    UnlinkEntry(u->range, u->entry);
    if (u->entry->registration) UnlinkRegistration(u->range->document, u->entry->registration);
    FreeEntry(u->entry);
}
void UndoRemoved(void* payload)
{
    auto* u = static_cast<EntryUndo*>(payload);
    // The entry goes back at the head of the list, not at its former place; the order of watches
    // may therefore differ after an undo.
    u->entry->next = u->range->watches;
    u->range->watches = u->entry;
    if (u->entry->registration) LinkRegistration(u->range->document, u->entry->registration);
}
// While a removal can still be undone, the undo record is what keeps the unlinked entry alive.
// Dropping the record frees the entry.
void ReleaseRemoved(void* payload) { FreeEntry(static_cast<EntryUndo*>(payload)->entry); }

void LogEntry(RGcRange* range, CERangeWatch* entry, bool added)
{
    // An added entry gets no release handler, because it stays in use by the range when its undo
    // record is dropped. A removed entry gets ReleaseRemoved, because nothing else refers to it
    // any more.
    auto* u = static_cast<EntryUndo*>(TKUndoAlloc(added ? UndoAdded : UndoRemoved,
                                                  added ? nullptr : ReleaseRemoved, sizeof(EntryUndo), true));
    u->range = range;
    u->entry = entry;
    TKUndoCommit();
}

bool Logging(uint16_t zone) { return zone == kTKUndoMode && !TKUndoIsSuspended(); }

// Takes the entry out of the range and its registration out of the document.
void RemoveEntry(RGcRange* range, CERangeWatch* entry, uint16_t zone)
{
    UnlinkEntry(range, entry);
    if (entry->registration) UnlinkRegistration(range->document, entry->registration);
    // With logging, ownership passes to the undo record and the memory must survive; without it
    // the entry is freed here. In both cases callers must not touch the entry after this call.
    if (Logging(zone))
        LogEntry(range, entry, false);
    else
        FreeEntry(entry);
}

bool HasEntry(RGcRange* range, uint32_t notice)
{
    for (CERangeWatch* e = range->watches; e; e = e->next)
        if (e->notice == notice) return true;
    return false;
}

// The queued notice of a change of the range: sent when no end event sent it already.
class NoticeTask final : public TKcTask {
public:
    explicit NoticeTask(RGcRange* range)
        : TKcTask("Range Changed", nullptr, 200, 0, kTKTaskIdle, kTKModeBase), range_(range)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        // The pending bit decides who sends the notice. If an end event has already sent it, the
        // bit is clear and the task does nothing.
        if (!(range_->state & kRGChangePending)) return;
        // Cleared before the notice goes out, so that a change queued by a watcher during the
        // notice keeps its own pending bit.
        range_->state &= uint16_t(~kRGChangePending);
        RGRangeNotify(range_, TKNoticeRenamed);
    }

private:
    RGcRange* range_;
};

void QueueChanged(RGcRange* range)
{
    // The state is saved before the bit is set, so that undo restores the value from before the
    // change.
    if (!TKUndoIsSuspended()) TKUndoSaveShort(&range->state, kTKUndoMode);
    range->state |= kRGChangePending;
    // One task object per range is made on first use and activated again for later changes.
    // Several changes before it runs lead to one notice, because they share the one pending bit.
    if (!range->noticeTask) range->noticeTask = new (kTKAllocUnmanaged, kTKGeneralPool) NoticeTask(range);
    TKTaskActivate(range->noticeTask);
}

// A range that a user's range name stands for: the store moves the name, and the range follows
// the name's events instead. A hidden name only backs the range and counts as none.
bool HasStoredName(RGcRange* range)
{
    CMRefHandle shared = range->holder.Shared();
    return shared && !CEIsHiddenName(shared) && CENameTextOf(shared);
}

// The block a change of columns or rows reaches: from its first line to the end of the grid,
// across every row or column when whole lines change.
void Reach(const CESpanEvent* e, bool columns, uint16_t out[6])
{
    // With the block {2, 5, 0, 4, 6, 0} and a change of rows, the result is columns 2 to 4 and
    // rows 5 to 65535. With flag 0 the columns become 0 to 255 as well.
    std::copy(e->block, e->block + 6, out);
    if (columns) {
        out[3] = 255;
        if (e->flag == 0) out[1] = 0, out[4] = 65535;
    } else {
        out[4] = 65535;
        if (e->flag == 0) out[0] = 0, out[3] = 255;
    }
}

// Whether the change of the event moves or cuts the range (extent normalised, file-relative).
bool Affected(RGcRange* range, uint32_t code, const void* data, const uint16_t e[6])
{
    switch (code) {
    case kCEEventSheetsInserting: {
        auto* s = static_cast<const CESheetEvent*>(data);
        return e[5] >= s->first + (s->flag == 0 ? 1 : 0);
    }
    case kCEEventSheetsDeleting:
        // Only the range's last sheet matters: a deletion from sheet 2 on leaves a range on sheets
        // 0 to 1 alone, but shifts one on sheet 5 and cuts one on sheets 1 to 3.
        return e[5] >= static_cast<const CESheetEvent*>(data)->first;
    case kCEEventBlockMoving: {
        auto* m = static_cast<const CEBlockMove*>(data);
        return CEExtentCornersInside(e, m->source);
    }
    case kCEEventColumnsInserting:
    case kCEEventColumnsDeleting:
    case kCEEventRowsInserting:
    case kCEEventRowsDeleting: {
        bool columns = code == kCEEventColumnsInserting || code == kCEEventColumnsDeleting;
        uint16_t box[6];
        Reach(static_cast<const CESpanEvent*>(data), columns, box);
        return CEExtentCornersInside(e, box);
    }
    case kCEEventNameWithRange: {
        auto* n = static_cast<const CENameEvent*>(data);
        uint16_t named[6];
        ExtentOf(n->range, named);
        // The kind test comes first because a name without a range has kind 0, and its address
        // must not be compared as if it were one. Otherwise an equal extent is enough, whatever
        // the names are.
        if (n->range.kind && std::equal(named, named + 6, e)) return true;
        const char* own = CERefHolderName(&range->holder);
        return own && n->text && std::strcmp(own, n->text) == 0;
    }
    case kCEEventNameWithText: {
        const char* own = CERefHolderName(&range->holder);
        return own && data && std::strcmp(own, static_cast<const char*>(data)) == 0;
    }
    case kCEEventAllNames:
        // When all names change there is no single name to compare, so a range counts as affected
        // when it stands on a stored name that is not hidden.
        return HasStoredName(range);
    default:
        return false;
    }
}

bool NameEvent(uint32_t code)
{
    return code == kCEEventNameWithRange || code == kCEEventNameWithText || code == kCEEventAllNames;
}

}  // namespace

// --- The range's link part ---

TKLinkRecord* RGcRange::AddLink(TKcListenIface* watcher, uint32_t code, uint16_t mode)
{
    // The base class makes the link first, because its handle is stored in the entry and is the
    // key by which RemoveLink finds that entry again.
    TKLinkRecord* handle = TKcLinkIface::AddLink(watcher, code, mode);
    if (Registered(code)) {
        auto* entry =
            static_cast<CERangeWatch*>(TKMemAlloc(kTKGeneralPool, sizeof(CERangeWatch), 0, kTKCleanupNone));
        if (!entry) TKThrow(kTKErrOutOfMemory);
        *entry = CERangeWatch{watches, watcher, NewRegistration(this, watcher, handle, code), handle, code};
        watches = entry;
        LinkRegistration(document, entry->registration);
        if (Logging(mode)) LogEntry(this, entry, true);
    } else if (code == TKNoticeRenamed) {
        // The range subscribes to the document's structure events when someone first watches for
        // its change. The state bit stops later watchers from adding the same links again;
        // external references and ranges without a document do not subscribe.
        if (!CERefHolderIsExternal(&holder) && !(state & kRGSubscribed) && document) {
            for (uint32_t id : kStructureIds) document->AddLink(this, id, 0);
            state |= kRGSubscribed;
        }
    } else if (CurrentRange(code)) {
        // Must be asked before the new entry is linked, or the entry would find itself and the
        // sink would not hear of the first watcher.
        bool first = !HasEntry(this, code);
        auto* entry =
            static_cast<CERangeWatch*>(TKMemAlloc(kTKGeneralPool, sizeof(CERangeWatch), 0, kTKCleanupNone));
        if (!entry) TKThrow(kTKErrOutOfMemory);
        *entry = CERangeWatch{watches, watcher, nullptr, handle, code};
        watches = entry;
        if (first) TellSink(this, code);
    }
    return handle;
}

void RGcRange::RemoveLink(TKLinkRecord* record, uint16_t mode)
{
    for (CERangeWatch* e = watches; e; e = e->next) {
        if (e->handle != record) continue;
        // Copied out because RemoveEntry may free the entry, while the notice is still needed for
        // the test below. That test runs after the removal, so it sees whether another watcher of
        // the same notice remains.
        uint32_t notice = e->notice;
        RemoveEntry(this, e, mode);
        if (CurrentRange(notice) && !HasEntry(this, notice)) TellSink(this, notice);
        break;
    }
    TKcLinkIface::RemoveLink(record, mode);
}

void RGcRange::RemoveLinksTo(TKcListenIface* watcher, uint32_t code, uint16_t mode)
{
    if (CurrentRange(code) && HasEntry(this, code)) TellSink(this, code);
    for (CERangeWatch* e = watches; e;) {
        // The successor is read before the removal, which clears the entry's link and may free it.
        CERangeWatch* next = e->next;
        if (e->watcher == watcher && (code == kTKAnyCode || e->notice == code)) RemoveEntry(this, e, mode);
        e = next;
    }
    TKcLinkIface::RemoveLinksTo(watcher, code, mode);
}

uint32_t RGcRange::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    return OnStructureEvent(code, reinterpret_cast<const void*>(data));
}

uint32_t RGcRange::OnStructureEvent(uint32_t code, const void* data)
{
    // The change is complete at an end event, so watchers told now see the new state. Clearing the
    // bit also silences the queued task, which keeps one change from being told twice.
    if (code >= kCEStructureFirstEnd && code <= kCEStructureLastEnd) {
        if (state & kRGChangePending) {
            state &= uint16_t(~kRGChangePending);
            RGRangeNotify(this, TKNoticeRenamed);
        }
        return 0;
    }
    if (!CERefHolderIsResolvable(&holder)) return 0;
    // A range on a stored name ignores changes of sheets, blocks, columns and rows, and reacts to
    // the name events alone.
    if (HasStoredName(this) && !NameEvent(code)) return 0;
    uint16_t e[6];
    if (holder.GetExtent(e, kRGFlagNormalised)) return 0;
    if (Affected(this, code, data, e)) QueueChanged(this);
    return 0;
}

void CERangeClearWatches(RGcRange* range, uint16_t zone)
{
    // The two flags gather what was watched while the list is emptied. The sink then hears once
    // per notice, however many entries there were, and hears it when no entry is left.
    bool current = false, notCurrent = false;
    while (CERangeWatch* e = range->watches) {
        current |= e->notice == kTKNoticeViewActivated;
        notCurrent |= e->notice == kTKNoticeViewDeactivated;
        RemoveEntry(range, e, zone);
    }
    if (current) TellSink(range, kTKNoticeViewActivated);
    if (notCurrent) TellSink(range, kTKNoticeViewDeactivated);
    if (range->document && (range->state & kRGSubscribed))
        range->document->RemoveLinksTo(range, kTKAnyCode, zone == kTKUndoMode ? zone : 0);
}

// --- Notices sent by a range ---

uint32_t RGRangeNotify(RGcRange* range, uint32_t notice)
{
    FPcCalc* calc = CEGetCalc();
    if ((calc && calc->linksStale) || !range->holder.Reference()) return 0;
    return range->PostNotice(notice, reinterpret_cast<uintptr_t>(range));
}

uint32_t RGRangeNotifyCellsChanged(RGcRange* range) { return RGRangeNotify(range, kCEEventContentsChanged); }
uint32_t RGRangeNotifyCellsRegistered(RGcRange* range) { return RGRangeNotify(range, kCEEventStoreCells); }
uint32_t RGRangeSignal(RGcRange* range, uintptr_t argument)
{
    // Posts directly, without the checks RGRangeNotify makes for stale links and a missing
    // reference, and passes the caller's argument instead of the range.
    return range->PostNotice(kCEEventValuesChanged, argument);
}

// --- The document's side ---

uint32_t CEDispatchRangeNotice(CLcFolder* doc, uint32_t notice, const CMRefRecord* block, uint32_t flag)
{
    if (!doc || !block) return 0;
    uint16_t changed[6];
    ExtentOf(*block, changed);
    for (CERegistration* r = doc->registrations; r; r = r->next) {
        if (!r->active) continue;
        RGcRange* range = r->range;
        uint16_t now[6];
        bool resolved = range->holder.GetExtent(now, kRGFlagNormalised) == 0;
        // The changed block must lie inside the range with both corners. For a range over columns
        // 0 to 2 and rows 0 to 9, a change in column 1, rows 1 to 2 is told; one that reaches
        // column 3 is not.
        if (notice == kCEEventContentsChanged && r->notice == kCEEventContentsChanged && resolved &&
            Inside(now, changed))
            RGRangeNotifyCellsChanged(range);
        if (notice == kCEEventAllowChange && r->notice == kCEEventAllowChange && resolved &&
            Inside(now, changed))
            range->PostNotice(kCEEventAllowChange, reinterpret_cast<uintptr_t>(block));
        // Matches when the last corner of the changed block is the first cell of the range, so a
        // single changed cell qualifies when it is the range's top left cell.
        if (notice == kCEEventFirstCell && r->notice == kCEEventFirstCell && resolved &&
            changed[3] == now[0] && changed[4] == now[1] && changed[5] == now[2])
            RGRangeNotify(range, kCEEventFirstCell);
        // Watchers of values also hear of changed contents, since both notices lead here. The
        // reverse does not hold: a change of values is not told to watchers of contents.
        if ((notice == kCEEventValuesChanged || notice == kCEEventContentsChanged) &&
            r->notice == kCEEventValuesChanged) {
            bool calcSink = doc->calc && r->watcher == static_cast<TKcListenIface*>(doc->calc);
            if (notice == kCEEventValuesChanged && flag == 0 && calcSink && doc->calc->CanSkipRecalc())
                continue;
            if (r->stale) {
                range->Extent(r->extent, kRGFlagNormalised);
                r->stale = false;
            }
            // Only sheets are compared, so a watcher also hears of changes elsewhere on the sheet
            // and must compare the cells itself. The extent it receives is a local array, valid
            // only during the call.
            if (r->extent[2] >= changed[2] && r->extent[2] <= changed[5])
                r->watcher->OnNotice(range, kCEEventValuesChanged, reinterpret_cast<uintptr_t>(changed));
        }
    }
    return 0;
}

// Works in two steps over a pair of events. The announcing event marks the registrations whose
// range holds the doomed block, while the extents are still the old ones; the end event then tells
// the marked ones.
void CEFolderFilterEvent(CLcFolder* doc, uint32_t code, uintptr_t data)
{
    uint16_t changing[6] = {};
    bool marks = false;
    if (code == kCEEventSheetsDeleting) {
        auto* s = reinterpret_cast<const CESheetEvent*>(data);
        // A deletion of 3 sheets from sheet 2 becomes the block of all columns and rows on sheets
        // 2 to 4.
        uint16_t block[6] = {0, 0, s->first, 255, 65535, uint16_t(s->first + s->count - 1)};
        std::copy(block, block + 6, changing);
        marks = true;
    } else if (code == kCEEventBlockMoving) {
        std::copy_n(reinterpret_cast<const CEBlockMove*>(data)->source, 6, changing);
        marks = true;
    } else if (code == kCEEventColumnsDeleting || code == kCEEventRowsDeleting) {
        auto* s = reinterpret_cast<const CESpanEvent*>(data);
        std::copy(s->block, s->block + 6, changing);
        if (s->flag == 0 && code == kCEEventColumnsDeleting) changing[1] = 0, changing[4] = 65535;
        if (s->flag == 0 && code == kCEEventRowsDeleting) changing[0] = 0, changing[3] = 255;
        marks = true;
    }
    if (marks) {
        for (CERegistration* r = doc->registrations; r; r = r->next) {
            if (r->notice != kCEEventContentsChanged) continue;
            uint16_t now[6];
            // The mark is assigned either way, so a leftover from an earlier event is overwritten.
            // A range that no longer resolves gets no mark.
            r->hit = r->range->holder.GetExtent(now, kRGFlagNormalised) == 0 && Inside(now, changing);
        }
    }
    bool wholeLines = true;
    // An end event without data counts as a change of whole lines; with data, flag 0 says so.
    if (code == kCEEventColumnsDeleted || code == kCEEventRowsDeleted)
        wholeLines = !data || reinterpret_cast<const CESpanEvent*>(data)->flag == 0;
    bool hitsTold = code == kCEEventSheetsDeleted ||
                    ((code == kCEEventColumnsDeleted || code == kCEEventRowsDeleted) && wholeLines);
    if (hitsTold) {
        for (CERegistration* r = doc->registrations; r; r = r->next)
            if (r->active && r->hit) RGRangeNotifyCellsChanged(r->range);
    }
    // The calculation hears of more than the marked ranges do: insertions, moves and partial
    // deletions reach it too. It gets one notice per end event, after the ranges were told.
    bool recalc = hitsTold || code == kCEEventSheetsInserted || code == kCEEventBlockMoved ||
                  code == kCEEventColumnsInserted || code == kCEEventRowsInserted ||
                  code == kCEEventColumnsDeleted || code == kCEEventRowsDeleted;
    if (recalc && doc->calc) doc->calc->PostNotice(kCENoticeDocChanged, reinterpret_cast<uintptr_t>(doc));
}

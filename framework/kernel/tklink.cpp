// The source side of notices: its records, and posting and delivering notices.
#include "framework/kernel/tklink_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

namespace {

// The loop ends at the sentinel, whose record is null. Suspended records are answered too;
// DeliverNotice passes over them at the time of the call.
TKLinkRecord* FirstFor(const TKcLinkIface* source, uint32_t code)
{
    for (const TKListLink* l = source->links.sentinel.next; TKLinkRecord* r = TKLinkRecordOf(l); l = l->next)
        if (r->Matches(code)) return r;
    return nullptr;
}

TKLinkRecord* NextFor(const TKLinkRecord* record, uint32_t code)
{
    for (TKLinkRecord* r = record->NextInSource(); r; r = r->NextInSource())
        if (r->Matches(code)) return r;
    return nullptr;
}

// Compares addresses only and does not read the record, so RemoveLink can ignore one that belongs
// to another source.
bool Holds(const TKcLinkIface* source, const TKLinkRecord* record)
{
    for (const TKListLink* l = source->links.sentinel.next; TKLinkRecord* r = TKLinkRecordOf(l); l = l->next)
        if (r == record) return true;
    return false;
}

// In undo mode a record that is already suspended is left alone, so it is not suspended a second
// time.
void Dispose(TKLinkRecord* record, uint16_t mode)
{
    if (mode != kTKUndoMode)
        delete record;
    else if (!record->Suspended())
        record->UndoableDelete();
}

// The pointer is no address: PostNotice packs the level number into it, and it is unpacked here.
void EndLevel(void* level) { TKHandlerStackPop(uint32_t(reinterpret_cast<uintptr_t>(level))); }

TKLinkRecord* NewRecord(TKcListenIface* listener, uint32_t code, uint16_t mode)
{
    return new (TKAllocType(mode), kTKGeneralPool) TKLinkRecord(listener, code, mode);
}

}  // namespace

void TKcLinkIface::Disconnect()
{
    // The stack lets go of the records first, so a delivery under way in an outer call does not go
    // on to one of them.
    TKHandlerStackForget(kTKForgetSource, this, kTKCleanupOnError);
    for (TKListLink* l = links.First(); TKLinkRecord* record = TKLinkRecordOf(l);) {
        // Steps on before the record is touched, so the walk does not depend on its link
        // afterwards.
        l = l->next;
        record->UndoableDelete();
    }
}

void* TKcLinkIface::CastTo(TKClassId id) { return id == kTKTraitLinkIface ? this : nullptr; }

TKcLinkIface::~TKcLinkIface()
{
    // Must come before the records are destroyed, or stack entries would still point at them.
    TKHandlerStackForget(kTKForgetSource, this, 0);
    links.DetachAll(0);
}

TKLinkRecord* TKcLinkIface::AddLink(TKcListenIface* listener, uint32_t code, uint16_t mode)
{
    TKLinkRecord* record = NewRecord(listener, code, mode);
    links.Prepend(&record->sourceLink, mode);
    listener->links.Prepend(&record->listenerLink, mode);
    return record;
}

TKLinkRecord* TKcLinkIface::AppendLink(TKcListenIface* listener, uint32_t code, uint16_t mode)
{
    TKLinkRecord* record = NewRecord(listener, code, mode);
    links.Append(&record->sourceLink, mode);
    listener->links.Append(&record->listenerLink, mode);
    return record;
}

void TKcLinkIface::RemoveLink(TKLinkRecord* record, uint16_t mode)
{
    if (!record || !Holds(this, record)) return;
    // The deliveries that would call it next go on with its follower, which still exists.
    TKHandlerStackSkip(record, mode == kTKUndoMode ? kTKCleanupOnError : 0);
    Dispose(record, mode);
}

// Codes are compared exactly, not with Matches: a record made for code 0 goes only when 0 or
// kTKAnyCode is asked for, not for some single code it also receives.
void TKcLinkIface::RemoveLinksTo(TKcListenIface* listener, uint32_t code, uint16_t mode)
{
    for (TKListLink* l = links.First(); TKLinkRecord* record = TKLinkRecordOf(l);) {
        l = l->next;
        if (record->listener != listener || (code != kTKAnyCode && record->code != code)) continue;
        TKHandlerStackSkip(record, mode == kTKUndoMode ? kTKCleanupOnError : 0);
        Dispose(record, mode);
    }
}

// Without a matching record nothing is pushed and no frame is opened. Otherwise the first match
// becomes the entry of a new level, which DeliverNotice then works through.
uint32_t TKcLinkIface::PostNotice(uint32_t code, uintptr_t data)
{
    TKLinkRecord* first = FirstFor(this, code);
    if (!first) return 0;
    TKMarkScope frame;
    uint32_t level = TKHandlerStackPush(first);
    // The level is given back also when an error from a listener passes through.
    TKRegisterCleanup(reinterpret_cast<void*>(uintptr_t(level)), EndLevel, kTKCleanupFrame);
    return DeliverNotice(code, data);
}

uint32_t TKcLinkIface::DeliverNotice(uint32_t code, uintptr_t data)
{
    uint32_t depth = TKHandlerStackDepth();
    if (depth == 0) return 0;
    // The new level is the top one, so with three notices being delivered this is 2. It is fixed
    // before the loop, because a listener may post notices that push further levels.
    uint32_t level = depth - 1;
    uint32_t answer = 0;
    while (answer == 0) {
        // Read from the stack on each turn and not kept in a local, since a listener's removal of
        // links may have moved or cleared the entry.
        TKLinkRecord* record = TKHandlerStackEntry(level);
        if (!record) break;
        // Set the next one first: the call may remove links.
        TKHandlerStackStore(level, NextFor(record, code), 0);
        // Checked again at the time of the call: the record may have been suspended since it was
        // stored, and a removal moves the entry on without knowing the code, so it may hold a
        // record for another one.
        if (!record->Suspended() && record->Matches(code))
            answer = record->listener->OnNotice(this, code, data);
    }
    return answer;
}

// A record for code 0 does not count as a link for, say, code 5, although it would receive that
// notice; only asking for 0 finds it.
int TKHasLink(const TKcLinkIface* source, const TKcListenIface* listener, uint32_t code)
{
    for (const TKListLink* l = source->links.sentinel.next; const TKLinkRecord* r = TKLinkRecordOf(l);
         l = l->next) {
        if (!r->Suspended() && r->listener == listener && r->code == code) return 1;
    }
    return 0;
}

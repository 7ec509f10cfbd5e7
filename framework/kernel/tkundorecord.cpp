// The fixed restore and release routines of the record types, and those of custom records.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkmemory.h"

namespace {

using Routine = void (*)(TKUndoRecord*);

// Nothing checks the cast: the tag type must already say that the record has layout T. So each row
// of the table below has to pair its type with a routine that casts to the layout its writer used.
template <typename T>
T* As(TKUndoRecord* record)
{
    return reinterpret_cast<T*>(record);
}

// Type 0 has two layouts: TKUndoSaveWord writes an address record, TKUndoSavePointer a pointer
// record. The size in the tag is the only thing that tells them apart, so the two sizes must stay
// different.
void RestoreWord(TKUndoRecord* r)
{
    if (TKUndoTagSize(r->tag) == sizeof(TKUndoPointerRecord)) {
        auto* p = As<TKUndoPointerRecord>(r);
        *p->address = p->old;
    } else {
        *static_cast<uint32_t*>(As<TKUndoAddressRecord>(r)->address) = r->word;
    }
}

// The writer widened the old value into the header word, so the cast back to 16 bits loses
// nothing.
void RestoreShort(TKUndoRecord* r)
{
    *static_cast<uint16_t*>(As<TKUndoAddressRecord>(r)->address) = uint16_t(r->word);
}
void RestoreByte(TKUndoRecord* r)
{
    *static_cast<uint8_t*>(As<TKUndoAddressRecord>(r)->address) = uint8_t(r->word);
}

// The saved word holds only bits inside the mask, so it can be merged with a plain or. With mask
// 0x0F, saved 0x05 and a current 0xA3, the result is 0xA0 | 0x05 = 0xA5: bits outside the mask
// keep later changes.
void RestoreMasked(TKUndoRecord* r)
{
    auto* m = As<TKUndoMaskedRecord>(r);
    *m->address = (*m->address & ~m->mask) | r->word;
}

// The id now at the address must lose its subscription before the old id overwrites it, as it is
// stored nowhere else in the record. The old id is still covered by the subscription that
// TKStyleSubscribe took.
void RestoreStyle(TKUndoRecord* r)
{
    auto* s = As<TKUndoStyleRecord>(r);
    s->map->Unsubscribe(*s->address, 1);
    *s->address = uint16_t(r->word);
}

// Once the record is discarded the old id cannot come back, so the subscription that was held for
// it ends here. The current id is not touched.
void ReleaseStyle(TKUndoRecord* r)
{
    auto* s = As<TKUndoStyleRecord>(r);
    s->map->Unsubscribe(uint16_t(r->word), 1);
}

// Serves two types from opposite sides: as the restore of type 6 it undoes an allocation, as the
// release of type 7 it carries out a free that was put off until undo was no longer possible.
void FreeBlock(TKUndoRecord* r) { TKMemFree(As<TKUndoBlockRecord>(r)->block); }

void RestoreCreation(TKUndoRecord* r)
{
    TKUndoLog& log = TKUndoState();
    auto* c = As<TKUndoCreationRecord>(r);
    // Unchain it first: deleting the object may run code that looks at the chains.
    bool pending = TKUndoUnchainCreation(&log.creations, c);
    // The kept chain is searched only when the record was not among the pending ones; the same
    // answer tells the disposal below whether construction had finished.
    if (!pending) TKUndoUnchainCreation(&log.kept, c);
    TKcObject* object = c->object;
    // The record lets go of the object before the disposal starts, so code run by the deletion no
    // longer finds it there.
    c->object = nullptr;
    if (object) TKUndoDisposeObject(object, !pending);
}

// A kept creation discarded with its step: the object lives on, unwatched.
void ReleaseCreation(TKUndoRecord* r)
{
    auto* c = As<TKUndoCreationRecord>(r);
    TKUndoUnchainCreation(&TKUndoState().kept, c);
    c->object = nullptr;
}

// The block field carries the object's address here. The type has no restore routine, so the
// object is deleted on discard but not by a replay.
void ReleaseObject(TKUndoRecord* r)
{
    TKUndoDeleteObject(static_cast<TKcObject*>(As<TKUndoBlockRecord>(r)->block));
}

// Both the hook table and its single entries may be null; then nothing is repainted.
void Repaint(TKUndoRecord*)
{
    const TKUndoUiHooks* hooks = TKUndoState().hooks;
    if (hooks && hooks->repaintAll) hooks->repaintAll();
}

void RefreshFrame(TKUndoRecord* r)
{
    const TKUndoUiHooks* hooks = TKUndoState().hooks;
    if (hooks && hooks->refreshFrame) hooks->refreshFrame(As<TKUndoBlockRecord>(r)->block);
}

// Restore and release share this routine, because a step must leave the chain and the counters
// whether it is undone or discarded.
void StepRoutine(TKUndoRecord* r) { TKUndoStepHandler(reinterpret_cast<TKUndoStep*>(r)); }
void SavepointRoutine(TKUndoRecord* r) { TKUndoForgetSavepoint(reinterpret_cast<char*>(r)); }

// A null routine means there is nothing to do for that event. TKUndoHasRestore reports a null
// restore, and a roll-back uses that to tell inert records from real changes.
struct Routines {
    Routine restore;
    Routine release;
};

// Types 0 to 19 in order.
constexpr Routines kTable[] = {
    {RestoreWord, nullptr},  // 0 word
    {RestoreShort, nullptr},  // 1 short
    {RestoreWord, nullptr},  // 2 long
    {RestoreByte, nullptr},  // 3 byte
    {RestoreMasked, nullptr},  // 4 masked bits
    {RestoreStyle, ReleaseStyle},  // 5 style subscription
    {FreeBlock, nullptr},  // 6 undoable allocation
    {nullptr, FreeBlock},  // 7 undoable free
    {RestoreCreation, ReleaseCreation},  // 8 object under construction
    {nullptr, ReleaseObject},  // 9 object handed to the log
    {Repaint, nullptr},  // 10 repaint
    {RefreshFrame, nullptr},  // 11 refresh a frame
    {nullptr, nullptr},  // 12 empty
    {nullptr, nullptr},  // 13 raw bytes
    {nullptr, nullptr},  // 14
    {StepRoutine, StepRoutine},  // 15 step
    {nullptr, nullptr},  // 16 end of a step
    {nullptr, nullptr},  // 17 text
    {nullptr, nullptr},  // 18
    {SavepointRoutine, SavepointRoutine},  // 19 savepoint
};
// The type number is the index into the table, so a row added or lost without adjusting the count
// stops the build.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == 20);

// Answers null for type numbers from 20 up, so callers test the row before its routines.
const Routines* Fixed(const TKUndoRecord* record)
{
    uint16_t type = TKUndoTagType(record->tag);
    return type < 20 ? &kTable[type] : nullptr;
}

// A custom record's routines and payload.
bool Custom(TKUndoRecord* r, TKUndoRoutine* restore, TKUndoRoutine* release, void** payload)
{
    switch (TKUndoTagType(r->tag)) {
    case kTKUndoCustom: {
        auto* c = As<TKUndoCustomRecord>(r);
        *restore = c->restore;
        *release = c->release;
        *payload = c + 1;
        return true;
    }
    case kTKUndoCustomEx: {
        auto* c = As<TKUndoCustomExRecord>(r);
        *restore = c->restore;
        *release = c->release;
        *payload = c + 1;
        return true;
    }
    // The three outputs stay unset here, so a caller may read them only after a true answer.
    default:
        return false;
    }
}

}  // namespace

// The const is cast away only to share Custom with the run functions; the record is not written.
bool TKUndoHasRestore(const TKUndoRecord* record)
{
    auto* r = const_cast<TKUndoRecord*>(record);
    TKUndoRoutine restore, release;
    void* payload;
    if (Custom(r, &restore, &release, &payload)) return restore != nullptr;
    const Routines* fixed = Fixed(record);
    return fixed && fixed->restore;
}

// Custom routines receive the payload behind the header, fixed ones the whole record. A type that
// is neither is passed over silently.
void TKUndoRunRestore(TKUndoRecord* record)
{
    TKUndoRoutine restore, release;
    void* payload;
    if (Custom(record, &restore, &release, &payload)) {
        if (restore) restore(payload);
        return;
    }
    const Routines* fixed = Fixed(record);
    if (fixed && fixed->restore) fixed->restore(record);
}

void TKUndoRunRelease(TKUndoRecord* record)
{
    TKUndoRoutine restore, release;
    void* payload;
    if (Custom(record, &restore, &release, &payload)) {
        if (release) release(payload);
        return;
    }
    const Routines* fixed = Fixed(record);
    if (fixed && fixed->release) fixed->release(record);
}

// Steps back from the payload to the header in front of it. This works only for payloads from
// TKUndoAllocEx; the header of a plain custom record has another layout.
uintptr_t TKUndoRecordExtra(const void* payload)
{
    return (static_cast<const TKUndoCustomExRecord*>(payload) - 1)->extra;
}

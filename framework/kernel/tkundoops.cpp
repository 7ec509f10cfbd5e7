// Undoable operations on framework data: links, words, owned texts and deferred releases.
#include "framework/kernel/tkundoops.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkundo.h"

namespace {

void ReleaseObject(void* object) { static_cast<TKcRefCountObj*>(object)->Release(0); }
void ReleasePayload(void* payload) { ReleaseObject(*static_cast<TKcRefCountObj**>(payload)); }

// Undo of an owned text's change: the old text comes back and the copy goes; discarding the
// record frees the old text instead.
struct TextRecord {
    TKOwnedText* record;
    char* old;
    char* copy;
};

void UndoText(void* payload)
{
    auto* r = static_cast<TextRecord*>(payload);
    r->record->text = r->old;
    TKMemFree(r->copy);
}

void DropOldText(void* payload) { TKMemFree(static_cast<TextRecord*>(payload)->old); }

// The slot that still holds the record, or null.
TKSlotRecord** SlotOf(TKSlotRecord* record)
{
    TKUndoSlots* object = record->object;
    return object && object->slots[record->slot] == record ? &object->slots[record->slot] : nullptr;
}

// A record that the log restores or releases leaves its slot; the log records nothing then.
void LeaveSlot(void* payload)
{
    if (TKSlotRecord** slot = SlotOf(static_cast<TKSlotRecord*>(payload))) *slot = nullptr;
}

}  // namespace

void TKLinkUnlinkUndoable(TKListLink* link, uint16_t mode)
{
    if ((!link->next && !link->prev) || link->next == link) return;
    TKListLink* prev = link->prev;
    TKListLink* next = link->next;
    if (prev) TKUndoSaveWord(&prev->next, mode);
    if (next) TKUndoSaveWord(&next->prev, mode);
    TKUndoSaveWord(&link->next, mode);
    TKUndoSaveWord(&link->prev, mode);
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    link->next = link->prev = nullptr;
}

TKcObject* TKPtrTableSetUndoable(TKcPtrArrayBase* array, TKcObject* pointer, int32_t index, uint16_t mode)
{
    return array->Set(index, pointer, mode);
}

void TKSetWordUndoable(uint32_t* word, uint32_t value, uint16_t mode)
{
    *TKUndoSaveValue(word, mode) = value;
}

void TKSetOwnedText(TKOwnedText* record, uint16_t mode, const char* text)
{
    bool owned = record->flags & kTKTextOwned;
    if (!owned) {
        *TKUndoSaveWord(&record->text, mode) = const_cast<char*>(text);
        return;
    }
    // The copy comes first: the new text may lie inside the old one.
    bool recording = mode == kTKUndoMode && !TKUndoIsSuspended();
    uint16_t kind = mode == 0 || recording ? kTKCleanupKeep : kTKCleanupOnError;
    char* copy = text ? TKStrDupIn(kTKGeneralPool, 0, kind, text) : nullptr;
    char* old = record->text;
    if (recording) {
        // One record for the pointer, the new copy and the old text, so that it is all or nothing.
        TKCaught failed = TKCatch([&] {
            *static_cast<TextRecord*>(TKUndoAlloc(UndoText, DropOldText, sizeof(TextRecord), true)) = {
                record, old, copy};
            TKUndoCommit();
        });
        if (failed) {
            TKMemFree(copy);
            TKThrow(failed.code);
        }
    } else {
        TKUndoSaveWord(&record->text, mode);
        TKUndoFree(old, mode);
    }
    record->text = copy;
}

void TKRegisterReleaseUndoable(TKcRefCountObj* object, uint16_t mode)
{
    if (mode == 0) return;
    if (mode != kTKUndoMode) {
        TKRegisterCleanup(object, ReleaseObject, mode);
        return;
    }
    if (TKUndoIsSuspended()) return;
    *static_cast<TKcRefCountObj**>(TKUndoAlloc(ReleasePayload, nullptr, sizeof(TKcRefCountObj*), true)) =
        object;
    TKUndoCommit();
}

TKUndoSlots::~TKUndoSlots()
{
    for (TKSlotRecord* record : slots)
        if (record) record->object = nullptr;
}

TKSlotRecord* TKSetSlotRecord(TKUndoSlots* object)
{
    if (TKUndoIsSuspended()) return nullptr;
    for (uint32_t i = 0; i < 3; ++i) {
        if (object->slots[i]) continue;
        TKUndoSaveWord(&object->slots[i], kTKUndoMode);
        auto* record =
            static_cast<TKSlotRecord*>(TKUndoAlloc(LeaveSlot, LeaveSlot, sizeof(TKSlotRecord), true));
        *record = {object, i};
        TKUndoCommit();
        object->slots[i] = record;
        return record;
    }
    return nullptr;
}

void TKClearSlotUndoable(TKSlotRecord* record)
{
    if (TKSlotRecord** slot = SlotOf(record)) *TKUndoSaveWord(slot, kTKUndoMode) = nullptr;
}

// Undoable operations on framework data: links, words, owned texts and deferred releases.
#include "framework/kernel/tkundoops.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkundo.h"

namespace {

void ReleaseObject(void* object) { static_cast<TKcRefCountObj*>(object)->Release(0); }
void ReleasePayload(void* payload) { ReleaseObject(*static_cast<TKcRefCountObj**>(payload)); }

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
    // The copy comes first: the new text may lie inside the old one.
    char* copy = owned && text ? TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, text) : const_cast<char*>(text);
    char* old = record->text;
    TKCaught failed = TKCatch([&] {
        TKUndoSaveWord(&record->text, mode);
        if (owned && old) TKUndoFree(old, mode);
    });
    if (failed) {
        if (copy != text) TKMemFree(copy);
        TKThrow(failed.code);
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
    *static_cast<TKcRefCountObj**>(TKUndoAlloc(ReleasePayload, nullptr, sizeof(TKcRefCountObj*), true)) = object;
    TKUndoCommit();
}

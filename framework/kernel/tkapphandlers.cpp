// The application's handler lists: one object list of handlers per 32-bit key, found
// through the application's hash table, made on the first handler and gone with the last.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"

namespace {

// Keeps, for each key, a list of handlers that exists only while it has entries. The hash table
// maps a key to a number and the pointer array holds the list at that number minus one, so both
// must change together. Adding and dropping a handler do this, and every access goes through this
// lookup, which gives null and slot -1 for an unknown key.
TKcObjList* ListOf(TKcAppl* app, uint32_t key, int32_t* slot)
{
    int32_t found = app->handlers ? TKHashOp(&app->handlers, key, 0, kTKHashLookup) : kTKHashMissing;
    *slot = found == kTKHashMissing ? -1 : found - 1;
    return *slot >= 0 ? static_cast<TKcObjList*>(app->handlerLists->At(*slot)) : nullptr;
}

}  // namespace

TKcAppHandler::TKcAppHandler(uint32_t handlerKey, TKcObject* target, TKAppHandlerFn fn, uint16_t mode)
    : TKcObjNode(this, kTKModeBase), key(handlerKey), object(target), callback(fn)
{
    TKConstructed(this, mode);
}

TKcAppHandler* TKAppAddHandler(TKcAppl* app, uint32_t key, TKcObject* object, TKAppHandlerFn callback)
{
    int32_t slot;
    TKcObjList* list = ListOf(app, key, &slot);
    if (!list) {
        if (!app->handlers) app->handlers = TKHashCreate(26, 4, kTKHashWord, 0);
        if (!app->handlerLists)
            app->handlerLists = new TKcPtrArray(4, 0x7FFFFFFF, 4, 0, kTKArrayOwnsEntries, 0);
        list = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
        app->handlerLists->Append(list, 0);
        // Count is taken after the append: the first list sits at index 0 and is stored as 1,
        // which the lookup turns back into 0.
        TKHashOp(&app->handlers, key, int32_t(app->handlerLists->Count()), kTKHashInsert);
    }
    auto* handler = new (kTKAllocTracked, kTKGeneralPool) TKcAppHandler(key, object, callback, 0);
    list->Append(&handler->link, 0);
    return handler;
}

TKcObject* TKAppFirstHandler(TKcAppl* app, uint32_t key)
{
    int32_t slot;
    TKcObjList* list = ListOf(app, key, &slot);
    if (!list || list->Empty()) return nullptr;
    return static_cast<TKcAppHandler*>(list->First()->object)->object;
}

void TKAppDropHandler(TKcAppl* app, TKcAppHandler* handler)
{
    // The key is read and the list found before the delete, because the handler's memory is gone
    // afterwards.
    uint32_t key = handler->key;
    int32_t slot;
    TKcObjList* list = ListOf(app, key, &slot);
    delete handler;
    if (!list || !list->Empty()) return;
    TKHashOp(&app->handlers, key, 0, kTKHashRemove);
    // The slot is emptied, not removed, so the numbers stored for other keys stay valid.
    delete static_cast<TKcObjList*>(app->handlerLists->Set(slot, nullptr, 0));
}

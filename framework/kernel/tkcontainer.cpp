// Containers: construction into the application's container list, the attached object,
// the cast and the undoable delete.
#include "framework/kernel/tkcontainer.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkundo.h"

TKcCONTAINER::TKcCONTAINER(TKcNRoot* owner, uint16_t mode) : TKcMViewDSet(0, owner, mode | kTKModeBase)
{
    classTag = "CONT";
    // Ties the link to this container before it is appended to the application's list.
    registration.MakeSelfLinked(this);
    // The old context word is recorded before the next line overwrites it.
    TKUndoSaveWord(reinterpret_cast<void**>(&context), 0);
    context = reinterpret_cast<uintptr_t>(this);
    if (TKcAppl* app = TKGetApp()) app->objects.Append(&registration, 0);
    TKConstructed(this, mode);
}

TKcCONTAINER::~TKcCONTAINER()
{
    delete attached;
    attached = nullptr;
    // UndoableDelete may have taken the link out already, and the application may be gone; both
    // are checked before removal.
    if (registration.Linked())
        if (TKcAppl* app = TKGetApp(); app && app->objects.Contains(&registration))
            app->objects.Remove(&registration, 1, 0);
}

void TKcCONTAINER::UndoableDelete()
{
    if (TKcAppl* app = TKGetApp(); app && registration.Linked() && app->objects.Contains(&registration))
        app->objects.Remove(&registration, 1, kTKUndoMode);
    TKcMViewDSet::UndoableDelete();
}

// The casts to a named base matter: with several bases, a void pointer must hold the address of
// the part asked for. The counters answer only after the model declines.
void* TKcCONTAINER::CastTo(TKClassId id)
{
    if (id == kTKcCONTAINERId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitListener) return &listener;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (void* answer = TKcMViewDSet::CastTo(id)) return answer;
    if (id == kTKNestCountersTrait) return static_cast<TKNestCounters*>(&nest);
    return nullptr;
}

// Setting the same object again must do nothing, or the object to be kept would be deleted.
void TKcCONTAINER::SetAttached(TKcObject* object)
{
    if (object == attached) return;
    if (TKcObject* old = attached) {
        if (auto* trait = dynamic_cast<TKcTraitObj*>(old))
            trait->Attached(reinterpret_cast<uintptr_t>(object), 0);
        // Cleared before the deletion, so GetAttached does not hand out a dying object.
        attached = nullptr;
        delete old;
    }
    attached = object;
}

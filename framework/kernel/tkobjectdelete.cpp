// Deleting objects outright or undoably, and the frame clean-up that deletes objects whose
// frame ends.
#include "framework/kernel/tkobject.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkundo.h"

namespace {

void (*gWindowCloser)(TKcObject* window, uint16_t mode) = nullptr;

// Holds a counted reference for the length of a frame (allocation type 1).
class TKcKeepAlive final : public TKcBasicObject {
public:
    explicit TKcKeepAlive(TKcSafeObj* object) : TKcBasicObject(kTKModeBase)
    {
        TKPtrAssign(&cell, object);
        TKConstructed(this, 0);
    }
    ~TKcKeepAlive() override { TKPtrHolderDtor(&cell, 2); }

private:
    TKPtrCell cell;
};

TKcSafeObj* AsSafe(TKcObject* object) { return TKCastTo<TKcSafeObj>(object, kTKcSafeObjId); }

}  // namespace

void TKSetWindowCloser(void (*close)(TKcObject* window, uint16_t mode)) { gWindowCloser = close; }

void TKObjectDelete(TKcObject*, TKcObject* object, uint16_t mode)
{
    if (!object || (mode != 0 && mode != kTKUndoMode)) return;
    TKMarkScope frame;
    TKcSafeObj* safe = AsSafe(object);
    if (safe) new (kTKAllocFrameTemp, kTKGeneralPool) TKcKeepAlive(safe);
    bool window = gWindowCloser && object->CastTo(kTKcWindowId);
    if (mode == 0) {
        if (safe) TKSafeObjNotify(safe, TKNoticeDeleted);
        if (window)
            gWindowCloser(object, 0);
        else
            delete object;
    } else {
        if (safe) TKSafeObjNotify(safe, TKNoticeDeletedUndoable);
        if (window)
            gWindowCloser(object, kTKUndoMode);
        else
            object->UndoableDelete();
    }
}

void TKObjectAbandon(void* block)
{
    auto* object = static_cast<TKcObject*>(block);
    // A constructor that is still running fails through C++: it destroys what it built
    // and frees the block once the error has left it.
    if (!object || TKUnderConstruction(object)) return;
    if (TKcSafeObj* safe = AsSafe(object)) TKSafeObjNotify(safe, TKNoticeDeleted);
    delete object;
}

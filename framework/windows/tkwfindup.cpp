// Searches up the object chain: the next object up, the sheet object, the serving interface of a
// class id.
#include "framework/windows/tkwfindup.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknroot.h"

TKcObject* TKObjectParentForFind(TKcObject* object)
{
    if (!object) return nullptr;
    if (auto* set = TKCastTo<TKcObject>(object, kTKcDSetId)) return set;
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return root ? root->owner : nullptr;
}

TKcObject* TKFindSheetObjectUp(TKcObject* object)
{
    while (object) {
        // The object behind the part that answers (the part itself is no object).
        if (object->CastTo(kSHTraitViewOptions)) return object;
        TKcObject* up = TKObjectParentForFind(object);
        if (up == object) break;
        object = up;
    }
    return nullptr;
}

TKcMemberIface* TKFindClassObjectIn(TKcObject* scopeOrObject, uint32_t classId, TKcObject** serving,
                                    TKcObject** document)
{
    intptr_t code = reinterpret_cast<intptr_t>(scopeOrObject);
    if (code >= -3 && code <= 0)
        return TKFindCommandTarget(uint32_t(code), classId, serving, document, nullptr);
    return TKFindCommandTarget(252, classId, serving, document, scopeOrObject);
}

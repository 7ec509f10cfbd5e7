// Finding the object that serves a command: from the scope's object through its document,
// the application's command routing and the owners above it.
#include "framework/kernel/tkdispatch_internal.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tknroot.h"

namespace {

TKcObject* DocumentOf(TKcObject* object)
{
    TKcNRoot* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return root ? root->GetContainer() : nullptr;
}

}  // namespace

TKcMemberIface* TKFindCommandTarget(uint32_t scope, uint32_t id, TKcObject** serving, TKcObject** document,
                                    TKcObject* start)
{
    const TKDispatchServices& hooks = TKDispatchHooks();
    TKcObject* base = hooks.scopeRoot ? hooks.scopeRoot(scope, start) : nullptr;
    if (!base) base = start;
    TKcObject* app = hooks.application ? hooks.application() : nullptr;
    auto tryObject = [&](TKcObject* candidate) -> TKcMemberIface* {
        TKcMemberIface* iface = candidate ? TKServingIface(candidate, id) : nullptr;
        if (iface) {
            if (serving) *serving = candidate;
            if (document) *document = DocumentOf(candidate);
        }
        return iface;
    };
    if (TKcMemberIface* iface = tryObject(base)) return iface;
    if (TKcMemberIface* iface = tryObject(DocumentOf(base))) return iface;
    if (app && app->QueryIface(kTKIfaceCommandRouting))
        if (TKcMemberIface* iface = tryObject(app)) return iface;
    // Up the owners, one document after another.
    for (TKcNRoot* root = TKCastTo<TKcNRoot>(base, kTKcNRootId); root && root->owner; root = root->owner) {
        if (TKcMemberIface* iface = tryObject(root->owner)) return iface;
        if (TKcMemberIface* iface = tryObject(DocumentOf(root->owner))) return iface;
    }
    if (serving) *serving = nullptr;
    if (document) *document = nullptr;
    return nullptr;
}

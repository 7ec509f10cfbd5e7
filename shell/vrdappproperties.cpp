// The properties of the application interface (0x01006000): the collections and objects it
// hands to scripts, made on first use and kept by the application.
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"
#include "shell/vrdscriptobjects.h"

#include "framework/kernel/tkerror.h"

namespace {

enum : uint32_t {
    kDocuments = 0x01006003,
    kWindows = 0x01006004,
};

void SetObject(TKValue* value, TKcObject* object, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(object), type);
    value->flags = 0;
}

}  // namespace

void VRDAppIfaceProperties(VRDcAppl* app, TKMemberCall& call)
{
    if (call.reason != kTKCallGet) return;
    switch (call.id) {
    case kDocuments:
        SetObject(call.value, VRDAppGetFileIndex(app), kTKValObject);
        break;
    case kWindows:
        if (!app->windows) app->windows = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcAppWindows(app, 0);
        SetObject(call.value, app->windows, kTKValReference);
        break;
    default:
        break;
    }
}

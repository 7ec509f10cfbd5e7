// The property-panel callback: requests to the client's operations inside an error frame with
// an undo savepoint, the panel's key, the panel record's release for another object, and the
// answers after an error.
#include "shell/vrdpanelclient.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"

#include <cstring>

namespace {

// After the selection of request 1 the focus goes back to the active document window.
void FocusActiveChild()
{
    TKcWindow* child = TKGetActiveChild();
    if (child && child->nativeWindow && !(child->style & kTKStyleLightweight) &&
        !(child->style & kTKStyleDisabled))
        TKSetWindowFocus(child);
}

// Request 18: the panel record lets go of the object it was made active for.
void ReleaseRecord(void* object)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    if (!manager || !manager->active || manager->activeFor == object) return;
    manager->active = 0;
    TKViewSetPanelState(manager->cachedView, 0);
}

uintptr_t Carry(TKcDialogIface* c, uint32_t request, void* data)
{
    switch (request) {
    case 1:
        if (c) {
            if (data) c->PanelRequest1(data);
            c->PanelRequest1Done(1);
        }
        FocusActiveChild();
        return 1;
    case 3:
        if (data) std::memcpy(data, kVRDPanelKey, sizeof kVRDPanelKey);
        return 1;
    case 13:
        return c ? c->PanelRequest13(data) : 1;
    case 14:
        return c ? c->PanelRequest14(data) : 1;
    case 18:
        ReleaseRecord(data);
        return 1;
    default:
        break;
    }
    if (!c) return 1;
    switch (request) {
    case 2:
        c->PanelRequest2(data ? *static_cast<const uint32_t*>(data) : 0);
        break;
    case 4:
        c->PanelRequest4(data);
        break;
    case 5:
        c->PanelRequest5(data);
        break;
    case 6:
        c->PanelRequest6(data);
        break;
    case 7:
        c->PanelRequest7(data);
        break;
    case 9:
        c->PanelRequest9(data);
        break;
    case 10:
        c->PanelRequest1(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(data) & 0xFFFF));
        c->PanelRequest10(data);
        break;
    case 16:
        c->PanelRequest16(data);
        break;
    case 17:
        c->PanelRequest17(data);
        break;
    case 19:
        c->PanelRequest19(data);
        break;
    case 20:
        c->PanelRequest20(data);
        break;
    default:
        break;  // 8, 11, 12, 15 and unknown requests do nothing
    }
    return 1;
}

}  // namespace

uintptr_t VRDPanelCallback(TKcDialogIface* client, uint32_t request, void* data)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    TKcDialogIface* c = manager && manager->client ? manager->client : client;
    uintptr_t answer = 1;
    const TKCaught failed = TKCatch([&] {
        TKUndoSavepoint();
        answer = Carry(c, request, data);
    });
    if (!failed) return answer;
    if (request == 5 && data) static_cast<TKDlgItemRequest*>(data)->SetState(kVRDPanelFailedStatus);
    if (request == 9 && data) *static_cast<uint32_t*>(data) = kVRDPanelFailedStatus;
    return request == 7 ? 0 : 1;
}

// Notices about an object to the application's hub.
#include "shell/vrdobjectnotice.h"

#include "framework/kernel/tkappl.h"

void VRDNotifyObjectChanged(TKcObject* object, uint32_t notice)
{
    if (TKcAppl* app = TKGetApp()) app->PostNotice(notice, reinterpret_cast<uintptr_t>(object));
}

void VRDPostObjectNotice(TKcObject* object) { VRDNotifyObjectChanged(object, kVRDNoticeObjectMade); }

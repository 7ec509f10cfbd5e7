// Notices about an object to the application's hub.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TKcObject;

// The object with the notice through the application's hub (nothing without an application).
void VRDNotifyObjectChanged(TKcObject* object, uint32_t notice);
// The object with kVRDNoticeObjectMade, once it has been constructed.
void VRDPostObjectNotice(TKcObject* object);

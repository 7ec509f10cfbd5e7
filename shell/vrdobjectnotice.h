// Notices about an object to the application's hub.
#pragma once

#include <cstdint>

class TKcObject;

inline constexpr uint32_t kVRDNoticeObjectChanged = 0x06000005;
inline constexpr uint32_t kVRDNoticeObjectMade = 0x06000003;

// The object with the notice through the application's hub (nothing without an application).
void VRDNotifyObjectChanged(TKcObject* object, uint32_t notice);
// The object with kVRDNoticeObjectMade, once it has been constructed.
void VRDPostObjectNotice(TKcObject* object);

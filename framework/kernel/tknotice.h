// The notice hub of the application: where notices (their codes in the id registry) reach
// the listeners of the whole application.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TKcLinkIface;
class TKcListenIface;
class TKLinkRecord;

// The application-wide notice hub: the registered one (the application object's link
// part), else the kernel's own. Never null.
TKcLinkIface* TKNoticeHub();
void TKSetNoticeHub(TKcLinkIface* hub);  // null returns to the kernel's own hub
// Registers the listener with the hub for the code (allocation mode 0); owned by the hub.
TKLinkRecord* TKAppListen(TKcListenIface* listener, uint32_t code);
void TKAppUnlisten(TKcListenIface* listener, uint32_t code);
// Posts TKNoticePropertyChanged through the hub while property notices are open (see the gate).
void VRDNotifyPropertyChanged(uint32_t propertyId);
// Whether property notices are open: the window framework registers the test of its
// first view's counter; without it they are closed.
void TKSetPropertyNoticeGate(bool (*open)());

// Edit > Cut, Copy and Paste of the desktop's menu: their commands reach the selection of the
// window they are used in, and their items are available only when they can act there.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class VRDcAppl;

// Cut and Copy available while a command of the clipboard trait finds a target, Paste while it
// does and the clipboard holds text (what every copy carries and every clipboard part takes);
// grayed otherwise. Not undoable: the states follow the selection, not the document.
void VRDUpdateEditItems(VRDcAppl* app);
// The menu-state hook of the window layer: VRDUpdateEditItems and the reservation items
// (VRDUpdateReservationItems) on the application.
void VRDMenuStateHook();

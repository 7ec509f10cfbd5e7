// The cell engine as the core layer of the application: the start-up that bootstrap runs
// through the shell (the engine's registrations with the scheduler, the application's frames
// and the system's international settings, then the one engine start-up) and the number
// texts that the kernel's value conversions use.
#pragma once

#include "shell/base/vrdlayer.h"

// The table the main library hands to VRDSetCoreLayer; static, never null.
const VRDCoreLayer* CECoreLayer();

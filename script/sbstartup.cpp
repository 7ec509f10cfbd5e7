// The start-up of the scripting.
#include "script/sbstartup.h"

#include "script/sbrangeobjects.h"
#include "script/sbtool.h"
#include "script/vhandle.h"
#include "shell/vrdservices.h"

// Registers the member table, then the range hooks and the handle target; shutdown withdraws them
// in reverse, the member table last.
void SBStartup()
{
    SBRegisterMembers();
    SHSetSubObjectHooks(SBRangeObjectHooks());
    VRDSetHandleTarget(VHHandleTarget);
}

void SBShutdown()
{
    VRDSetHandleTarget(nullptr);
    SHSetSubObjectHooks(nullptr);
    SBUnregisterMembers();
}

// The start-up of the scripting.
#include "script/sbstartup.h"

#include "script/sbrangeobjects.h"
#include "script/sbtool.h"

void SBStartup()
{
    SBRegisterMembers();
    SHSetSubObjectHooks(SBRangeObjectHooks());
}

void SBShutdown()
{
    SHSetSubObjectHooks(nullptr);
    SBUnregisterMembers();
}

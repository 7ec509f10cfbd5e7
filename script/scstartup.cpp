// What the scripts' tasks lend the shell at start-up.
#include "script/scstartup.h"

#include "script/sctask.h"
#include "shell/vrdservices.h"

void SCStartup() { VRDSetScriptEventQueue(SCRunEventQueue); }

void SCShutdown()
{
    VRDSetScriptEventQueue(nullptr);
    SCFreeGlobalLists();
}

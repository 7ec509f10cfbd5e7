// What the scripts' tasks lend the shell at start-up.
#include "script/scstartup.h"

#include "script/idemodule.h"
#include "script/sctask.h"
#include "shell/vrdservices.h"

void SCStartup()
{
    VRDSetScriptEventQueue(SCRunApplicationQueue);
    IDERegisterMembers();
}

void SCShutdown()
{
    VRDSetScriptEventQueue(nullptr);
    IDEWithdrawMembers();
    SCFreeGlobalLists();
}

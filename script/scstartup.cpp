// What the scripts' tasks lend the shell at start-up.
#include "script/scstartup.h"

#include "script/idemodule.h"
#include "script/sctask.h"
#include "script/scuserfn.h"
#include "shell/vrdservices.h"

void SCStartup()
{
    VRDSetScriptEventQueue(SCRunApplicationQueue);
    IDERegisterMembers();
    SCLendUserFunctions(true);
}

void SCShutdown()
{
    VRDSetScriptEventQueue(nullptr);
    IDEWithdrawMembers();
    SCLendUserFunctions(false);
    SCFreeGlobalLists();
}

// A procedure of a module renamed or removed in the editor: what was known of it by name (the
// user functions' entries and its global sub) follows.
#include "script/idecallback.h"

#include "script/ideglobalsubs.h"
#include "script/idemodule.h"
#include "script/scuserfn.h"
#include "script/wkvitool.h"

#include <cstring>
#include <string>

void IDEProcedureChanged(IDEcMViewDSet* module, const IDEProcedureChange* change)
{
    if (module->tool && module->tool->userFunctions) module->tool->userFunctions->ForgetDocument(module);
    if (!change || !change->procedure) return;
    // The texts are the engine's: read within their fields only.
    const std::string name(change->procedure->name, strnlen(change->procedure->name, kIDEProcedureNameBytes));
    const bool keeps = change->kind == kIDEProcedureDropped && change->other == 0 && change->word == 1;
    if (change->kind == kIDEProcedureRemoved || (change->kind == kIDEProcedureDropped && !keeps)) {
        IDEGlobalSubsRemove(module, name.c_str(), 0);
    } else if (change->kind == kIDEProcedureRenamed) {
        IDEGlobalSub* sub = IDEGlobalSubFind(module, name.c_str());
        const size_t length = strnlen(change->newName, kIDEProcedureNameBytes);
        // A name the record cannot hold leaves the sub as it is.
        if (!sub || length == 0 || length >= sizeof sub->procedure) return;
        std::memcpy(sub->procedure, change->newName, length);
        sub->procedure[length] = 0;
        if (!sub->prompt[0] && sub->menuPresent) IDEMenuUpdateItem(sub, sub->menuText, sub->prompt);
    }
}

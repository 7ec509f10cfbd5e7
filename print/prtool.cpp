// The PRINT tool object and its class factory.
#include "print/prtool.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknew.h"
#include "print/prmembers.h"
#include "print/prmgmt.h"
#include "print/prpreview.h"
#include "print/prpreviewcommand.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"

// Ties the print tool's member tables to the tool's lifetime and makes print objects by class id.
// The constructor registers the tables and the destructor takes them back, so ids are served only
// in between. PRINTToolCt creates the tool, and CreateObject then builds the objects on request.
PRcPrintTool::PRcPrintTool(uint32_t module) : TKcTool(module, kTKModeBase)
{
    classTag = "PRTl";
    PRRegisterMembers();
    TKConstructed(this, 0);
}

PRcPrintTool::~PRcPrintTool() { PRUnregisterMembers(); }

void PRcPrintTool::Initialise() { TKToolShareMenus(this); }

TKcObject* PRcPrintTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    TKcNRoot* named = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    switch (classId) {
    case kPRcMgmtDSetId: {
        auto* manager = new (kTKAllocTracked, kTKGeneralPool) PRcMgmtDSet(this, named, mode);
        // The manager keeps a plain pointer back to the tool that made it.
        manager->tool = this;
        return manager;
    }
    case kPRcSetObjId:
        return new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(this, named, mode);
    case kPRcSetMgmtId:
        return new (kTKAllocTracked, kTKGeneralPool) PRcSetMgmt(this, named, mode);
    case kPRcMViewDSetId:
        return new (kTKAllocTracked, kTKGeneralPool) PRcMViewDSet(this, named, mode);
    case kPRcViewDSetId:
        // View data is made only for an owner that casts to TKcNRoot; otherwise the answer is
        // null.
        return named ? new (kTKAllocTracked, kTKGeneralPool) PRcViewDSet(named, mode) : nullptr;
    case kPRcSetNameIndexId:
        return new (kTKAllocTracked, kTKGeneralPool) PRcSetNameIndex(named, mode);
    default:
        return nullptr;
    }
}

TKcTool* PRINTToolCt(uint32_t module)
{
    TKcTool* tool = nullptr;
    // The pointer is assigned only after construction succeeds, so a caught failure returns null.
    TKCatch([&] { tool = new (kTKAllocTracked, kTKGeneralPool) PRcPrintTool(module); });
    return tool;
}

// The PREFS tool and its class factory.
#include "shell/vrdprefstool.h"

#include "shell/vrddeskprefs.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdzintlabel.h"

#include "framework/kernel/tkmemory.h"

// Makes the tool and the preference objects it serves. PREFSToolCt allocates the tool, and the
// tool's CreateObject hands each request unchanged to PREFSToolCreateObject, which picks the class
// by id.
PREFcTool::PREFcTool(uint32_t codeModule) : TKcTool(codeModule, kTKModeBase)
{
    classTag = "PTol";
    TKConstructed(this, kTKAllocTracked);
}

TKcObject* PREFcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                                   uint16_t mode)
{
    return PREFSToolCreateObject(classId, owner, attachObject, mode);
}

TKcTool* PREFSToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) PREFcTool(module); }

TKcObject* PREFSToolCreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    // Only the file preferences and the label object take this scope; the desktop preferences are
    // made without an owner, and the attach object is used for none of them.
    auto* scope = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    if (classId == kPREFcDeskPrefsId) return new (TKAllocType(mode), kTKGeneralPool) PREFcDeskPrefs(mode);
    if (classId == kPREFcFilePrefsId)
        return new (TKAllocType(mode), kTKGeneralPool) PREFcFilePrefs(scope, mode);
    if (classId == kPREFcZintLabelId)
        return new (TKAllocType(mode), kTKGeneralPool) PREFcZintLabel(scope, mode);
    return nullptr;
}

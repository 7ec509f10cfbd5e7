// The mail-routing tool: its entry, its factory, its check task and its end.
#include "mail/mltool.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"
#include "mail/mlapp.h"
#include "mail/mlroute.h"
#include "shell/base/vrdappmode.h"

// Runs the periodic mail check, and creates and ends the tool with its objects. The task and the
// tool point at each other: the constructor enters the task in the tool and the destructor clears
// that entry, so the task may end itself or be ended by the tool. Until the tool is registered, a
// run tries to load, bind and register; after that it asks for waiting mail and switches the
// indicator.
MailCheckTask::MailCheckTask(MailTool* owner)
    : TKcTask("Check-Mail", nullptr, 253, kMLCheckFirstPeriod, 0x801, 0), tool(owner)
{
    tool->checkTask = this;
}

MailCheckTask::~MailCheckTask() { tool->checkTask = nullptr; }

TKcObject* MailCheckTask::GetNamedObject() { return nullptr; }

void MailCheckTask::Run()
{
    if (tool->failed) return;
    TKTaskActivate(this);
    if (!tool->registered) {
        TKTaskSetPriority(this, kMLCheckPriority);
        TKTaskSetPeriod(this, kMLCheckPeriod);
        TKcWindow* child = TKGetActiveChild();
        HWND window = child ? child->nativeWindow : 0;
        // Registration needs a window handle; without one this run ends, and the next comes after
        // the longer period set above.
        if (!window) return;
        // Without a provider the check stays quiet: a later run tries again.
        if (!tool->LoadProvider() || !tool->BindProvider()) return;
        uint16_t status = 0;
        TKCaught caught =
            TKCatch([&] { status = tool->RegisterWithFallback(&tool->providerHandle, window); });
        if (caught) {
            // No language was accepted: that was reported once; the background check ends
            // here, and a send still tries again.
            TKTaskDestroy(this);
            return;
        }
        if (status != 0) {
            // Unlike the raised case, this marks the tool failed, so a later send reports status 2
            // instead of registering again.
            tool->failed = 1;
            TKTaskDestroy(this);
            return;
        }
        tool->registered = 1;
        tool->failed = 0;
        tool->userRecord = TKMemAlloc(kTKGeneralPool, kMLUserRecordBytes, kTKMemZeroFill, 0);
    }
    // Only the low 16 bits of the answer count.
    if (tool->entries.mailCheck(tool->providerHandle) & 0xFFFF) {
        TKAppSetMode(kMLMailWaitingMode, true);
        tool->mailWaitingShown = 1;
    } else if (tool->mailWaitingShown) {
        TKAppSetMode(kMLMailWaitingMode, false);
        tool->mailWaitingShown = 0;
    }
}

MailTool::MailTool(uint32_t module) : TKcTool(module, 0) { MLRegisterMembers(); }

MailTool::~MailTool()
{
    MLWithdrawMembers();
    // Logout and Unregister call into the provider, so both come before its module is freed.
    if (checkTask) TKTaskDestroy(checkTask);
    if (loggedIn) Logout();
    if (registered) {
        Unregister();
        TKMemFree(userRecord);
    }
    // A module that was loaded but never registered is freed too.
    if (providerModule) VKMFreeComponentLibrary(nullptr, providerModule);
    TKMemFree(sendResult);
}

TKcObject* MailTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    auto* scope = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    if (classId == kMailcDSetId) return new (kTKAllocTracked, kTKGeneralPool) MailcDSet(this, scope, mode);
    if (classId == kMlApcDSetId) return new (kTKAllocTracked, kTKGeneralPool) MlApcDSet(this, scope, mode);
    return nullptr;
}

// The pointer is not lost: the task's constructor stores it in checkTask.
void MailTool::Initialise() { new (kTKAllocTracked, kTKGeneralPool) MailCheckTask(this); }

TKcTool* CORVEXToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) MailTool(module); }

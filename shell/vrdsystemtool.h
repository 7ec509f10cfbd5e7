// The SYSTEM tool (group 19: classes 0x014E...., traits 0x014C....): its entry, its class
// factory of the system object, the application options, the dialog manager and the debugging
// object, and the member table of their traits. The dialog manager runs a dialog by its id, or
// from the open-dialog command, through the dialog factory that the main library registers.
#pragma once

#include "framework/ids/ids.h"
#include "shell/vrdapploptions.h"
#include "shell/vrddebugobject.h"
#include "shell/vrdsystem.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <functional>

class TKcWindow;
class UIMScDialog;

inline constexpr uint32_t kSYSTEMToolGroup = 19;
// The dialog manager's command part and its open-dialog command (dialog id, owner, flags,
// three more, the result).
inline constexpr uint32_t kDLGKeep = 0xFFFFFFFF;  // a context value the dialog keeps

class SYSTEMcTool : public TKcTool {
public:
    explicit SYSTEMcTool(uint32_t module);
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;  // SYSTEMToolCreateObject
};

// The tool over its module, allocated with the plain type 0 in the general pool.
TKcTool* SYSTEMToolCt(uint32_t module);
// The class factory: one of the four classes made with the allocation type mode in the general
// pool, or null for another id.
TKcObject* SYSTEMToolCreateObject(TKcTool* tool, TKClassId classId, TKcObject* owner, uint16_t mode);

// Runs the function with the %System part of a system object made for the call (the part keeps
// nothing between calls); false when none could be made.
bool SYSTEMWithSystemPart(const std::function<void(VRDSystemIface* part)>& use);

// The member table of %ApplOptions, %System and %Debug (class indexes 1 to 3 of group 19).
void SYSTEMRegisterMembers();
void SYSTEMWithdrawMembers();

// What makes a dialog of an id, for its parent and owner; null for an id it does not make.
using DLGDialogFactory = UIMScDialog* (*)(uint32_t dialogId, TKcWindow* parent, TKcObject* owner,
                                          uintptr_t procedure, uint16_t mode);
// Registered by the main library at start-up (null: none).
void DLGSetDialogFactory(DLGDialogFactory factory);

// The dialog manager: a data set with its command part.
class DLGcMgr : public TKcDSet {
public:
    DLGcMgr(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    // The command part for 0x01006C00, then the data set's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kDLGcMgrId; }
    // Makes the dialog of the id for the active frame, gives it the help text and the two
    // context values (kDLGKeep leaves one), runs it modally and deletes it unless it ended
    // itself; its end code. Without a factory or a dialog of the id: kTKErrNotSupported.
    virtual uint16_t RunDialog(uint32_t dialogId, TKcObject* owner, const char* helpText, uint32_t initial,
                               uint32_t focus);

    // The command part: the open-dialog command, its result the dialog's end code.
    class Commands : public TKcMemberIface {
    public:
        explicit Commands(DLGcMgr* manager) : owner(manager) {}
        void Invoke(TKMemberCall& call) override;
        DLGcMgr* owner;
    };
    Commands commands{this};

    // Its dialog-creation part: the system handle of the application view whose view data a
    // cell holds, the window a dialog is made over; 0 when the cell holds none.
    class Creation {
    public:
        virtual HWND ViewHandle(const TKPtrCell* cell);
        virtual ~Creation() = default;
    };
    Creation creation;
};

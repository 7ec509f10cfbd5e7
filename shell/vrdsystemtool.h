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

class TKPopupOwnerLink;
class TKcPtrArrayBase;
class TKcWindow;
class UIMScDialog;
class UIMScPopup;

inline constexpr uint32_t kSYSTEMToolGroup = 19;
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

// DLGCreateDialog: the dialog of an id for its owner window (null: the active child) over its
// context (null: the one its template search settles on), with the caller's extra argument;
// hasClass is 1 when a dialog class serves the id, 0 for a plain dialog. Null when the
// allocation failed; a missing template is reported and raised.
using DLGDialogFactory = UIMScDialog* (*)(TKcWindow* owner, uint32_t dialogId, TKcObject* context,
                                          uintptr_t extra, uint32_t* hasClass);
// Registered by the main library at start-up (null: none).
void DLGSetDialogFactory(DLGDialogFactory factory);
// The popup panel of an id for its owner window over its context beside the rectangle (screen
// points, left, top, right, bottom), placed as the value says, held by the host while it lives;
// registered, not yet shown. A missing template is reported and raised.
using DLGPopupFactory = UIMScPopup* (*)(TKcWindow* owner, uint32_t dialogId, TKcObject* context,
                                        const int32_t rect[4], uint32_t value, TKPopupOwnerLink* host);
void DLGSetPopupFactory(DLGPopupFactory factory);

// What wants to know while a modal dialog is up (found from the active view up): told 1 as a
// dialog comes up and 0 as it goes, also when its run raises.
class VRDDialogWatch {
public:
    virtual void DialogUp(uint32_t on) = 0;
    virtual void DialogDown(uint32_t off) = 0;

protected:
    ~VRDDialogWatch() = default;
};

inline constexpr uint32_t kDLGFrameOwnPanel = 11008;  // shown by the owner's frame, no dialog object
inline constexpr int32_t kDLGPlaceDefault = -1;  // a left or top the dialog chooses itself

// The dialog manager: a data set with its dialog-manager part (the DlgMgr commands).
class DLGcMgr : public TKcDSet {
public:
    DLGcMgr(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~DLGcMgr() override;  // deletes the lists it holds
    // The dialog-manager part for 0x01006C00, then the data set's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kDLGcMgrId; }
    // The modal run: the dialog made by the factory with the extra argument, given its text,
    // left and top (null and kDLGPlaceDefault keep its own), run until it ends inside the
    // dialog watch's bracket; its 16-bit end code into endCode. A plain dialog runs once with
    // the end code -1; a dialog of a class runs again while it neither ends itself nor accepts
    // its end code (CanEnd). 11008 makes no dialog: the property panel shows for the frame's
    // selection and endCode stays. Without a factory: kTKErrNotSupported.
    virtual void RunDialog(uint32_t dialogId, TKcWindow* owner, TKcObject* context, uintptr_t extra,
                           const char* text, int32_t left, int32_t top, uint16_t* endCode);
    // "ShowDialog": the modal run with the factory's extra value, without text or place; -1
    // when the run sets no code.
    uint16_t ShowDialog(uint32_t dialogId, TKcWindow* owner, TKcObject* context, uintptr_t extra = 0);
    // "LaunchModelessDialog": made, given text and place, shown; null when it could not be made.
    UIMScDialog* LaunchModeless(uint32_t dialogId, TKcWindow* owner, TKcObject* context, const char* text,
                                int32_t left, int32_t top);
    // "ShowPopupPanel": the popup made by the popup factory for the owner (null: the focus
    // window) over the context (null: the active view), shown. Without a factory:
    // kTKErrNotSupported.
    void ShowPopupPanel(uint32_t dialogId, TKcWindow* owner, TKcObject* context, const int32_t rect[4],
                        uint32_t value, TKPopupOwnerLink* host);

    // The DlgMgr commands (0x01006D00 to 0x01006D03), their result in the record after the
    // last argument (a popup's rectangle comes as a record of four numbers, its host as an
    // object answering kTKIfacePopupHost); and its two list properties: read as a
    // list the manager keeps (the value does not own it), set by deleting the list held and
    // taking the value's own.
    class Commands : public TKcMemberIface {
    public:
        explicit Commands(DLGcMgr* manager) : owner(manager) {}
        void Invoke(TKMemberCall& call) override;
        DLGcMgr* owner;
    };
    Commands commands{this};
    TKcPtrArrayBase* lists[2] = {};  // kTKPropDialogList and kTKPropDialogList2, the manager's

    // Its dialog-creation part: the system handle of the application view whose view data a
    // cell holds, the window a dialog is made over; 0 when the cell holds none.
    class Creation {
    public:
        virtual HWND ViewHandle(const TKPtrCell* cell);
        virtual ~Creation() = default;
    };
    Creation creation;
};

// The frame manager (TKcFrameMgr): which view is active, which view and text the next
// command targets, the modal state and its saved target, the deferred updates ("UpdateChTable"
// and "ResetChTable"), the multiple selection of the frame, and the application's matching
// operations: pending mode, update pending, the global modal counter and the handler lists.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class TKcAppl;
class TKcFrameMgr;
class TKcMViewDSet;
class TKcNRoot;
class TKcViewIface;
class TKcViewSetMemberPart;

// Bits of the state flags.
enum : uint32_t {
    kTKFrameModeOn = 0x1,  // the active object is a view set of the frame's selection
    kTKFrameBuilt = 0x2,
    kTKFrameModal = 0x4,
    kTKFrameModalFlags = 0x1F0,  // the modal request's flags
    kTKFrameModalKeep = 0x10,  // EndModal with keep leaves the object active
    kTKFrameModalQuery = 0x40,  // the active object must answer the modal word
};
// Bits of the pending flags.
enum : uint32_t { kTKFrameUpdatePending = 0x1, kTKFrameResetPending = 0x2, kTKFrameOleArranged = 0x4 };

// The worksheet view interface that ends a pending mode of the active worksheet view.
class TKcSheetViewModes {
public:
    virtual void EndMode(uint32_t a, uint32_t b) = 0;

protected:
    ~TKcSheetViewModes() = default;
};

// The two embedded tasks: queued on demand, never deleted.
class TKcFrameUpdateTask : public TKcTask {
public:
    TKcFrameUpdateTask(TKcFrameMgr* manager, const char* name);
    void Run() override;  // the update pass (TKUpdateTaskRun) or the reset (its own run)
    TKcFrameMgr* manager;
};

class TKcFrameMgr : public TKcBasicObject, public TKcLinkIface, public TKcListenIface {
public:
    // Listens to the application's hub for 0x6000003 (an undoable step opened).
    TKcFrameMgr(TKcAppl* app, uint16_t mode);
    ~TKcFrameMgr() override;

    void* CastTo(TKClassId id) override;  // the link and listening parts, 0
    TKcObject* GetNamedObject() override { return this; }
    // 0x6000001/0x6000002: a held object went (it leaves the selection); 0x6000003: the
    // reset record of the active object goes into the undo log. Always 0.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    TKcAppl* app;
    TKcObject* modalOwner = nullptr;
    TKPtrCell activeObject;  // watched by the listening part
    TKPtrCell currentText;
    uint32_t modalWord = 0;
    uint32_t state = kTKFrameBuilt;
    uint32_t pending = 0;
    TKPtrCell savedObject;
    TKPtrCell savedText;
    uint32_t savedState = 0;
    uint32_t savedWord = 0;
    TKcViewIface* target = nullptr;
    TKcObject* targetText = nullptr;
    uintptr_t busy = 0;  // non-zero: the target must not change
    TKcViewIface* activeView = nullptr;  // the active object's view interface
    TKcViewSetMemberPart* members = nullptr;  // the selection's members in frame mode
    TKcFrameUpdateTask updateTask{this, "UpdateChTable"};
    TKPtrCell lastObject;  // watched: the object left active by the previous pass
    TKcViewIface* lastView = nullptr;
    uint32_t lastWord = 0;
    TKPtrCell shownOwner;  // the named object whose menu owner the frames show
    TKcFrameUpdateTask resetTask{this, "ResetChTable"};
    TKPtrCell resetObject;
    uintptr_t resetWord = 0;
};

// Makes the object active (null: clears the current item and answers 1); 0 when
// TKFrameMgrCanActivate refuses it.
uint32_t TKFrameMgrActivate(TKcFrameMgr* manager, TKcObject* object, TKcObject* text, uintptr_t a,
                            uintptr_t flag);
// 1 when the object has a selectable view interface and, while a modal word is set,
// answers it.
uint32_t TKFrameMgrCanActivate(TKcFrameMgr* manager, TKcObject* object);
// Joins the object to the frame's selection (a view set made on the first extension).
uint32_t TKFrameMgrExtend(TKcFrameMgr* manager, TKcObject* object, uintptr_t a);
// Puts the new object where the old one is in the selection.
uint32_t TKFrameMgrReplace(TKcFrameMgr* manager, TKcObject* oldObject, TKcObject* newObject, uintptr_t a);
// Takes the object out of the selection.
void TKFrameMgrDeselect(TKcFrameMgr* manager, TKcObject* object, uintptr_t a);
// The active object is being deleted: the selection forgets it without asking it anything.
void TKFrameMgrForgetActive(TKcFrameMgr* manager);
// An owner is going (a document closing): the manager lets go of what it holds that is the
// owner or lies below it (the active object as TKFrameMgrForgetActive, the object left active
// by the last update, the saved and the reset object), so that nothing of it outlives it here.
void TKFrameMgrForgetBelow(TKcFrameMgr* manager, TKcNRoot* owner);
// Deactivates the active object and empties the selection.
void TKClearCurrentItem(TKcFrameMgr* manager, uintptr_t a, uintptr_t b);
// The active view's interface, or null.
TKcViewIface* TKFrameGetActiveView(TKcFrameMgr* manager);
// Posts a selection event about the object through the frame manager's link part.
void TKFrameMgrPostEvent(TKcFrameMgr* manager, uint32_t event, TKcObject* object);

// Target and modal state.
void TKFrameMgrSetTarget(TKcFrameMgr* manager, TKcViewIface* target, TKcObject* text);
uint32_t TKFrameMgrBeginModal(TKcFrameMgr* manager, TKcObject* owner, uint32_t word, uint32_t flags);
uint32_t TKFrameMgrEndModal(TKcFrameMgr* manager, uint32_t keep);

// Deferred updates: queued once while no modal state is flagged, cancelled with their bit.
void TKFrameMgrScheduleUpdate(TKcFrameMgr* manager);
void TKFrameMgrCancelUpdate(TKcFrameMgr* manager);
void TKFrameMgrFlushUpdate(TKcFrameMgr* manager);  // runs a pending update at once
// The update pass: the view that loses and the view that gains the activation are told, the
// frames show the new view's menu owner, and the first active view brings up OLE support.
void TKFrameMgrUpdate(TKcFrameMgr* manager);
// A reset request: the object is to be made active again by the reset task.
void TKFrameMgrRequestReset(TKcFrameMgr* manager, TKcObject* object, uintptr_t value);
void TKFrameMgrCancelReset(TKcFrameMgr* manager);

// The application's operations of the frame manager.
TKcObject* TKAppActiveObject();  // the frame manager's active object, or null
void TKAppEndPendingMode(TKcAppl* app);
// Sets or clears the update-pending flag unless a modal state is flagged (bit 31 of the
// nesting mask of the application or of the active object).
void TKAppSetUpdatePending(TKcAppl* app, uint32_t on);
// Sets or clears a mode on every frame of the owner: its view data that are application
// view data (class 0x01FE3000).
void TKSetFrameMode(TKcMViewDSet* owner, uint32_t mode, bool on);
// The global modal counter: 0 raises it, 1 lowers it (not below 0), 2 resets it; answers it.
uint32_t TKModalCount(int op);

// The application's handler lists by key.
using TKAppHandlerFn = uint32_t (*)(TKcObject* object, uintptr_t data);
// A handler is a node of its key's list (its link stands for itself) and leaves it when deleted.
class TKcAppHandler : public TKcObjNode {
public:
    TKcAppHandler(uint32_t key, TKcObject* object, TKAppHandlerFn callback, uint16_t mode);
    uint32_t key;
    TKcObject* object;
    TKAppHandlerFn callback;
};
TKcAppHandler* TKAppAddHandler(TKcAppl* app, uint32_t key, TKcObject* object, TKAppHandlerFn callback);
TKcObject* TKAppFirstHandler(TKcAppl* app, uint32_t key);  // the object of the first handler, or null
void TKAppDropHandler(TKcAppl* app, TKcAppHandler* handler);  // an emptied key goes

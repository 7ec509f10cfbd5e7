// The view interface (trait 0x01FC0A00, also interface 0x01004E00): the part of everything
// that can be the active view. It knows whether its view is active, holds the object the
// view shows (a named root, in a watched cell), activates the view through the application's
// frame manager and saves the shown object's reference with the document. As interface
// 0x01004E00 (%Selectable) it serves the selection commands by id.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewset.h"

#include <cstdint>

class TKcDialogIface;
class TKcListenerPart;
class TKcObject;
class TKcSafeObj;

inline constexpr uint16_t kTKTagViewIface = 267;

// The member interface is the part's only base, so the part's address serves as both.
class TKcViewIface : public TKcMemberIface {
public:
    TKcViewIface() = default;  // TKViewIfaceCtor: inactive, showing nothing
    virtual ~TKcViewIface();  // TKViewIfaceDtor: the cell goes
    TKcViewIface(const TKcViewIface&) = delete;
    TKcViewIface& operator=(const TKcViewIface&) = delete;

    // Deactivates the view when its object is the active view, then empties the cell undoably.
    virtual void ReleaseUndoable();
    virtual void Save(TKArchiveRecord* record);  // deep saves only: tag 267 and the reference
    virtual void Load(TKArchiveRecord* record);
    virtual void* CastTo(TKClassId id);  // this part for kTKTraitViewIface and kTKIfaceView
    virtual TKcObject* GetNamedObject() = 0;  // the carrier's
    virtual uint32_t ActivateByRecord(const uintptr_t* record);  // Activate (record[0], 1, 1)
    virtual uint32_t ActivateInFrameNow();  // ActivateInFrame (1)
    virtual void Deselect1();  // Deselect (1)
    virtual void ActiveProperty(TKValue* value, uint16_t mode);  // reading: the active flag
    virtual uint32_t IsActive();
    // Stores the flag and posts kTKNoticeViewActivated or kTKNoticeViewDeactivated.
    virtual void SetActive(uint32_t flag);
    // Mode 0x2000 empties the cell undoably first; null empties it; only named roots are kept.
    virtual void SetShownObject(TKcSafeObj* object, uint16_t mode);
    virtual TKcSafeObj* GetShownObject();
    // A new view set (class 0x01120600) made by the shown object's container, or null.
    virtual TKcObject* NewViewSet(uint16_t cleanupMode);
    virtual uint32_t Activate(TKcObject* object, uintptr_t a, uintptr_t b);  // plain activation
    virtual uint32_t ActivateInFrame(uintptr_t a);  // joins the selection of the frame
    virtual void Deselect(uintptr_t a);  // leaves the selection
    virtual uint32_t IsSelectable();  // 1
    virtual TKcListenerPart* GetMenuOwner();  // null
    // Told by the frame update pass on the view that loses and the one that gains.
    virtual void ActivationChanged(TKcObject* previous, uint32_t word, uint32_t activating);
    virtual TKcObject* Substitute();  // null: no view stands in for this one
    virtual uint32_t ShowsSame(TKcViewIface* other);  // 1 when both show the same object
    // The property panel: whether the view's object is listed in its object list (selectable
    // views are), and the pages it offers, added to the panel's dialog part (none here).
    virtual uint32_t ShowInPanel();
    virtual void FillPanel(TKcDialogIface* panel);
    // The selection commands: Select activates the view's object (the record's first word),
    // the other two join it to the selection or take it out.
    void Invoke(TKMemberCall& call) override;

    uint32_t active = 0;
    TKPtrCell shown;  // watched
};

// The view interface of an object, or null.
TKcViewIface* TKViewIfaceOf(TKcObject* object);

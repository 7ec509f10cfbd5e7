// Hosting objects: drawn objects whose content windows show, one member view (a child window)
// in each view of the sheet that shows the drawing, kept over the object's inner rectangle in
// that view's device coordinates. The hosting level (DRcHostingObject) makes every change of
// geometry also lay out those live parts and keeps them upright; the hosting frame
// (DRcHostingFrame) keeps the member views with the view each one lies in (its source), shows,
// moves, sizes, enables and discards them, and paints them into the drawing's painting.
#pragma once

#include "draw/drframed.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrarray.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawView;
class TKcWindow;

class DRcHostingObject : public DRcFramedObject {
public:
    // Live parts, filled, hit inside, members active; not active in place.
    DRcHostingObject(TKClassId kind, const DRRect& inner, uint16_t mode);

    DRcDrawObject* Clone() const override;  // null: hosting objects are copied through the stream
    // A plain frame on the transformed bounds with its parent, marked as a tracking copy.
    DRcDrawObject* MakeGhost() override;

    // The level below's operation, then the live parts follow (RefreshParts with 0).
    void MoveTo(int32_t x, int32_t y, uint16_t zone) override;
    void SetCorner(int32_t x, int32_t y, uint16_t zone) override;
    uint32_t MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone) override;
    void Rotate(int32_t tenths) override;
    void Scale(double sx, double sy) override;
    void Offset(int32_t dx, int32_t dy) override;
    void Flip(bool horizontal, bool vertical) override;
    // The cells moved: the frame follows its anchors, then the live parts (RefreshParts with 1).
    void AnchorsMoved(uint16_t zone) override;

    // Lays the live parts out again after a change of geometry; anchors tells that the change
    // came from following the cells.
    virtual void RefreshParts(bool anchors) = 0;
    // The inner rectangle as the live parts show it: never rotated, its centre moved with the
    // transform, its size kept.
    DRRect UprightInnerRect() const;

protected:
    // Undoing what follows lays the live parts out again, after the geometry is back.
    void LogRefreshOnUndo();
    // The upright inner rectangle in the drawing bits and the named style.
    void Paint(WGLHCTX ctx) override;
    // Undoes the object's transform that the drawing set for Paint: live parts are painted
    // upright.
    void PaintUpright(WGLHCTX ctx, void (*paint)(DRcHostingObject* self, WGLHCTX ctx));
};

class DRcHostingFrame : public DRcHostingObject, public TKcListenIface {
public:
    // Edge only; two empty member arrays; the first member added when given (with the view it
    // lies in).
    DRcHostingFrame(TKClassId kind, const DRRect& inner, TKcWindow* firstMember, DRcDrawView* firstSource,
                    uint16_t mode);
    ~DRcHostingFrame() override;  // the member views go with it

    // The members leave undoably (their windows through the undo log), the listener's links
    // go, then the object's undoable delete.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // the listener part (kTKTraitListenIface); else the object's
    TKcObject* GetNamedObject() override { return this; }
    // Member views report to the listener part: forwarded to MemberNotice.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    // The object's operation, then the members are laid out with force.
    void SetDisplayable(bool on) override;
    void Show(bool on) override;
    void RefreshParts(bool anchors) override { LayoutMembers(anchors); }

    // DRHostMemberCount, DRHostMemberView, DRHostMemberSource: null outside the list.
    uint32_t MemberCount() const { return views_.Count(); }
    TKcWindow* MemberView(uint32_t index) const;
    DRcDrawView* MemberSource(uint32_t index) const;
    // DRHostAddMember: the view (a child window of source) and its source appended (undoable in
    // the object's zone); the listener part hears the view's link part when it has one.
    void AddMember(TKcWindow* view, DRcDrawView* source);

    // --- The frame's operations (their slot order) ---
    // DRHostMemberRect: the upright inner rectangle as x, y, width, height in the device
    // coordinates of the sheet view (in drawing units without one).
    virtual WGLBBOX MemberRect(DRcDrawView* in);
    // DRHostRemoveMembers: every member lying in source (every member for null) goes; its view
    // is discarded when the member filter accepts.
    virtual void RemoveMembers(DRcDrawView* source, uint16_t zone);
    // DRHostFindMember: the index of the first member in source (-1 when none or refused).
    virtual int32_t FindMember(DRcDrawView* source);
    // DRHostLayoutMembers: in a drawing that is not busy, when the geometry changed or force is
    // set, each member shown or hidden with the frame, moved and sized over its rectangle.
    virtual void LayoutMembers(bool force);
    // What a member view reports; the frame itself takes no notice.
    virtual uint32_t MemberNotice(TKcLinkIface* source, uint32_t code, uintptr_t data);
    // The member view for a sheet view that shows the drawing and has none of this frame; a
    // frame of its own shows nothing.
    virtual void MakeMemberView(DRcDrawView* view);
    // Undoable (the window's undoable delete) in zone 0x2000, else deleted.
    virtual void DiscardMemberView(TKcWindow* view, uint16_t zone);
    // Whether the frame's members are used (painted, laid out, discarded): here always.
    virtual bool MemberFilter();

    // DRHostSetMembersActive: bit 15 and each member view's enable; turning off a frame that is
    // active in place deactivates it first.
    void SetMembersActive(bool on);
    // Moves the first (MoveFirstCorner) or second corner of the upright inner rectangle to the
    // point, hidden during the change.
    void MoveFirstCorner(WGLPOINT point);
    void MoveSecondCorner(WGLPOINT point);
    // The frame is no longer active in place.
    virtual void Deactivate();

protected:
    // Fill, the member of the view being painted painted into the context, edge, border; only
    // the border without a member in that view.
    void Paint(WGLHCTX ctx) override;

private:
    void LayoutMember(uint32_t index);
    TKcPtrArray views_;  // owns its member windows
    TKcPtrArray sources_;  // the sheet views they lie in, not owned
};

// DRHostPaintMember: the member window paints itself where it lies in its sheet view, when it
// is shown and not wholly outside the view.
void DRHostPaintMember(TKcWindow* member);
// Each hosting frame of the model's top collection makes its member view for a sheet view
// that begins to show the drawing, and for every such view of a frame that joins a drawing.
void DRHostAttachView(DRcDrawView* view);
void DRHostAttachFrame(DRcDrawObject* object);
// A sheet view goes: every hosting frame lets its members in that view go.
void DRHostDetachView(DRcDrawView* view);

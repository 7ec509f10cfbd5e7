// The hosting frame: its member views, one in each sheet view that shows the drawing, made,
// laid out, enabled, painted and discarded with the frame and the views.
#include "draw/drhosting.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drview.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"

#include <algorithm>
#include <vector>

namespace {

// The member arrays: ten entries, growing by four.
constexpr uint32_t kMembersCapacity = 10, kMembersMaximum = 0x7FFFFFFF, kMembersGrowth = 4;
// A member window moves and sizes without repainting at once: the drawing repaints it.
constexpr uint32_t kMemberMoveFlags = kTKMoveNoRedraw;

// Every hosting frame alive, so that a sheet view that goes takes its members with it.
std::vector<DRcHostingFrame*>& Frames()
{
    // Built on first use, so it exists when the first frame registers, even during static
    // initialisation.
    static std::vector<DRcHostingFrame*> frames;
    return frames;
}

// A lightweight member paints where the damage its view is painting lies over it, less what the
// visible lightweight windows above it cover; false when nothing is left.
bool PaintRegion(TKcWindow* member)
{
    const TKcWindow* parent = member->parent;
    if (!member->updateRegion || !parent->updateRegion) return false;
    // Starts as the member's whole bounds and is narrowed in place, so what is left stays in the
    // window's own region for the paint event that follows.
    WGLResetRgnRaw(member->updateRegion, &member->bounds, 0);
    if (!WGLCombineRgn(member->updateRegion, member->updateRegion, parent->updateRegion, 1)) return false;
    for (const TKcWindow* above = member->prevSibling; above; above = above->prevSibling) {
        if (!above->Visible() || (above->style & kTKStyleNoCover) || !above->Lightweight()) continue;
        WGLHRGN cover = WGLCreateRgnRaw(member->context, &above->bounds, 0);
        const bool left = WGLCombineRgn(member->updateRegion, member->updateRegion, cover, 4) != 0;
        // Released before the early return, so that neither path leaks it.
        WGLDestroyRgn(cover);
        if (!left) return false;
    }
    return true;
}

DRcHostingFrame* AsFrame(DRcDrawObject* object)
{
    return object && (object->flags & kDRFlagLiveParts) ? dynamic_cast<DRcHostingFrame*>(object) : nullptr;
}

}  // namespace

DRcHostingFrame::DRcHostingFrame(TKClassId kind, const DRRect& inner, TKcWindow* firstMember,
                                 DRcDrawView* firstSource, uint16_t mode)
    : DRcHostingObject(kind, inner, mode),
      views_(kMembersCapacity, kMembersMaximum, kMembersGrowth, 0, kTKArrayOwnsEntries, 0),
      // The sources are the sheet views, which the frame never owns.
      sources_(kMembersCapacity, kMembersMaximum, kMembersGrowth, 0, 0, 0)
{
    renderBits = 1;
    Frames().push_back(this);
    if (firstMember) AddMember(firstMember, firstSource);
}

DRcHostingFrame::~DRcHostingFrame()
{
    Frames().erase(std::remove(Frames().begin(), Frames().end(), this), Frames().end());
}

void DRcHostingFrame::UndoableDelete()
{
    LogRefreshOnUndo();
    // The sources are merely removed while the views are deleted, because the frame owns just the
    // views. Both go in undo mode and before the base class does its part.
    sources_.RemoveAll(kTKUndoMode);
    views_.DeleteAll(kTKUndoMode);
    ReleaseLinks();
    DRcHostingObject::UndoableDelete();
}

void* DRcHostingFrame::CastTo(TKClassId id)
{
    // The cast matters: the interface may lie at another address than the frame itself, and a void
    // pointer cannot be adjusted afterwards.
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    return DRcHostingObject::CastTo(id);
}

uint32_t DRcHostingFrame::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    return MemberNotice(source, code, data);
}

uint32_t DRcHostingFrame::MemberNotice(TKcLinkIface*, uint32_t, uintptr_t) { return 0; }

void DRcHostingFrame::SetDisplayable(bool on)
{
    DRcHostingObject::SetDisplayable(on);
    // Forced, because visibility can change without marking the geometry dirty; LayoutMember then
    // shows or hides each window.
    LayoutMembers(true);
}

void DRcHostingFrame::Show(bool on)
{
    DRcHostingObject::Show(on);
    LayoutMembers(true);
}

TKcWindow* DRcHostingFrame::MemberView(uint32_t index) const
{
    return static_cast<TKcWindow*>(views_.At(int32_t(index)));
}

DRcDrawView* DRcHostingFrame::MemberSource(uint32_t index) const
{
    return static_cast<DRcDrawView*>(sources_.At(int32_t(index)));
}

void DRcHostingFrame::AddMember(TKcWindow* view, DRcDrawView* source)
{
    // The two arrays run in parallel: the same index must name a window and the sheet view it
    // belongs to, so additions and removals go in pairs.
    views_.Append(view, UndoZone());
    sources_.Append(source, UndoZone());
    if (auto* link = static_cast<TKcLinkIface*>(view->CastTo(kTKTraitLinkIface)))
        link->AppendLink(this, 0, UndoZone());
}

WGLBBOX DRcHostingFrame::MemberRect(DRcDrawView* in)
{
    const DRRect r = UprightInnerRect();
    WGLRECT rect{r.left, r.top, r.right, r.bottom};
    if (in) {
        const WGLPOINT a = in->ToWindow({r.left, r.top}), b = in->ToWindow({r.right, r.bottom});
        // Sorted again after the conversion, so the box has no negative size if the mapping
        // reverses an axis. Without a view the box stays in drawing units.
        rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    WGLBBOX box{};
    WGLRectToBBox(&rect, &box);
    return box;
}

void DRcHostingFrame::RemoveMembers(DRcDrawView* source, uint16_t zone)
{
    // A null source matches every member. The index advances only past entries that stay, and a
    // removal restarts the search at 0, so entries that shifted down are not skipped.
    for (uint32_t i = 0; i < MemberCount();) {
        if (source && MemberSource(i) != source) {
            ++i;
            continue;
        }
        // A frame that refuses its members still lets their windows go.
        if (MemberFilter())
            DiscardMemberView(MemberView(i), zone);
        else
            DRcHostingFrame::DiscardMemberView(MemberView(i), zone);
        views_.RemoveRange(int32_t(i), 1, zone);
        sources_.RemoveRange(int32_t(i), 1, zone);
        i = 0;
    }
}

int32_t DRcHostingFrame::FindMember(DRcDrawView* source)
{
    // A frame that refuses its members reports none, and Paint then draws just the border.
    if (!MemberFilter()) return -1;
    for (uint32_t i = 0; i < MemberCount(); ++i)
        if (MemberSource(i) == source) return int32_t(i);
    return -1;
}

void DRcHostingFrame::LayoutMembers(bool force)
{
    // Without a model the dirty flag stays set, so the layout is still due once there is one.
    if (!model) return;
    if ((force || (flags & kDRFlagGeometryDirty)) && MemberFilter())
        for (uint32_t i = 0; i < MemberCount(); ++i) LayoutMember(i);
    flags &= ~kDRFlagGeometryDirty;
}

void DRcHostingFrame::LayoutMember(uint32_t index)
{
    TKcWindow* view = MemberView(index);
    if (!view) return;
    const bool shown = IsVisible();
    // Showing, moving and sizing each run only on a difference, so a window already in place is
    // not touched.
    if (view->Visible() != shown) view->Show(shown ? uint32_t(kTKShowOn) : 0u);
    const WGLBBOX box = MemberRect(MemberSource(index));
    if (view->x != box.x || view->y != box.y) view->Move(box.x, box.y, kMemberMoveFlags);
    int32_t w = 0, h = 0;
    TKWindowOuterSize(view, &w, &h);
    if (w != box.width || h != box.height) view->Resize(box.width, box.height, kMemberMoveFlags);
}

// Makes nothing here; DRHostAttachView and DRHostAttachFrame call it for each pairing of frame and
// view, and an override can add a member.
void DRcHostingFrame::MakeMemberView(DRcDrawView*) {}

void DRcHostingFrame::DiscardMemberView(TKcWindow* view, uint16_t zone)
{
    TKWindowDestroy(view, zone == kTKUndoMode ? kTKUndoMode : 0);
}

bool DRcHostingFrame::MemberFilter() { return true; }

void DRcHostingFrame::SetMembersActive(bool on)
{
    if (bool(flags & kDRFlagMembersActive) == on) return;
    if (on)
        flags |= kDRFlagMembersActive;
    else
        flags &= ~kDRFlagMembersActive;
    // The flag has been updated by now even when the frame refuses its members.
    if (!MemberFilter()) return;
    if (!on && (flags & kDRFlagActiveInPlace)) Deactivate();
    for (uint32_t i = 0; i < MemberCount(); ++i) MemberView(i)->Enable(on ? uint32_t(kTKShowOn) : 0u);
}

void DRcHostingFrame::Deactivate() { flags &= ~kDRFlagActiveInPlace; }

void DRcHostingFrame::MoveFirstCorner(WGLPOINT point)
{
    // Remembered so that a hidden frame stays hidden. The frame is hidden during the move, and the
    // closing Show lays the members out at the new place.
    const bool shown = flags & kDRFlagShown;
    Show(false);
    const DRRect inner = UprightInnerRect();
    // The point is meant for the inner rectangle while MoveTo takes the outer origin, so the
    // origin moves by the difference. With origin 100, inner left 110 and point 150 it becomes
    // 140, which puts the inner left at 150.
    MoveTo(GetOrigin().x + point.x - inner.left, GetOrigin().y + point.y - inner.top, UndoZone());
    Show(shown);
}

void DRcHostingFrame::MoveSecondCorner(WGLPOINT point)
{
    const bool shown = flags & kDRFlagShown;
    Show(false);
    const DRRect inner = UprightInnerRect();
    SetCorner(GetCorner().x + point.x - inner.right, GetCorner().y + point.y - inner.bottom, UndoZone());
    Show(shown);
}

void DRcHostingFrame::Paint(WGLHCTX ctx)
{
    // Without a member in the view being painted (printing, a document that is gone) only the
    // border shows where the frame is.
    DRcDrawView* painted = DRViewBeingPainted();
    if (!painted || painted->Model() != model || FindMember(painted) < 0) {
        PaintFrame(ctx);
        return;
    }
    PaintUpright(ctx, [](DRcHostingObject* self, WGLHCTX c) {
        // The callback captures nothing and works from self. The pass for bit 2 lies beneath the
        // member and the pass for bit 1 over it, so the order of these three steps matters.
        auto* frame = static_cast<DRcHostingFrame*>(self);
        const DRRect r = frame->UprightInnerRect();
        const WGLRECT rect{r.left, r.top, r.right, r.bottom};
        const uint16_t style = frame->GetStyleId();
        if (frame->renderBits & 2) WGLRect(c, &rect, 2, style);
        // FindMember was checked for -1 before PaintUpright, so the unsigned conversion gets a
        // valid index.
        DRHostPaintMember(frame->MemberView(uint32_t(frame->FindMember(DRViewBeingPainted()))));
        if (frame->renderBits & 1) WGLRect(c, &rect, 1, style);
    });
    PaintFrame(ctx);
}

void DRHostPaintMember(TKcWindow* member)
{
    TKcWindow* parent = member ? member->parent : nullptr;
    if (!parent || !member->Visible()) return;
    // Positions are relative to the parent. A window that just touches an edge shows nothing and
    // counts as outside, such as one at x 300 in a parent 300 wide.
    const bool outside = member->x >= parent->width || member->y >= parent->height ||
                         member->x + member->width <= 0 || member->y + member->height <= 0;
    if (outside) return;
    if (member->Lightweight() && !PaintRegion(member)) return;
    TKEventRecord paint(kTKEventPaint);
    paint.target = member;
    TKWindowDispatchEvent(member, &paint);
}

void DRHostAttachView(DRcDrawView* view)
{
    DRcDrawMViewDSet* model = view->Model();
    if (!model) return;
    for (uint32_t i = 0; i < model->Count(); ++i)
        if (DRcHostingFrame* frame = AsFrame(model->At(i))) {
            frame->MakeMemberView(view);
            // Forced, since a window just made still needs its place even when the frame's
            // geometry is not dirty.
            frame->LayoutMembers(true);
        }
}

void DRHostAttachFrame(DRcDrawObject* object)
{
    DRcHostingFrame* frame = AsFrame(object);
    if (!frame || !frame->model) return;
    // The frame travels as a void pointer, so it must be passed as a DRcHostingFrame pointer, the
    // very type the callback casts back to.
    DRForEachView(
        frame->model,
        [](DRcDrawView* view, void* f) { static_cast<DRcHostingFrame*>(f)->MakeMemberView(view); }, frame);
    frame->LayoutMembers(true);
}

void DRHostDetachView(DRcDrawView* view)
{
    // Works on a copy, so a change to the list during the loop cannot upset the iteration. The
    // view must not be null, as RemoveMembers would take that for every member.
    const std::vector<DRcHostingFrame*> frames = Frames();
    for (DRcHostingFrame* frame : frames) frame->RemoveMembers(view, 0);
}

// The docked parts of a frame's sides: side records, docking, placing and restoring parts.
#include "framework/windows/tkwframeside.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"

#include <algorithm>

namespace {

bool AlongWidth(uint32_t side) { return side == 0 || side == 2; }

int32_t& Along(uint32_t side, int32_t& x, int32_t& y) { return AlongWidth(side) ? x : y; }

int32_t OuterAlong(uint32_t side, TKcWindow* window)
{
    if (!window) return 0;
    int32_t w = 0, h = 0;
    TKWindowOuterSize(window, &w, &h);
    return AlongWidth(side) ? w : h;
}

TKcSidePart* EntryOf(TKListLink* link) { return static_cast<TKcSidePart*>(TKNodeOfLink(link)); }

// The undo record of a window's active child.
struct ActiveChildRecord {
    TKcObject* holder;
    TKcWindow* child;
};

void RestoreActiveChild(void* payload)
{
    auto* r = static_cast<ActiveChildRecord*>(payload);
    if (TKFrameLink* link = TKFrameLinkOf(r->holder)) link->SetContentObject(r->child);
}

}  // namespace

TKcSidePart::TKcSidePart(uint16_t mode) : TKcObjNode(nullptr, kTKModeBase) { TKConstructed(this, mode); }

TKcSeparator::TKcSeparator(uint32_t style, TKcWindow* parent, uint16_t id, int32_t x, int32_t y,
                           int32_t width, int32_t height, uint32_t separatorKind, uint16_t mode)
    : TKcWindow(style | kTKStyleLightweight, parent, parent, nullptr, id, x, y, width, height,
                mode | kTKModeBase),
      kind(separatorKind)
{
    classTag = "SepW";
    TKConstructed(this, mode);
}

uint32_t TKcSeparator::OnPaint(TKEventRecord*)
{
    WGLHCTX ctx = BeginPaint(nullptr);
    if (kind & kTKSeparatorLined) {
        if (kind & kTKSeparatorUpright)
            WGLLine(ctx, width / 2, 0, width / 2, height, 0, WGL_STYLE_DARK_FILL);
        else
            WGLLine(ctx, 0, height / 2, width, height / 2, 0, WGL_STYLE_DARK_FILL);
    }
    EndPaint(ctx);
    return 1;
}

TKFrameSide* TKFrameSideOf(TKcOrnamentArea* frame, uint32_t side)
{
    if (!frame || side > 3) TKThrow(kTKErrBadArgument);
    if (!frame->dockSides[side]) frame->dockSides[side] = new TKFrameSide;
    return frame->dockSides[side];
}

void TKFrameSetSideBounds(TKcOrnamentArea* frame, uint32_t side, int32_t x, int32_t y, int32_t width,
                          int32_t height)
{
    TKFrameSide* s = TKFrameSideOf(frame, side);
    s->x = x;
    s->y = y;
    s->width = width;
    s->height = height;
}

void TKFrameSidesFree(TKcOrnamentArea* frame)
{
    for (TKFrameSide*& s : frame->dockSides) {
        if (!s) continue;
        delete s->parts;
        delete s;
        s = nullptr;
    }
}

int32_t TKFramePlaceInSide(TKcOrnamentArea* frame, uint32_t side, int32_t size, uint32_t, int32_t runAlong,
                           int32_t runAcross, TKListLink* at, TKcSidePart* entry, int32_t* width,
                           int32_t* height, uint16_t undoMode)
{
    TKFrameSide* s = TKFrameSideOf(frame, side);
    s->parts->InsertBefore(&entry->link, at, undoMode);
    int32_t& along = Along(side, *width, *height);
    int32_t& across = AlongWidth(side) ? *height : *width;
    along = size != -1 ? size : std::max(0, along - runAlong);
    across = std::max(0, across - runAcross);
    return *height;
}

TKcSidePart* TKFrameAddPart(TKcOrnamentArea* frame, uint32_t side, uint32_t flags, uint32_t separatorStyle,
                            TKcWindow* window, uint16_t separatorId, int32_t size, uint16_t undoMode)
{
    TKFrameSide* s = TKFrameSideOf(frame, side);
    auto* entry = new (kTKAllocTracked, kTKGeneralPool) TKcSidePart(undoMode);
    int32_t w = s->width, h = s->height;
    int32_t ox = 0, oy = 0;
    if (!s->parts) {
        auto* list = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(undoMode);
        TKUndoSaveWord(&s->parts, undoMode);
        s->parts = list;
        list->Append(&entry->link, undoMode);
        if (size != -1) Along(side, w, h) = size;
        if (flags & kTKPartTrailing) {
            ox = s->width - w;
            oy = s->height - h;
        }
    } else {
        TKListLink* end = &s->parts->sentinel;
        TKListLink* at = end;
        int32_t run = 0;
        if (flags & kTKPartLeading) {
            for (at = s->parts->First(); at != end && (EntryOf(at)->partFlags & kTKPartLeading);
                 at = at->next)
                run += OuterAlong(side, EntryOf(at)->window);
        } else {
            for (TKListLink* l = s->parts->Last(); l != end && (EntryOf(l)->partFlags & kTKPartTrailing);
                 l = l->prev) {
                run += OuterAlong(side, EntryOf(l)->window);
                at = l;
            }
        }
        TKFramePlaceInSide(frame, side, size, flags, run, 0, at, entry, &w, &h, undoMode);
        int32_t& offset = Along(side, ox, oy);
        offset = (flags & kTKPartLeading)
                     ? run
                     : (AlongWidth(side) ? s->width : s->height) - run - Along(side, w, h);
    }
    ox += s->x;
    oy += s->y;

    if ((flags & kTKPartPlaceMask) == kTKPartNewSeparator) {
        uint32_t kind = (AlongWidth(side) ? kTKSeparatorAcross : kTKSeparatorUpright) | kTKSeparatorLined;
        window = new (kTKAllocTracked, kTKGeneralPool)
            TKcSeparator(separatorStyle, frame, separatorId, ox, oy, w, h, kind, undoMode);
    } else if ((flags & kTKPartPlaceMask) == kTKPartPlaceWindow && window) {
        int32_t px = 0, py = 0, pw = 0, ph = 0;
        TKWindowGetPosition(window, &px, &py);
        if (px != ox || py != oy) TKWindowMoveUndoable(window, ox, oy, undoMode, 0);
        window->GetSize(&pw, &ph);
        if (pw != w || ph != h) TKWindowSizeUndoable(window, w, h, undoMode, 0);
    }
    entry->window = window;
    entry->link.object = window;
    entry->partFlags = flags;

    if (flags & kTKPartGrowExtent) {
        TKUndoSaveShort(&s->extent, undoMode);
        s->extent = static_cast<uint16_t>(s->extent + (AlongWidth(side) ? w : h));
    }
    return entry;
}

void TKFrameRestorePart(const TKSavedPart* part, TKcOrnamentArea* frame, const uint16_t* layout)
{
    if (!part || !frame || part->slot > 3) TKThrow(kTKErrBadArgument);
    const TKFrameSide* s = frame->dockSides[part->slot];
    if (!s || !s->parts || s->parts->Empty()) return;
    TKcOrnamentArea* slot = TKAsOrnamentArea(EntryOf(s->parts->First())->window);
    if (!slot) return;
    uint16_t mode = TKUndoIsSuspended() ? 0 : kTKUndoMode;
    TKcWindow* window = part->window;
    for (uint32_t kind = 1; kind <= 2; ++kind)
        if (TKcWindow* p = TKFramePartFind(frame, kind, 0, 1)) p->SetOwnerObject(window, mode);
    slot->SetOwnerObject(window, mode);
    WGLBBOX box{};
    WGLRectToBBox(&part->slotRects[part->slot], &box);
    TKWindowMoveUndoable(slot, box.x, box.y, mode, kTKMoveNoRedraw);
    TKFrameSetActivePart(slot, window, mode);
    TKUndoSaveWord(&slot->style, mode);
    slot->style = (slot->style & ~0xC0u) | (layout[part->slot] & 0xC0u);
    TKWindowSetActiveChild(window, slot, mode);
    TKWindowShowUndoable(slot, 1, mode);
}

void TKWindowSetActiveChild(TKcWindow* window, TKcWindow* child, uint16_t undoMode)
{
    TKFrameLink* link = TKFrameLinkOf(window);
    if (!link) return;
    TKcWindow* old = dynamic_cast<TKcWindow*>(link->ContentObject());
    if (!child && old) {
        // The parts its frame lent the window go back to the frame.
        if (TKcOrnamentArea* frame = old->parent ? TKAsOrnamentArea(old->parent) : nullptr)
            for (uint32_t kind = 1; kind <= 2; ++kind)
                if (TKcWindow* p = TKFramePartFind(frame, kind, 0, 1); p && p->owner == window)
                    p->SetOwnerObject(frame, undoMode);
        if (TKcOrnamentArea* area = TKAsOrnamentArea(old); area && area->activePart == window)
            TKFrameSetActivePart(area, nullptr, undoMode);
    }
    if (undoMode == kTKUndoMode) {
        auto* r = static_cast<ActiveChildRecord*>(
            TKUndoAlloc(RestoreActiveChild, nullptr, sizeof(ActiveChildRecord), true));
        if (r) {
            *r = {window, old};
            TKUndoCommit();
        }
    }
    link->SetContentObject(child);
}

// The pane frame: an ornament area whose client area holds one content view, its sides'
// decoration areas and scroll bars, and the frame services that reserve, decorate and lay out
// its sides.
#include "framework/windows/tkwpaneframe.h"

#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/gfx/gfxdraw.h"

#include <algorithm>

namespace {

// How thick the docked parts of a side are.
int32_t PartsThickness(const TKcOrnamentArea* frame, uint32_t side)
{
    const TKcOrnamentArea::Side* s = frame->sides[side];
    return s && s->sideState == kTKSideShown && !s->parts.empty() ? std::max(0, s->size) : 0;
}

int32_t BoxWidth(const TKcOrnamentArea* frame, uint32_t side)
{
    return frame->boxes[side] ? frame->boxes[side]->rect.x2 : 0;
}

int32_t BoxHeight(const TKcOrnamentArea* frame, uint32_t side)
{
    return frame->boxes[side] ? frame->boxes[side]->rect.y2 : 0;
}

int32_t BarThickness(const TKcOrnamentArea* frame, uint32_t side)
{
    const auto* pane = dynamic_cast<const TKcPaneFrame*>(frame);
    return pane && (side == 1 || side == 2) ? pane->scrollThickness[side - 1] : 0;
}

// The strips the decoration areas lie in: along the right edge (side 1's area at its top)
// and along the bottom (side 2's area at its right end, side 3's at its left end), where the
// scroll bars of a pane run; side 0's area sits at the right end of the top side.
int32_t RightStrip(const TKcOrnamentArea* frame)
{
    return std::max({PartsThickness(frame, 1), BoxWidth(frame, 1), BarThickness(frame, 1)});
}

int32_t BottomStrip(const TKcOrnamentArea* frame)
{
    return std::max(
        {PartsThickness(frame, 2), BoxHeight(frame, 2), BoxHeight(frame, 3), BarThickness(frame, 2)});
}

void PlaceBoxes(TKcOrnamentArea* frame, int32_t width, int32_t height)
{
    const int32_t top = PartsThickness(frame, 0);
    const int32_t at[4][2] = {{width - BoxWidth(frame, 0), 0},
                              {width - BoxWidth(frame, 1), top},
                              {width - BoxWidth(frame, 2), height - BoxHeight(frame, 2)},
                              {0, height - BoxHeight(frame, 3)}};
    for (uint32_t side = 0; side < 4; ++side) {
        if (TKcOrnamentArea::Box* b = frame->boxes[side]) b->rect.x1 = at[side][0], b->rect.y1 = at[side][1];
    }
}

// The scroll bars keep clear of the decoration areas at their sides' ends: the vertical bar
// starts below side 1's area, the horizontal one runs between side 3's area and side 2's (or
// the vertical bar).
void PlaceScrollBars(TKcPaneFrame* frame, int32_t width, int32_t height)
{
    if (const int32_t thick = frame->scrollThickness[0]) {
        const int32_t top = PartsThickness(frame, 0) + BoxHeight(frame, 1);
        const int32_t bottom = height - BottomStrip(frame);
        frame->scrollBars[0]->Move(width - thick, top, kTKMoveNotDocked);
        frame->scrollBars[0]->Resize(thick, std::max(0, bottom - top), kTKMoveNotDocked);
    }
    if (const int32_t thick = frame->scrollThickness[1]) {
        const int32_t left = BoxWidth(frame, 3);
        const int32_t right = width - std::max(BoxWidth(frame, 2), frame->scrollThickness[0]);
        frame->scrollBars[1]->Move(left, height - thick, kTKMoveNotDocked);
        frame->scrollBars[1]->Resize(std::max(0, right - left), thick, kTKMoveNotDocked);
    }
}

}  // namespace

TKcPaneFrame::TKcPaneFrame(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow, int32_t px,
                           int32_t py, int32_t w, int32_t h, uint16_t mode)
    : TKcOrnamentArea(windowStyle, parentWindow, ownerWindow, mode | kTKModeBase)
{
    TKcWindow::Move(px, py, kTKMoveNoRedraw);
    TKcWindow::Resize(w, h, kTKMoveNoRedraw);
    TKConstructed(this, mode);
}

void TKcPaneFrame::Resize(int32_t w, int32_t h, uint32_t moveFlags)
{
    TKcOrnamentArea::Resize(w, h, moveFlags);
    TKFrameLayout(this, 0);
}

TKcPaneFrame::~TKcPaneFrame()
{
    for (TKcScrollBar*& bar : scrollBars) {
        if (bar) TKWindowDestroy(bar, 0);
        bar = nullptr;
    }
}

uint32_t TKcPaneFrame::OnPaint(TKEventRecord*)
{
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    const int32_t top = PartsThickness(this, 0), right = RightStrip(this), bottom = BottomStrip(this);
    WGLHCTX ctx = BeginPaint(nullptr);
    const WGLRECT strips[2] = {{w - right, top, w, h - bottom}, {0, h - bottom, w, h}};
    for (uint32_t side = 1; side <= 2; ++side) {
        const WGLRECT& r = strips[side - 1];
        if (!scrollThickness[side - 1] && r.x1 < r.x2 && r.y1 < r.y2)
            WGLRect(ctx, &r, WGL_FILL, WGL_STYLE_FACE);
    }
    // Where both bars show, the corner between their ends is neither's.
    if (scrollThickness[0] && scrollThickness[1]) {
        const WGLRECT corner{w - scrollThickness[0], h - scrollThickness[1], w, h};
        WGLRect(ctx, &corner, WGL_FILL, WGL_STYLE_FACE);
    }
    TKOrnamentPaintBoxes(this, ctx);
    EndPaint(ctx);
    return 1;
}

uint32_t TKcPaneFrame::OnNotice(TKEventRecord* event)
{
    if (event->notice.value == kTKNoticeOrnament && event->notice.classBit == 1 &&
        event->notice.sender == this) {
        auto* query = reinterpret_cast<TKPartQuery*>(event->notice.data);
        const uint32_t side = query ? query->index : 0;
        if ((side == 1 || side == 2) && scrollThickness[side - 1]) {
            query->answer = scrollBars[side - 1];
            return 1;
        }
    }
    const bool fromBar = event->notice.value == kTKNoticeScroll && event->notice.sender &&
                         (event->notice.sender == scrollBars[0] || event->notice.sender == scrollBars[1]);
    if (fromBar && activePart && !activePart->Closing()) return TKWindowDispatchEvent(activePart, event);
    return TKcOrnamentArea::OnNotice(event);
}

TKcPaneFrame* TKAsPaneFrame(TKcWindow* window) { return dynamic_cast<TKcPaneFrame*>(window); }

void TKPaneFrameShowScrollBar(TKcPaneFrame* frame, uint32_t side, bool on, int32_t thickness)
{
    if (!frame || (side != 1 && side != 2)) return;
    TKcScrollBar*& bar = frame->scrollBars[side - 1];
    const int32_t thick = on ? std::max(thickness, 1) : 0;
    if (!bar && !on) return;
    if (!bar) {
        const uint32_t kind = side == 1 ? kTKScrollVertical : kTKScrollHorizontal;
        bar = new (kTKAllocTracked, kTKGeneralPool)
            TKcScrollBar(0, kind | kTKScrollKeepsNoFocus, frame, frame, 0, 0, thick, thick, kTKAllocTracked);
    }
    if (frame->scrollThickness[side - 1] == thick && bar->Visible() == on) return;
    frame->scrollThickness[side - 1] = thick;
    TKFrameLayout(frame, 0);
    // The strips and the corner the bars leave or take are painted again.
    frame->InvalidateRect(nullptr, 0);
    bar->Show(on ? 1 : 0);
}

TKcScrollBar* TKPaneFrameScrollBar(TKcPaneFrame* frame, uint32_t side)
{
    return frame && (side == 1 || side == 2) ? frame->scrollBars[side - 1] : nullptr;
}

void TKFrameReserveSide(TKcOrnamentArea* frame, uint32_t side, uint32_t, int32_t height, uint16_t)
{
    if (!frame || side > 3) return;
    if (!frame->sides[side]) frame->sides[side] = new TKcOrnamentArea::Side;
    frame->sides[side]->size = height;
}

void TKFrameSetSideArea(TKcOrnamentArea* frame, uint32_t side, uint32_t id, int32_t width, int32_t height,
                        uint16_t)
{
    if (!frame || side > 3) return;
    if (width <= 0 || height <= 0) {
        delete frame->boxes[side];
        frame->boxes[side] = nullptr;
        return;
    }
    TKOrnamentSetSideBox(frame, side, WGLRECT{0, 0, width, height}, id, 0);
}

void TKFrameLayout(TKcOrnamentArea* frame, uint16_t)
{
    if (!frame) return;
    TKOrnamentLayout(frame);
    int32_t width = 0, height = 0;
    frame->GetSize(&width, &height);
    PlaceBoxes(frame, width, height);
    if (auto* pane = dynamic_cast<TKcPaneFrame*>(frame)) PlaceScrollBars(pane, width, height);
    // A content that has left the frame (its view went) is not laid out.
    TKcWindow* content = nullptr;
    for (TKcWindow* child = frame->firstChild; child && !content; child = child->nextSibling)
        if (child == frame->activePart) content = child;
    if (!content) return;
    const int32_t left = PartsThickness(frame, 3), top = PartsThickness(frame, 0);
    content->Move(left, top, kTKMoveNotDocked);
    content->Resize(std::max(0, width - left - RightStrip(frame)),
                    std::max(0, height - top - BottomStrip(frame)), kTKMoveNotDocked);
}

void TKTabBarAttach(TKcTabMgr* bar, TKcWindow* owner, uint32_t, uint32_t, uint32_t, uint16_t undoMode)
{
    if (bar && owner && bar->owner != owner) bar->SetOwnerObject(owner, undoMode);
}

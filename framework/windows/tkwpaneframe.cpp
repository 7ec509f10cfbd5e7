// The pane frame: an ornament area whose client area holds one content view, its sides'
// decoration areas, and the frame services that reserve, decorate and lay out its sides.
#include "framework/windows/tkwpaneframe.h"

#include "framework/windows/tkwtabbar.h"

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

// The strips the decoration areas lie in: along the right edge (side 1's area at its top)
// and along the bottom (side 2's area at its right end, side 3's at its left end), where the
// scroll bars of a pane run; side 0's area sits at the right end of the top side.
int32_t RightStrip(const TKcOrnamentArea* frame)
{
    return std::max(PartsThickness(frame, 1), BoxWidth(frame, 1));
}

int32_t BottomStrip(const TKcOrnamentArea* frame)
{
    return std::max({PartsThickness(frame, 2), BoxHeight(frame, 2), BoxHeight(frame, 3)});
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

TKcPaneFrame* TKAsPaneFrame(TKcWindow* window) { return dynamic_cast<TKcPaneFrame*>(window); }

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

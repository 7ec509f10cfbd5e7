// The frame ornament area: its sides with their parts and splitter boxes, the layout record,
// the client area between the sides, the splitter drag with its XOR lines, painting, the
// part queries and the teardown.
#include "framework/windows/tkwornament.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframeside.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/win32/w32cursor.h"

#include <algorithm>
#include <cstring>

namespace {

// DrawLine relies on this to erase: each line drawn in a drag has to be drawn again at the same
// place before the position changes.
constexpr uint32_t kLineMode = 0x1088;  // XOR hairline: a second drawing undoes the first
constexpr uint32_t kLineStyle = 0xFFFD;
constexpr uint32_t kSrcCopy = 0xCC0020;
constexpr int kLayoutWords = 16;

// Shared by all areas and loaded by the first constructor; they are system cursors, so nothing
// destroys them.
HCURSOR gNorthSouth = 0;
HCURSOR gWestEast = 0;
HCURSOR gFourWay = 0;

// Sides are numbered 0 top, 1 right, 2 bottom and 3 left, as TKOrnamentLayout places them; the top
// and bottom ones run horizontally.
bool Horizontal(uint32_t side) { return side == 0 || side == 2; }

// A side without a record counts as shown, so boxes can appear on an area that has no parts yet.
bool SideShown(const TKcOrnamentArea* a, uint32_t side)
{
    const TKcOrnamentArea::Side* s = a->sides[side & 3];
    return !s || s->sideState == kTKSideShown;
}

// A box counts while its side, or the side before it, shows.
bool BoxShown(const TKcOrnamentArea* a, uint32_t i) { return SideShown(a, i) || SideShown(a, (i - 1) & 3); }

// The x2 and y2 of a box rectangle are its width and height, not a corner. The right and bottom
// edges are outside: x1 10 with x2 5 covers 10 to 14.
bool Inside(const TKcOrnamentArea::Box* b, int32_t x, int32_t y)
{
    return b && x >= b->rect.x1 && y >= b->rect.y1 && x < b->rect.x1 + b->rect.x2 &&
           y < b->rect.y1 + b->rect.y2;
}

// Makes the side record on first use. The old null pointer goes to the undo log before it is
// overwritten.
TKcOrnamentArea::Side* SideOf(TKcOrnamentArea* a, uint32_t side, uint16_t undoMode)
{
    if (!a->sides[side]) {
        auto* s = new TKcOrnamentArea::Side;
        TKUndoSaveWord(&a->sides[side], undoMode);
        a->sides[side] = s;
    }
    return a->sides[side];
}

// The layout words of a side: its mask selects pairs, which take its size.
void ApplySide(TKcOrnamentArea* a, uint32_t side)
{
    const TKcOrnamentArea::Side* s = a->sides[side];
    if (!a->layout || !s) return;
    // The layout is eight pairs of words, and each side covers up to three: side 0 pairs 0 to 2,
    // side 1 pairs 2 to 4, side 3 only 6 and 7, as a pair 8 would lie past the sixteen words.
    // Neighbouring sides share a pair, so the side applied later has the last word there. A top
    // side of size 20 with mask 2 sets pair 1, words 2 and 3, to 0 and 20.
    for (uint32_t bit = side * 2; bit <= side * 2 + 2 && bit < 8; ++bit) {
        int32_t* pair = a->layout + bit * 2;
        if (s->mask & (1u << bit)) {
            pair[0] = Horizontal(side) ? 0 : s->size;
            pair[1] = Horizontal(side) ? s->size : 0;
        } else if (Horizontal(side)) {
            pair[0] = -1;
        } else {
            pair[1] = -1;
        }
    }
}

// Draws the vertical line, the horizontal one or both, as dragMode says, across the whole area. A
// line outside the area is skipped; the erasing call with the same position skips it too, so the
// pairs still match. dragMode must therefore not change while a line is up.
void DrawLine(TKcOrnamentArea* a, int32_t x, int32_t y)
{
    int32_t width = 0, height = 0;
    a->GetSizeInUnits(&width, &height);
    WGLHCTX ctx = a->GetRenderContext();
    if (!ctx) return;
    if (a->dragMode != kTKDragHorizontalLine && x >= 0 && x <= width)
        WGLLine(ctx, x, 0, x, height, kLineMode, kLineStyle);
    if (a->dragMode != kTKDragVerticalLine && y >= 0 && y <= height)
        WGLLine(ctx, 0, y, width, y, kLineMode, kLineStyle);
    a->ReleaseRenderContext(ctx);
}

// The drag mode of a point, or -1 outside every hit area.
int HitMode(const TKcOrnamentArea* a, int32_t x, int32_t y)
{
    int mode = -1;
    if (Inside(a->boxes[1], x, y)) mode = kTKDragHorizontalLine;
    if (Inside(a->boxes[3], x, y)) mode = kTKDragVerticalLine;
    // Tested last, so where boxes overlap box 2 decides, even when its kind starts nothing.
    // Callers take any negative mode as no hit.
    if (Inside(a->boxes[2], x, y)) {
        switch (a->boxes[2]->kind) {
        case kTKSplitHorizontal:
            mode = kTKDragHorizontalLine;
            break;
        case kTKSplitVertical:
            mode = kTKDragVerticalLine;
            break;
        case kTKSplitBoth:
            mode = kTKDragBothLines;
            break;
        default:
            mode = -2;  // side box 2 of another kind starts nothing
            break;
        }
    }
    return mode;
}

// Null for a negative mode, which leaves the current cursor alone in OnMouseMove.
HCURSOR CursorOf(int mode)
{
    switch (mode) {
    case kTKDragHorizontalLine:
        return gNorthSouth;
    case kTKDragVerticalLine:
        return gWestEast;
    case kTKDragBothLines:
        return gFourWay;
    default:
        return 0;
    }
}

// The undo record of an area's undoable delete: undoing it links the area in again.
struct DeleteRecord {
    TKcOrnamentArea* area;
    TKcWindow* parent;
    TKcWindow* owner;
    uint32_t bits;
};

void RestoreArea(void* payload)
{
    auto* r = static_cast<DeleteRecord*>(payload);
    TKcOrnamentArea* a = r->area;
    a->state &= ~kTKStateClosing;
    a->owner = r->owner;
    // Linked in only when it has no parent, so an area that is still linked is not entered twice.
    if (!a->parent) {
        a->parent = r->parent;
        a->LinkIntoParent(nullptr);
    }
    // The two saved bits replace the present ones and the other style bits stay; the area is then
    // shown only if it was visible when deleted.
    a->style = (a->style & ~(kTKStyleVisible | kTKStyleLightweight)) | r->bits;
    if (a->Visible()) a->DoShow(kTKShowOn);
}

// Takes the sides down: their parts (deactivated in undo mode, else deleted), the records,
// the boxes and their images.
void Teardown(TKcOrnamentArea* a, uint16_t undoMode)
{
    TKAppUnlisten(&a->proxy, kTKNoticeSystemColors);
    // The layout goes first; with the pointer null, the ApplySide at the end of each side's
    // removal does nothing instead of writing to freed words.
    if (a->layout) {
        TKUndoSaveWord(&a->layout, undoMode);
        TKUndoFree(a->layout, undoMode);
        a->layout = nullptr;
    }
    for (uint32_t side = 0; side < 4; ++side) {
        if (a->sides[side]) {
            TKOrnamentSideRelayout(a, side, undoMode);
            if (undoMode != kTKUndoMode) delete a->sides[side];
            TKUndoSaveWord(&a->sides[side], undoMode);
            a->sides[side] = nullptr;
        }
        if (TKcOrnamentArea::Box* box = a->boxes[side]) {
            if (box->image) TKDestroyPixmap(box->image, 0, undoMode);
            box->image = 0;
            if (undoMode != kTKUndoMode) delete box;
            TKUndoSaveWord(&a->boxes[side], undoMode);
            a->boxes[side] = nullptr;
        }
    }
}

int32_t ClientWidthOf(TKcWindow* w)
{
    int32_t width = 0, height = 0;
    w->GetSizeInUnits(&width, &height);
    return width;
}

int32_t ClientHeightOf(TKcWindow* w)
{
    int32_t width = 0, height = 0;
    w->GetSizeInUnits(&width, &height);
    return height;
}

}  // namespace

// The area takes its parent's size, or 0 by 0 without a parent, and is lightweight whatever style
// is passed. The base gets the mode with kTKModeBase added; TKConstructed gets the plain mode and
// comes last, when layout, colours and listener are in place.
TKcOrnamentArea::TKcOrnamentArea(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                                 uint16_t mode)
    : TKcWindow(windowStyle | kTKStyleLightweight, parentWindow, ownerWindow, nullptr, 0, 0, 0,
                parentWindow ? ClientWidthOf(parentWindow) : 0,
                parentWindow ? ClientHeightOf(parentWindow) : 0, mode | kTKModeBase)
{
    // TKAsOrnamentArea recognises an area by these four characters, so the tag has to match the
    // one compared there.
    classTag = "OrnM";
    TKFrameInitLayout(this, true, 0);
    CreateContext();
    if (!gNorthSouth) {
        gNorthSouth = LoadCursorA(0, MAKEINTRESOURCEA(IDC_SIZENS));
        gWestEast = LoadCursorA(0, MAKEINTRESOURCEA(IDC_SIZEWE));
        gFourWay = LoadCursorA(0, MAKEINTRESOURCEA(IDC_SIZEALL));
    }
    TKOrnamentRestyle(this);
    // Teardown takes the listener off again, so no colour notice reaches the proxy of a destroyed
    // area.
    TKAppListen(&proxy, kTKNoticeSystemColors);
    TKConstructed(this, mode);
}

TKcOrnamentArea::~TKcOrnamentArea()
{
    Teardown(this, 0);
    TKFrameSidesFree(this);
}

void TKcOrnamentArea::UndoableDelete()
{
    Teardown(this, kTKUndoMode);
    state |= kTKStateClosing;
    // Parent, owner and style bits are recorded before Show and UnlinkFromParent below change
    // them. When no undo record is to be had, the area is still taken down.
    if (auto* r = static_cast<DeleteRecord*>(TKUndoAlloc(RestoreArea, nullptr, sizeof(DeleteRecord), true))) {
        *r = {this, parent, owner, style & (kTKStyleVisible | kTKStyleLightweight)};
        TKUndoCommit();
    }
    Show(0);
    UnlinkFromParent();
    if (flags & kTKObjMadeByNew) TKUndoLogObject(this);
}

void* TKcOrnamentArea::CastTo(TKClassId id)
{
    if (id == kTKTraitOrnament) return static_cast<TKcWindow*>(this);
    if (id == kTKTraitListenIface || id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&proxy);
    return TKcWindow::CastTo(id);
}

uint32_t TKcOrnamentArea::Proxy::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    // Only stores the new colours; they show when the boxes are next painted.
    if (code == kTKNoticeSystemColors) TKOrnamentRestyle(area);
    return 0;
}

// Starts a splitter drag on a hit box: the first line drawn here is erased by the next move or by
// the button's release. The capture keeps mouse events coming when the pointer leaves the area.
uint32_t TKcOrnamentArea::OnMouseDown(TKEventRecord* e)
{
    if (!(e->mouse.buttons & kTKButtonLeft)) return 0;
    int32_t x = 0, y = 0;
    TKEventGetClientPos(e, &x, &y);
    int mode = HitMode(this, x, y);
    if (mode < 0) return 0;
    dragMode = uint32_t(mode);
    TKSetCaptureWindow(this);
    dragging = true;
    // A single-line mode updates only the coordinate its line needs; the other keeps its earlier
    // value.
    if (dragMode != kTKDragHorizontalLine) lastX = x;
    if (dragMode != kTKDragVerticalLine) lastY = y;
    DrawLine(this, lastX, lastY);
    return 1;
}

uint32_t TKcOrnamentArea::OnMouseMove(TKEventRecord* e)
{
    int32_t x = 0, y = 0;
    TKEventGetClientPos(e, &x, &y);
    if (!dragging) {
        if (HCURSOR cursor = CursorOf(HitMode(this, x, y))) TKWindowSetCursor(this, cursor);
        return 0;
    }
    // Erases the line at the old position, which must happen before lastX and lastY change.
    DrawLine(this, lastX, lastY);
    if (dragMode != kTKDragHorizontalLine) lastX = x;
    if (dragMode != kTKDragVerticalLine) lastY = y;
    DrawLine(this, lastX, lastY);
    return 1;
}

// Ends the drag completely, line, capture and flag, before the owner hears of it, so a handler
// that lays out the frame finds no drag under way.
uint32_t TKcOrnamentArea::OnMouseUp(TKEventRecord*)
{
    if (!dragging) return 0;
    DrawLine(this, lastX, lastY);
    TKSetCaptureWindow(nullptr);
    dragging = false;
    // Lives on the stack, so the owner may use the pointer only during the call. In a single-line
    // mode only the coordinate belonging to dragMode is current.
    TKSplitterDrag drag{lastX, lastY, dragMode};
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(this, &notice, this, kTKNoticeOrnament, 2, reinterpret_cast<uintptr_t>(&drag));
    TKWindowNotifyOwner(this, &notice);
    return 1;
}

uint32_t TKcOrnamentArea::OnPaint(TKEventRecord*)
{
    WGLHCTX ctx = BeginPaint(nullptr);
    TKOrnamentPaintBoxes(this, ctx);
    EndPaint(ctx);
    return 1;
}

void TKOrnamentPaintBoxes(TKcOrnamentArea* area, WGLHCTX ctx)
{
    for (uint32_t i = 0; i < 4; ++i) {
        TKcOrnamentArea::Box* b = area->boxes[i];
        if (!b || !BoxShown(area, i)) continue;
        // Turns position and size into two corners: 10, 20, 5, 40 becomes 10, 20, 15, 60.
        WGLRECT r{b->rect.x1, b->rect.y1, b->rect.x1 + b->rect.x2, b->rect.y1 + b->rect.y2};
        WGLSetStyle(ctx, WGL_STYLE_FACE);
        WGLSetFillPattern(ctx, 1);
        WGLSetFillFGColor(ctx, area->fillColour);
        WGLSetFillBGColor(ctx, area->backColour);
        WGLRect(ctx, &r, WGL_FILL, WGL_STYLE_SELECTED);
        // Drawn after the fill, so that the image lies on top of it.
        if (b->image) {
            WGLRECT none{0, 0, 0, 0};
            WGLRenderPixmapExt(ctx, b->image, &r, &none, kSrcCopy, -1, -1, 1);
        }
    }
}

uint32_t TKcOrnamentArea::GetEventRect(TKEventRecord* e)
{
    // The request packs the kind into bits 8 to 15 and the index into the low byte: 0x0402 asks
    // for box 2.
    uint32_t kind = (e->rect.request >> 8) & 0xFF;
    uint32_t index = e->rect.request & 0xFF;
    if (kind == 1) {
        TKcWindow* part = TKFramePartFindNotify(this, index, 0, 0);
        return part ? part->GetEventRect(e) : 0;
    }
    // The index is checked first, since it comes from the request and may be up to 255. A hidden
    // box gives no rectangle.
    if (kind == 4 && index < 4 && boxes[index] && BoxShown(this, index)) {
        const WGLRECT& b = boxes[index]->rect;
        int32_t r[4] = {b.x1, b.y1, b.x1 + b.x2, b.y1 + b.y2};
        TKViewSetRect(e, r, reinterpret_cast<uintptr_t>(this));
        return 1;
    }
    return 0;
}

TKcOrnamentArea* TKAsOrnamentArea(TKcWindow* window)
{
    return window && std::memcmp(window->classTag, "OrnM", 4) == 0 ? static_cast<TKcOrnamentArea*>(window)
                                                                   : nullptr;
}

// Creates the layout words once, all -1, and keeps them on later calls. With reset the side and
// box records are deleted and the area starts empty; without it the existing sides are written
// into the words again.
void TKFrameInitLayout(TKcOrnamentArea* a, bool reset, uint16_t undoMode)
{
    if (!a->layout) {
        auto* words = static_cast<int32_t*>(TKMemAlloc(kTKGeneralPool, kLayoutWords * 4, 0, 0));
        std::fill(words, words + kLayoutWords, -1);
        TKUndoSaveWord(&a->layout, undoMode);
        a->layout = words;
    }
    for (uint32_t side = 0; side < 4; ++side) {
        if (reset) {
            delete a->sides[side];
            a->sides[side] = nullptr;
            delete a->boxes[side];
            a->boxes[side] = nullptr;
        } else {
            ApplySide(a, side);
        }
    }
}

void TKOrnamentRestyle(TKcOrnamentArea* a)
{
    uint32_t defaults[6];
    TKDefaultStyleValues(defaults);
    a->fillColour = defaults[0];
    a->backColour = defaults[1];
}

// Empties a side: its parts are destroyed, or hidden and deleted undoably in undo mode. The side
// record itself stays with its size and mask, and the caller disposes of it.
void TKOrnamentSideRelayout(TKcOrnamentArea* a, uint32_t side, uint16_t undoMode)
{
    TKcOrnamentArea::Side* s = a->sides[side & 3];
    if (!s) return;
    std::vector<TKcOrnamentArea::Node> parts;
    // The list is emptied before any window goes, so a layout run during the removal finds no
    // pointer to a dying part.
    parts.swap(s->parts);
    for (const TKcOrnamentArea::Node& n : parts) {
        if (!n.window) continue;
        // The docking link to this area is cut first, and only if the part is docked here and not
        // in another frame.
        if (n.window->dockingFrame == a) n.window->SetDockingFrame(nullptr, undoMode);
        if (undoMode == kTKUndoMode) {
            n.window->Show(0);
            n.window->UndoableDelete();
        } else {
            TKWindowDestroy(n.window, 0);
        }
    }
    ApplySide(a, side & 3);
}

// Moves the area to the given position, then turns that position into the origin of the client
// area inside it.
void TKOrnamentClientOrigin(TKcOrnamentArea* a, int32_t* x, int32_t* y)
{
    a->Move(*x, *y, kTKMoveNoRedraw);
    TKFrameClientOrigin(a, x, y);
}

// Adds the left and top thickness to the caller's values: 0, 0 with a left side of 24 and a top of
// 30 becomes 24, 30. The thickness is that of the last TKOrnamentLayout. Other windows than
// ornament areas leave the values unchanged.
void TKFrameClientOrigin(TKcWindow* frame, int32_t* x, int32_t* y)
{
    TKcOrnamentArea* a = TKAsOrnamentArea(frame);
    if (a && a->sides[3]) *x += a->sides[3]->fullWidth;
    if (a && a->sides[0]) *y += a->sides[0]->fullHeight;
}

// An area of 400 by 300 with a top of 30, a bottom of 20 and a left side of 24 leaves 376 by 250.
// Like the origin, this depends on the last layout.
void TKFrameClientSize(TKcWindow* frame, int32_t* width, int32_t* height)
{
    frame->GetSize(width, height);
    TKcOrnamentArea* a = TKAsOrnamentArea(frame);
    if (!a) return;
    for (uint32_t side = 0; side < 4; ++side) {
        const TKcOrnamentArea::Side* s = a->sides[side];
        if (!s) continue;
        if (Horizontal(side))
            *height -= s->fullHeight;
        else
            *width -= s->fullWidth;
    }
}

// Searches in the order the parts were added. An id or mask of 0 matches nothing, and a mask
// matches only a part that has all of its bits.
TKcWindow* TKFramePartFind(TKcOrnamentArea* a, uint32_t side, uint16_t id, uint32_t mask)
{
    const TKcOrnamentArea::Side* s = side < 4 ? a->sides[side] : nullptr;
    if (!s) return nullptr;
    for (const TKcOrnamentArea::Node& n : s->parts) {
        if (id && n.window && n.window->id == id) return n.window;
        if (mask && (n.mask & mask) == mask) return n.window;
    }
    return nullptr;
}

TKcWindow* TKFramePartFindNotify(TKcOrnamentArea* a, uint32_t index, uint16_t id, uint32_t mask)
{
    // For a mask of exactly 1 a notice handler is asked first; without an answer the ordinary
    // search decides.
    if (mask == 1) {
        TKPartQuery query{a->activePart, index, nullptr};
        TKEventRecord notice(kTKEventNotice);
        TKNoticeFill(a, &notice, a, kTKNoticeOrnament, 1, reinterpret_cast<uintptr_t>(&query));
        if (TKWindowDispatchEvent(a, &notice) && query.answer) return query.answer;
    }
    return TKFramePartFind(a, index, id, mask);
}

// Takes the outer size and hands back the client size in the same variables. A width of 40 is
// raised to 50 and, with a left side of 24, comes back as 26. The layout has to run between the
// two steps, as it renews the thicknesses that are subtracted.
void TKFrameSetSize(TKcWindow* frame, int32_t* width, int32_t* height)
{
    frame->Resize(std::max(*width, 50), std::max(*height, 50), kTKMoveNoRedraw);
    if (TKcOrnamentArea* a = TKAsOrnamentArea(frame)) TKOrnamentLayout(a);
    TKFrameClientSize(frame, width, height);
}

// The order of adding is the order along the side. A size of -1 keeps the thickness the side
// already has; the mask bits add up over the parts.
void TKOrnamentAddPart(TKcOrnamentArea* a, uint32_t side, TKcWindow* part, uint32_t mask, int32_t size)
{
    if (side > 3 || !part) return;
    TKcOrnamentArea::Side* s = SideOf(a, side, 0);
    s->parts.push_back({part, mask});
    s->mask = uint16_t(s->mask | mask);
    if (size != -1) s->size = size;
    ApplySide(a, side);
    TKOrnamentLayout(a);
}

void TKOrnamentShowSide(TKcOrnamentArea* a, uint32_t side, uint16_t sideState)
{
    if (side > 3) return;
    // A record is made even for a side without parts, because a missing one would count as shown.
    SideOf(a, side, 0)->sideState = sideState;
    TKOrnamentLayout(a);
}

void TKOrnamentSetSideBox(TKcOrnamentArea* a, uint32_t side, const WGLRECT& rect, uint32_t kind,
                          WGLHPIXMAP image)
{
    if (side > 3) return;
    if (!a->boxes[side]) a->boxes[side] = new TKcOrnamentArea::Box;
    TKcOrnamentArea::Box* b = a->boxes[side];
    // The area owns the image from here on: replacing it destroys the old one, except when the
    // same handle is passed again.
    if (b->image && b->image != image) TKDestroyPixmap(b->image, 0, 0);
    *b = {rect, kind, image};
}

// Top and bottom run the full width; left and right fit between them. In 400 by 300 with a top of
// 30, a bottom of 20 and a right side of 24, the right side stands at 376, 30 and is 250 high. The
// full sizes stored here are what the client origin and size are worked out from.
void TKOrnamentLayout(TKcOrnamentArea* a)
{
    int32_t width = 0, height = 0;
    a->GetSize(&width, &height);
    // Stays 0 for a side that is missing, hidden or without parts, so such a side takes no room
    // from the client area.
    int32_t thick[4] = {};
    for (uint32_t side = 0; side < 4; ++side)
        if (const TKcOrnamentArea::Side* s = a->sides[side];
            s && s->sideState == kTKSideShown && !s->parts.empty())
            thick[side] = std::max(0, s->size);
    int32_t inner = std::max(0, height - thick[0] - thick[2]);
    for (uint32_t side = 0; side < 4; ++side) {
        TKcOrnamentArea::Side* s = a->sides[side];
        if (!s) continue;
        bool horizontal = Horizontal(side);
        s->fullWidth = horizontal ? width : thick[side];
        s->fullHeight = horizontal ? thick[side] : inner;
        int32_t x0 = side == 1 ? width - thick[1] : 0;
        int32_t y0 = side == 0 ? 0 : side == 2 ? height - thick[2] : thick[0];
        int32_t length = horizontal ? width : inner;
        int32_t at = 0;
        for (size_t i = 0; i < s->parts.size(); ++i) {
            TKcWindow* w = s->parts[i].window;
            if (!w) continue;
            // Parts of a side without thickness are hidden rather than squeezed to nothing.
            if (!thick[side]) {
                if (w->Visible()) w->Show(0);
                continue;
            }
            int32_t own = horizontal ? w->width : w->height;
            // Parts keep their own length, cut to what is left, and the last takes the rest:
            // lengths of 100, 80 and 50 on a side of 300 become 100, 80 and 120.
            int32_t along =
                i + 1 == s->parts.size() ? std::max(0, length - at) : std::min(own, std::max(0, length - at));
            int32_t px = horizontal ? x0 + at : x0, py = horizontal ? y0 : y0 + at;
            int32_t pw = horizontal ? along : thick[side], ph = horizontal ? thick[side] : along;
            w->Move(px, py, kTKMoveNotDocked);
            w->Resize(pw, ph, kTKMoveNotDocked);
            // Shown only after it has been placed, so the part does not appear at its old position
            // first.
            if (!w->Visible() && s->sideState == kTKSideShown) w->Show(1);
            at += along;
        }
    }
}

// The frame ornament area (class tag "OrnM"): a lightweight child of a frame that keeps the
// frame's tool bars, status lines and side panes along the four sides of its client area
// (sides 0 top, 1 right, 2 bottom, 3 left), draws and drags the splitter boxes, and answers
// where a side or a part lies. Windows docked in it (their docking frame) are placed
// relative to the client area between the sides.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>
#include <vector>

struct TKFrameSide;

// Notices of the area to its owner: a splitter was dragged (value 1024, class bit 2, data:
// TKSplitterDrag); a part query (value 1024, class bit 1). The areas restyle on the
// application's kTKNoticeSystemColors.
inline constexpr uint16_t kTKNoticeOrnament = 1024;
// Kinds of side box 2 and the drags they start.
enum : uint32_t { kTKSplitVertical = 54, kTKSplitHorizontal = 55, kTKSplitBoth = 56 };
enum : uint32_t { kTKDragVerticalLine = 0, kTKDragHorizontalLine = 1, kTKDragBothLines = 2 };
enum : uint16_t { kTKSideShown = 1, kTKSideHidden = 2 };

// What the owner hears when a splitter drag ends.
struct TKSplitterDrag {
    int32_t x;
    int32_t y;
    uint32_t mode;
};
// The data of a part query: the area's active part and the side or part index; a handler
// that answers it stores the part and answers non-zero.
struct TKPartQuery {
    TKcWindow* activePart;
    uint32_t index;
    TKcWindow* answer;
};

class TKcOrnamentArea : public TKcWindow {
public:
    // TKOrnamentAreaCtor: a lightweight child (style | 0x10) with its layout reset, its
    // context made, the sizing cursors loaded once, styled from its frame's document.
    TKcOrnamentArea(uint32_t style, TKcWindow* parent, TKcWindow* owner, uint16_t mode);
    ~TKcOrnamentArea() override;  // the teardown: sides, their windows and images

    void UndoableDelete() override;  // the teardown with undo, then the window's undoable delete
    void* CastTo(TKClassId id) override;  // the ornament and proxy traits, the window, 0
    uint32_t OnMouseDown(TKEventRecord* event) override;  // 51: starts a splitter drag
    uint32_t OnMouseUp(TKEventRecord* event) override;  // 52: ends it, tells the owner
    uint32_t OnMouseMove(TKEventRecord* event) override;  // 53: moves the line, or sets the cursor
    uint32_t OnPaint(TKEventRecord* event) override;  // 60: the side boxes of shown sides
    uint32_t GetEventRect(TKEventRecord* event) override;  // 61: a part's or a side box's rectangle

    struct Node {
        TKcWindow* window;
        uint32_t mask;
    };
    struct Side {
        std::vector<Node> parts;
        uint16_t mask = 0;
        int32_t size = 0;  // the side's height (sides 0, 2) or width (1, 3)
        uint16_t sideState = kTKSideShown;
        int32_t fullWidth = 0;
        int32_t fullHeight = 0;
    };
    struct Box {
        WGLRECT rect{0, 0, 0, 0};  // left, top, width, height
        uint32_t kind = 0;  // side box 2: 54, 55 or 56
        WGLHPIXMAP image = 0;
    };

    // The proxy part's notices: the area restyles when the system colours change.
    class Proxy : public TKcListenIface {
    public:
        explicit Proxy(TKcOrnamentArea* area) : area(area) {}
        TKcObject* GetNamedObject() override { return area; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        TKcOrnamentArea* area;
    };

    Proxy proxy{this};
    TKcWindow* activePart = nullptr;
    int32_t* layout = nullptr;  // sixteen words: an (x, y) pair for each docking bit
    Box* boxes[4] = {};
    Side* sides[4] = {};
    TKFrameSide* dockSides[4] = {};  // the frame's own side records (tkwframeside), made on first use
    uint32_t fillColour = 0;  // style elements 23 and 22 of the boxes: the default style values
    uint32_t backColour = 0;
    bool dragging = false;
    uint32_t dragMode = kTKDragVerticalLine;
    int32_t lastX = 0;
    int32_t lastY = 0;
};

TKcOrnamentArea* TKAsOrnamentArea(TKcWindow* window);  // the area, or null
// The client origin and size of a docking frame: x, y move by its left and top sides, the
// size is the area's less its sides (a window that is no area has no sides).
void TKFrameClientOrigin(TKcWindow* frame, int32_t* x, int32_t* y);
void TKFrameClientSize(TKcWindow* frame, int32_t* width, int32_t* height);
// Makes the layout record once; reset clears the side records and boxes, else the sides'
// masks and sizes are applied to the layout words again.
void TKFrameInitLayout(TKcOrnamentArea* area, bool reset, uint16_t undoMode);
// Attaches the style manager of the frame's document and stores the default style values.
void TKOrnamentRestyle(TKcOrnamentArea* area);
// Deletes (or, in undo mode, deactivates) the side's parts and its list, then applies the
// side's mask and size again.
void TKOrnamentSideRelayout(TKcOrnamentArea* area, uint32_t side, uint16_t undoMode);
// Moves the area to x, y and shifts x, y to its client origin.
void TKOrnamentClientOrigin(TKcOrnamentArea* area, int32_t* x, int32_t* y);
// The window's part of the first node of the side whose window has the id (id not 0) or
// whose mask holds every bit of mask (mask not 0); null without one.
TKcWindow* TKFramePartFind(TKcOrnamentArea* area, uint32_t side, uint16_t id, uint32_t mask);
// A part query: offered to the area's handlers first when mask is 1, else looked up.
TKcWindow* TKFramePartFindNotify(TKcOrnamentArea* area, uint32_t index, uint16_t id, uint32_t mask);
// TKFrameSetSize, also a docked window's resize: the frame takes the size (at least 50 by
// 50) without redrawing, an area lays its four sides out again, and the size becomes the
// frame's client size.
void TKFrameSetSize(TKcWindow* frame, int32_t* width, int32_t* height);

// Docks a part in a side: the side's record is made on first use, the part joins its list
// with its docking mask, and a size other than -1 becomes the side's size; the sides are laid
// out again.
void TKOrnamentAddPart(TKcOrnamentArea* area, uint32_t side, TKcWindow* part, uint32_t mask, int32_t size);
// Shows (kTKSideShown) or hides a side with its parts; the sides are laid out again.
void TKOrnamentShowSide(TKcOrnamentArea* area, uint32_t side, uint16_t sideState);
// The splitter box of a side: its rectangle (left, top, width, height), kind and image.
void TKOrnamentSetSideBox(TKcOrnamentArea* area, uint32_t side, const WGLRECT& rect, uint32_t kind,
                          WGLHPIXMAP image);
// Draws the side boxes of the shown sides (the area's paint, for areas that draw more).
void TKOrnamentPaintBoxes(TKcOrnamentArea* area, WGLHCTX ctx);
// Places the parts of every side for the area's size: sides 0 and 2 across the whole width,
// sides 1 and 3 between them; the parts of a side follow each other along it, the last one
// reaching to the side's end. Hidden sides and their parts take no room.
void TKOrnamentLayout(TKcOrnamentArea* area);

// The docked parts of a frame's four sides, kept beside the ornament area's own side layout:
// each side's origin, size, extent and list of parts; docking a part (a new separator made
// for it, the caller's window placed, or the entry alone) and putting a saved part back into
// its slot. Every change is logged in the caller's undo mode. Sides 0 and 2 lay their parts
// out along the width, sides 1 and 3 along the height.
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKcOrnamentArea;

// Flags of TKFrameAddPart.
enum : uint32_t {
    kTKPartPlaceMask = 0x3,  // 1: a new separator; 2: the caller's window placed; else the entry only
    kTKPartNewSeparator = 0x1,
    kTKPartPlaceWindow = 0x2,
    kTKPartGrowExtent = 0x10000,  // the side's extent grows by the part's width (0, 2) or height (1, 3)
    kTKPartLeading = 0x40000,  // after the leading run of parts added with this bit
    kTKPartTrailing = 0x80000,  // at the far end, before the trailing run of parts added with this bit
};
// Kinds of a separator window: along a side of the width, along a side of the height; each
// with the line drawn.
enum : uint32_t { kTKSeparatorAcross = 0x2, kTKSeparatorUpright = 0x4, kTKSeparatorLined = 0x8 };

// One side of a frame; its list of parts is made on first use.
struct TKFrameSide {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t extent = 0;  // how far the docked parts reach into the frame
    TKcObjList* parts = nullptr;  // of TKcSidePart
};

// A part docked in a side: the window it stands for (also its link's object) and the flag
// word it was added with.
class TKcSidePart : public TKcObjNode {
public:
    explicit TKcSidePart(uint16_t mode);
    TKcWindow* window = nullptr;
    uint32_t partFlags = 0;
};

// The separator window made for a docked part: a lightweight line across or upright.
class TKcSeparator : public TKcWindow {
public:
    TKcSeparator(uint32_t style, TKcWindow* parent, uint16_t id, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint32_t kind, uint16_t mode);
    uint32_t OnPaint(TKEventRecord* event) override;  // 60: the line through its middle

    uint32_t kind;
};

// A part saved with its frame: its slot (a side, 0..3), its window, and the rectangles
// {left, top, right, bottom} that the frame it was saved from keeps for its four slots.
struct TKSavedPart {
    uint8_t slot;
    TKcWindow* window;
    const WGLRECT* slotRects;
};

// The side record of a frame, made on first use; a side outside 0..3 raises kTKErrBadArgument.
TKFrameSide* TKFrameSideOf(TKcOrnamentArea* frame, uint32_t side);
// Sets where a side lies in the frame and its size.
void TKFrameSetSideBounds(TKcOrnamentArea* frame, uint32_t side, int32_t x, int32_t y, int32_t width,
                          int32_t height);
// Frees the side records and their lists (the frame's teardown).
void TKFrameSidesFree(TKcOrnamentArea* frame);

// Docks a part in a side: the entry joins the side's list where the flags put it, the part
// is placed at its offset with its size (a new separator, or the given window moved and
// sized), and with kTKPartGrowExtent the extent grows. size -1 keeps the side's length.
// Answers the entry.
TKcSidePart* TKFrameAddPart(TKcOrnamentArea* frame, uint32_t side, uint32_t flags, uint32_t separatorStyle,
                            TKcWindow* window, uint16_t separatorId, int32_t size, uint16_t undoMode);
// Places a new entry among the parts of a side that has some: it goes before the link at
// (the end of the leading run, the start of the trailing run, or the list's sentinel). The
// part's size comes in as the side's width and height: its length along the side becomes
// size, or with -1 the side's length less the run's sum along; across, the side's less the
// run's sum across. Answers the part's height.
int32_t TKFramePlaceInSide(TKcOrnamentArea* frame, uint32_t side, int32_t size, uint32_t flags,
                           int32_t runAlong, int32_t runAcross, TKListLink* at, TKcSidePart* entry,
                           int32_t* width, int32_t* height, uint16_t undoMode);
// Puts a saved part back into its slot of the frame when the frame has a part there (the
// first part docked in that side, itself a docking frame): the frame's parts of kinds 1 and
// 2 and the slot part report to the window, the slot part moves to the slot's rectangle,
// takes the window as its active part and bits 0x40 and 0x80 of the slot's layout word, the
// window's active child becomes the slot part, and the slot part is shown. Logged in undo
// mode 0x2000, or not at all while the log is suspended.
void TKFrameRestorePart(const TKSavedPart* part, TKcOrnamentArea* frame, const uint16_t* layout);
// Stores the window's active child (its frame link's content object; logged in undo mode
// kTKUndoMode). Clearing a child that stands in an ornament area first gives the parts of
// sides 1 and 2 that the window owns back to that area and clears the child's active part
// when it is the window.
void TKWindowSetActiveChild(TKcWindow* window, TKcWindow* child, uint16_t undoMode);

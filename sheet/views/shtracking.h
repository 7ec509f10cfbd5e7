// Tracking and drag feedback of the worksheet view: keyboard tracking, through which another
// component drives the view's cell pointer with the keyboard while the keyboard machine is in
// its tracking state and then keeps or undoes what moved, and the inverted frames and lines
// that range drags and heading resizes draw while the mouse moves.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "sheet/views/shsheetview.h"

#include <cstdint>

class SHcKeyboardMachine;
class TKcSafeObj;

// A start cell of a keyboard tracking.
struct SHTrackCell {
    uint32_t column, row;
};

// SHViewBeginTracking: the tracking flag set (undoable); the machine keeps the tracked object;
// with a start cell the cell pointer goes there, else the view data saves its position and
// the machine keeps it and the cell pointer; with keepCallback the view keeps the callback;
// with capture and a callback the frames enter the tracking mode; the view takes the mouse
// and the synthetic key 41 puts the machine in its tracking state.
void SHViewBeginTracking(SHWorksheetViewBase* view, TKcSafeObj* tracked, const SHTrackCell* start,
                         uint32_t keepCallback, SHTrackCallback callback, uint32_t capture);
// SHViewEndTracking: the tracking flag cleared (undoable); with restore the views scroll back
// to the kept position, the cell pointer returns to the kept cell, the callback is called and
// the frames leave the tracking mode; the mouse is released.
void SHViewEndTracking(SHWorksheetViewBase* view, uint32_t restore);
// SHEndTracking: the machine's command for Enter and Escape (kSHKeyEndTracking: the tracking
// undone, nothing point-tracked) and a key that starts editing (kSHKeyStartEdit: the new cell
// kept with the tracked object, the editor started by the machine's next state). Always 0.
uint32_t SHEndTracking(SHcKeyboardMachine* machine, int32_t eventClass);

// SHViewDrawTrackFrame: the two-unit inverted frame of a dragged range (one rectangle when it
// is at most two units wide or high), in the alternate pen when asked.
void SHViewDrawTrackFrame(SHWorksheetViewBase* view, const WGLRECT* rect, uint32_t alternate);
// SHViewDrawResizeLine: the inverted dotted line of a row (direction kSHResizeRow) or column
// boundary being dragged, across the view; nothing outside the view. Twice at one place
// removes it.
inline constexpr uint32_t kSHResizeRow = 1;
inline constexpr uint32_t kSHResizeColumn = 2;
void SHViewDrawResizeLine(SHWorksheetViewBase* view, int32_t position, uint32_t direction);
// SHViewSizeInUnits: kind kSHSizeToChars maps a size in logical units to characters; other
// kinds map characters to logical units.
inline constexpr uint32_t kSHSizeToChars = 2;
int32_t SHViewSizeInUnits(SHWorksheetViewBase* view, int32_t size, uint32_t kind);
// SHViewCellSpanRect: the rectangle in view coordinates that covers both corner cells, each
// clamped into the cell pane that holds it; false (empty) when the span is not visible.
bool SHViewCellSpanRect(SHWorksheetViewBase* view, WGLRECT* out, uint32_t firstColumn, uint32_t firstRow,
                        uint32_t lastColumn, uint32_t lastRow);
// SHViewStdUnit: the standard row step of the view's context.
int32_t SHViewStdUnit(SHWorksheetViewBase* view);

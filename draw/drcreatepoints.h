// Creating point lists with the mouse: a polyline or polygon takes a point at each click, a
// rubber line following the pointer from the last one, and ends with a double click; a freehand
// line takes the points of the drag, its stroke drawn as it goes, and ends with the release. A
// point too near the last one kept (6 screen points) is not stored, and one in line with the
// last two takes the last one's place. The command's insertion then makes the object from the
// first two points and appends the others, as one undo step, and selects it.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKEventRecord;
struct DRTrackingContext;
struct TKSMContext;

// States of the creating group, as whole state numbers.
enum : uint16_t {
    kDRStateCreatePoly = 0x103,
    kDRStateCreateFreehand = 0x104,
};

// DRActPolyClick: a press in a polyline or polygon adds its point.
uint16_t DRActPolyClick(TKSMContext* ctx, TKEventRecord* event);
// DRActPolyMove: the rubber line follows the pointer; with Ctrl and the button held, a
// freehand step.
uint16_t DRActPolyMove(TKEventRecord* event);
// DRActFreehandStep: a freehand press or move adds its point and draws the stroke to it.
uint16_t DRActFreehandStep(TKSMContext* ctx, TKEventRecord* event);
// DRActPolyEnd: a double click of a polyline or polygon, or the release of a freehand line,
// creates the object; a list whose points all lie on its first creates nothing.
uint16_t DRActPolyEnd(TKSMContext* ctx, TKEventRecord* event);
// The rubber line of a polyline or polygon being made drawn again where the view's pane has
// just painted over it, as its points are.
void DRRepaintRubberLine(DRTrackingContext* c, WGLHCTX ctx);

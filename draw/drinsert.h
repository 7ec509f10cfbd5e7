// The drawing's insertions by command: a line, arrow or double arrow from two points, the
// first two points of a polyline, polygon or freehand line (the caller appends the others), and the
// box-shaped kinds (rectangles square or rounded, arcs, ellipses, text blocks and buttons) at a
// rectangle, each added to the model at the end of its collection with its cell anchors made,
// inside the undo step that the caller keeps open. The arguments are value records: the
// rectangle or the two points as four integers (left, top, right, bottom), and after them the
// record that receives the new object's proxy.
#pragma once

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
struct TKValue;

// The number of arguments the command's insertion reads before its result; 0 for a command
// without an insertion here.
uint32_t DRInsertArgCount(uint32_t command);
// DRApplyDefaultSize: a rectangle (args 0..3) narrower or lower than 120 units becomes the
// command's default size from its top-left corner, for a kind that has one.
void DRApplyDefaultSize(uint32_t command, TKValue* args);
// The command's insertion into the model; the proxy goes into args[DRInsertArgCount(command)].
// A point outside the model's extent raises kTKErrListPosition.
DRcDrawObject* DRInsertByCommand(DRcDrawMViewDSet* model, uint32_t command, TKValue* args);

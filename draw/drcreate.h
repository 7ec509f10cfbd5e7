// Creating drawn objects with the mouse: a creation command chosen in a view arms the tracker;
// the next press in the drawing drags out a temporary object of the kind (its ghost), Shift
// keeps a line at 45 degrees or a box square, Shift and Ctrl snap a box to the cells; the
// release throws the temporary object away and the "Draw Create" task runs the command's
// insertion with the rectangle the gesture gave, as one undo step, and selects the new object.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class TKEventRecord;
struct DRTrackingContext;
struct TKSMContext;

// States of the creating group, as whole state numbers.
enum : uint16_t {
    kDRStateCreateArmed = 0x101,
    kDRStateCreateBox = 0x102,
};

// The view command event: a command of the drawing's interface chosen in a view.
inline constexpr int32_t kDREventViewCommand = 0xFF00F1;

// The value records of a creation command's arguments.
inline constexpr uint32_t kDRCreateArgRecords = 20;

// A view command that creates: stored with its kind's prompt, creation pending; the picture
// command first asks for its file, and a cancelled dialog abandons it. Answers 0 for a command
// that creates nothing here.
uint16_t DRArmCreation(TKSMContext* ctx, TKEventRecord* event);
// The arguments a creation command was given before its gesture, dropped.
void DRDropCreateArgs(DRTrackingContext* c);
// DRActCreateStart: the first press of a pending creation begins the gesture of its kind: the
// point clicks of a polyline or polygon, the drag of a freehand line, else the box.
uint16_t DRActCreateStart(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActCreateHover(TKEventRecord* event);
uint16_t DRActBoxBegin(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActBoxMove(TKEventRecord* event);
uint16_t DRActCreateEnd(TKSMContext* ctx, TKEventRecord* event);
// DRCreateBoxEnd: the rectangle of the gesture, the temporary object gone and tracking ended.
// A small box of a kind with a default size becomes a one-unit box that the insertion enlarges.
DRRect DRCreateBoxEnd(DRTrackingContext* c);
// DRTrackStatusPrompt: the prompt of the active child window; 0 clears it.
void DRTrackStatusPrompt(uint32_t stringId);
// Logged inside a creation's undo step: undoing it takes the new object out of the selection
// and hides its windows.
void DRLogCreated(DRcDrawMViewDSet* model, DRcDrawObject* object);

// DRConstrain45: with Shift, a line's point horizontal, vertical or at 45 degrees from the anchor.
void DRConstrain45(DRTrackingContext* c);
// DRKeepAspect: with Shift on a corner handle, the tracked box keeps the proportions it had
// (square: 1) before this step's move from oldFirst/oldSecond (its corners at handles 7 and 3).
void DRKeepAspect(DRTrackingContext* c, WGLPOINT oldFirst, WGLPOINT oldSecond, bool square);
// DRSnapToCells: with Shift and Ctrl, the point moved to the sides of the cell under it that the
// handle names; with renumber the tracked object's handle follows it. False when not applied.
bool DRSnapToCells(DRTrackingContext* c, uint16_t handle, WGLPOINT* point, bool renumber);

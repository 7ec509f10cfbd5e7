// The actions of the tracker's editing group that work on the objects of a drawing: the press
// in the idle state (a handle grabbed, an object hit, the selection changed), the threshold
// that turns a press into a move, moving and resizing with ghost feedback, the hover cursor,
// and the way back to idle after an error. Each answers as the state machine reads it: 0 not
// used, 2 used with the state kept, else used.
#pragma once

#include <cstdint>

class DRcDrawMViewDSet;
struct DRTrackingContext;
class TKEventRecord;
struct TKSMContext;

uint16_t DRActButtonDown(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActPressedMove(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActMoveStep(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActMoveEnd(TKSMContext* ctx, TKEventRecord* event);
// DRTrackCommitMove: the ghost's feedback erased and the selection moved by the ghost's offset,
// kept in the drawing's extent, as one undo step.
void DRTrackCommitMove(DRTrackingContext* c);
uint16_t DRActResizeMove(TKEventRecord* event);
uint16_t DRActResizeEnd(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActHover(TKEventRecord* event);
uint16_t DRActKeyState(TKEventRecord* event);
// The unprotected selected objects deleted as one undo step; undo puts them back.
void DRDeleteSelection(DRcDrawMViewDSet* model);
// After an action's error: tracking finished, the machine idle.
uint16_t DRActCommand(TKSMContext* ctx);

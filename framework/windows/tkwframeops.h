// The frame operations sibling libraries import by number, as free functions over the frame's
// own operations, and the test whether a mode of the application's view state is active.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKcFrame;
class TKcLinkIface;
class TKcWindow;

// The frame's own cast first, then its content object's interface query.
void* TKFrameQueryIface(TKcFrame* frame, TKClassId id);
TKcFrame* TKFrameActivate(TKcFrame* frame);  // an MDI child by its client; answers the frame
// The current child (the remembered one when none is set), or the frame itself.
TKcWindow* TKFrameCurrentChild(TKcFrame* frame);
// Makes the child current (null also forgets the remembered child); the previous current
// child, or the frame itself.
TKcWindow* TKFrameSetCurrentChild(TKcFrame* frame, TKcWindow* child);
void TKFrameShow(TKcFrame* frame, uint32_t show);  // hiding hands the view focus on
// The frame's activation part: a visible frame not yet active is activated and marked active;
// a hidden one keeps the activation pending until it is shown.
void TKFrameActivatePart(TKcFrame* frame);
void TKFrameDeactivatePart(TKcFrame* frame);  // clears the active and inactive marks
TKcLinkIface* TKFrameLinkIface(TKcFrame* frame);
uint32_t TKFrameRegisterClass(TKcFrame* frame);  // once per kind; kTKErrNotSupported on failure
uint32_t TKFrameCreateWindow(TKcFrame* frame);  // kTKErrNotSupported when no window was made
// 1 when the mode's counter of the first frame view-state record is positive, 0 without one.
uint32_t TKAppModeIsSet(uint8_t mode);

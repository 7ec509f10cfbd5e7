// Event positions in window and client units, and a rectangle query's answer.
#pragma once

#include "framework/windows/tkwevent.h"

#include <cstdint>

class TKcWindow;

// A rectangle-query event's answer.
void TKViewSetRect(TKEventRecord* event, const int32_t rect[4], uintptr_t data);
// Positions of events in window units (mapped through the target's own context, if any).
void TKViewGetPosition(TKEventRecord* event, int32_t* x, int32_t* y);  // of a drag
void TKEventSetPosition(TKEventRecord* event, int32_t x, int32_t y);  // into a mouse payload
void TKEventGetClientPos(TKEventRecord* event, int32_t* x, int32_t* y);  // less the global offset
void TKEventGetSize(TKEventRecord* event, int32_t* width, int32_t* height);  // of a frame change
void TKMapPoint(TKcWindow* window, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t mode);

// Geometry and painting helpers of windows: contexts made and destroyed, the native window
// kept in the framework's order, positions and sizes through docking frames, invalidation
// of whole trees and the paint handler of lightweight controls.
#pragma once

#include "framework/windows/tkwevent.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKcWindow;
class TKcSysWindow;

// The drawing context of a system window on its native window (device type 258 for the
// system window colour, else 257; on the native device context with state kTKStateNativeDc).
void TKWindowMakeNativeContext(TKcSysWindow* window);
// Destroys the update region, then the context.
void TKWindowDestroyContext(TKcWindow* window);
// Puts the native window behind the native window of its nearest previous sibling that has
// one, or on top.
void TKWindowPlaceNative(TKcSysWindow* window);
// The stored position (mapped to window units with a context of its own); answers y.
int32_t TKWindowGetPosition(TKcWindow* window, int32_t* x, int32_t* y);
// The size of the outermost window of the docking-frame chain; answers the height.
int32_t TKWindowOuterSize(TKcWindow* window, int32_t* width, int32_t* height);
// Every descendant, depth first, invalidates its whole area.
void TKInvalidateTree(TKcWindow* window, WGLHCTX context, uint32_t erase);
// The paint handler of lightweight controls: BeginPaint, PaintBackground, EndPaint; 1 for a
// lightweight child, else 0.
uint32_t TKPaintLightweightBackground(TKcWindow* window, TKEventRecord* event);
// Where a native child lies under a lightweight parent: its position plus (sign 1) or minus
// (sign -1) the parent context's global offset, clamped to -32767..32767.
void TKNativeUnderLightweight(const TKcWindow* window, int sign, int32_t* x, int32_t* y);

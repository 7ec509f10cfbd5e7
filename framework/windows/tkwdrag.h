// The application's drag service: the drag of an object begun by the window it leaves, with
// the effects the drop may have; while it is under way the service answers busy and gives the
// object, and the windows that take part receive the drag events (0x20000 entering, 0x40000
// moving over, 0x80000 drop, 0x100000 leaving) with the drop's effect bits. The pointer is
// kept for the source window meanwhile, so that its moves and release reach the service, which
// turns them into the drag events of the window under the pointer.
#pragma once

#include "platform/win32/w32shim.h"

#include <cstdint>

class TKcRefCountObj;
class TKcWindow;

// Effect bits of a drag and of its drop.
enum : uint32_t { kTKDropCopy = 0x1, kTKDropMove = 0x2, kTKDropInsert = 0x4 };
inline constexpr uint32_t kTKDropAllEffects = kTKDropCopy | kTKDropMove | kTKDropInsert;

// TKDragPerform: the drag of the object (held until the drag ends) with the allowed effects,
// from the source window, which keeps the pointer; a drag still under way ends first.
void TKDragPerform(TKcRefCountObj* object, uint32_t effects, TKcWindow* source);
// TKDragEnd: the drag is over (dropped, left or cancelled): the object let go, the pointer
// released when the source still holds it. Nothing while no drag is under way.
void TKDragEnd();
bool TKDragBusy();  // a drag is under way
TKcRefCountObj* TKDragCurrentObject();  // the object being dragged, or null
uint32_t TKDragAllowedEffects();  // 0 while no drag is under way

// TKDragPointer: the pointer of a drag under way at a screen point, moved (mouse move) or let
// go (mouse up), with the modifier keys. The window under it gets the drag events in its own
// units: leaving for the one it was over before, then entering, and moving over for the one it
// is over now; a release drops there (copy with Ctrl or when moving is not allowed, else move)
// and ends the drag. False, with nothing done, while no drag is under way or for other kinds.
bool TKDragPointer(uint32_t kind, POINT screen, uint16_t modifiers);
// TKDragCancel: the window the drag is over gets leaving, and the drag ends.
void TKDragCancel();

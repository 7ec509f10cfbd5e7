// The application-level helpers that menus, frames and views are driven through: showing,
// hiding and graying menu items of a menu owner by command id, the application's modes of
// the frames, the active view and document, the pinned document, the file index, the child
// of an object by class id, and small measurements.
#pragma once

#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmenubar.h"

#include <cstdint>

class TKcObject;
class TKcNameIndexObj;
class TKcWindow;
class VRDcAppl;

// Shows (state non-zero) or hides the item of the id in the owner's bar; 1 when that changed
// it, and then the menu-bar refresh is scheduled and the owner's bars hear of the item.
uint32_t TKMenuEnableItem(TKcListenerPart* owner, uint32_t id, uint32_t state);
// When the item's unavailable state equals b: b 0 makes it unavailable, 1 available again
// (undoably), refreshed as above. The item, or null.
TKcItem* TKMenuGrayItem(TKcListenerPart* owner, uint32_t id, uint32_t b);

// Frame mode 19 with flag bit 2, else 18, on (TKAppSetMode, shell/base/vrdappmode.h).
void TKAppSetModeByFlag(uint32_t flags);
// The active child of the window's top-level window, or null.
TKcWindow* TKWindowActiveChild(TKcWindow* window);
// Gives the window the native focus only while a window of this process is active; answers
// the previous focus, or null.
HWND TKSetFocusIfActive(TKcWindow* window);

// The pinned document, else the document of the active view, else the first open one.
TKcObject* TKAppGetActiveDocument(VRDcAppl* app);
void VRDPinDocument(VRDcAppl* app, TKcObject* document);  // null unpins
// The application's file index (class 0x01020800), made on first use.
TKcNameIndexObj* VRDAppGetFileIndex(VRDcAppl* app);
// The first child of the data set whose class id is the id; null for a null object or id 0.
TKcObject* TKFindChildById(TKcObject* object, uint32_t id);
// The height of the text "0" in the font on the context.
int32_t TKGetDigitHeight(uintptr_t context, uintptr_t font);
// Today as {year - 1900, month, day}.
struct VRDLocalDate {
    uint16_t year;
    uint16_t month;
    uint16_t day;
};
void VRDGetLocalDate(VRDLocalDate* date);
// Destroys the application's "Shutdown" and "Quit" tasks and forgets them.
void VRDDestroyAppTasks(VRDcAppl* app);

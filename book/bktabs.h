// What the book window does with the notices of its tab bars and child windows: presses,
// extensions and toggles of tabs, the tab context menu, a rename request, a child that takes
// the focus making its pane current, and paging between pages with the keyboard. Each turns
// into a page or book command run with the window as its source.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class BKViewWindow;
class TKEventRecord;

// The window's notice slot: 1 when the notice was handled.
uint32_t BKViewOnNotice(BKViewWindow* window, TKEventRecord* event);
// Page Up and Page Down with Ctrl step to the next (Page Up) or previous visible page, with
// Shift extending; Escape gives the focus back to the current pane's view. 1 when handled.
uint32_t BKViewPageKey(BKViewWindow* window, TKEventRecord* key);

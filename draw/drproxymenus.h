// The menu states of the drawing's selection (DRProxyMenuStates): while drawn objects are the
// active item, the worksheet's own menus (Range, Format, Data) are grayed on the active frame's
// bar, and the application learns whether Paste and Paste Special (available, unless the one
// object, or the first of several, may not change) and Paste Link (never) may run; when none is
// selected the worksheet's menus are offered again. The selection calls it whenever it changes.
// Not undoable: the states follow the selection.
#pragma once

class DRcSelection;

void DRProxyMenuStates(const DRcSelection& selection);

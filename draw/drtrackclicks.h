// The editing group's double click and area selection. A double click on the one selected text
// begins editing it, on a button opens the script editor (DRButtonScriptCommand), on any other
// object runs the application's double-click command (0, 0); on a handle it does nothing, and
// on no object it is the pane's. Area selection, armed by the
// view's area-selection event, drags out a box whose objects (at most 20, wholly inside it,
// top level) become the selection.
#pragma once

#include <cstdint>

class TKEventRecord;
struct TKSMContext;

// The view's event that arms area selection: the next press drags out the box.
inline constexpr int32_t kDREventAreaSelect = 0xFF00F2;
// Objects an area selection takes at most.
inline constexpr uint32_t kDRAreaSelectMost = 20;

class DRcDrawObject;

uint16_t DRActDoubleClick(TKEventRecord* event);
// What a double-clicked button sends: ShowScriptEditor with 1 to the document
// that holds its proxy, which shows the scripts of what is active; its errors are reported.
void DRButtonScriptCommand(DRcDrawObject* button);
// Area selection armed: a running gesture ends, the next press begins the box.
uint16_t DRActAreaArm(TKEventRecord* event);
uint16_t DRActAreaSelectEnd(TKEventRecord* event);

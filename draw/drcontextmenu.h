// The context menu of drawn objects: a right-button press on an object (or a handle) selects it
// as a left press would and waits; its release opens the drawing's popup, whose Cut, Copy and
// Paste act on the selected objects through the worksheet's Edit commands.
#pragma once

#include <cstdint>

class TKEventRecord;
struct TKSMContext;

// DRActMenuUp (MenuPending, button up): a right-button release shows the popup, ends tracking
// and goes idle; a left-button release keeps waiting.
uint16_t DRActMenuUp(TKSMContext* ctx, TKEventRecord* event);

// TKRunTemplate: a compiled user-interface template run on a menu bar, so that its items'
// states follow what the template says of them.
#pragma once

#include "framework/kernel/tktemplateset.h"

#include <cstdint>

class TKcMenuBar;

// The template of the handle, found in the set or the sets chained to it, run on the bar: each
// step enables, disables, checks, unchecks, shows or hides the item of its command id (an id
// the bar has no item for is passed over) or runs another template (eight deep at most), and
// the frames' menus hear of each item that changed; when one did, the application is told an
// update is pending (its bars follow before the next message). Nothing happens when no set
// holds the handle or there is no bar.
void TKRunTemplate(const TKTemplateSet* set, uint32_t handle, TKcMenuBar* bar);

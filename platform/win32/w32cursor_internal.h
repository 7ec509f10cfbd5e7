// The picture of a module's cursor resource, for the cursor table.
#pragma once

#include "platform/win32/w32cursor.h"

// Reads the cursor resource id of the module: its directory (RT_GROUP_CURSOR) and the first
// image it names (RT_CURSOR). False with the last error set (1813, 1814 or ERROR_BAD_FORMAT).
bool W32ReadCursorResource(HMODULE module, WORD id, W32CursorImage* image);

// The values the application publishes by name, which the information @functions read: facts
// about the machine from the system object and the number of open documents.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

// The id of a published name (letters in either case), or -1 when none goes by it.
int32_t VRDNamedValueId(const char* name);
// The current value of an id into a fresh value; false for an id that names nothing.
bool VRDNamedValue(int32_t id, TKValue* value);

// What the typed-value files share: the counted references that object payloads hold.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"

inline bool TKValueIsObjectType(uint32_t type)
{
    return type == kTKValObject || type == kTKValIdentity || type == kTKValReference;
}
// AddRef (0) when the object is counted.
void TKValueTakeReference(TKcObject* object);
// Release (0) when the object is a safe object whose use count is not 0.
void TKValueDropReference(TKcObject* object);

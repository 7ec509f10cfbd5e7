// Searches up the object chain: the next object up, the sheet object, the serving interface of a
// class id.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKcMemberIface;

// The next object up for searches: the named-root owner, or the object itself for a data set.
TKcObject* TKObjectParentForFind(TKcObject* object);
// From the object up, the first that answers the sheet trait 0x01181600, as that object.
TKcObject* TKFindSheetObjectUp(TKcObject* object);
// The serving interface of a class id: searched from an object, or the scopes 0, -1, -2, -3.
TKcMemberIface* TKFindClassObjectIn(TKcObject* scopeOrObject, uint32_t classId, TKcObject** serving,
                                    TKcObject** document);
inline TKcObject* TKScope(int32_t code) { return reinterpret_cast<TKcObject*>(intptr_t(code)); }

// The framework's anchor: a point of its owner's surface that an object is tied to, with the
// object, its class id and the edge bits the owner gives it. Owners derive their anchors from
// it and keep them; whoever reads one needs only these fields.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

inline constexpr uint32_t kTKAnchorEdgeBits = 0x0F;  // the bits the base keeps of the flags

class TKcAnchor : public TKcBasicObject {
public:
    // TKAnchorCtor: the object base, then the point, the class id, the object and the edge bits.
    TKcAnchor(int32_t x, int32_t y, TKClassId classId, TKcObject* object, uint32_t flags, uint16_t mode)
        : TKcBasicObject(mode), x(x), y(y), classId(classId), object(object), flags(flags & kTKAnchorEdgeBits)
    {
    }

    int32_t x, y;
    TKClassId classId;
    TKcObject* object;
    uint32_t flags;
};

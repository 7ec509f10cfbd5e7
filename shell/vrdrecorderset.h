// The script recorder's data set that the RIDIDIRI tool makes, with its two line rings in the
// pool "Learn".
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

inline constexpr uint16_t kLTRingCapacity = 128;
inline constexpr uint16_t kLTRingEntryBytes = 6;
inline constexpr uint16_t kLTRingNoLine = 0xFFFF;

// One output channel of the recorder: 128 lines of 6 bytes in the pool "Learn", the position
// of the next line and of the last (none yet).
class LTcLineRing : public TKcBasicObject {
public:
    explicit LTcLineRing(uint16_t mode);
    ~LTcLineRing() override;

    uint16_t capacity = kLTRingCapacity;
    uint8_t* lines = nullptr;
    uint16_t next = 0;
    uint16_t last = kLTRingNoLine;
};

// The recorder's data set (class 0x01260200): its link part and the two line rings. The pool
// "Learn" lives while any recorder data set does.
class LTcDSet : public TKcDSet, public TKcLinkIface {
public:
    LTcDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~LTcDSet() override;
    void* CastTo(TKClassId id) override;  // its class, the link part, then the data set's
    TKClassId GetClassId() override { return kVRDLTcDSetId; }
    TKcObject* GetNamedObject() override { return TKcDSet::GetNamedObject(); }

    LTcLineRing* rings[2] = {};
    uint16_t word = 0;
};

// The pool "Learn" while a recorder data set lives, else 0.
TKPoolId LTLearnPool();

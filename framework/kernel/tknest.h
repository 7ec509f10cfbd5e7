// Nesting counters: eleven counted flags. Counter i (0 to 10) owns mask bit 0x80000000 >> i,
// which stays set while the counter is above 0. Embedded in the application, documents and
// sheets, whose modal and busy states nest.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr int kTKNestCounterCount = 11;

class TKNestCounters {
public:
    TKNestCounters() = default;  // mask and counters 0
    virtual ~TKNestCounters() = default;

    virtual void* CastTo(uint32_t id);  // itself for kTKNestCountersTrait, else null
    virtual void Add(uint32_t bits);  // TKNestCountersAdd; owners may add notices
    virtual void Release(uint32_t bits);  // TKNestCountersRelease
    virtual uint32_t Mask() const;  // TKNestCountersMask

    uint32_t mask = 0;
    uint16_t counters[kTKNestCounterCount] = {};
};

void TKNestCountersCtor(TKNestCounters* set);  // clears mask and counters
// Raises the counter of every given bit and sets the bit.
void TKNestCountersAdd(TKNestCounters* set, uint32_t bits);
// Lowers the counter of every given bit that is set; the bit clears when its counter reaches 0.
void TKNestCountersRelease(TKNestCounters* set, uint32_t bits);
uint32_t TKNestCountersMask(const TKNestCounters* set);  // one bit per counter above 0

// Nesting counters and their mask.
#include "framework/kernel/tknest.h"

namespace {

// Lets a state be entered several times and end only with its last release, by pairing a counter
// per state with a mask that shows them all at once.
constexpr uint32_t Bit(int i) { return 0x80000000u >> i; }

}  // namespace

void* TKNestCounters::CastTo(uint32_t id) { return id == kTKNestCountersTrait ? this : nullptr; }
void TKNestCounters::Add(uint32_t bits) { TKNestCountersAdd(this, bits); }
void TKNestCounters::Release(uint32_t bits) { TKNestCountersRelease(this, bits); }
uint32_t TKNestCounters::Mask() const { return TKNestCountersMask(this); }

void TKNestCountersCtor(TKNestCounters* set)
{
    set->mask = 0;
    for (uint16_t& counter : set->counters) counter = 0;
}

void TKNestCountersAdd(TKNestCounters* set, uint32_t bits)
{
    for (int i = 0; i < kTKNestCounterCount; i++) {
        if (!(bits & Bit(i))) continue;
        set->counters[i]++;
        set->mask |= Bit(i);
    }
}

void TKNestCountersRelease(TKNestCounters* set, uint32_t bits)
{
    for (int i = 0; i < kTKNestCounterCount; i++) {
        // Testing the mask as well ignores a release that no add preceded. After two adds, the
        // first release takes the counter from 2 to 1 and keeps the bit; the second clears it.
        if (!(bits & set->mask & Bit(i))) continue;
        if (set->counters[i] != 0 && --set->counters[i] == 0) set->mask &= ~Bit(i);
    }
}

uint32_t TKNestCountersMask(const TKNestCounters* set) { return set->mask; }

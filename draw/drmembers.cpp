// The drawing's member table: the events of drawn objects, by member number (ids 0x01200480 up).
#include "draw/drmembers.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkmember.h"

#include <array>

namespace {

constexpr uint32_t kDrawEventsIndex = TKClassIndex(kDRTraitDrawEvents);
// Events stand among a trait's members at their own numbers, after the properties' places.
constexpr auto kDrawEvents = [] {
    std::array<TKPropertyEntry, (kCEEventFirstCell & 0xFF) + 1> members{};
    members[kCEEventFirstCell & 0xFF] = {"Click", 0, {0, 0}, 0};
    return members;
}();
struct Classes {
    TKClassTable table[kDrawEventsIndex];
};
constexpr Classes MakeClasses()
{
    Classes c{};
    c.table[kDrawEventsIndex - 1] = {nullptr, 0, kDrawEvents.data(), uint16_t(kDrawEvents.size()),
                                     nullptr, 0};
    return c;
}
constexpr Classes kClasses = MakeClasses();
const TKToolTable kTool = {uint16_t(kDrawEventsIndex), kClasses.table};

}  // namespace

void DRRegisterMembers() { TKRegisterToolTable(TKClassGroup(kDRToolId), &kTool); }
void DRWithdrawMembers() { TKRegisterToolTable(TKClassGroup(kDRToolId), nullptr); }

// The member tables of the sub-object tool's traits as the dispatcher knows them: an owner's
// border, frame-colour, background and font members, each an object reference to the
// sub-object.
#include "framework/kernel/tkmember.h"
#include "script/sbobj.h"
#include "script/sbtool.h"

#include <iterator>

namespace {

// A sub-object (read and set as its identity); set with another sub-object to copy its state.
constexpr uint32_t kSubObject = TKTypeWord(0, (kSBToolGroup << 8) | TKClassIndex(kSBcSubObjectId));
constexpr TKMemberDesc kMember = {kTKMemberReadable, kSubObject};

const TKPropertyEntry kBorders[] = {
    {"BorderOutline", 0, kMember, 0},  {"BorderAll", 0, kMember, 0},    {"BorderHorizontal", 0, kMember, 0},
    {"BorderVertical", 0, kMember, 0}, {"BorderLeft", 0, kMember, 0},   {"BorderRight", 0, kMember, 0},
    {"BorderTop", 0, kMember, 0},      {"BorderBottom", 0, kMember, 0}, {"BorderInner", 0, kMember, 0},
};
const TKPropertyEntry kFrameColor[] = {{"FrameColor", 0, kMember, 0}};
const TKPropertyEntry kBackground[] = {{"Background", 0, kMember, 0}};
const TKPropertyEntry kFont[] = {{"Font", 0, kMember, 0}};

constexpr TKClassTable Members(const TKPropertyEntry* entries, uint16_t count)
{
    return {nullptr, 0, entries, count, nullptr, 0};
}
// Index by trait (class index 1 is entry 0); the traits without members are empty.
struct Classes {
    TKClassTable table[TKClassIndex(kSBTraitHasFontObj)];
};
constexpr Classes MakeClasses()
{
    Classes c{};
    c.table[TKClassIndex(kSBTraitHasRngBorderObj) - 1] = Members(kBorders, uint16_t(std::size(kBorders)));
    c.table[TKClassIndex(kSBTraitHasFrameColorObj) - 1] = Members(kFrameColor, 1);
    c.table[TKClassIndex(kSBTraitHasBackgrndObj) - 1] = Members(kBackground, 1);
    c.table[TKClassIndex(kSBTraitHasFontObj) - 1] = Members(kFont, 1);
    return c;
}
constexpr Classes kClasses = MakeClasses();
const TKToolTable kTool = {uint16_t(std::size(kClasses.table)), kClasses.table};

}  // namespace

void SBRegisterMembers() { TKRegisterToolTable(kSBToolGroup, &kTool); }
void SBUnregisterMembers() { TKRegisterToolTable(kSBToolGroup, nullptr); }

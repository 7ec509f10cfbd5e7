// The member tables of the drawing's own traits (tool group 8): the geometry, arrangement,
// grouping and object-state members of drawn objects, each with the position of the handler
// that serves it as its call kind, and the events of drawn objects by member number.
#include "draw/drmembers.h"

#include "draw/drproxyhandlers.h"
#include "framework/kernel/tkmember.h"

#include <array>
#include <iterator>

namespace {

constexpr uint32_t kDrawToolGroup = TKClassGroup(kDRToolId);
constexpr uint32_t kInteger = TKTypeWord(1, 2);
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kReadWrite = kTKMemberReadable;

// Both integer signatures share this array and the count in each record says how many entries
// apply, so it must hold at least as many as the largest count, four.
const uint32_t kIntegers[] = {kInteger, kInteger, kInteger, kInteger};
// No arguments is still a record, with a count of zero and no types.
const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
const TKCommandRecord kTwoIntegers[] = {{0, 2, kIntegers}};
const TKCommandRecord kFourIntegers[] = {{0, 4, kIntegers}};

// Handler numbers run on through a trait's commands and properties together: in the geometry trait
// the commands take 1 and 2 and the properties 3 to 7. A number changed here must still match the
// handler's position.
constexpr TKPropertyEntry Property(const char* name, uint32_t type, uint8_t handler)
{
    return {name, 0, {kReadWrite, type}, handler};
}

// The rows are named arrays at namespace scope because TKMemberTable takes them as a template
// argument, which needs static storage.
constexpr TKCommandRow kGeometryCommandRows[] = {
    {kDRCmdMoveBy, {"MoveBy", 0, kTwoIntegers, 1, 0, 1}},
    {kDRCmdSetSize, {"SetSize", 0, kTwoIntegers, 1, 0, 2}},
};
constexpr auto kGeometryCommands = TKMemberTable<kGeometryCommandRows>();
constexpr TKPropertyRow kGeometryPropertyRows[] = {
    {kDRPropLeft, Property("Left", kInteger, 3)},   {kDRPropTop, Property("Top", kInteger, 4)},
    {kDRPropWidth, Property("Width", kInteger, 5)}, {kDRPropHeight, Property("Height", kInteger, 6)},
    {kDRPropShown, Property("Visible", kBool, 7)},
};
constexpr auto kGeometryProperties = TKMemberTable<kGeometryPropertyRows>();

constexpr TKCommandRow kArrangementRows[] = {
    {kDRCmdBringToFront, {"BringToFront", 0, kNoArguments, 1, 0, 1}},
    {kDRCmdSendToBack, {"SendToBack", 0, kNoArguments, 1, 0, 2}},
};
constexpr auto kArrangementCommands = TKMemberTable<kArrangementRows>();

// Group is the one command in these tables marked with an object value; the others have 0 there.
constexpr TKCommandRow kGroupingRows[] = {
    {kDRCmdGroup, {"Group", 0, kNoArguments, 1, kTKValObject, 1}},
    {kDRCmdUngroup, {"Ungroup", 0, kNoArguments, 1, 0, 2}},
};
constexpr auto kGroupingCommands = TKMemberTable<kGroupingRows>();

// The numbering starts again in each trait: the command is 1 here, so the properties begin at 2.
constexpr TKCommandRow kStateCommandRows[] = {
    {kDRCmdSetRectangle, {"SetRectangle", 0, kFourIntegers, 1, 0, 1}}};
constexpr auto kStateCommands = TKMemberTable<kStateCommandRows>();
constexpr TKPropertyRow kStatePropertyRows[] = {
    {kDRPropLocked, Property("Locked", kBool, 2)},
    {kDRPropAnchoring, Property("Anchoring", kInteger, 3)},
    {kDRPropHidden, Property("Hidden", kBool, 4)},
};
constexpr auto kStateProperties = TKMemberTable<kStatePropertyRows>();

// Events stand among a trait's members at their own numbers, after the properties' places.
constexpr auto kDrawEvents = [] {
    // The low byte of the event number is the index, so the array reaches just far enough to hold
    // it. The entries before it stay zeroed, without a name.
    std::array<TKPropertyEntry, (kCEEventFirstCell & 0xFF) + 1> members{};
    members[kCEEventFirstCell & 0xFF] = {"Click", 0, {0, 0}, 0};
    return members;
}();

// Sets the length of the class table. A trait whose slot lies beyond it needs a larger bound here;
// until then the build fails, since MakeClasses runs in a constant expression.
constexpr uint32_t kLastIndex = TKClassIndex(kDRTraitGrouping);
// Wraps the array because a function cannot return a plain one.
struct Classes {
    TKClassTable table[kLastIndex];
};
constexpr Classes MakeClasses()
{
    // Zeroed first, so a slot that gets no trait below stays empty, with null tables and zero
    // counts.
    Classes c{};
    c.table[TKClassSlot(kDRTraitGeometry)] = {kGeometryCommands.data(),
                                              uint16_t(kGeometryCommands.size()),
                                              kGeometryProperties.data(),
                                              uint16_t(kGeometryProperties.size()),
                                              nullptr,
                                              0};
    c.table[TKClassSlot(kDRTraitArrangement)] = {
        kArrangementCommands.data(), uint16_t(kArrangementCommands.size()), nullptr, 0, nullptr, 0};
    c.table[TKClassSlot(kDRTraitGrouping)] = {
        kGroupingCommands.data(), uint16_t(kGroupingCommands.size()), nullptr, 0, nullptr, 0};
    c.table[TKClassSlot(kDRTraitObjectState)] = {kStateCommands.data(),
                                                 uint16_t(kStateCommands.size()),
                                                 kStateProperties.data(),
                                                 uint16_t(kStateProperties.size()),
                                                 nullptr,
                                                 0};
    // Events go in the property place, the table indexed by member number.
    c.table[TKClassSlot(kDRTraitDrawEvents)] = {nullptr, 0, kDrawEvents.data(), uint16_t(kDrawEvents.size()),
                                                nullptr, 0};
    return c;
}
constexpr Classes kClasses = MakeClasses();
// Points into kClasses; both have static storage, so the registered address stays valid until it
// is withdrawn.
const TKToolTable kTool = {uint16_t(kLastIndex), kClasses.table};

}  // namespace

void DRRegisterMembers() { TKRegisterToolTable(kDrawToolGroup, &kTool); }
// Null for the same group takes the table's place.
void DRWithdrawMembers() { TKRegisterToolTable(kDrawToolGroup, nullptr); }

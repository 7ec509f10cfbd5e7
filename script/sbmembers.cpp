// The member tables of the sub-object tool's traits as the dispatcher knows them: an owner's
// border, frame-colour, background and font members, each an object reference to the
// sub-object, and the sub-objects' own members (a font's Bold and Size, a background's
// Pattern, a border's Style).
#include "framework/kernel/tkmember.h"
#include "script/sbdattim.h"
#include "script/sbobj.h"
#include "script/sbtool.h"

#include <iterator>

namespace {

// A sub-object (read and set as its identity); set with another sub-object to copy its state.
constexpr uint32_t kSubObject = TKTypeWord(0, (kSBToolGroup << 8) | TKClassIndex(kSBcSubObjectId));
constexpr TKMemberDesc kMember = {kTKMemberReadable, kSubObject};

const TKPropertyEntry kBorders[] = {
    {"OutlineBorder", 0, kMember, 0},  {"GridBorder", 0, kMember, 0},   {"HorizontalBorder", 0, kMember, 0},
    {"VerticalBorder", 0, kMember, 0}, {"LeftBorder", 0, kMember, 0},   {"RightBorder", 0, kMember, 0},
    {"TopBorder", 0, kMember, 0},      {"BottomBorder", 0, kMember, 0}, {"InnerBorder", 0, kMember, 0},
};
const TKPropertyEntry kFrameColor[] = {{"FrameColor", 0, kMember, 0}};
const TKPropertyEntry kBackground[] = {{"Background", 0, kMember, 0}};
const TKPropertyEntry kFont[] = {{"Font", 0, kMember, 0}};

// The sub-objects' own members; the colour objects a background, a font or a border holds
// (BackColor, Color, FontColor and OldFontColor) are sub-objects too.
constexpr uint32_t kVariant = TKTypeWord(1, 0);
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kNumber = TKTypeWord(1, 4);
constexpr TKPropertyEntry Variant(const char* name) { return {name, 0, {kTKMemberReadable, kVariant}, 0}; }
const TKPropertyEntry kQOIStyle[] = {Variant("Pattern")};
const TKPropertyEntry kFontMembers[] = {
    Variant("Bold"),
    Variant("Case"),
    Variant("DoubleUnderline"),
    Variant("WideUnderline"),
    {"FontName", 0, {kTKMemberReadable, kText}, 0},
    Variant("Italic"),
    Variant("Strikethrough"),
    {"Size", 0, {kTKMemberReadable, kNumber}, 0},
    Variant("TextTightness"),
    Variant("Overstrike"),
    Variant("SmallCaps"),
    Variant("Subscript"),
    Variant("Superscript"),
    Variant("WordDoubleUnderline"),
    Variant("WordUnderline"),
    Variant("Underline"),
    {"OldFontColor", 0, kMember, 0},
    Variant("Normal"),
    {"FontColorVal", 0, {kTKMemberReadable, kLong}, 0},
};
const TKPropertyEntry kBackgroundMembers[] = {{"BackColor", 0, kMember, 0},
                                              {"BackColorVal", 0, {kTKMemberReadable, kLong}, 0}};
const TKPropertyEntry kColorProp[] = {{"Color", 0, kMember, 0},
                                      {"ColorVal", 0, {kTKMemberReadable, kLong}, 0}};
const TKPropertyEntry kFontColor[] = {{"FontColor", 0, kMember, 0}};
const TKPropertyEntry kRangeBorder[] = {Variant("Style")};

// The date-time object's members: its date as texts (not served), as numbers, a leap-year flag
// and the time zone; its methods, of which TimeDifference alone answers (seconds). An owner's
// creation and modification dates are date-time objects; they are not set.
constexpr uint32_t kShort = TKTypeWord(1, 3);
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;
const TKPropertyEntry kDateTimeMembers[] = {
    {"GMTTime", 0, {kTKMemberReadable, kText}, 0},       {"LocalTime", 0, {kTKMemberReadable, kText}, 0},
    {"KVGMTTime", 0, {kTKMemberReadable, kNumber}, 0},   {"KVLocalTime", 0, {kTKMemberReadable, kNumber}, 0},
    {"IsLeapYear", 0, {kReadOnly, kVariant}, 0},         {"TimeZone", 0, {kTKMemberReadable, kShort}, 0},
    {"TVYNSeconds", 0, {kTKMemberReadable, kNumber}, 0},
};
constexpr uint32_t kAnyArgument[] = {TKTypeWord(1, 13) | kTKTypeOptional};  // type index 13: any
// They change nothing: no undo step (kind 0x400).
const TKCommandRecord kOneValue[] = {{0x400, 1, kAnyArgument}, {0x400, 0, nullptr}};
const TKCommandRecord kNoValue[] = {{0x400, 0, nullptr}};
const TKCommandRecord kDifference[] = {{0x400, 1, kAnyArgument}};
const TKCommandEntry kDateTimeMethods[] = {
    {"AdjustDay", 0, kOneValue, 2, 0, 0},    {"AdjustHour", 0, kOneValue, 2, 0, 0},
    {"AdjustMinute", 0, kOneValue, 2, 0, 0}, {"AdjustSecond", 0, kOneValue, 2, 0, 0},
    {"AdjustMonth", 0, kOneValue, 2, 0, 0},  {"AdjustYear", 0, kOneValue, 2, 0, 0},
    {"SetAnyDate", 0, kNoValue, 1, 0, 0},    {"SetAnyTime", 0, kNoValue, 1, 0, 0},
    {"SetNow", 0, kNoValue, 1, 0, 0},        {"TimeDifference", 0, kDifference, 1, kTKValLong, 0},
};
// A font's or background's RevertToStyle: the owner's style back to its default (an undoable change).
const TKCommandRecord kRevertArguments[] = {{0, 1, kAnyArgument}, {0, 0, nullptr}};
const TKCommandEntry kRevertMethods[] = {{"RevertToStyle", 0, kRevertArguments, 2, 0, 0}};
const TKPropertyEntry kDates[] = {{"CreationDate", 0, kMember, 0}, {"ModifiedDate", 0, kMember, 0}};

constexpr TKClassTable Members(const TKPropertyEntry* entries, uint16_t count)
{
    return {nullptr, 0, entries, count, nullptr, 0};
}
template <size_t N>
constexpr TKClassTable Members(const TKPropertyEntry (&entries)[N])
{
    return Members(entries, uint16_t(N));
}
// Index by trait (class index 1 is entry 0); the traits without members are empty.
struct Classes {
    TKClassTable table[TKClassIndex(kSBTraitHasFontColorProp)];
};
constexpr Classes MakeClasses()
{
    Classes c{};
    c.table[TKClassIndex(kSBTraitQOIStyle) - 1] = Members(kQOIStyle);
    c.table[TKClassIndex(kSBTraitFont) - 1] = Members(kFontMembers);
    c.table[TKClassIndex(kSBTraitBackground) - 1] = Members(kBackgroundMembers);
    c.table[TKClassIndex(kSBTraitColorProp) - 1] = Members(kColorProp);
    c.table[TKClassIndex(kSBTraitRangeBorder) - 1] = Members(kRangeBorder);
    c.table[TKClassIndex(kSBTraitHasRngBorderObj) - 1] = Members(kBorders);
    c.table[TKClassIndex(kSBTraitHasFrameColorObj) - 1] = Members(kFrameColor);
    c.table[TKClassIndex(kSBTraitHasBackgrndObj) - 1] = Members(kBackground);
    c.table[TKClassIndex(kSBTraitHasFontObj) - 1] = Members(kFont);
    c.table[TKClassIndex(kSBTraitHasFontColorProp) - 1] = Members(kFontColor);
    c.table[TKClassIndex(kSBTraitDateTime) - 1] = {kDateTimeMethods, uint16_t(std::size(kDateTimeMethods)),
                                                   kDateTimeMembers, uint16_t(std::size(kDateTimeMembers)),
                                                   nullptr,          0};
    c.table[TKClassIndex(kVRDTraitHasDaTimeObj) - 1] = Members(kDates);
    c.table[TKClassIndex(kSBTraitRevert) - 1] = {
        kRevertMethods, uint16_t(std::size(kRevertMethods)), nullptr, 0, nullptr, 0};
    return c;
}
constexpr Classes kClasses = MakeClasses();
const TKToolTable kTool = {uint16_t(std::size(kClasses.table)), kClasses.table};

}  // namespace

void SBRegisterMembers() { TKRegisterToolTable(kSBToolGroup, &kTool); }
void SBUnregisterMembers() { TKRegisterToolTable(kSBToolGroup, nullptr); }

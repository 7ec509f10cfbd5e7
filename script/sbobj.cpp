// The sub-object base: its property map onto the owner, loading from the owner by id, and
// setting and copying back to the owner by id.
#include "script/sbobj.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "script/sbpalette.h"
#include "script/sbpool.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The default font map: the font's members onto the owner's text-style properties.
constexpr SBIdMap kFont[] = {
    {kSBPropFontBold, kSHPropTextBold},  // TextBold
    {0x01A00802, kTKPropDoubleUnderline},  // DoubleUnderline: TextDoubleUnder
    {kSBPropFontItalic, kSHPropTextItalic},  // TextItalic
    {kSBPropFontSize, kCEFontSize},  // TextSize
    {0x01A00801, 0x01000A16},  // Case: TextAllCaps
    {kSBPropFontSmallCaps, 0x01000A15},  // TextSmallCaps
    {0x01A00806, kSHPropTextStrikeThru},  // Strikethrough: TextStrikeThru
    {0x01A00811, kCEFontOption},  // Normal: TextPlain
    {0x01A0080B, 0x01000A14},  // Subscript: TextSubScript
    {0x01A0080C, 0x01000A13},  // Superscript: TextSuperScript
    {0x01A0080F, kSHPropTextUnderline},  // Underline: TextUnderline
    {0x01A0080E, 0x01000A12},  // WordUnderline: TextWordUnder
    {0x01A00803, kTKPropWideUnderline},  // WideUnderline: TextWideUnder
    {kSBPropFontColorVal, kSHPropTextFGColor},  // TextFGColor
    {kSBPropFontName, kCEFontName},  // TextFont
    {0, 0},
};
// The default background map: onto the owner's fill properties.
constexpr SBIdMap kBackground[] = {
    {kSBPropBackColorVal, kSHPropFillBGColor},  // FillBGColor
    {kSBPropBorderColor, kSHPropFillFGColor},  // ColorVal: FillFGColor
    {kSBPropPattern, kSHPropFillPattern},  // FillPattern
    {0, 0},
};
// The colour objects' maps: both colour members bound to the holder's member.
constexpr SBIdMap kBackColorMap[] = {
    {kSBPropFrameColor2, kSBPropBackColorVal}, {kSBPropFrameColor, kSBPropBackColorVal}, {0, 0}};
// A background and a border share this map; the holder's own map then leads kSBPropBorderColor to
// the owner, for a default background to its fill foreground.
constexpr SBIdMap kColorMap[] = {
    {kSBPropFrameColor2, kSBPropBorderColor}, {kSBPropFrameColor, kSBPropBorderColor}, {0, 0}};
constexpr SBIdMap kFontColorMap[] = {
    {kSBPropFrameColor2, kSBPropFontColorVal}, {kSBPropFrameColor, kSBPropFontColorVal}, {0, 0}};
// The traits each class serves by id.
struct ClassTraits {
    TKClassId classId;
    TKClassId traits[4];
};
// Unused trait places are zero, which is why ServesTrait turns away id 0 before it searches.
constexpr ClassTraits kClassTraits[] = {
    {kSBcFontId, {kSBTraitFont, kSBTraitHasFontColorProp, kSBTraitRevert}},
    {kSBcColorId, {kTKTraitColor}},
    {kSBcHsFontClrCollId, {kSBTraitFont}},
    {kSBcBkgrndId, {kSBTraitBackground, kSBTraitColorProp, kSBTraitQOIStyle, kSBTraitRevert}},
    {kSBcHsBkGdCollId, {kSBTraitBackground, kSBTraitColorProp, kSBTraitQOIStyle}},
    {kSBcRngbdrId, {kSBTraitRangeBorder, kSBTraitColorProp}},
    {kSBcHsColorCollId, {kSBTraitRangeBorder, kSBTraitColorProp}},
};
// The font's members by number that do not go to the owner as they are.
enum : uint32_t { kTightness = 8, kFirstAlwaysFalse = 9, kLastAlwaysFalse = 14, kSize = 7 };
// The numbers are offsets from kSBTraitFont, in the order of the font's member table: Bold, Case,
// DoubleUnderline, Italic, Strikethrough, Underline and Normal. ForwardMember turns the owner's
// value for these into a boolean.
constexpr bool IsFontFlag(uint32_t n) { return n <= 2 || n == 5 || n == 6 || n == 15 || n == 17; }
constexpr uint32_t kUnhandled = 0x40;  // the value's flags: the member is not served here

// The owners' OLE class tags by which a background goes back to its default.
enum : uint32_t {
    kRangeTag = 0x29130009,
    kSheetTag = 0x2913000A,
    kRectangleTag = 0x29130012,
    kEllipseTag = 0x29130014,
};
// The fill a drawn shape goes back to: no pattern, black on the palette's entry 0.
constexpr uint32_t kDefaultFillPattern = 0, kDefaultFillFG = 239, kDefaultFillBG = 0;
// The parts of a range or sheet that its Clear command takes away: its styles.
constexpr int32_t kClearStyles = 6;

void SetLong(TKcObject* owner, uintptr_t source, uint32_t id, uint32_t number)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, number, kTKValLong);
    TKSetById(owner, source, id, &value, kTKCallQuiet);
    TKValueClear(&value);
}

// A font takes the desktop's default text style.
void RevertFont(TKcObject* owner, uintptr_t source)
{
    TKcAppl* app = TKGetApp();
    TKcObject* prefs = app ? static_cast<TKcObject*>(app->QueryIface(kPREFcDeskPrefsId)) : nullptr;
    // Without an application or its desktop preferences the font stays as it is, and no error is
    // raised.
    if (!prefs) return;
    SetLong(owner, source, kCEFontOption, 1);
    constexpr std::pair<uint32_t, uint32_t> kDefaults[] = {{kPREFPropDefaultFontName, kCEFontName},
                                                           {kPREFPropDefaultFontSize, kCEFontSize},
                                                           {kPREFPropDefaultTextColor, kSHPropTextFGColor}};
    TKValue value;
    TKValueInitRecord(&value);
    // One value carries each default in turn, so it is cleared before every read. An error ends
    // the loop and is thrown on after the last clear; defaults already written are not taken back
    // here.
    TKCaught caught = TKCatch([&] {
        for (const auto& [from, to] : kDefaults) {
            TKValueClear(&value);
            TKInvokeById(prefs, 0, from, &value, 0);
            TKSetById(owner, source, to, &value, kTKCallQuiet);
        }
    });
    TKValueClear(&value);
    if (caught) TKThrow(caught.code);
}

// A background goes back by its owner's kind: a range's or sheet's styles cleared, a drawn
// shape's fill set to the default; any other owner keeps its fill.
void RevertBackground(TKcObject* owner, uintptr_t source)
{
    switch (owner->GetOleClassTag()) {
    case kRangeTag:
    case kSheetTag: {
        TKArgList args(1);
        args.SetLong(0, kClearStyles);
        TKExecuteCommand(owner, nullptr, kSHCmdClearParts, args.Records(), 1, 0, 0);
        break;
    }
    case kRectangleTag:
    case kEllipseTag:
        SetLong(owner, source, kSHPropFillPattern, kDefaultFillPattern);
        SetLong(owner, source, kSHPropFillFGColor, kDefaultFillFG);
        SetLong(owner, source, kSHPropFillBGColor, kDefaultFillBG);
        break;
    default:
        break;
    }
}

// The OLE class tags: 0x29130000 plus the index of the script class in the object model's list.
struct ClassTag {
    TKClassId classId;
    uint32_t tag;
};
constexpr ClassTag kTags[] = {
    {kSBcColorId, 0x29130058},  {kSBcFontId, 0x29130059},        {kSBcBkgrndId, 0x2913005A},
    {kSBcRngbdrId, 0x2913005B}, {kVRDDateTimeClass, 0x2913005C},
};

}  // namespace

const SBIdMap* SBFontMap() { return kFont; }
const SBIdMap* SBBackgroundMap() { return kBackground; }

// A null map finds nothing, and so does id 0, which ends the list. The result points into map
// itself, so GetProperty can turn it into an index.
const SBIdMap* SBFindId(const SBIdMap* map, uint32_t requested)
{
    for (const SBIdMap* pair = map; pair && pair->requested; ++pair)
        if (pair->requested == requested) return pair;
    return nullptr;
}

SBcSubObject::SBcSubObject(TKcObject* owner, uint32_t memberId, TKClassId classId, const SBIdMap* map,
                           uint16_t mode)
    : classId_(classId), memberId_(memberId), owner_(owner), map_(map)
{
    size_t pairs = 0;
    for (const SBIdMap* pair = map; pair && pair->requested; ++pair) ++pairs;
    // values_[i] holds the owner's value for map_[i]; Refresh, GetProperty and CopyFrom rely on
    // this pairing. The values are only initialised here, and Refresh loads them.
    values_.resize(pairs);
    for (TKValue& value : values_) TKValueInitRecord(&value);
    TKConstructed(this, mode);
}

uint32_t SBcSubObject::GetOleClassTag()
{
    for (const ClassTag& t : kTags)
        if (t.classId == classId_) return t.tag;
    return 0;
}

void SBcSubObject::operator delete(void* block) { SBPoolFree(block); }

SBcSubObject::~SBcSubObject()
{
    for (TKPtrCell& cell : held_) TKPtrHolderDtor(&cell, 0);
    for (TKValue& value : values_) TKValueClear(&value);
}

void* SBcSubObject::CastTo(TKClassId id)
{
    if (id == classId_ || id == kSBcSubObjectId) return this;
    if (ServesTrait(id)) return static_cast<TKcMemberIface*>(&part_);
    return TKcSafeObj::CastTo(id);
}

bool SBcSubObject::ServesTrait(TKClassId id) const
{
    if (id == 0) return false;
    for (const ClassTraits& c : kClassTraits)
        if (c.classId == classId_)
            return std::find(std::begin(c.traits), std::end(c.traits), id) != std::end(c.traits);
    return false;
}

void SBcSubObject::SBTraitPart::Invoke(TKMemberCall& call) { object_->ForwardMember(call); }

// Answers the members that are colour objects and returns true when it has; false sends
// ForwardMember on to its other tests. Slot 0 holds a background's BackColor or a font's colour,
// slot 1 the Color of a background or border, so a background can keep both at once. FontColor and
// OldFontColor share one object.
bool SBcSubObject::HeldObject(TKMemberCall& call)
{
    uint32_t slot = 0;
    const SBIdMap* map = nullptr;
    if (classId_ == kSBcBkgrndId && call.id == kSBPropBackColor)
        map = kBackColorMap;
    else if ((classId_ == kSBcBkgrndId || classId_ == kSBcRngbdrId) && call.id == kSBPropColor)
        map = kColorMap, slot = 1;
    else if (classId_ == kSBcFontId && (call.id == kSBPropFontColor || call.id == kSBPropOldFontColor))
        map = kFontColorMap;
    else
        return false;
    TKPtrCell* cell = &held_[slot];
    if (!cell->object) {
        // The colour is made with this object as its owner, so its reads pass through here: a
        // default background's BackColor asks kSBPropBackColorVal of the background, which asks
        // kSHPropFillBGColor of its own owner.
        TKArgList args(2);
        args.SetLong(0, int32_t(call.id));
        TKValueSet(&args[1], reinterpret_cast<uintptr_t>(map), kTKValRecord);
        TKcObject* made = TKCreateObjectEx(this, kSBcColorId, this, args.Records(), kTKCreateBound, 0, true);
        auto* colour = TKCastTo<SBcSubObject>(made, kSBcSubObjectId);
        if (!colour) TKThrow(kTKErrNotSupported);  // no tool makes colours
        TKPtrSet(cell, colour);
    }
    auto* colour = static_cast<SBcSubObject*>(cell->object);
    if (call.reason == kTKCallGet) {
        TKValueClear(call.value);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(colour)), kTKValReference);
        call.value->flags = 0;
        return true;
    }
    // Assigning a colour copies its setting; the held object stays.
    auto* given =
        (call.value->flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(call.value->payload);
    auto* object = TKCastTo<TKcObject>(given, 0);
    // CopyFrom ignores null, so an object that is no sub-object changes nothing, as does an empty
    // value; the call still counts as answered.
    if (object) colour->CopyFrom(TKCastTo<SBcSubObject>(object, kSBcSubObjectId));
    return true;
}

// Works out a colour from a palette index: the fixed one of a detached colour, or else the one
// read afresh from the owner's bound member. The members count from kTKTraitColor: 0 to 2 are red,
// green and blue, and the RGB value and the index follow.
void SBcSubObject::ColourMember(TKMemberCall& call)
{
    const uint32_t member = call.id - kTKTraitColor;
    const SBIdMap* bound = BindingOf(kSBPropFrameColor2);
    const bool detached = detachedIndex_ >= 0;
    if (member > kSBPropColorIndex + 1 - kTKTraitColor || (!detached && (!bound || !owner_))) {
        call.value->flags |= kUnhandled;
        return;
    }
    if (call.reason == kTKCallGet) {
        uint16_t index = uint16_t(detachedIndex_);
        if (!detached) {
            TKValue held;
            TKValueInitRecord(&held);
            TKInvokeById(owner_, call.argument, bound->application, &held, call.flags);
            index = uint16_t(held.payload);
            TKValueClear(&held);
        }
        const uint32_t rgb = SBPaletteRGB(index);
        TKValueClear(call.value);
        // For 0x123456, member 0 shifts by 16 and gives 0x12, member 1 gives 0x34 and member 2
        // gives 0x56.
        if (call.id < kSBPropRGB)
            TKValueSet(call.value, rgb >> (8 * (2 - member)) & 0xFF, kTKValShort);
        else if (call.id == kSBPropRGB)
            TKValueSet(call.value, rgb, kTKValLong);
        else
            TKValueSet(call.value, index, kTKValShort);
        call.value->flags = 0;
        return;
    }
    // A detached colour stands for a palette entry and has no bound member to write, so a set is
    // refused, Red, Green and Blue included.
    if (detached) TKThrow(kTKErrReadOnly);
    if (call.id < kSBPropRGB) return;  // Red, Green and Blue are not set
    // The owner keeps a palette index, so an RGB value becomes its nearest entry first; an index
    // is passed on as given.
    if (call.id == kSBPropRGB)
        TKValueSet(call.value, SBNearestIndex(uint32_t(call.value->payload)), kTKValShort);
    TKSetById(owner_, call.argument, bound->application, call.value, call.flags | kTKCallQuiet);
    Refresh(0);
}

// The order of the tests matters: commands, colour members, held colour objects and font members
// with fixed answers come before the map. A get through the map reads the owner each time rather
// than values_; a set writes the owner and reloads values_.
void SBcSubObject::ForwardMember(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) {
        if (call.id != kSBCmdRevertToStyle || !owner_) TKThrow(kTKErrBadCommand);
        // Of the classes in kClassTraits only fonts and backgrounds serve kSBTraitRevert, so
        // whatever is not a font is treated as a background.
        if (classId_ == kSBcFontId)
            RevertFont(owner_, call.argument);
        else
            RevertBackground(owner_, call.argument);
        Refresh(0);
        return;
    }
    if ((call.id & ~0x1FFu) == kTKTraitColor) {
        ColourMember(call);
        return;
    }
    if (HeldObject(call)) return;
    const bool get = call.reason == kTKCallGet;
    const uint32_t fontMember = call.id - kSBTraitFont;
    // Clearing the low nine bits turns a member id into its trait's: Normal, 0x01A00811, gives
    // 0x01A00800, and its fontMember is 0x11 = 17.
    const bool font = (call.id & ~0x1FFu) == kSBTraitFont;
    if (font && fontMember == kTightness) {
        TKValueSet(call.value, 0, kTKValShort);
        return;
    }
    // Overstrike to WordUnderline read as false and ignore a set. Some, such as Subscript, have
    // pairs in the default font map, but calls stop here; those pairs serve Refresh, GetProperty,
    // SetProperty and CopyFrom.
    if (font && fontMember >= kFirstAlwaysFalse && fontMember <= kLastAlwaysFalse) {
        if (get) TKValueSet(call.value, 0, kTKValBool);
        return;
    }
    const SBIdMap* binding = BindingOf(call.id);
    if (!binding || !owner_) {
        call.value->flags |= kUnhandled;
        return;
    }
    if (!get) {
        // A real size is sent to the owner as a whole number: 10.4 goes as 10 and 10.5 as 11.
        if (font && fontMember == kSize && call.value->type == kTKValReal) {
            const double size = TKValueReal(call.value);
            TKValueSet(call.value, uintptr_t(uint32_t(int32_t(std::lround(size)))), kTKValLong);
        }
        TKSetById(owner_, call.argument, binding->application, call.value, call.flags | kTKCallQuiet);
        Refresh(0);
        return;
    }
    const bool flag = font && IsFontFlag(fontMember), size = font && fontMember == kSize;
    TKInvokeById(owner_, call.argument, binding->application, call.value, call.flags);
    if ((call.value->flags & kTKValEmpty) || !(flag || size)) return;
    // The owner's states (mixed, read-only) stay with the converted value.
    const uint8_t kept = call.value->flags & uint8_t(~(kTKValOwned | kTKValEmpty));
    if (flag) {
        const bool on = call.value->payload != 0;
        TKValueClear(call.value);
        TKValueSet(call.value, on ? uintptr_t(0xFFFFFFFFu) : 0, kTKValBool);  // true is -1
    } else {
        const double number = TKValueLong(call.value);
        TKValueClear(call.value);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(&number), kTKValReal);
    }
    // Put back after the clear and set; the owned and empty marks were left out of kept because
    // they described the value now replaced.
    call.value->flags |= kept;
}

void SBcSubObject::LastRelease(uint16_t mode)
{
    if (mode == kTKUndoMode)
        UndoableDelete();
    else
        delete this;
}

const SBIdMap* SBcSubObject::BindingOf(uint32_t id) const { return SBFindId(map_, id); }

// Reloads the whole copy from the owner with source 0, in map order. Without an owner the old
// values stay, and an object without a map has nothing to load. If a read throws, the values after
// it keep their earlier state.
void SBcSubObject::Refresh(uint32_t)
{
    if (!owner_) return;
    for (size_t i = 0; i < values_.size(); ++i) {
        TKValueClear(&values_[i]);
        TKInvokeById(owner_, 0, map_[i].application, &values_[i], 0);
    }
}

// Gives the copy from the last Refresh, not the owner's present value; ForwardMember is the way
// that reads the owner.
void SBcSubObject::GetProperty(uint32_t id, TKValue* value)
{
    const SBIdMap* binding = BindingOf(id);
    if (!binding) TKThrow(kTKErrBadProperty);
    TKValueClear(value);
    TKValueToArg(&values_[size_t(binding - map_)], value, nullptr, nullptr);
}

// An unbound id throws, while a missing owner is passed over silently. After the write every value
// is reloaded, so the copy shows what the owner holds, not what was sent.
void SBcSubObject::SetProperty(uint32_t id, TKValue* value)
{
    const SBIdMap* binding = BindingOf(id);
    if (!binding) TKThrow(kTKErrBadProperty);
    if (owner_) TKSetById(owner_, 0, binding->application, value, 0);
    Refresh(0);
}

// Writes the other object's values to this one's owner. They are matched by requested id, so the
// two may have different maps; members that just one side binds, and empty values, are skipped.
void SBcSubObject::CopyFrom(SBcSubObject* other)
{
    if (!other || other == this) return;
    // The other copy may be older than its owner's state, so it is reloaded before it is read.
    other->Refresh(0);
    for (size_t i = 0; i < other->values_.size(); ++i) {
        const SBIdMap* mine = BindingOf(other->map_[i].requested);
        if (!mine || (other->values_[i].flags & kTKValEmpty) || !owner_) continue;
        TKSetById(owner_, 0, mine->application, &other->values_[i], 0);
    }
    Refresh(0);
}

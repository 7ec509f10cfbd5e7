// The sub-object base: its property map onto the owner, loading from the owner by id, and
// setting and copying back to the owner by id.
#include "script/sbobj.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "script/sbpalette.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The default font map: the font's members onto the owner's text-style properties.
constexpr SBBinding kFont[] = {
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
};
// The default background map: onto the owner's fill properties.
constexpr SBBinding kBackground[] = {
    {kSBPropBackColorVal, kSHPropFillBGColor},  // FillBGColor
    {kSBPropBorderColor, kSHPropFillFGColor},  // ColorVal: FillFGColor
    {kSBPropPattern, kSHPropFillPattern},  // FillPattern
};
// The colour objects' maps: both colour members bound to the holder's member.
constexpr SBBinding kBackColorMap[] = {{kSBPropFrameColor2, kSBPropBackColorVal},
                                       {kSBPropFrameColor, kSBPropBackColorVal}};
constexpr SBBinding kColorMap[] = {{kSBPropFrameColor2, kSBPropBorderColor},
                                   {kSBPropFrameColor, kSBPropBorderColor}};
constexpr SBBinding kFontColorMap[] = {{kSBPropFrameColor2, kSBPropFontColorVal},
                                       {kSBPropFrameColor, kSBPropFontColorVal}};
// The traits each class serves by id.
struct ClassTraits {
    TKClassId classId;
    TKClassId traits[3];
};
constexpr ClassTraits kClassTraits[] = {
    {kSBcFontId, {kSBTraitFont, kSBTraitHasFontColorProp}},
    {kSBcColorId, {kTKTraitColor}},
    {kSBcHsFontClrCollId, {kSBTraitFont}},
    {kSBcBkgrndId, {kSBTraitBackground, kSBTraitColorProp, kSBTraitQOIStyle}},
    {kSBcHsBkGdCollId, {kSBTraitBackground, kSBTraitColorProp, kSBTraitQOIStyle}},
    {kSBcRngbdrId, {kSBTraitRangeBorder, kSBTraitColorProp}},
    {kSBcHsColorCollId, {kSBTraitRangeBorder, kSBTraitColorProp}},
};
// The font's members by number that do not go to the owner as they are.
enum : uint32_t { kTightness = 8, kFirstAlwaysFalse = 9, kLastAlwaysFalse = 14, kSize = 7 };
constexpr bool IsFontFlag(uint32_t n) { return n <= 2 || n == 5 || n == 6 || n == 15 || n == 17; }
constexpr uint32_t kUnhandled = 0x40;  // the value's flags: the member is not served here

const SBPropertyMap kFontMap = {kFont, uint32_t(std::size(kFont))};
const SBPropertyMap kBackgroundMap = {kBackground, uint32_t(std::size(kBackground))};

}  // namespace

const SBPropertyMap& SBFontMap() { return kFontMap; }
const SBPropertyMap& SBBackgroundMap() { return kBackgroundMap; }

SBcSubObject::SBcSubObject(TKClassId classId, uint16_t mode) : classId_(classId)
{
    TKConstructed(this, mode);
}

SBcSubObject::~SBcSubObject()
{
    for (TKPtrCell& cell : held_) TKPtrHolderDtor(&cell, 0);
    for (TKValue& value : values_) TKValueClear(&value);
}

void* SBcSubObject::CastTo(TKClassId id)
{
    if (id == classId_ || id == kSBcSubObjectId) return this;
    if (ServesTrait(id)) return static_cast<TKcMemberIface*>(&part_);
    if (id == kTKTraitMemberBinding) return static_cast<TKcMemberBindable*>(this);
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

void SBcSubObject::TraitPart::Invoke(TKMemberCall& call) { object_->Forward(call); }

bool SBcSubObject::HeldMember(TKMemberCall& call)
{
    uint32_t slot = 0;
    SBPropertyMap map{};
    if (classId_ == kSBcBkgrndId && call.id == kSBPropBackColor)
        map = {kBackColorMap, uint32_t(std::size(kBackColorMap))};
    else if ((classId_ == kSBcBkgrndId || classId_ == kSBcRngbdrId) && call.id == kSBPropColor)
        map = {kColorMap, uint32_t(std::size(kColorMap))}, slot = 1;
    else if (classId_ == kSBcFontId && (call.id == kSBPropFontColor || call.id == kSBPropOldFontColor))
        map = {kFontColorMap, uint32_t(std::size(kFontColorMap))};
    else
        return false;
    TKPtrCell* cell = &held_[slot];
    if (!cell->object) {
        TKcObject* made = TKCreateObject(this, kSBcColorId, nullptr, nullptr, 0, false);
        auto* colour = TKCastTo<SBcSubObject>(made, kSBcSubObjectId);
        if (!colour) TKThrow(kTKErrNotSupported);  // no tool makes colours
        colour->Init(call.id, map);
        colour->SetOwner(this);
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
    if (object) colour->CopyFrom(TKCastTo<SBcSubObject>(object, kSBcSubObjectId));
    return true;
}

void SBcSubObject::ColourMember(TKMemberCall& call)
{
    const uint32_t member = call.id - kTKTraitColor;
    const SBBinding* bound = BindingOf(kSBPropFrameColor2);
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
            TKInvokeById(owner_, call.argument, bound->owner, &held, call.flags);
            index = uint16_t(held.payload);
            TKValueClear(&held);
        }
        const uint32_t rgb = SBPaletteRGB(index);
        TKValueClear(call.value);
        if (call.id < kSBPropRGB)
            TKValueSet(call.value, rgb >> (8 * (2 - member)) & 0xFF, kTKValShort);
        else if (call.id == kSBPropRGB)
            TKValueSet(call.value, rgb, kTKValLong);
        else
            TKValueSet(call.value, index, kTKValShort);
        call.value->flags = 0;
        return;
    }
    if (detached) TKThrow(kTKErrReadOnly);
    if (call.id < kSBPropRGB) return;  // Red, Green and Blue are not set
    if (call.id == kSBPropRGB)
        TKValueSet(call.value, SBNearestIndex(uint32_t(call.value->payload)), kTKValShort);
    TKSetById(owner_, call.argument, bound->owner, call.value, call.flags | kTKCallQuiet);
    Refresh(0);
}

void SBcSubObject::Forward(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) TKThrow(kTKErrBadCommand);
    if ((call.id & ~0x1FFu) == kTKTraitColor) {
        ColourMember(call);
        return;
    }
    if (HeldMember(call)) return;
    const bool get = call.reason == kTKCallGet;
    const uint32_t fontMember = call.id - kSBTraitFont;
    const bool font = (call.id & ~0x1FFu) == kSBTraitFont;
    if (font && fontMember == kTightness) {
        TKValueSet(call.value, 0, kTKValShort);
        return;
    }
    if (font && fontMember >= kFirstAlwaysFalse && fontMember <= kLastAlwaysFalse) {
        if (get) TKValueSet(call.value, 0, kTKValBool);
        return;
    }
    const SBBinding* binding = BindingOf(call.id);
    if (!binding || !owner_) {
        call.value->flags |= kUnhandled;
        return;
    }
    if (!get) {
        if (font && fontMember == kSize && call.value->type == kTKValReal) {
            const double size = TKValueReal(call.value);
            TKValueSet(call.value, uintptr_t(uint32_t(int32_t(std::lround(size)))), kTKValLong);
        }
        TKSetById(owner_, call.argument, binding->owner, call.value, call.flags | kTKCallQuiet);
        Refresh(0);
        return;
    }
    const bool flag = font && IsFontFlag(fontMember), size = font && fontMember == kSize;
    TKInvokeById(owner_, call.argument, binding->owner, call.value, call.flags);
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
    call.value->flags |= kept;
}

void SBcSubObject::LastRelease(uint16_t mode)
{
    if (mode == kTKUndoMode)
        UndoableDelete();
    else
        delete this;
}

void SBcSubObject::Init(uint32_t memberId, const SBPropertyMap& map)
{
    memberId_ = memberId;
    for (TKValue& value : values_) TKValueClear(&value);
    map_.assign(map.entries, map.entries + map.count);
    values_.resize(map_.size());
    for (TKValue& value : values_) TKValueInitRecord(&value);
}

void SBcSubObject::Bind(TKcObject* owner, uint32_t member, const TKMemberBinding* map, uint32_t count)
{
    std::vector<SBBinding> entries;
    for (uint32_t i = 0; i < count; ++i) entries.push_back({map[i].own, map[i].owner});
    Init(member, {entries.data(), uint32_t(entries.size())});
    SetOwner(owner);
}

const SBBinding* SBcSubObject::BindingOf(uint32_t id) const
{
    for (const SBBinding& binding : map_)
        if (binding.own == id) return &binding;
    return nullptr;
}

void SBcSubObject::Refresh(uint32_t)
{
    if (!owner_) return;
    for (size_t i = 0; i < map_.size(); ++i) {
        TKValueClear(&values_[i]);
        TKInvokeById(owner_, 0, map_[i].owner, &values_[i], 0);
    }
}

void SBcSubObject::GetProperty(uint32_t id, TKValue* value)
{
    const SBBinding* binding = BindingOf(id);
    if (!binding) TKThrow(kTKErrBadProperty);
    TKValueClear(value);
    TKValueToArg(&values_[size_t(binding - map_.data())], value, nullptr, nullptr);
}

void SBcSubObject::SetProperty(uint32_t id, TKValue* value)
{
    const SBBinding* binding = BindingOf(id);
    if (!binding) TKThrow(kTKErrBadProperty);
    if (owner_) TKSetById(owner_, 0, binding->owner, value, 0);
    Refresh(0);
}

void SBcSubObject::CopyFrom(SBcSubObject* other)
{
    if (!other || other == this) return;
    other->Refresh(0);
    for (size_t i = 0; i < other->map_.size(); ++i) {
        const SBBinding* mine = BindingOf(other->map_[i].own);
        if (!mine || (other->values_[i].flags & kTKValEmpty) || !owner_) continue;
        TKSetById(owner_, 0, mine->owner, &other->values_[i], 0);
    }
    Refresh(0);
}

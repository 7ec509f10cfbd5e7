// The sub-object base: its property map onto the owner, loading from the owner by id, and
// setting and copying back to the owner by id.
#include "script/sbobj.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"

#include <iterator>

namespace {

// The owner's text-style properties: typeface, size, face bits, text colour.
constexpr SBBinding kFont[] = {
    {0x01000A00, 0x01000A00}, {0x01000A01, 0x01000A01}, {0x01000A04, 0x01000A04}, {0x01000A0D, 0x01000A0D}};
// The owner's fill properties: pattern, foreground and background colour.
constexpr SBBinding kBackground[] = {
    {0x01000800, 0x01000800}, {0x01000801, 0x01000801}, {0x01000802, 0x01000802}};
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
    for (TKValue& value : values_) TKValueClear(&value);
}

void* SBcSubObject::CastTo(TKClassId id)
{
    if (id == classId_ || id == kSBcSubObjectId) return this;
    return TKcSafeObj::CastTo(id);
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

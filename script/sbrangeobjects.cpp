// Script sub-objects of worksheet ranges and range collections: the member table onto the
// sub-object classes and property maps, a sub-object made on the first request, and the two
// request modes.
#include "script/sbrangeobjects.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "script/sbobj.h"
#include "sheet/range/shrangeborder.h"

#include <iterator>

namespace {

// Each border kind's line style and colour, bound to the range's %Border properties.
constexpr SBBinding Border(uint32_t style) { return {kSBPropLineStyle, style}; }
constexpr SBBinding kBorders[9][2] = {
    {Border(kSHPropOutlineBorderStyle), {kSBPropBorderColor, kSHPropOutlineBorderColor}},
    {Border(kSHPropGridBorderStyle), {kSBPropBorderColor, kSHPropGridBorderColor}},
    {Border(kSHPropHorizBorderStyle), {kSBPropBorderColor, kSHPropHorizBorderColor}},
    {Border(kSHPropVertBorderStyle), {kSBPropBorderColor, kSHPropVertBorderColor}},
    {Border(kSHPropLeftBorderStyle), {kSBPropBorderColor, kSHPropLeftBorderColor}},
    {Border(kSHPropRightBorderStyle), {kSBPropBorderColor, kSHPropRightBorderColor}},
    {Border(kSHPropTopBorderStyle), {kSBPropBorderColor, kSHPropTopBorderColor}},
    {Border(kSHPropBottomBorderStyle), {kSBPropBorderColor, kSHPropBottomBorderColor}},
    {Border(kSHPropInnerBorderStyle), {kSBPropBorderColor, kSHPropInnerBorderColor}},
};
// Both colours of the frame-colour object are the designer-frame colour.
constexpr SBBinding kFrameColor[] = {{kSBPropFrameColor2, kSHPropDesignerFrameColor},
                                     {kSBPropFrameColor, kSHPropDesignerFrameColor}};

enum : uint32_t { kFrameCell = 9, kBackgroundCell = 10, kFontCell = 11 };

// What a member makes: its cell, the classes of a range and of a collection, and its map.
struct Member {
    uint32_t cell;
    TKClassId rangeClass;
    TKClassId collectionClass;
    SBPropertyMap map;
};

Member MemberOf(uint32_t id)
{
    if (id >= kSBTraitHasRngBorderObj && id <= kSBTraitHasRngBorderObj + 8) {
        const uint32_t k = id - kSBTraitHasRngBorderObj;
        return {k, kSBcRngbdrId, kSBcHsColorCollId, {kBorders[k], 2}};
    }
    switch (id) {
    case kSBTraitHasFrameColorObj:
        return {kFrameCell, kSBcColorId, kSBcColorCollId, {kFrameColor, uint32_t(std::size(kFrameColor))}};
    case kSBTraitHasBackgrndObj:
        return {kBackgroundCell, kSBcBkgrndId, kSBcHsBkGdCollId, SBBackgroundMap()};
    case kSBTraitHasFontObj:
        return {kFontCell, kSBcFontId, kSBcHsFontClrCollId, SBFontMap()};
    default:
        TKThrow(kTKErrBadProperty);
    }
}

SBcSubObject* SubObjectOf(TKcObject* object) { return TKCastTo<SBcSubObject>(object, kSBcSubObjectId); }

void Serve(TKcObject* owner, SHSubObjectCells* cells, const SHSubObjectRequest& request, TKValue* value,
           bool collection)
{
    const Member member = MemberOf(request.id);
    TKPtrCell* cell = &cells->cells[member.cell];
    bool made = false;
    if (!cell->object) {
        TKcObject* object = TKCreateObject(owner, collection ? member.collectionClass : member.rangeClass,
                                           nullptr, nullptr, 0, false);
        SBcSubObject* fresh = SubObjectOf(object);
        if (!fresh) TKThrow(kTKErrNotSupported);  // a class no tool makes
        fresh->Init(request.id, member.map);
        fresh->SetOwner(owner);
        TKPtrSet(cell, fresh);
        made = true;
    }
    auto* sub = static_cast<SBcSubObject*>(cell->object);
    if (request.mode == 16) {
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(sub)), kTKValReference);
        value->flags = 0;
        if (made) sub->Refresh(0);
        return;
    }
    if (request.mode == 32) {
        auto* given = (value->flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(value->payload);
        if (given) sub->CopyFrom(SubObjectOf(TKCastTo<TKcObject>(given, 0)));
        if (made) sub->Refresh(0);
    }
}

bool IsTrait(TKClassId id)
{
    return id == kSBTraitHasRngBorderObj || id == kSBTraitHasFrameColorObj || id == kSBTraitHasBackgrndObj ||
           id == kSBTraitHasFontObj;
}

const SHSubObjectHooks kHooks = {.isTrait = IsTrait, .serve = Serve};

}  // namespace

const SHSubObjectHooks* SBRangeObjectHooks() { return &kHooks; }

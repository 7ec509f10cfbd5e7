// Script sub-objects of worksheet ranges and range collections: the member table onto the
// sub-object classes and property maps, a sub-object made on the first request, and the two
// request modes.
#include "script/sbrangeobjects.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "script/sbobj.h"
#include "sheet/range/shrangeborder.h"

#include <iterator>

namespace {

// Each border kind's line style and colour, bound to the range's %Border properties.
constexpr SBIdMap Border(uint32_t style) { return {kSBPropLineStyle, style}; }
constexpr SBIdMap kBorders[9][3] = {
    {Border(kSHPropOutlineBorderStyle), {kSBPropBorderColor, kSHPropOutlineBorderColor}, {0, 0}},
    {Border(kSHPropGridBorderStyle), {kSBPropBorderColor, kSHPropGridBorderColor}, {0, 0}},
    {Border(kSHPropHorizBorderStyle), {kSBPropBorderColor, kSHPropHorizBorderColor}, {0, 0}},
    {Border(kSHPropVertBorderStyle), {kSBPropBorderColor, kSHPropVertBorderColor}, {0, 0}},
    {Border(kSHPropLeftBorderStyle), {kSBPropBorderColor, kSHPropLeftBorderColor}, {0, 0}},
    {Border(kSHPropRightBorderStyle), {kSBPropBorderColor, kSHPropRightBorderColor}, {0, 0}},
    {Border(kSHPropTopBorderStyle), {kSBPropBorderColor, kSHPropTopBorderColor}, {0, 0}},
    {Border(kSHPropBottomBorderStyle), {kSBPropBorderColor, kSHPropBottomBorderColor}, {0, 0}},
    {Border(kSHPropInnerBorderStyle), {kSBPropBorderColor, kSHPropInnerBorderColor}, {0, 0}},
};
// Both colours of the frame-colour object are the designer-frame colour.
constexpr SBIdMap kFrameColor[] = {
    {kSBPropFrameColor2, kSHPropDesignerFrameColor}, {kSBPropFrameColor, kSHPropDesignerFrameColor}, {0, 0}};

enum : uint32_t { kFrameCell = 9, kBackgroundCell = 10, kFontCell = 11 };

// What a member makes: its cell, the classes of a range and of a collection, and its map.
struct Member {
    uint32_t cell;
    TKClassId rangeClass;
    TKClassId collectionClass;
    const SBIdMap* map;
};

Member MemberOf(uint32_t id)
{
    if (id >= kSBTraitHasRngBorderObj && id <= kSBTraitHasRngBorderObj + 8) {
        const uint32_t k = id - kSBTraitHasRngBorderObj;
        return {k, kSBcRngbdrId, kSBcHsColorCollId, kBorders[k]};
    }
    switch (id) {
    case kSBTraitHasFrameColorObj:
        return {kFrameCell, kSBcColorId, kSBcColorCollId, kFrameColor};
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
        // A range's helper is bound to the map given; a collection's is made plain with it.
        TKArgList args(2);
        args.SetLong(0, int32_t(request.id));
        TKValueSet(&args[1], reinterpret_cast<uintptr_t>(member.map), kTKValRecord);
        TKcObject* object = collection ? TKCreateObjectEx(owner, member.collectionClass, owner,
                                                          args.Records(), kTKCreatePlain, 0, true)
                                       : TKCreateObjectEx(owner, member.rangeClass, owner, args.Records(),
                                                          kTKCreateBound, 0, true);
        SBcSubObject* fresh = SubObjectOf(object);
        if (!fresh) TKThrow(kTKErrNotSupported);  // a class no tool makes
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

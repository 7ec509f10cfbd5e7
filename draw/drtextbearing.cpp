// The text-bearing level: its text style, its text-style elements, its record level.
#include "draw/drtextbearing.h"

#include "draw/drmodel.h"
#include "draw/drstreamfields.h"
#include "draw/drview.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"

namespace {

constexpr uint16_t kAlignGeneral = 4, kAlignLeft = 1;
constexpr int32_t kLeastSide = 18;

}  // namespace

bool DRIsTextStyleElement(uint16_t e)
{
    return e <= 15 || e == 35 || (e >= 62 && e <= 72) || e == 74 || e == 76 || e == 77;
}

DRcTextBearing::DRcTextBearing(TKClassId kind, const DRRect& inner, uint16_t style, uint16_t textStyle,
                               uint16_t mode)
    : DRcControlObject(kind, inner, mode), bearingStyle(textStyle)
{
    // The parameters hide the members of the same name, so the object's own style needs the
    // explicit qualifier.
    this->style = style;
    minWidth = minHeight = kLeastSide;
}

void DRcTextBearing::InvalidateShown()
{
    if (model && (flags & kDRFlagDrawn)) DRModelInvalidateViews(model);
}

bool DRcTextBearing::HasStyleProperty(uint16_t) { return true; }

// The default id is replaced on the first call that has a model, and the subscription is made with
// it, so later calls return the id kept here. Without a model the default is returned unchanged
// and can still be replaced later.
uint16_t DRcTextBearing::BearingStyle()
{
    if (bearingStyle == kDRStyleDefault && model) {
        bearingStyle = model->textStyle;
        WSMSubscribe(model->StyleManager(), bearingStyle, 1);
    }
    return bearingStyle;
}

intptr_t DRcTextBearing::GetStyleValue(uint16_t e)
{
    // Element 35 is read from the text style, for example, while 36 goes to the object's own
    // style.
    if (!DRIsTextStyleElement(e)) return GetStyleProperty(e);
    return model ? WSMElemQuery(model->StyleManager(), BearingStyle(), e) : 0;
}

intptr_t DRcTextBearing::SetStyleValue(uint16_t e, intptr_t value)
{
    if (!DRIsTextStyleElement(e)) return SetStyleProperty(e, value);
    // This 0 cannot be told from an old value of 0, so callers don't learn that nothing was set.
    if (!model || !(flags & kDRFlagEditable)) return 0;
    InvalidateShown();
    ScheduleRefresh();
    // Saved before BearingStyle() may replace the default id, so that the undo record holds the id
    // from before the whole change.
    TKUndoSaveShort(&bearingStyle, UndoZone());
    BearingStyle();
    // Setting alignment 4 stores 1, and a later read gives 1; a value of 4 for another element
    // passes through unchanged.
    if (e == kWsmAlign && value == kAlignGeneral) value = kAlignLeft;
    const uint32_t manager = model->StyleManager();
    const intptr_t old = WSMElemQuery(manager, bearingStyle, e);
    // The set gets the address of a local id, and whatever id it leaves there becomes the
    // object's. The old value is therefore queried first, under the former id.
    WSMID id = bearingStyle;
    WSMElemSet(manager, &id, e, value, 1);
    bearingStyle = id;
    ApplyStyle();
    InvalidateShown();
    return old;
}

void DRcTextBearing::SetBearingStyle(uint16_t id)
{
    if (!(flags & kDRFlagEditable)) return;
    InvalidateShown();
    ScheduleRefresh();
    TKUndoSaveShort(&bearingStyle, UndoZone());
    bearingStyle = id;
    if (model) WSMSubscribe(model->StyleManager(), id, 1);
    ApplyStyle();
    InvalidateShown();
}

void DRcTextBearing::SaveFields(DRStream* st)
{
    DRcControlObject::SaveFields(st);
    DRPutI16(st, int16_t(bearingStyle));
}

void DRcTextBearing::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRcControlObject::LoadFields(st, model);
    // Must be read in the order SaveFields writes, after the inherited levels. The parameter hides
    // the member, so the id is mapped through the model passed in.
    bearingStyle = DRGetStyleId(st, model);
}

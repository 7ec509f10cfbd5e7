// The text-style properties and the style elements and face bits that hold them.
#include "sheet/model/shtextprops.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/gfx/wsm.h"

namespace {

// A table ties each property id to a style element and to the way that element holds it. Callers
// look up the row with SHTextPropertyOf, then use it to turn an element into a reply or a new
// value into an element. Face names are set by a separate path, through SHTextFaceName.
constexpr size_t kMostFaceChars = 63;  // what a saved style keeps of a face name

constexpr SHTextProperty kProperties[] = {
    {kCEFontName, SHTextHeld::kFaceName, kWsmFace, 0},
    {kCEFontSize, SHTextHeld::kElement, kWsmPoints, 0},
    {kCEFontStyle, SHTextHeld::kElement, kWsmFontStyle, 0},
    {kCEFontOption, SHTextHeld::kPlain, kWsmFontStyle, 0},
    {kSHPropTextBold, SHTextHeld::kFaceBit, kWsmFontStyle, 1},
    {kSHPropTextItalic, SHTextHeld::kFaceBit, kWsmFontStyle, 2},
    {kSHPropTextUnderline, SHTextHeld::kFaceBit, kWsmFontStyle, 4},
    {kSHPropTextStrikeThru, SHTextHeld::kFaceBit, kWsmFontStyle, 8},
    {kSHPropTextHorizontalAlign, SHTextHeld::kElement, kWsmAlign, 0},
    {kSHPropTextFGColor, SHTextHeld::kElement, kWsmTextColor, 0},
    {kSHPropTextRotation, SHTextHeld::kElement, kWsmRotation, 0},
    {kSHPropTextOrientation, SHTextHeld::kElement, kWsmOrientation, 0},
    {kSHPropTextWrapped, SHTextHeld::kElement, kWsmWrap, 0},
};

}  // namespace

const SHTextProperty* SHTextPropertyOf(uint32_t id)
{
    for (const SHTextProperty& p : kProperties)
        if (p.id == id) return &p;
    return nullptr;
}

void SHTextPropertyReply(const SHTextProperty& p, intptr_t element, TKValue* value)
{
    TKValueClear(value);
    switch (p.held) {
    case SHTextHeld::kFaceName:
        // The value was cleared above, so the caller gets an empty value, not an empty string.
        if (!element) return;  // no face: nothing to read
        TKValueSetString(value, reinterpret_cast<const char*>(element), 0);
        break;
    case SHTextHeld::kFaceBit:
        TKValueSet(value, (element & p.bit) != 0, kTKValBool);
        break;
    case SHTextHeld::kPlain:
        // Plain is true only when no face bit at all is set.
        TKValueSet(value, element == 0, kTKValBool);
        break;
    case SHTextHeld::kElement:
        TKValueSet(value, uint32_t(element), kTKValLong);
        break;
    }
    // The owned flag is kept so that the value still answers for the string it may hold; the
    // others go.
    value->flags &= kTKValOwned;
}

intptr_t SHTextPropertyApplied(const SHTextProperty& p, intptr_t element, const TKValue* value)
{
    const bool on = value->payload != 0;
    switch (p.held) {
    case SHTextHeld::kFaceBit:
        // Bold (bit 1) switched on over italic (2) gives 3; switched off again it gives 2, so the
        // other bits survive.
        return on ? (element | p.bit) : (element & ~p.bit);
    case SHTextHeld::kPlain:
        return on ? 0 : element;
    default:
        // A face name would also land here and be cut to a number, so callers must keep kFaceName
        // away.
        return intptr_t(uint32_t(value->payload));
    }
}

std::string SHTextFaceName(const TKValue* value)
{
    // Both the type and the payload are checked before the text is read, so a text value without a
    // payload raises too.
    if (value->type != kTKValText || !value->payload) TKThrow(kTKErrCannotConvert);
    return std::string(TKValueText(value)).substr(0, kMostFaceChars);
}

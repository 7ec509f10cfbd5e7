// The text-style properties by name (TextFont, TextSize, TextBold, TextFGColor, ...) and what
// holds each in a style: an element's value, the face name, one bit of the face, or the plain
// face (no bit). The text-style parts of ranges and of sheets serve these; no element holds
// the other text-style properties, so they are served by neither.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <string>

enum class SHTextHeld : uint8_t { kElement, kFaceName, kFaceBit, kPlain };
struct SHTextProperty {
    uint32_t id;
    SHTextHeld held;
    uint16_t element;  // the element that holds it (the face bits for a bit and plain)
    intptr_t bit;  // kFaceBit
};
// The property's holder; null for a text-style property no element holds.
const SHTextProperty* SHTextPropertyOf(uint32_t id);
// A read's reply from the element's value: a copy of the face name, true or false for a face
// bit and plain, else the number. The value's flags are cleared.
void SHTextPropertyReply(const SHTextProperty& p, intptr_t element, TKValue* value);
// The element's value once the property (not the face name) is set to value over a style whose
// element holds element: a face bit set or cleared, plain clearing every bit (false changes
// nothing), a number as it is.
intptr_t SHTextPropertyApplied(const SHTextProperty& p, intptr_t element, const TKValue* value);
// The face name a set gives: the value's text, cut to what a saved style keeps;
// kTKErrCannotConvert for a value that is no text.
std::string SHTextFaceName(const TKValue* value);

// The argument check: a command argument converted to its declared type and held to the
// registry's bounds for its type index.
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>
#include <string>

namespace {

// The flag is set before the throw, so whoever catches the error still finds it in the value. A
// wide maximum of 70000 appears in the message as 4464.
[[noreturn]] void OutOfBounds(TKValue* value, int64_t minimum, int64_t maximum, bool wide)
{
    value->flags |= kTKValOutOfRange;
    // Of 32-bit bounds only the low 16 bits are shown, as the message has always shown them.
    std::string low = std::to_string(wide ? int64_t(uint16_t(minimum)) : minimum);
    std::string high = std::to_string(wide ? int64_t(uint16_t(maximum)) : maximum);
    TKReportError(kTKErrOutOfBounds, low.c_str(), high.c_str(), nullptr, 0, 0);
    TKThrow(kTKErrOutOfBounds);
}

}  // namespace

void TKValueCheckArg(uint32_t indexWord, TKValue* value, uint8_t declaredType)
{
    // An argument left out becomes a zero that skips conversion and bounds. Its flags are put back
    // because TKValueSet replaces them, and later code could not tell it from a real 0.
    if ((value->flags & kTKValMissing) || ((indexWord & kTKTypeOptional) && (value->flags & kTKValEmpty))) {
        uint8_t flags = value->flags;
        TKValueSet(value, 0, kTKValShort);
        value->flags = flags;
        return;
    }
    uint32_t typeIndex = indexWord & 0xFFFF;
    const TKRange* range = TKMemberRange(typeIndex);
    // The caller's type wins over the registry's; with neither, type is 0 and the value stays
    // unconverted.
    uint8_t type = declaredType ? declaredType : range ? range->declaredType : 0;
    if (type && value->type != type && type != kTKValIdentity) {
        // Flags and extra word are carried across the conversion. The owned bit is left out
        // because it spoke of the old payload; the rest is or-ed in, which keeps flags the
        // conversion set.
        uint8_t flags = value->flags & uint8_t(~kTKValOwned);
        uint32_t extra = value->extra;
        TKValueConvert(value, type, 0, nullptr, 0);
        value->flags |= flags;
        value->extra = extra;
    }
    if (type == kTKValText || type == kTKValWord11) return;
    // An index without a range gets kind 0 and is refused below, unless its type already returned
    // above.
    uint8_t kind = range ? range->kind : 0;
    switch (kind) {
    case 1:
    case 6: {
        const char* text = TKValueText(value);
        int64_t length = text ? int64_t(std::strlen(text)) : 0;
        // Both bounds are inclusive. A null text counts as length 0, so it passes only where the
        // minimum is 0.
        if (length < uint16_t(range->minimum) || length > uint16_t(range->maximum))
            OutOfBounds(value, uint16_t(range->minimum), uint16_t(range->maximum), false);
        return;
    }
    case 2: {
        uint32_t n = uint32_t(value->payload);
        // Compared unsigned, while kind 3 compares signed: for the payload 0xFFFFFFFF and bounds
        // -5 to 10, kind 3 sees -1 and accepts it.
        if (n < uint32_t(range->minimum) || n > uint32_t(range->maximum))
            OutOfBounds(value, range->minimum, range->maximum, true);
        return;
    }
    case 3: {
        int32_t n = TKValueLong(value);
        if (n < int32_t(range->minimum) || n > int32_t(range->maximum))
            OutOfBounds(value, range->minimum, range->maximum, true);
        return;
    }
    case 4:
        return;
    default:
        value->flags |= kTKValUnsupported;
        TKReportError(kTKErrCannotConvert, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrCannotConvert);
    }
}

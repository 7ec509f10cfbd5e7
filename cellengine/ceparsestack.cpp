/*
 * Moves cell values on and off the formula stack, matching value kinds to stack tags in both
 * directions.
 */
#include "cellengine/ceparse.h"
#include "core/formula/fmstack.h"

void FMNStackPushValue(const CECellValue* value)
{
    // The from-formula flag is masked off, or a formula's result would fall to the default and
    // become an error.
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueBlank: FMNStackPushBlank(); break;
    case kCEValueNumber: FMNStackPushDouble(&value->payload.number); break;
    case kCEValuePacked: FMNStackPushPacked32(value->payload.packed); break;
    case kCEValueString: FMNStackPushStringRef(value->payload.text ? value->payload.text : ""); break;
    case kCEValueNA: FMNStackPushNA(); break;
    default: FMNStackPushErr(); break;
    }
}

void FMNStackPopToValue(CECellValue* value)
{
    *value = CECellValue{};
    uint8_t tag = NStackClassifyAt(0);
    if (tag == kFMTagNumber || tag == kFMTagBlank) {
        value->kind = kCEValueNumber;
        value->payload.number = FMNStackAt(0)->number;
        // A blank entry comes back as the number 0.
        if (tag == kFMTagBlank) value->payload.number = 0;
    } else if (tag & kFMTagString) {
        // The string pop takes its own entry, so this path returns before the drop below.
        char* text = FMNStackPopString();
        value->kind = text ? kCEValueString : kCEValueErr;
        value->payload.text = text;
        return;
    } else {
        value->kind = tag == kFMTagNA ? kCEValueNA : kCEValueErr;
    }
    FMNStackDrop();
}

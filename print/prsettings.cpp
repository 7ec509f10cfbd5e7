// The print settings object: its option bits, title ranges and listing styles by id.
#include "print/prsettings.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"

namespace {

// Callers write no return after this and need the report not to come back; otherwise Invoke would
// go on to the very change it refuses.
void Refuse(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// A title range from a value: its object, or none for an empty value.
TKcSafeObj* ObjectOf(const TKValue* value)
{
    // The flag is tested before the type, since an empty value need not carry an object type.
    if (value->flags & kTKValEmpty) return nullptr;
    if (value->type != kTKValObject && value->type != kTKValIdentity) Refuse(kTKErrCannotConvert);
    auto* object = reinterpret_cast<TKcObject*>(value->payload);
    // An object that is no TKcSafeObj gives null, which empties the cell just as an empty value
    // does.
    return TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
}

void GetTitles(const TKPtrCell& cell, TKValue* value)
{
    TKValueClear(value);
    if (cell.object)
        TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(cell.object)), kTKValObject);
}

}  // namespace

// Two runs of ids map to bits: the first counts from 0 at AllPagesPrint, the second from 16, so
// FitLargestFooter gives 17 and CollectionsOnSeparatePages 18.
int32_t PROptionBit(uint32_t id)
{
    if (id >= kPRPropAllPagesPrint && id <= kPRPropStapled) return int32_t(id - kPRPropAllPagesPrint);
    if (id >= kPRPropFitLargestHeader && id <= kPRPropCollectionsOnSeparatePages)
        return int32_t(16 + id - kPRPropFitLargestHeader);
    return -1;
}

PRcPrintSettings::PRcPrintSettings(uint16_t mode)
{
    TKPtrCellInit(&columnTitles);
    TKPtrCellInit(&rowTitles);
    TKConstructed(this, mode);
}

PRcPrintSettings::~PRcPrintSettings()
{
    TKPtrHolderDtor(&columnTitles, 0);
    TKPtrHolderDtor(&rowTitles, 0);
}

void* PRcPrintSettings::CastTo(TKClassId id)
{
    // The pointer is converted to TKcMemberIface before it becomes void, so callers must cast it
    // back to that same type.
    if (id == kVRDIfacePrint) return static_cast<TKcMemberIface*>(&setPart);
    return TKcSafeObj::CastTo(id);
}

bool PRcPrintSettings::Option(uint32_t id) const
{
    int32_t bit = PROptionBit(id);
    // The -1 of an unknown id must be ruled out before the shift, as shifting by a negative count
    // is undefined.
    return bit >= 0 && (options >> bit & 1);
}

// Option ids are served first, then the title ranges and fonts; any reason other than command or
// get is handled as a set.
void PRcPrintSettings::SetPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) Refuse(kTKErrNoMember);
    bool get = call.reason == kTKCallGet;
    if (int32_t bit = PROptionBit(call.id); bit >= 0) {
        uint32_t mask = 1u << bit;
        if (get) {
            TKValueClear(call.value);
            TKValueSet(call.value, (settings_->options & mask) ? 1 : 0, kTKValBool);
            return;
        }
        // This follows the get branch, so the custom paper bit can be read but not changed.
        if (mask == kPROptionPaperSizeCustom) Refuse(kTKErrReadOnly);
        // Only the payload counts, not the type: any nonzero number turns the option on.
        bool on = call.value->payload != 0;
        settings_->options = on ? settings_->options | mask : settings_->options & ~mask;
        return;
    }
    switch (call.id) {
    case kPRPropColumnTitleRange:
    case kPRPropRowTitleRange: {
        // On a set, ObjectOf runs before the assignment, so a refused value leaves the cell as it
        // was.
        TKPtrCell& cell = call.id == kPRPropColumnTitleRange ? settings_->columnTitles : settings_->rowTitles;
        if (get)
            GetTitles(cell, call.value);
        else
            TKPtrAssign(&cell, ObjectOf(call.value));
        return;
    }
    case kPRPropFormulaFontSID:
    case kPRPropCellNotesFontSID:
        if (!get) Refuse(kTKErrReadOnly);
        TKValueClear(call.value);
        TKValueSet(call.value, call.id == kPRPropFormulaFontSID ? kPRFormulaFontSID : kPRCellNotesFontSID,
                   kTKValLong);
        return;
    default:
        Refuse(kTKErrBadProperty);
    }
}
